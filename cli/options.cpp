#include "options.h"

#include <string_view>
#include <utility>

// The manual page is made from this text by help2man, so it keeps help2man's
// layout: option descriptions start in one column, a line ending in a colon
// opens a section, and "Examples:" comes last.
const char* const kUsage =
    "Usage: crossover-calc [OPTION]...\n"
    "Computes the passive crossover of a two-way or three-way loudspeaker system: the\n"
    "inductors (millihenries) and capacitors (microfarads) of 6, 12 and 18 dB/octave\n"
    "filters and, when asked, the two resistors (ohms) of a tweeter attenuation pad.\n"
    "Values are taken as the desktop program takes its entries, with the decimal\n"
    "separator of the locale (LC_NUMERIC) unless --decimal-separator gives it.\n"
    "Results go to standard output, notices and errors to standard error.\n"
    "\n"
    "Options:\n"
    "  --bands 2|3              two-way or three-way system; without it the\n"
    "                           calculation asks for a choice\n"
    "  --woofer OHM             woofer impedance\n"
    "  --midrange OHM           midrange impedance (three-way)\n"
    "  --tweeter OHM            tweeter impedance\n"
    "  --base HZ                crossover frequency (two-way)\n"
    "  --lower HZ               lower crossover frequency (three-way)\n"
    "  --upper HZ               upper crossover frequency (three-way)\n"
    "  --attenuation DB         compute the tweeter pad for a reduction of DB decibels\n"
    "  --decimal-separator C    read and write numbers with C as the decimal separator\n"
    "  --json                   write one JSON object: every result written in order,\n"
    "                           the notice, the error and whether results were shown\n"
    "  -h, --help               show this help and exit\n"
    "  --version                show the name and version and exit\n"
    "\n"
    "Exit status:\n"
    "  0   results were computed\n"
    "  1   an error stopped the calculation\n"
    "  2   a notice stopped the calculation\n"
    "  64  the command line was not understood\n"
    "\n"
    "Examples:\n"
    "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000\n"
    "  $ crossover-calc --bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000\n"
    "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000 --attenuation 3 --json\n";

namespace {

// The options whose text goes to the calculation unchanged, as an entry field would hold it.
constexpr std::pair<std::string_view, std::string crossover::CalculationRequest::*> kTextOptions[] = {
    {"--attenuation", &crossover::CalculationRequest::AttenuationText},
    {"--lower", &crossover::CalculationRequest::LowerFrequencyText},
    {"--base", &crossover::CalculationRequest::BaseFrequencyText},
    {"--upper", &crossover::CalculationRequest::UpperFrequencyText},
    {"--woofer", &crossover::CalculationRequest::WooferImpedanceText},
    {"--midrange", &crossover::CalculationRequest::MidrangeImpedanceText},
    {"--tweeter", &crossover::CalculationRequest::TweeterImpedanceText},
};

std::string crossover::CalculationRequest::*TextOption(std::string_view name)
{
    for (const auto& [option, text] : kTextOptions)
        if (option == name)
            return text;
    return nullptr;
}

}  // namespace

CliOptions ParseOptions(const std::vector<std::string>& arguments)
{
    CliOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--version") {
            if (value)
                throw UsageError{"--version takes no value"};
            options.version = true;
            continue;
        }
        if (name == "--json") {
            if (value)
                throw UsageError{"--json takes no value"};
            options.json = true;
            continue;
        }
        const auto text = TextOption(name);
        const bool takesValue = name == "--bands" || name == "--decimal-separator" || text != nullptr;
        if (!takesValue)
            throw UsageError{"unknown option " + name};
        if (!value) {
            if (i + 1 >= arguments.size())
                throw UsageError{name + " needs a value"};
            value = arguments[++i];
        }
        if (name == "--bands") {
            if (*value == "2")
                options.request.Band = crossover::BandChoice::TwoWay;
            else if (*value == "3")
                options.request.Band = crossover::BandChoice::ThreeWay;
            else
                throw UsageError{"--bands is 2 or 3"};
        } else if (name == "--decimal-separator") {
            if (value->size() != 1)
                throw UsageError{"--decimal-separator is one character"};
            options.separator = (*value)[0];
        } else {
            options.request.*text = *value;
            if (name == "--attenuation")
                options.request.AttenuationWanted = true;
        }
    }
    return options;
}

#include "options.h"

#include <string_view>
#include <utility>

const char* const kUsage =
    "usage: crossover-calc [--bands 2|3] [--attenuation DB] [--lower HZ] [--base HZ] [--upper HZ]\n"
    "                      [--woofer OHM] [--midrange OHM] [--tweeter OHM]\n"
    "                      [--decimal-separator C] [--json]\n"
    "\n"
    "Computes the crossover of a two-way (--bands 2) or three-way (--bands 3) system;\n"
    "--attenuation asks for the tweeter pad. Values are read with the decimal separator\n"
    "of the locale unless --decimal-separator gives it.\n"
    "Exit status: 0 results, 1 error, 2 notice, 64 usage.\n";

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

#include "options.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "errors.h"
#include "number_text.h"
#include "response_files.h"

// The manual page is made from this text by help2man, so it keeps help2man's
// layout: option descriptions start in one column, a line ending in a colon
// opens a section, and "Examples:" comes last.
const char* const kUsage =
    "Usage: crossover-calc [OPTION]...\n"
    "Computes the passive crossover of a two-way or three-way loudspeaker system: the\n"
    "inductors (millihenries) and capacitors (microfarads) of 6, 12 and 18 dB/octave\n"
    "filters and, when asked, the two resistors (ohms) of a tweeter attenuation pad;\n"
    "and what the computed networks do: response, amplifier load, standard part values.\n"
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
    "  --series NAME            add the nearest standard part values of NAME (E6, E12,\n"
    "                           E24, E48, E96 or E192) and their deviation in percent\n"
    "  -h, --help               show this help and exit\n"
    "  --version                show the name and version and exit\n"
    "\n"
    "Response (written only when the calculation ends with results):\n"
    "  --response FILE          write the frequency response, the driver levels, their\n"
    "                           sum and the amplifier load of every slope page to FILE;\n"
    "                           FILE ends in .svg (a plot), .csv (a table; fields\n"
    "                           separated by ';' when the decimal separator is a comma)\n"
    "                           or .json; with --series also as built from the\n"
    "                           standard values\n"
    "  --from HZ                lowest frequency of the grid (default 10)\n"
    "  --to HZ                  highest frequency of the grid (default 40000)\n"
    "  --points-per-decade N    log-spaced points per decade, 1 to 10000 (default 96)\n"
    "  --invert LIST            drivers connected with inverted polarity in the sum:\n"
    "                           none, or a comma-separated list of woofer, midrange,\n"
    "                           tweeter. By default second order inverts the tweeter\n"
    "                           of a two-way and the midrange of a three-way system;\n"
    "                           first and third order connect every driver in phase.\n"
    "\n"
    "Drivers (the crossover values stay those of the nominal impedances):\n"
    "  --driver NAME:re=R,le=L[,fs=F,qms=Q,qes=Q]\n"
    "                           model the driver NAME (woofer, midrange or tweeter)\n"
    "                           by its voice-coil resistance re (ohms) and inductance\n"
    "                           le (millihenries, may be 0) and, if given, by its\n"
    "                           resonance fs (hertz) with qms and qes; once per\n"
    "                           driver. The listing and --json add the parts of its\n"
    "                           compensation networks, and --response analyses each\n"
    "                           section into the model with them across it\n"
    "  --compensate LIST        networks across each modelled driver, where its\n"
    "                           parameters allow them: zobel (needs le), notch (needs\n"
    "                           the resonance), zobel,notch (the default) or none\n"
    "\n"
    "A driver without --driver is a resistance equal to its nominal impedance; the\n"
    "amplifier is an ideal voltage source.\n"
    "\n"
    "Exit status:\n"
    "  0   results were computed\n"
    "  1   an error stopped the calculation\n"
    "  2   a notice stopped the calculation\n"
    "  64  the command line was not understood\n"
    "  73  the response file cannot be written\n"
    "\n"
    "Examples:\n"
    "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000\n"
    "  $ crossover-calc --bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000\n"
    "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000 --attenuation 3 --json\n"
    "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000 --series E12 --response plot.svg\n"
    "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000 --driver woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42 --response woofer.svg\n";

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

constexpr std::string_view kValueOptions[] = {
    "--bands", "--decimal-separator", "--series", "--response", "--from", "--to", "--points-per-decade", "--invert",
    "--driver", "--compensate",
};

std::string crossover::CalculationRequest::*TextOption(std::string_view name)
{
    for (const auto& [option, text] : kTextOptions)
        if (option == name)
            return text;
    return nullptr;
}

bool TakesValue(std::string_view name)
{
    for (const std::string_view option : kValueOptions)
        if (option == name)
            return true;
    return TextOption(name) != nullptr;
}

bool EndsWith(std::string_view text, std::string_view ending)
{
    if (text.size() < ending.size())
        return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i])
            return false;
    return true;
}

ResponseFormat FormatOf(const std::string& path)
{
    if (EndsWith(path, ".svg") && path.size() > 4)
        return ResponseFormat::Svg;
    if (EndsWith(path, ".csv") && path.size() > 4)
        return ResponseFormat::Csv;
    if (EndsWith(path, ".json") && path.size() > 5)
        return ResponseFormat::Json;
    throw UsageError{"--response FILE must end in .svg, .csv or .json: " + path};
}

int PointsPerDecade(const std::string& text)
{
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > 10000)
        throw UsageError{"--points-per-decade is a whole number from 1 to 10000: " + text};
    return n;
}

crossover::analysis::Inversion InversionOf(const std::string& list)
{
    crossover::analysis::Inversion inversion{};
    if (list == "none")
        return inversion;
    std::string_view rest = list;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        bool known = false;
        for (const crossover::analysis::Driver driver : crossover::analysis::kDrivers)
            if (name == DriverId(driver))
                inversion[driver] = known = true;
        if (!known)
            throw UsageError{"--invert is none or a comma-separated list of woofer, midrange, tweeter: " + list};
        if (comma == std::string_view::npos)
            return inversion;
        rest.remove_prefix(comma + 1);
    }
}

long double Frequency(const char* option, const std::string& text)
{
    long double value;
    try {
        value = crossover::TextToNumber(text);
    } catch (const crossover::EConvertError&) {
        throw UsageError{std::string(option) + " is not a number: " + text};
    }
    if (!(value > 0))
        throw UsageError{std::string(option) + " must be greater than 0: " + text};
    return value;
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
        if (!TakesValue(name))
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
        } else if (name == "--series") {
            options.series = crossover::analysis::SeriesByName(*value);
            if (!options.series)
                throw UsageError{"--series is E6, E12, E24, E48, E96 or E192: " + *value};
        } else if (name == "--response") {
            options.response.format = FormatOf(*value);
            options.response.path = *value;
        } else if (name == "--from") {
            options.response.fromText = *value;
        } else if (name == "--to") {
            options.response.toText = *value;
        } else if (name == "--points-per-decade") {
            options.response.pointsPerDecade = PointsPerDecade(*value);
        } else if (name == "--invert") {
            options.response.inversion = InversionOf(*value);
        } else if (name == "--driver") {
            AddDriver(options.drivers, *value);
        } else if (name == "--compensate") {
            options.drivers.networks = NetworkChoiceOf(*value);
        } else {
            const auto text = TextOption(name);
            options.request.*text = *value;
            if (name == "--attenuation")
                options.request.AttenuationWanted = true;
        }
    }
    return options;
}

void ReadGrid(ResponseOptions& response)
{
    response.from = Frequency("--from", response.fromText);
    response.to = Frequency("--to", response.toText);
    if (!(response.from < response.to))
        throw UsageError{"--from must be below --to: " + response.fromText + " " + response.toText};
    if (crossover::analysis::LogGridSize(response.from, response.to, response.pointsPerDecade) > kMaximumGridPoints)
        throw UsageError{"--from, --to and --points-per-decade give more than 1000000 points"};
}

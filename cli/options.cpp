#include "options.h"

#include <string_view>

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

std::string* TextOption(crossover::CalculationRequest& request, std::string_view name)
{
    if (name == "--attenuation")
        return &request.AttenuationText;
    if (name == "--lower")
        return &request.LowerFrequencyText;
    if (name == "--base")
        return &request.BaseFrequencyText;
    if (name == "--upper")
        return &request.UpperFrequencyText;
    if (name == "--woofer")
        return &request.WooferImpedanceText;
    if (name == "--midrange")
        return &request.MidrangeImpedanceText;
    if (name == "--tweeter")
        return &request.TweeterImpedanceText;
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
        const bool takesValue = name == "--bands" || name == "--decimal-separator"
                                || TextOption(options.request, name) != nullptr;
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
            // The text goes to the calculation unchanged, as an entry field would hold it.
            *TextOption(options.request, name) = *value;
            if (name == "--attenuation")
                options.request.AttenuationWanted = true;
        }
    }
    return options;
}

#include "design_options.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "response_files.h"

using crossover::analysis::ByDriver;
using crossover::analysis::Driver;
using crossover::analysis::kDrivers;
using crossover::design::DesignSettings;
using crossover::design::DriverSettings;
using crossover::design::RealPartsSettings;

namespace {

// The keys of a --driver value, in the order it is written.
constexpr std::array<std::pair<std::string_view, std::optional<std::string> DriverSettings::*>, 8> kDriverKeys{{
    {"re", &DriverSettings::re},
    {"le", &DriverSettings::le},
    {"fs", &DriverSettings::fs},
    {"qms", &DriverSettings::qms},
    {"qes", &DriverSettings::qes},
    {"zma", &DriverSettings::zma},
    {"frd", &DriverSettings::frd},
    {"offset", &DriverSettings::offset},
}};

constexpr std::array<std::pair<std::string_view, std::optional<std::string> RealPartsSettings::*>, 3> kTolerances{{
    {"L", &RealPartsSettings::toleranceL},
    {"C", &RealPartsSettings::toleranceC},
    {"R", &RealPartsSettings::toleranceR},
}};

bool IsKey(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    return true;
}

// "a=1,b=2,5" as the command line reads it: a new key starts only where a name
// and '=' follow a comma, so a decimal comma stays in its value.
std::vector<std::pair<std::string, std::string>> KeyValues(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> out;
    while (!text.empty()) {
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            break;
        std::size_t end = equals;
        while (true) {
            end = text.find(',', end + 1);
            if (end == std::string_view::npos)
                break;
            const std::size_t next = text.find('=', end + 1);
            if (next != std::string_view::npos && IsKey(text.substr(end + 1, next - end - 1)))
                break;
        }
        out.emplace_back(std::string(text.substr(0, equals)),
                         std::string(text.substr(equals + 1, end == std::string_view::npos ? end : end - equals - 1)));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return out;
}

std::string Relative(const std::string& path, const std::string& folder)
{
    if (path.empty() || path.front() == '/' || folder.empty())
        return path;
    return (std::filesystem::path(folder) / path).lexically_normal().string();
}

// A path from the working folder as seen from the design file's folder.
std::string FromFile(const std::string& path, const std::string& file)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return path;
    const fs::path target = fs::absolute(path).lexically_normal();
    const fs::path relative = target.lexically_relative(fs::absolute(file).parent_path().lexically_normal());
    return relative.empty() ? target.string() : relative.string();
}

std::string NetworksText(crossover::analysis::NetworkChoice choice)
{
    if (choice.zobel && choice.notch)
        return "zobel,notch";
    if (choice.zobel)
        return "zobel";
    return choice.notch ? "notch" : "none";
}

}  // namespace

std::vector<std::string> DesignArguments(const DesignSettings& design, const std::string& folder,
                                         const ByDriver<bool>& overridden)
{
    std::vector<std::string> out;
    const auto add = [&out](std::string name, const std::string& value) {
        out.push_back(std::move(name));
        out.push_back(value);
    };
    const auto addIf = [&add](const char* name, const std::optional<std::string>& value) {
        if (value)
            add(name, *value);
    };
    add("--bands", design.bands == crossover::design::Bands::ThreeWay ? "3" : "2");
    add("--woofer", design.woofer);
    add("--midrange", design.midrange);
    add("--tweeter", design.tweeter);
    add("--base", design.base);
    add("--lower", design.lower);
    add("--upper", design.upper);
    addIf("--attenuation", design.attenuation);
    for (std::size_t d = 0; d < kDrivers.size(); ++d) {
        const auto& driver = design.drivers[d];
        if (!driver || overridden[kDrivers[d]])
            continue;
        std::string value = std::string(DriverId(kDrivers[d])) + ":";
        bool first = true;
        for (const auto& [key, field] : kDriverKeys)
            if (const auto& text = (*driver).*field) {
                value += (first ? "" : ",") + std::string(key) + "="
                         + (key == "zma" || key == "frd" ? Relative(*text, folder) : *text);
                first = false;
            }
        add("--driver", value);
    }
    add("--compensate", NetworksText(design.compensation));
    if (design.series)
        add("--series", std::string(crossover::analysis::SeriesName(*design.series)));
    if (design.inversion) {
        std::string list;
        for (const Driver driver : kDrivers)
            if ((*design.inversion)[driver])
                list += (list.empty() ? "" : ",") + std::string(DriverId(driver));
        add("--invert", list.empty() ? "none" : list);
    }
    add("--from", design.grid.from);
    add("--to", design.grid.to);
    add("--points-per-decade", design.grid.pointsPerDecade);
    if (design.alignment) {
        add("--lowpass", design.alignment->lowpass);
        add("--highpass", design.alignment->highpass);
    }
    if (const auto& parts = design.realParts) {
        addIf("--wire", parts->wire);
        if (!parts->dcr.empty()) {
            std::string list;
            for (const auto& [cell, ohms] : parts->dcr)
                list += (list.empty() ? "" : ",") + cell + "=" + ohms;
            add("--dcr", list);
        }
        addIf("--power", parts->power);
        addIf("--voltage", parts->voltage);
        std::string tolerance;
        for (const auto& [key, field] : kTolerances)
            if (const auto& text = (*parts).*field)
                tolerance += (tolerance.empty() ? "" : ",") + std::string(key) + "=" + *text;
        if (!tolerance.empty())
            add("--tolerance", tolerance);
        addIf("--samples", parts->samples);
        addIf("--seed", parts->seed);
    }
    return out;
}

DesignSettings SettingsOf(const std::vector<std::pair<std::string, std::string>>& applied, std::string title,
                          std::string notes, const std::string& file)
{
    DesignSettings design;
    design.title = std::move(title);
    design.notes = std::move(notes);
    RealPartsSettings parts;
    bool anyParts = false;
    std::optional<std::string> lowpass, highpass, both;
    for (const auto& [name, value] : applied) {
        if (name == "--bands")
            design.bands = value == "3" ? crossover::design::Bands::ThreeWay : crossover::design::Bands::TwoWay;
        else if (name == "--woofer")
            design.woofer = value;
        else if (name == "--midrange")
            design.midrange = value;
        else if (name == "--tweeter")
            design.tweeter = value;
        else if (name == "--base")
            design.base = value;
        else if (name == "--lower")
            design.lower = value;
        else if (name == "--upper")
            design.upper = value;
        else if (name == "--attenuation")
            design.attenuation = value;
        else if (name == "--driver") {
            const std::size_t colon = value.find(':');
            for (std::size_t d = 0; d < kDrivers.size(); ++d)
                if (value.substr(0, colon) == DriverId(kDrivers[d])) {
                    DriverSettings driver;
                    for (const auto& [key, text] : KeyValues(std::string_view(value).substr(colon + 1)))
                        for (const auto& [known, field] : kDriverKeys)
                            if (key == known)
                                driver.*field = known == "zma" || known == "frd" ? FromFile(text, file) : text;
                    design.drivers[d] = driver;
                }
        } else if (name == "--compensate")
            design.compensation = {value.find("zobel") != std::string::npos, value.find("notch") != std::string::npos};
        else if (name == "--series")
            design.series = crossover::analysis::SeriesByName(value);
        else if (name == "--invert") {
            crossover::analysis::Inversion inversion{};
            for (const Driver driver : kDrivers)
                for (std::size_t start = 0; start <= value.size();) {
                    const std::size_t comma = std::min(value.find(',', start), value.size());
                    if (value.substr(start, comma - start) == DriverId(driver))
                        inversion[driver] = true;
                    start = comma + 1;
                }
            design.inversion = inversion;
        } else if (name == "--from")
            design.grid.from = value;
        else if (name == "--to")
            design.grid.to = value;
        else if (name == "--points-per-decade")
            design.grid.pointsPerDecade = value;
        else if (name == "--alignment")
            both = value, lowpass.reset(), highpass.reset();
        else if (name == "--lowpass")
            lowpass = value;
        else if (name == "--highpass")
            highpass = value;
        else if (name == "--wire")
            parts.wire = value, anyParts = true;
        else if (name == "--dcr") {
            for (const auto& [cell, ohms] : KeyValues(value))
                parts.dcr[cell] = ohms;
            anyParts = true;
        } else if (name == "--power")
            parts.power = value, anyParts = true;
        else if (name == "--voltage")
            parts.voltage = value, anyParts = true;
        else if (name == "--tolerance") {
            for (const auto& [key, text] : KeyValues(value))
                for (const auto& [known, field] : kTolerances)
                    if (key == known)
                        parts.*field = text;
            anyParts = true;
        } else if (name == "--samples")
            parts.samples = value, anyParts = true;
        else if (name == "--seed")
            parts.seed = value, anyParts = true;
    }
    if (both || lowpass || highpass)
        design.alignment = crossover::design::AlignmentSettings{lowpass.value_or(both.value_or(*highpass)),
                                                                highpass.value_or(both.value_or(*lowpass))};
    if (anyParts)
        design.realParts = parts;
    return design;
}

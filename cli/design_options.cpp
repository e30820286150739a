#include "design_options.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "inputs.h"
#include "response_files.h"

using namespace crossover::report;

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

template <typename Change>
void ChangePaths(DesignSettings& design, Change change)
{
    for (auto& driver : design.drivers)
        if (driver)
            for (auto* path : {&driver->zma, &driver->frd})
                if (*path)
                    **path = change(**path);
}

}  // namespace

DesignSettings FileSettings(DesignSettings design, const std::string& folder, const ByDriver<bool>& overridden)
{
    for (const Driver driver : kDrivers)
        if (overridden[driver])
            design.drivers[static_cast<std::size_t>(driver)].reset();
    ChangePaths(design, [&](const std::string& path) { return crossover::engine::PathInFolder(path, folder); });
    return design;
}

DesignSettings SavedSettings(DesignSettings design, const std::string& file)
{
    ChangePaths(design, [&](const std::string& path) { return FromFile(path, file); });
    return design;
}

std::string DriverArgument(Driver driver, const DriverSettings& settings)
{
    std::string value = std::string(crossover::report::DriverId(driver)) + ":";
    bool first = true;
    for (const auto& [key, field] : kDriverKeys)
        if (const auto& text = settings.*field) {
            value += (first ? "" : ",") + std::string(key) + "=" + *text;
            first = false;
        }
    return value;
}

DesignSettings Applied(DesignSettings design, const std::vector<std::pair<std::string, std::string>>& applied)
{
    RealPartsSettings parts = design.realParts.value_or(RealPartsSettings{});
    bool anyParts = design.realParts.has_value();
    std::optional<std::string> lowpass, highpass, both;
    // A drive given here replaces the one the design had, whichever it was.
    for (const auto& [name, value] : applied)
        if (name == "--power" || name == "--voltage")
            parts.power.reset(), parts.voltage.reset();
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
                if (value.substr(0, colon) == crossover::report::DriverId(kDrivers[d])) {
                    DriverSettings driver;
                    for (const auto& [key, text] : KeyValues(std::string_view(value).substr(colon + 1)))
                        for (const auto& [known, field] : kDriverKeys)
                            if (key == known)
                                driver.*field = text;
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
                    if (value.substr(start, comma - start) == crossover::report::DriverId(driver))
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
            both = value;
        else if (name == "--lowpass")
            lowpass = value;
        else if (name == "--highpass")
            highpass = value;
        else if (name == "--part") {
            const std::size_t equals = value.find('=');
            design.parts[value.substr(0, equals)] = value.substr(equals + 1);
        } else if (name == "--wire")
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
    // A side named by its own option takes that name, whatever came before;
    // --alignment names both sides; one side named alone names the other too,
    // unless the design names it.
    if (both || lowpass || highpass) {
        std::optional<std::string> designLow, designHigh;
        if (design.alignment)
            designLow = design.alignment->lowpass, designHigh = design.alignment->highpass;
        const std::string low = lowpass.value_or(both.value_or(designLow.value_or(highpass.value_or(""))));
        const std::string high = highpass.value_or(both.value_or(designHigh.value_or(lowpass.value_or(""))));
        design.alignment = crossover::design::AlignmentSettings{low, high};
    }
    if (anyParts)
        crossover::design::SetRealParts(design, parts);
    return design;
}

#include "driver_options.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "errors.h"
#include "number_text.h"
#include "response_files.h"
#include "usage_error.h"

namespace {

using crossover::analysis::Driver;
using crossover::analysis::DriverModel;
using crossover::analysis::NetworkChoice;
using crossover::analysis::Resonance;

constexpr std::string_view kKeys[] = {"re", "le", "fs", "qms", "qes", "zma", "frd", "offset"};
enum Key { kRe, kLe, kFs, kQms, kQes, kZma, kFrd, kOffset };

// A comma starts a new item only where a key and '=' follow it, so that with a
// comma as decimal separator "re=6,2,le=0,9" still reads as two items.
bool StartsItem(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == 0 || equals == std::string_view::npos)
        return false;
    for (const char c : text.substr(0, equals))
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::vector<std::string_view> Items(std::string_view list)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (std::size_t comma = list.find(','); comma != std::string_view::npos; comma = list.find(',', comma + 1))
        if (StartsItem(list.substr(comma + 1))) {
            items.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
    items.push_back(list.substr(start));
    return items;
}

std::string Prefix(Driver driver) { return "--driver " + std::string(DriverId(driver)); }

long double Number(Driver driver, Key key, const std::string& text)
{
    long double value;
    try {
        value = crossover::TextToNumber(text);
    } catch (const crossover::EConvertError&) {
        throw UsageError{Prefix(driver) + ": " + std::string(kKeys[key]) + " is not a number: " + Echo(text)};
    }
    // The offset may lie either side of the reference.
    if (key == kOffset) {
        if (!std::isfinite(value))
            throw UsageError{Prefix(driver) + ": offset is out of range: " + Echo(text)};
        return value;
    }
    if (key == kLe ? !(value >= 0) : !(value > 0))
        throw UsageError{Prefix(driver) + ": " + std::string(kKeys[key])
                         + (key == kLe ? " must be 0 or greater: " : " must be greater than 0: ") + Echo(text)};
    return value;
}

}  // namespace

void AddDriver(DriverOptions& drivers, const std::string& argument)
{
    const std::size_t colon = argument.find(':');
    const std::string_view name = std::string_view(argument).substr(0, colon);
    std::optional<Driver> driver;
    for (const Driver candidate : crossover::analysis::kDrivers)
        if (name == DriverId(candidate))
            driver = candidate;
    if (!driver || colon == std::string::npos)
        throw UsageError{"--driver is woofer, midrange or tweeter, a colon and the parameters: " + Echo(argument)};
    std::optional<DriverOption>& slot = drivers.given[*driver];
    if (slot)
        throw UsageError{Prefix(*driver) + " is given twice"};

    DriverOption option{argument, {}};
    for (const std::string_view item : Items(std::string_view(argument).substr(colon + 1))) {
        const std::size_t equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        std::size_t k = 0;
        while (k < std::size(kKeys) && kKeys[k] != key)
            ++k;
        if (equals == std::string_view::npos || k == std::size(kKeys))
            throw UsageError{Prefix(*driver) + ": unknown key '" + Echo(key)
                             + "' (the keys are re, le, fs, qms, qes, zma, frd, offset): " + Echo(argument)};
        if (option.texts[k])
            throw UsageError{Prefix(*driver) + ": " + std::string(key) + " is given twice: " + Echo(argument)};
        option.texts[k] = std::string(item.substr(equals + 1));
    }
    // A measured impedance is the load in place of a model; the parameters then
    // serve only the networks across it. A pressure file alone leaves the
    // driver its nominal impedance.
    const auto& t = option.texts;
    const bool model = t[kRe] || t[kLe] || t[kFs] || t[kQms] || t[kQes];
    if ((model || !(t[kZma] || t[kFrd])) && (!t[kRe] || !t[kLe]))
        throw UsageError{Prefix(*driver) + " needs re and le: " + Echo(argument)};
    if (t[kOffset] && !t[kFrd])
        throw UsageError{Prefix(*driver) + ": offset needs frd: " + Echo(argument)};
    for (const Key file : {kZma, kFrd})
        if (t[file] && t[file]->empty())
            throw UsageError{Prefix(*driver) + ": " + std::string(kKeys[file]) + " needs a file name: "
                             + Echo(argument)};
    const int resonance = !!option.texts[kFs] + !!option.texts[kQms] + !!option.texts[kQes];
    if (resonance != 0 && resonance != 3)
        throw UsageError{Prefix(*driver) + ": the resonance needs all of fs, qms and qes: " + Echo(argument)};
    slot = std::move(option);
}

NetworkChoice NetworkChoiceOf(const std::string& list)
{
    if (list == "none")
        return {false, false};
    if (list == "zobel")
        return {true, false};
    if (list == "notch")
        return {false, true};
    if (list == "zobel,notch" || list == "notch,zobel")
        return {true, true};
    throw UsageError{"--compensate is zobel, notch, zobel,notch or none: " + Echo(list)};
}

void ReadDrivers(DriverOptions& drivers, crossover::BandChoice band)
{
    for (const Driver driver : crossover::analysis::kDrivers) {
        const auto& given = drivers.given[driver];
        if (!given)
            continue;
        if (driver == Driver::Midrange && band == crossover::BandChoice::TwoWay)
            throw UsageError{Prefix(driver) + " has no use in a two-way system (--bands 2)"};
        const auto& t = given->texts;
        if (t[kZma] || t[kFrd]) {
            MeasuredFiles files;
            if (t[kZma])
                files.impedance = MeasuredFile{*t[kZma]};
            if (t[kFrd])
                files.pressure = MeasuredFile{*t[kFrd]};
            if (t[kOffset])
                files.offsetMm = Number(driver, kOffset, *t[kOffset]);
            drivers.measured[driver] = std::move(files);
        }
        if (!t[kRe])
            continue;
        DriverModel model{Number(driver, kRe, *t[kRe]), Number(driver, kLe, *t[kLe]), {}};
        if (t[kFs])
            model.resonance = Resonance{Number(driver, kFs, *t[kFs]), Number(driver, kQms, *t[kQms]),
                                        Number(driver, kQes, *t[kQes])};
        if (!crossover::analysis::Representable(model))
            throw UsageError{Prefix(driver) + ": the parameters give parts out of range: " + Echo(given->argument)};
        drivers.models[driver] = model;
    }
}

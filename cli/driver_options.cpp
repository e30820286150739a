#include "driver_options.h"

#include <cctype>
#include <array>
#include <string_view>
#include <vector>

#include "response_files.h"
#include "usage_error.h"

using namespace crossover::report;

namespace {

using crossover::analysis::Driver;
using crossover::analysis::NetworkChoice;

constexpr std::string_view kKeys[] = {"re", "le", "fs", "qms", "qes", "zma", "frd", "offset"};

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

std::string Prefix(Driver driver) { return "--driver " + std::string(crossover::report::DriverId(driver)); }

}  // namespace

void AddDriver(crossover::analysis::ByDriver<std::optional<std::string>>& drivers, const std::string& argument)
{
    const std::size_t colon = argument.find(':');
    const std::string_view name = std::string_view(argument).substr(0, colon);
    std::optional<Driver> driver;
    for (const Driver candidate : crossover::analysis::kDrivers)
        if (name == crossover::report::DriverId(candidate))
            driver = candidate;
    if (!driver || colon == std::string::npos)
        throw UsageError{"--driver is woofer, midrange or tweeter, a colon and the parameters: " + Echo(argument)};
    std::optional<std::string>& slot = drivers[*driver];
    if (slot)
        throw UsageError{Prefix(*driver) + " is given twice"};

    std::array<bool, std::size(kKeys)> given{};
    for (const std::string_view item : Items(std::string_view(argument).substr(colon + 1))) {
        const std::size_t equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        std::size_t k = 0;
        while (k < std::size(kKeys) && kKeys[k] != key)
            ++k;
        if (equals == std::string_view::npos || k == std::size(kKeys))
            throw UsageError{Prefix(*driver) + ": unknown key '" + Echo(key)
                             + "' (the keys are re, le, fs, qms, qes, zma, frd, offset): " + Echo(argument)};
        if (given[k])
            throw UsageError{Prefix(*driver) + ": " + std::string(key) + " is given twice: " + Echo(argument)};
        given[k] = true;
    }
    slot = argument;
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

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sheet.h"

namespace crossover::analysis {

// The IEC 60063 preferred-number series.
enum class ESeries { E6, E12, E24, E48, E96, E192 };

std::optional<ESeries> SeriesByName(std::string_view name);  // "E12" or "e12"
std::string_view SeriesName(ESeries series);

// The members of one decade as published, as whole numbers of two significant
// digits (E6 to E24: 10 … 91) or three (E48 to E192: 100 … 988).
std::span<const short> SeriesMembers(ESeries series);

struct StandardValue {
    long double value;        // in the unit of the value it replaces
    std::string text;         // the same, exactly, with the program's decimal separator
    long double deviationPercent;  // (value − exact) ÷ exact × 100
};

// The member of the series nearest to x by ratio: the boundary between two
// neighbours is their geometric mean, and x on it goes to the larger.
// Precondition: x is finite and greater than zero.
StandardValue NearestStandardValue(long double x, ESeries series);

// The nearest standard value of every number cell, empty where the cell has none.
std::array<std::optional<StandardValue>, kCellCount> StandardValues(
    const std::array<std::optional<long double>, kCellCount>& cells, ESeries series);

}  // namespace crossover::analysis

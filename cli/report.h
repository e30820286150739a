#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "design.h"
#include "driver_parts.h"
#include "procedure.h"
#include "sheet.h"
#include "standard_values.h"

// The nearest standard values of the written number cells, and their series.
struct StandardParts {
    crossover::analysis::ESeries series;
    std::array<std::optional<crossover::analysis::StandardValue>, crossover::kCellCount> values;
};

// The written cells grouped by page and section, with captions, labels and units,
// each number cell followed by its standard value when there are standard parts.
std::string Listing(const crossover::analysis::CalculationRecord& log, const std::optional<StandardParts>& standard = std::nullopt);

// With modelled drivers, their compensation parts follow as "drivers".
std::string Json(const crossover::analysis::CalculationRecord& log, const std::optional<StandardParts>& standard = std::nullopt,
                 std::span<const DriverParts> drivers = {});

// A number for JSON: ten significant digits with a full stop, null when not finite.
std::string JsonNumber(long double x);
std::string Quoted(const std::string& text);

// A number printf has written, with its full stop replaced by the given decimal separator.
std::string WithSeparator(std::string text, char separator);

// A deviation in percent with two decimals and a sign, e.g. "-8.11", with the given separator.
std::string PercentText(long double percent, char separator);

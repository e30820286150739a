#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "alignment_report.h"
#include "design.h"
#include "driver_parts.h"
#include "number_format.h"
#include "parts_report.h"
#include <map>
#include <string>
#include <string_view>

#include "procedure.h"
#include "sheet.h"
#include "standard_values.h"
#include "report_types.h"

namespace crossover::report {

// The written cells grouped by page and section, with captions, labels and units,
// each number cell followed by its standard value when there are standard parts.
// A cell given a value of the user's choosing in `overrides` (by cell id) shows
// that value, marked, with the computed one beside it.
std::string Listing(const crossover::analysis::CalculationRecord& log, const std::optional<StandardParts>& standard = std::nullopt,
                    const std::map<std::string, long double>& overrides = {});

// What follows a part given a value of the user's choosing in the listing: the mark and the computed value.
std::string ChosenMark(const std::string& computedText, std::string_view unit);

// The parts given a value of the user's choosing, as a member for Json's `more`:
// "overrides" by id, each value with its computed one where computed; empty without any.
std::string OverridesJson(const std::map<std::string, long double>& overrides,
                          const std::map<std::string, long double>& computed);

// With modelled drivers, their compensation parts follow as "drivers", an
// alignment page as "alignment", with real parts "coils" and "stress", the
// measured drivers' files as "measured", then the members of `more`, when
// given ("\"key\": value").
std::string Json(const crossover::analysis::CalculationRecord& log, const std::optional<StandardParts>& standard = std::nullopt,
                 std::span<const DriverParts> drivers = {}, const AlignmentReport* alignment = nullptr,
                 const PartsReport* parts = nullptr, const MeasuredFilesByDriver& measured = {},
                 const std::string& more = {});

// A JSON string.
std::string Quoted(const std::string& text);

}  // namespace crossover::report

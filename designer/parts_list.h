#pragma once

#include <string>
#include <vector>

#include "calculation.h"

namespace crossover::designer {

// One part as the parts list shows it; the texts use the program's decimal separator.
struct PartRow {
    std::string group;      // "12 dB/okt. – Dolný priepust", "Hlbokotónový reproduktor – Zobelov člen"
    std::string label;      // "C3", "Rz"
    std::string value;      // as the calculation wrote it
    std::string unit;       // "mH", "µF", "Ω"
    std::string standard;   // the nearest standard value; empty without a series
    std::string deviation;  // "-8.11", in percent; empty without a series
};

// Every part the calculation wrote, page by page, then the networks of the modelled drivers.
std::vector<PartRow> PartsList(const Calculation& calculation);

// Tab-separated lines with a header, for a mail or a spreadsheet.
std::string PartsText(const std::vector<PartRow>& rows, const std::optional<analysis::ESeries>& series);

// A deviation in percent with two decimals and its sign, e.g. "+9.68".
std::string DeviationText(long double percent);

}  // namespace crossover::designer

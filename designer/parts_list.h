#pragma once

#include <string>
#include <vector>

#include "calculation.h"

namespace crossover::designer {

// One part as the parts list shows it; the texts use the program's decimal separator.
struct PartRow {
    std::string group;      // "12 dB/okt. – Dolný priepust", "Hlbokotónový reproduktor – Zobelov člen"
    std::string label;      // "C3", "Rz"
    std::string value;      // as typed when chosen, else as the calculation wrote it
    std::string unit;       // "mH", "µF", "Ω"
    std::string standard;   // the nearest standard value; empty without a series
    std::string deviation;  // "-8.11", in percent; empty without a series
    // Every part of the networks and the pad takes a value of the user's choosing, typed into the list.
    std::string partId{};   // "12dB-LP-L1", "PAD-R1", "LR4-LP-C1", "woofer-Rz"; empty for a driver's row
    std::string computed{}; // the calculation's value where the user chose one; empty otherwise
    bool chosen = false;    // the value is the user's
    bool valueWrong = false;  // typed, but no positive number
    // A coil of the filters takes a measured resistance, typed into the list.
    std::string cellId{};   // "12dB-LP-L1", "LR4-LP-L1"; empty for every other part
    std::string dcr{};      // in ohms: as typed, else the wire's estimate, else empty
    bool dcrEstimated = false;
    bool dcrWrong = false;  // typed, but no resistance
    std::string winding{};  // the coil wound from the wire; empty without one
    std::string stress{};   // "8.314 W pri 3.12 kHz"; empty without a drive
    // The same as numbers of their own, for a spreadsheet to sum and sort; empty where the texts are.
    std::string turns{};         // "169"
    std::string wireMm{};        // "0.8"
    std::string wireLengthM{};   // "24.41"
    std::string rating{};        // "8.314"
    std::string ratingUnit{};    // "W", "V rms", "A rms"
    std::string ratingHz{};      // "3125"
};

// "12 dB/okt. – Dolný priepust" and "L1", as the list names a cell's part.
std::string CellGroup(const CellInfo& info);
std::string CellLabel(const CellInfo& info);
// "Hlbokotónový reproduktor", as the list and the messages name a driver.
std::string DriverName(analysis::Driver driver);

// Every part the calculation wrote, page by page, then the networks of the modelled drivers.
std::vector<PartRow> PartsList(const Calculation& calculation);

// The columns a list has beyond the value: with a series, the standard value
// and its deviation; the computed value when any part has a value of the
// user's choosing; the coils' resistance, their windings (turns, wire, length) and
// the stress (rating, unit, frequency) when any row has one.
struct PartsColumns {
    bool standard = false;
    bool computed = false;
    bool dcr = false;
    bool winding = false;
    bool stress = false;
};
PartsColumns ColumnsOf(const std::vector<PartRow>& rows, const std::optional<analysis::ESeries>& series);

// Tab-separated lines with a header, for a mail or a spreadsheet: every number in a column of its own.
std::string PartsText(const std::vector<PartRow>& rows, const std::optional<analysis::ESeries>& series);

// A deviation in percent with two decimals and its sign, e.g. "+9.68".
std::string DeviationText(long double percent);

}  // namespace crossover::designer

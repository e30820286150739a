#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver_parts.h"
#include "response.h"
#include "tolerance.h"

// The analysis of one calculation, with what the files say about it.
struct ResponseReport {
    crossover::analysis::Response exact;
    std::optional<crossover::analysis::Response> asBuilt;  // from the standard values
    std::string seriesName;                                 // of the standard values
    crossover::analysis::ByDriver<long double> impedance;  // nominal; 0 when absent
    std::vector<long double> crossovers;                    // Hz
    std::optional<long double> attenuationDb;               // the tweeter pad's, when computed
    std::vector<DriverParts> drivers;                       // the modelled ones
    // With --tolerance: the band of the exact design, and what it was drawn with.
    std::optional<crossover::analysis::ToleranceBands> bands;
    crossover::analysis::ToleranceRequest tolerance;
    MeasuredFilesByDriver measured;                         // the files of the measured ones
    std::optional<long double> loadLimitOhms;               // LoadLimitOhms of the design
    crossover::analysis::CellValues cells;                  // the parts, in the cells' units
    crossover::analysis::CellValues standardCells;          // the same as built; empty without a series
    // The alignment page, when one was chosen, exact and as built (with a series).
    std::optional<crossover::analysis::AlignmentPage> alignment;
    std::optional<crossover::analysis::AlignmentPage> builtAlignment;
};

std::string ResponseSvg(const ResponseReport& report);
// One row per frequency; fields separated by ';' when the decimal separator is a comma.
void WriteResponseCsv(std::ostream& out, const ResponseReport& report, char decimalSeparator);
void WriteResponseJson(std::ostream& out, const ResponseReport& report);

// Names shared by the three formats.
std::string_view DriverId(crossover::analysis::Driver driver);       // "woofer"
std::string_view DriverCaption(crossover::analysis::Driver driver);  // "Hlbokotónový"
std::string_view SectionId(crossover::FilterSection section);        // "LP"
std::string_view PageId(crossover::SlopePage page);                  // "12dB"
// A response page's: its slope page's, or the alignment's name ("LR4/BW3") for
// the alignment page, which is no slope page.
std::string PageId(const crossover::analysis::PageResponse& page);
std::string PageId(const crossover::analysis::PageBand& page);
std::string PageCaptionOf(const crossover::analysis::PageResponse& page);  // "12 dB/okt.", "LR4/BW3"

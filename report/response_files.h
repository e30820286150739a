#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "response_report.h"
#include "response.h"
#include "step_response.h"
#include "tolerance.h"
#include "report_types.h"

namespace crossover::report {

std::string ResponseSvg(const ResponseReport& report);
// One page of it, drawn for reading as the designer shows one page; `pageId` is one of the report's PageId.
std::string ResponsePageSvg(const ResponseReport& report, const std::string& pageId);
// One row per frequency; fields separated by ';' when the decimal separator is a comma.
void WriteResponseCsv(std::ostream& out, const ResponseReport& report, char decimalSeparator);
void WriteResponseJson(std::ostream& out, const ResponseReport& report);

// What the files put before the names of a reference's and an overlay's traces.
inline constexpr std::string_view kReferencePrefix = "REF";
inline constexpr std::string_view kOverlayPrefix = "OVERLAY";

// Names shared by the three formats.
std::string_view DriverId(crossover::analysis::Driver driver);       // "woofer"
std::string_view DriverCaption(crossover::analysis::Driver driver);  // "Hlbokotónový"
std::string_view SectionId(crossover::FilterSection section);        // "LP"
std::string_view PageId(crossover::SlopePage page);                  // "12dB"
// A response page's: its slope page's, or the alignment's name ("LR4/BW3") for
// the alignment page, which is no slope page.
std::string PageId(const crossover::analysis::PageResponse& page);
std::string PageId(const crossover::analysis::PageBand& page);
std::string PageId(const crossover::analysis::PageStep& page);
std::string PageCaptionOf(const crossover::analysis::PageResponse& page);  // "12 dB/okt.", "LR4/BW3"

}  // namespace crossover::report

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "response.h"
#include "tolerance.h"
#include "report_types.h"

namespace crossover::report {

// What the files say of a trace, named once for the CSV and the JSON alike:
// a CSV column is its owner, trace, quantity and unit joined by '-'
// ("12dB-LP-impedance-phase-deg"), a JSON member the same without the owner,
// in lower case and joined by '_' ("impedance_phase_deg").

enum class TraceKind { Gain, Impedance, Spl };

struct Quantity {
    std::string_view name;  // "level", "phase" or empty for an impedance's magnitude or an SPL
    std::string_view unit;  // "dB", "deg", "ohm"
    std::vector<long double> (crossover::analysis::Trace::*of)() const;
};

// With `delays`, a gain's and an SPL's group delay in ms follows their phase.
std::span<const Quantity> QuantitiesOf(TraceKind kind, bool delays = false);

struct NamedTrace {
    std::string_view name;  // "", "impedance", "spl", "SUM", "LOAD", "SUM-spl", "compensated"
    TraceKind kind;
    // None for the SPL sum of a page some of whose drivers have no pressure file:
    // the files keep its place and say it is missing.
    const crossover::analysis::Trace* trace;
};

// The traces of one owner in file order. With `spl`, the response has measured
// pressures, and every page has an SPL sum, present or missing.
std::vector<NamedTrace> TracesOf(const crossover::analysis::SectionResponse& section);
std::vector<NamedTrace> TracesOf(const crossover::analysis::PageResponse& page, bool spl = false);
std::vector<NamedTrace> TracesOf(const crossover::analysis::DriverImpedanceResponse& driver);

// A tolerance band of a trace: the two samples at the percentiles of its
// magnitude, so only the quantity that ranks them is written of each.
struct NamedBand {
    std::string_view name;
    TraceKind kind;
    const crossover::analysis::Band* band;
};

const Quantity& RankedQuantity(TraceKind kind);  // the level, or the impedance's magnitude

std::vector<NamedBand> BandsOf(const crossover::analysis::SectionBand& section);
std::vector<NamedBand> BandsOf(const crossover::analysis::PageBand& page);
std::vector<NamedBand> BandsOf(const crossover::analysis::DriverBand& driver);

// The names of a band's bounds add "-p2.5" and "-p97.5" to the trace's, "_p2_5"
// and "_p97_5" in JSON.
inline constexpr std::string_view kLowPercentile = "p2.5";
inline constexpr std::string_view kHighPercentile = "p97.5";

std::string CsvName(std::string_view owner, const NamedTrace& trace, const Quantity& quantity);
std::string JsonName(const NamedTrace& trace, const Quantity& quantity);

// Whether any section of the response has an SPL trace.
bool HasSpl(const crossover::analysis::Response& response);
// Whether the response was analysed with its slopes, for group delays.
bool HasDelays(const crossover::analysis::Response& response);

}  // namespace crossover::report

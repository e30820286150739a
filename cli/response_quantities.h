#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "response.h"

// What the files say of a trace, named once for the CSV and the JSON alike:
// a CSV column is its owner, trace, quantity and unit joined by '-'
// ("12dB-LP-impedance-phase-deg"), a JSON member the same without the owner,
// in lower case and joined by '_' ("impedance_phase_deg").

enum class TraceKind { Gain, Impedance };

struct Quantity {
    std::string_view name;  // "level", "phase" or empty for an impedance's magnitude
    std::string_view unit;  // "dB", "deg", "ohm"
    std::vector<long double> (crossover::analysis::Trace::*of)() const;
};

std::span<const Quantity> QuantitiesOf(TraceKind kind);

struct NamedTrace {
    std::string_view name;  // "", "impedance", "SUM", "LOAD", "compensated"
    TraceKind kind;
    const crossover::analysis::Trace* trace;
};

// The traces of one owner in file order.
std::vector<NamedTrace> TracesOf(const crossover::analysis::SectionResponse& section);
std::vector<NamedTrace> TracesOf(const crossover::analysis::PageResponse& page);
std::vector<NamedTrace> TracesOf(const crossover::analysis::DriverImpedanceResponse& driver);

std::string CsvName(std::string_view owner, const NamedTrace& trace, const Quantity& quantity);
std::string JsonName(const NamedTrace& trace, const Quantity& quantity);

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design.h"
#include "drivers.h"
#include "driver_model.h"
#include "sheet.h"

namespace crossover::analysis {

// What a part must withstand: a resistor the power it turns into heat, a
// capacitor the voltage across it, an inductor the current through it.
enum class StressMeasure { Watts, VoltsRms, AmperesRms };

// The largest value over the grid and the lowest frequency where it occurs.
struct Peak {
    long double value;
    long double hertz;
};

// A part of a section: a cell, or an element of the alignment page.
struct CellStress {
    std::optional<ResultCell> cell;  // empty for an alignment element
    std::string label;               // the alignment element's ("L1"); empty for a cell
    StressMeasure measure;
    Peak peak;
};

// A part of a network across a modelled driver.
struct NetworkPartStress {
    Network network;
    std::string_view label;  // "Rz", "Cc" …
    StressMeasure measure;
    Peak peak;
};

struct SectionStress {
    FilterSection section;
    Driver driver;
    std::vector<CellStress> parts;             // the section's, then the pad's, in ladder order
    std::vector<NetworkPartStress> networks;   // empty unless the driver is modelled with networks
    Peak driverWatts;  // the real power into the driver itself, its networks apart
};

struct PageStress {
    SlopePage page;  // Attenuation, which is no slope page, when `alignment` is set
    std::optional<AlignmentChoice> alignment;  // as in PageResponse
    std::vector<SectionStress> sections;
};

struct Stress {
    long double volts;  // rms at the amplifier's terminals
    std::vector<PageStress> pages;  // the pages of the response, in its order
};

// The amplifier's voltage that gives `watts` into a resistance of `ohms`: √(W·Z).
long double DriveVolts(long double watts, long double ohms);

// What each part of the design's networks must withstand when the amplifier,
// an ideal voltage source, drives them with a sine of `volts` rms at every
// frequency of the grid in turn: the worst case, since music spreads the same
// power over many frequencies at once. The amplifier drives each page's
// sections in parallel, so every section sees the full voltage.
// Precondition: `volts` is finite and greater than 0, the grid is not empty.
Stress AnalyseStress(const Design& design, std::span<const long double> frequencies, long double volts);

}  // namespace crossover::analysis

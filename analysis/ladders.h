#pragma once

#include <span>

#include "drivers.h"
#include "sheet.h"

namespace crossover::analysis {


// Where an element sits in a ladder read from the amplifier's plus terminal: in
// the upper wire, or across the two wires at the node after the series element
// before it.
enum class Placement { Series, Shunt };

struct LadderElement {
    Placement placement;
    ResultCell cell;  // the part, its value and its unit
};

// One filter section as its schematic picture draws it, from the plus terminal
// to the driver.
struct Ladder {
    SlopePage page;
    FilterSection section;
    Driver driver;
    std::span<const LadderElement> elements;
};

// The nine sections of the three slope pages, page by page, in the order
// low-pass, band-pass, high-pass.
std::span<const Ladder> SlopeLadders();

// R1 in series and R2 across the tweeter, after the high-pass section.
std::span<const LadderElement> PadLadder();

}  // namespace crossover::analysis

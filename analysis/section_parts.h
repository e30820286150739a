#pragma once

// The sections of an analysed response as the real-part analyses walk them
// again: the ladder elements behind each section's parts, and what each section
// drives. Used inside the library's public entries.

#include <optional>
#include <string>
#include <vector>

#include "cascade.h"
#include "design.h"
#include "response.h"

namespace crossover::analysis::detail {

// One part of a section as the analyses name, stress and draw it.
struct PlannedPart {
    std::optional<ResultCell> cell;  // a slope page's or the pad's; empty for an alignment element
    std::string label;               // the alignment element's ("L1"); empty for a cell
    Placement placement;
    Unit unit;
    long double value;  // in the unit
    std::size_t draw;   // which of a tolerance sample's draws it takes
};

struct PlannedSection {
    FilterSection section;
    Driver driver;
    bool inverted;
    std::vector<PlannedPart> planned;  // the section's, then the pad's when padded
    std::vector<Part> parts;           // one per planned part, with its coil's resistance
};

struct PlannedPage {
    SlopePage page;  // Attenuation for the alignment page, as in the response
    std::optional<AlignmentChoice> alignment;
    std::vector<PlannedSection> sections;
};

// Every page and section of `response`, in its order, the alignment page's
// too. A cell draws at its place in the cell table; the alignment page's parts
// follow the cells and the modelled drivers' network parts, section by section
// from the plus terminal. Precondition: `response` is the analysis of `design`.
std::vector<PlannedPage> PlanSections(const Design& design, const Response& response);

// What each driver's sections drive at each point of the response's grid: the
// compensated trace of a modelled driver, else its nominal resistance.
ByDriver<std::vector<Complex>> SectionLoads(const Design& design, const Response& response);

// The value of a cell in the cell's unit.
inline long double CellValue(const Design& design, ResultCell cell)
{
    return *design.cells[static_cast<std::size_t>(cell)];
}

}  // namespace crossover::analysis::detail

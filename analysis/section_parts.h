#pragma once

// The sections of an analysed response as the real-part analyses walk them
// again: the ladder elements behind each section's parts, and what each section
// drives. Used inside the library's public entries.

#include <vector>

#include "cascade.h"
#include "design.h"
#include "response.h"

namespace crossover::analysis::detail {

struct PlannedSection {
    FilterSection section;
    Driver driver;
    bool inverted;
    std::vector<LadderElement> elements;  // the section's, then the pad's when padded
    std::vector<Part> parts;              // one per element, with its coil's resistance
};

struct PlannedPage {
    SlopePage page;
    std::vector<PlannedSection> sections;
};

// Every page and section of `response`, in its order. Precondition: `response`
// is the analysis of `design`.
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

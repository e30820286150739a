/*
 * Rebuilds, from a finished response and its design, the parts of each section in circuit order
 * and the impedance they work into. PlanSections takes a slope section's elements from the ladder
 * tables and an alignment section's from the design, adds the pad's where there is one, then
 * derives the electrical parts from that list. SectionLoads gives the loads at the driver end
 * separately. Draw numbers fall into three ranges in turn: cells, network parts, alignment
 * elements.
 */
#include "section_parts.h"

#include "units.h"

namespace crossover::analysis::detail {
namespace {

std::span<const LadderElement> LadderOf(SlopePage page, FilterSection section)
{
    for (const Ladder& ladder : SlopeLadders())
        if (ladder.page == page && ladder.section == section)
            return ladder.elements;
    return {};
}

PlannedPart CellPart(const Design& design, const LadderElement& element)
{
    // The cell must hold a number, since CellValue dereferences its optional. The label stays
    // empty because the cell itself names the part.
    return {element.cell, {}, element.placement, UnitOfText(Info(element.cell).unit), CellValue(design, element.cell),
            static_cast<std::size_t>(element.cell)};
}

// The draws of the networks across the modelled drivers come after the cells'.
std::size_t NetworkDraws(const Design& design)
{
    std::size_t count = 0;
    for (const auto& modelled : design.models.values)
        if (modelled)
            for (const CompensationNetwork& network : modelled->compensation)
                count += network.parts.size();
    return count;
}

}  // namespace

std::vector<PlannedPage> PlanSections(const Design& design, const Response& response)
{
    std::vector<PlannedPage> pages;
    // Starts past the cells and network parts and is not reset between sections, so no two
    // alignment elements share a draw. With two networks of two parts each, the first element
    // takes kCellCount + 4.
    std::size_t alignmentDraw = kCellCount + NetworkDraws(design);
    for (const PageResponse& page : response.pages) {
        PlannedPage plan{page.page, page.alignment, {}};
        for (const SectionResponse& section : page.sections) {
            PlannedSection planned{section.section, section.driver, section.inverted, {}, {}};
            if (page.alignment) {
                for (const AlignmentSection& aligned : design.alignment->sections)
                    if (aligned.section == section.section)
                        for (const AlignmentElement& element : aligned.elements)
                            planned.planned.push_back({std::nullopt, element.label, element.placement, element.unit,
                                                       element.value, alignmentDraw++});
            } else {
                for (const LadderElement& element : LadderOf(page.page, section.section))
                    planned.planned.push_back(CellPart(design, element));
            }
            if (section.padded)
                for (const LadderElement& element : PadLadder())
                    planned.planned.push_back(CellPart(design, element));
            for (const PlannedPart& part : planned.planned) {
                long double seriesOhms = 0;
                // Only a coil has a series resistance to look up, by its cell or, without one, by
                // an identifier made from alignment, section and label.
                if (part.unit == Unit::Millihenry)
                    seriesOhms = part.cell ? SeriesResistance(design.coils, *part.cell, part.value)
                                           : SeriesResistance(design.coils,
                                                              AlignmentPartId(*page.alignment, section.section, part.label),
                                                              part.value);
                planned.parts.push_back(PartOf(part.placement, part.unit, part.value, seriesOhms));
            }
            plan.sections.push_back(std::move(planned));
        }
        pages.push_back(std::move(plan));
    }
    return pages;
}

ByDriver<std::vector<Complex>> SectionLoads(const Design& design, const Response& response)
{
    ByDriver<std::vector<Complex>> loads;
    for (const Driver driver : kDrivers)
        loads[driver].assign(response.frequencies.size(), Complex(design.impedance[driver], 0.0L));
    // Replaces the nominal resistance filled in above, so this loop has to come second.
    for (const DriverImpedanceResponse& driver : response.drivers)
        loads[driver.driver].assign(driver.compensated.values.begin(), driver.compensated.values.end());
    return loads;
}

}  // namespace crossover::analysis::detail

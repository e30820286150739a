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

}  // namespace

std::vector<PlannedPage> PlanSections(const Design& design, const Response& response)
{
    std::vector<PlannedPage> pages;
    for (const PageResponse& page : response.pages) {
        PlannedPage plan{page.page, {}};
        for (const SectionResponse& section : page.sections) {
            PlannedSection planned{section.section, section.driver, section.inverted, {}, {}};
            const std::span<const LadderElement> ladder = LadderOf(page.page, section.section);
            planned.elements.assign(ladder.begin(), ladder.end());
            if (section.padded)
                planned.elements.insert(planned.elements.end(), PadLadder().begin(), PadLadder().end());
            for (const LadderElement& element : planned.elements) {
                const long double value = CellValue(design, element.cell);
                const bool coil = UnitOfText(Info(element.cell).unit) == Unit::Millihenry;
                planned.parts.push_back(PartOf(element, value, coil ? SeriesResistance(design.coils, element.cell, value) : 0.0L));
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
    for (const DriverImpedanceResponse& driver : response.drivers)
        loads[driver.driver].assign(driver.compensated.values.begin(), driver.compensated.values.end());
    return loads;
}

}  // namespace crossover::analysis::detail

/*
 * Lists the coils of an evaluated design and works out the stress on its parts. Inductor cells
 * come first, in table order, then the alignment page's coils; each gets a winding estimate and
 * the series resistance taken from the design's coil settings. Stress is added only when a drive
 * is given.
 */
#include "parts_report.h"

#include "units.h"

namespace crossover::engine {

PartsReport AnalyseParts(const Inputs& inputs, const analysis::Design& design)
{
    using namespace analysis;
    const PartsInputs& given = inputs.parts;
    PartsReport report{given.coils.wireMm, {}, given.watts, std::nullopt};
    if (given.Coils())
        for (const CellInfo& info : CellTable()) {
            const auto& value = design.cells[static_cast<std::size_t>(info.cell)];
            if (!value || UnitOfText(info.unit) != Unit::Millihenry)
                continue;
            // Stays empty without a wire; the coil is still listed, for its resistance.
            std::optional<Winding> winding;
            if (given.coils.wireMm)
                winding = BrooksWinding(*value, *given.coils.wireMm);
            report.coils.push_back({info.cell, std::string(info.id), *value, winding,
                                    SeriesResistance(design.coils, info.cell, *value),
                                    design.coils.measured[static_cast<std::size_t>(info.cell)].has_value()});
        }
    if (given.Coils() && design.alignment)
        for (const AlignmentSection& section : design.alignment->sections)
            for (const AlignmentElement& element : section.elements) {
                if (element.unit != Unit::Millihenry)
                    continue;
                const std::string id = AlignmentPartId(design.alignment->choice, section.section, element.label);
                std::optional<Winding> winding;
                if (given.coils.wireMm)
                    winding = BrooksWinding(element.value, *given.coils.wireMm);
                // An alignment coil has no result cell, so its resistance and its measured flag
                // are looked up by part id.
                report.coils.push_back({std::nullopt, id, element.value, winding,
                                        SeriesResistance(design.coils, id, element.value),
                                        design.coils.alignmentMeasured.contains(id)});
            }
    if (given.watts || given.volts) {
        // Volts are used as given and take precedence; watts are converted over the woofer's
        // nominal impedance.
        const long double volts = given.volts ? *given.volts : DriveVolts(*given.watts, design.impedance[Driver::Woofer]);
        const GridInputs& grid = inputs.grid;
        report.stress = AnalyseStress(design, LogGrid(grid.from, grid.to, grid.pointsPerDecade), volts);
    }
    return report;
}

}  // namespace crossover::engine

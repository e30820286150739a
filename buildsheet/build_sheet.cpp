/*
 * Turns an analysed design into the build sheet of one page and groups that sheet's parts into a
 * bill of materials. SourceOf gathers what the sheet is made from, and SheetPageIds gives the ids
 * that MakeBuildSheet accepts. MakeBuildSheet walks the planned sections in step with the stress
 * analysis, matching the two by position; each part gets its values from PartOf, then a rating
 * where there is one, then a coil's winding and resistance from Wind. BillOfMaterials reads only
 * the finished sheet.
 */
#include "build_sheet.h"

#include <algorithm>

#include "floating_point_scope.h"
#include "page_circuit.h"
#include "response_files.h"
#include "units.h"

namespace crossover::buildsheet {
namespace {

using analysis::Design;
using analysis::Unit;

PartKind KindOf(Unit unit)
{
    switch (unit) {
    case Unit::Millihenry: return PartKind::Inductor;
    case Unit::Microfarad: return PartKind::Capacitor;
    case Unit::Ohm: break;
    }
    // Ohm breaks out to this return. The switch has no default, so a compiler can warn when a new
    // unit is left out.
    return PartKind::Resistor;
}

// What a part of the series is usually sold with.
long double SeriesTolerance(analysis::ESeries series)
{
    switch (series) {
    case analysis::ESeries::E6: return 20;
    case analysis::ESeries::E12: return 10;
    case analysis::ESeries::E24: return 5;
    case analysis::ESeries::E48: return 2;
    case analysis::ESeries::E96: return 1;
    case analysis::ESeries::E192: break;
    }
    return 0.5L;
}

// The cell table's label without its " =", the pad's marked as the listing marks it.
std::string CellLabel(ResultCell cell)
{
    std::string_view label = Info(cell).label;
    if (label.ends_with(" ="))
        label.remove_suffix(2);
    return std::string(label) + (Info(cell).page == SlopePage::Attenuation ? " (útlm)" : "");
}

// Rating and winding start empty, and dcr and dcrMeasured keep their defaults of 0 and false.
// MakeBuildSheet and Wind fill them in later, the last three for coils only.
SheetPart PartOf(std::string label, std::string id, Unit unit, long double exact,
                 const std::optional<analysis::ESeries>& series)
{
    return {std::move(label), std::move(id), KindOf(unit), exact,
            series ? analysis::NearestStandardValue(exact, *series).value : exact, std::nullopt, std::nullopt};
}

// A coil's winding and resistance for the value it is wound to.
void Wind(SheetPart& part, const Design& design, const std::optional<ResultCell>& cell)
{
    if (part.kind != PartKind::Inductor)
        return;
    const analysis::CoilResistance& coils = design.coils;
    // Without a wire diameter the winding stays empty, while the resistance is still worked out.
    if (coils.wireMm)
        part.winding = analysis::BrooksWinding(part.built, *coils.wireMm);
    // A part with a result cell is looked up by that cell, any other by part.id, so the id has to
    // be set before this call and has to match the keys of alignmentMeasured.
    part.dcr = cell ? analysis::SeriesResistance(coils, *cell, part.built)
                    : analysis::SeriesResistance(coils, part.id, part.built);
    part.dcrMeasured = cell ? coils.measured[static_cast<std::size_t>(*cell)].has_value()
                            : coils.alignmentMeasured.contains(part.id);
}

// The loop stops only at a match, so pageId has to be the id of a page in this report.
std::size_t PageIndex(const engine::ResponseReport& report, const std::string& pageId)
{
    std::size_t index = 0;
    while (report::PageId(report.exact.pages[index]) != pageId)
        ++index;
    return index;
}

}  // namespace

// Uses the same report::PageId that PageIndex compares with, so an id from here is found there.
std::vector<std::string> SheetPageIds(const engine::ResponseReport& report)
{
    std::vector<std::string> ids;
    for (const analysis::PageResponse& page : report.exact.pages)
        ids.push_back(report::PageId(page));
    return ids;
}

// The source refers to the evaluation's design, report and parts, so these have to live as long as
// the source is used. Absent parts become a null pointer, which MakeBuildSheet takes as no stress
// analysis.
SheetSource SourceOf(const engine::Evaluation& evaluation)
{
    return {*evaluation.design, *evaluation.report, evaluation.inputs.series,
            evaluation.parts ? &*evaluation.parts : nullptr, evaluation.inputs.parts.tolerances};
}

BuildSheet MakeBuildSheet(const SheetSource& source, const std::string& title, const std::string& notes,
                          const std::string& pageId)
{
    const FloatingPointScope scope;
    const Design& design = source.design;
    const engine::ResponseReport& response = source.report;
    // The same index addresses the report's pages and the stress analysis's pages, so both have to
    // keep one order.
    const std::size_t index = PageIndex(response, pageId);
    const auto& series = source.series;
    // Null unless the parts were analysed with a drive; volts, watts and the ratings then stay
    // empty.
    const analysis::Stress* stress = source.parts && source.parts->stress ? &*source.parts->stress : nullptr;

    BuildSheet sheet;
    sheet.title = title;
    sheet.notes = notes;
    sheet.pageId = pageId;
    sheet.pageCaption = report::PageCaptionOf(response.exact.pages[index]);
    sheet.crossovers = design.crossovers;
    sheet.attenuationDb = design.attenuationDb;
    sheet.series = series;
    const auto& tolerances = source.tolerances;
    // The kind comes as a pointer to member, so one rule serves all three: the design's own value,
    // else the series' usual one, else none. With E12 and only resistorPercent set, to 1,
    // resistors get 1 % and capacitors and coils 10 %. The test is on the optional, so a tolerance
    // of 0 counts as set.
    const auto tolerance = [&](std::optional<long double> analysis::Tolerances::*kind) -> std::optional<long double> {
        if (tolerances && *tolerances.*kind)
            return *tolerances.*kind;
        return series ? std::optional(SeriesTolerance(*series)) : std::nullopt;
    };
    sheet.resistorTolerance = tolerance(&analysis::Tolerances::resistorPercent);
    sheet.capacitorTolerance = tolerance(&analysis::Tolerances::capacitorPercent);
    sheet.inductorTolerance = tolerance(&analysis::Tolerances::inductorPercent);
    if (stress) {
        sheet.volts = stress->volts;
        sheet.watts = source.parts->watts;
    }
    sheet.wireMm = design.coils.wireMm;

    const analysis::detail::PlannedPage page = report::PlannedPageOf(design, response.exact, pageId);
    for (std::size_t s = 0; s < page.sections.size(); ++s) {
        const analysis::detail::PlannedSection& planned = page.sections[s];
        // Section s of the plan is section s of the stress page, and part i below is parts[i], so
        // neither list may be filtered or reordered alone.
        const analysis::SectionStress* stressed = stress ? &stress->pages[index].sections[s] : nullptr;
        SheetSection section{planned.section, planned.driver, planned.inverted, design.impedance[planned.driver], {}, {}};
        for (std::size_t i = 0; i < planned.planned.size(); ++i) {
            const analysis::detail::PlannedPart& part = planned.planned[i];
            SheetPart sheetPart = PartOf(part.cell ? CellLabel(*part.cell) : part.label,
                                         report::PlannedPartId(page, planned, part), part.unit, part.value, series);
            if (stressed)
                sheetPart.rating = stressed->parts[i].peak.value;
            Wind(sheetPart, design, part.cell);
            section.ladder.push_back({part.placement, std::move(sheetPart)});
        }
        // The stress analysis follows the networks across a model, in their order, not those across a measurement.
        const bool modelled = design.models[planned.driver].has_value();
        // The stress analysis holds the parts of a driver's networks as one flat list, so this
        // count runs on from network to network. After a network of two parts, the first part of
        // the next one reads networks[2].
        std::size_t networkPart = 0;
        if (const auto* networks = report::NetworksAcross(design, planned.driver))
            for (const analysis::CompensationNetwork& network : *networks) {
                SheetNetwork sheetNetwork{network.network, {}};
                for (const analysis::CompensationPart& part : network.parts) {
                    SheetPart sheetPart =
                        PartOf(std::string(part.label),
                               std::string(report::DriverId(planned.driver)) + "-" + std::string(part.label), part.unit,
                               part.value, series);
                    // Without a rating here, the bill's row that this part joins loses its rating
                    // too.
                    if (stressed && modelled)
                        sheetPart.rating = stressed->networks[networkPart].peak.value;
                    ++networkPart;
                    Wind(sheetPart, design, std::nullopt);
                    sheetNetwork.parts.push_back(std::move(sheetPart));
                }
                section.networks.push_back(std::move(sheetNetwork));
            }
        sheet.sections.push_back(std::move(section));
    }
    return sheet;
}

std::vector<BomRow> BillOfMaterials(const BuildSheet& sheet)
{
    const FloatingPointScope scope;
    std::vector<BomRow> rows;
    const auto add = [&](const SheetPart& part) {
        // Values are compared exactly. In E12, exact values of 8.1 and 8.3 are both built as 8.2
        // and share a row; without a series they stay apart. The resistance splits only coils, as
        // other parts keep 0 and false. The winding needs no test, since it follows from the built
        // value and the sheet's one wire.
        const auto same = [&](const BomRow& row) {
            return row.kind == part.kind && row.value == part.built && row.dcr == part.dcr
                   && row.dcrMeasured == part.dcrMeasured;
        };
        auto row = std::find_if(rows.begin(), rows.end(), same);
        if (row == rows.end()) {
            const std::optional<long double> tolerance = part.kind == PartKind::Resistor    ? sheet.resistorTolerance
                                                         : part.kind == PartKind::Capacitor ? sheet.capacitorTolerance
                                                                                            : sheet.inductorTolerance;
            rows.push_back({part.kind, part.built, tolerance, part.rating, part.winding, part.dcr, part.dcrMeasured, {}});
            // push_back may move the rows in memory, so the iterator is taken anew before the id
            // is added.
            row = rows.end() - 1;
        } else if (!part.rating || !row->rating) {
            // Once emptied, the rating stays empty, because the test above also fails for each
            // later part: ratings of 2, none and 5 give none, not 5.
            row->rating.reset();
        } else {
            row->rating = std::max(*row->rating, *part.rating);
        }
        row->ids.push_back(part.id);
    };
    for (const SheetSection& section : sheet.sections) {
        for (const SheetElement& element : section.ladder)
            add(element.part);
        for (const SheetNetwork& network : section.networks)
            for (const SheetPart& part : network.parts)
                add(part);
    }
    // The order of the PartKind enumerators is the order of the bill. A stable sort leaves coils
    // of one value but different resistance in the sheet's order.
    std::stable_sort(rows.begin(), rows.end(), [](const BomRow& a, const BomRow& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.value < b.value;
    });
    return rows;
}

}  // namespace crossover::buildsheet

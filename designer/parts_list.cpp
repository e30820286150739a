#include "parts_list.h"

#include <map>
#include <tuple>

#include "errors.h"
#include "number_format.h"
#include "number_text.h"
#include "plot_elements.h"
#include "separator.h"
#include "part_overrides.h"
#include "parts_listing.h"
#include "response_files.h"
#include "report_types.h"
#include "units.h"

namespace crossover::designer {

using namespace report;

namespace {

std::string_view NetworkCaption(analysis::Network network)
{
    return network == analysis::Network::Zobel ? "Zobelov člen" : "Kompenzácia rezonancie";
}

// The cell table writes "C3 =" before its field.
std::string Label(std::string_view label)
{
    if (label.ends_with(" ="))
        label.remove_suffix(2);
    return std::string(label);
}

bool IsPositiveNumber(const std::string& text)
{
    try {
        return TextToNumber(text) > 0;
    } catch (const EConvertError&) {
        return false;
    }
}

struct Stressed {
    analysis::Peak peak;
    analysis::StressMeasure measure;
    std::string page;  // where a driver takes the most, as its page's caption
};

// The largest of a part's stresses over the pages: the pad's parts and a
// driver's networks are there on every page.
void Keep(std::optional<Stressed>& kept, const analysis::Peak& peak, analysis::StressMeasure measure,
          std::string_view page = {})
{
    if (!kept || peak.value > kept->peak.value)
        kept = Stressed{peak, measure, std::string(page)};
}

std::string Short(long double x) { return plot::Short(x, DecimalSeparator(), 4); }

std::string_view RatingUnit(analysis::StressMeasure measure)
{
    switch (measure) {
    case analysis::StressMeasure::Watts: return "W";
    case analysis::StressMeasure::VoltsRms: return "V rms";
    case analysis::StressMeasure::AmperesRms: break;
    }
    return "A rms";
}

// The stress as the listing words it, and its numbers apart.
void AddStress(PartRow& row, const std::optional<Stressed>& stressed)
{
    if (!stressed)
        return;
    row.stress = PeakText(stressed->peak, stressed->measure);
    row.rating = Short(stressed->peak.value);
    row.ratingUnit = std::string(RatingUnit(stressed->measure));
    row.ratingHz = Short(stressed->peak.hertz);
}

// The stress of every part and driver, gathered from the pages.
struct StressTable {
    std::array<std::optional<Stressed>, kCellCount> cells;
    std::map<std::pair<FilterSection, std::string>, std::optional<Stressed>> alignment;  // by section and label
    std::map<std::tuple<analysis::Driver, analysis::Network, std::string_view>, std::optional<Stressed>> networks;
    analysis::ByDriver<std::optional<Stressed>> drivers;

    explicit StressTable(const std::optional<PartsReport>& parts)
    {
        if (!parts || !parts->stress)
            return;
        for (const analysis::PageStress& page : parts->stress->pages)
            for (const analysis::SectionStress& section : page.sections) {
                for (const analysis::CellStress& part : section.parts)
                    Keep(part.cell ? cells[static_cast<std::size_t>(*part.cell)] : alignment[{section.section, part.label}],
                         part.peak, part.measure);
                for (const analysis::NetworkPartStress& part : section.networks)
                    Keep(networks[{section.driver, part.network, part.label}], part.peak, part.measure);
                Keep(drivers[section.driver], section.driverWatts, analysis::StressMeasure::Watts,
                     page.alignment ? analysis::AlignmentPageName(*page.alignment) : std::string(PageCaption(page.page)));
            }
    }
};

// A coil's resistance and winding, where it has them.
void AddCoil(PartRow& row, const std::string& id, const Calculation& calculation)
{
    row.cellId = id;
    if (const auto typed = calculation.dcrTexts.find(row.cellId); typed != calculation.dcrTexts.end()) {
        row.dcr = typed->second;
        row.dcrWrong = !IsPositiveNumber(typed->second);
    }
    if (!calculation.parts)
        return;
    for (const CoilReport& coil : calculation.parts->coils) {
        if (coil.id != id)
            continue;
        if (coil.winding) {
            row.winding = WindingText(*coil.winding);
            row.turns = Short(coil.winding->turns);
            row.wireLengthM = Short(coil.winding->wireLengthM);
        } else if (calculation.parts->wireMm) {
            row.winding = "ani jeden závit sa nezmestí";
        }
        if (calculation.parts->wireMm)
            row.wireMm = Short(*calculation.parts->wireMm);
        if (!coil.measured && coil.winding) {
            row.dcr = plot::Short(coil.ohms, DecimalSeparator(), 4);
            row.dcrEstimated = true;
        }
    }
}

// The value the user typed in place of the computed one, where there is one.
void AddChoice(PartRow& row, const std::string& id, const Calculation& calculation)
{
    row.partId = id;
    const auto typed = calculation.partTexts.find(id);
    if (typed == calculation.partTexts.end())
        return;
    row.chosen = true;
    row.computed = row.value;
    if (const auto computed = calculation.computed.find(id); computed != calculation.computed.end())
        row.computed = NumberToText(computed->second);
    row.value = typed->second;
    row.valueWrong = !IsPositiveNumber(typed->second);
    // The builder has this part: no standard value stands in its place.
    row.standard = row.deviation = {};
}

}  // namespace

std::string CellGroup(const CellInfo& info)
{
    std::string group(PageCaption(info.page));
    if (!SectionCaption(info.section).empty())
        group += " – " + std::string(SectionCaption(info.section));
    return group;
}

std::string CellLabel(const CellInfo& info) { return Label(info.label); }

std::string DriverName(analysis::Driver driver) { return std::string(DriverCaption(driver)) + " reproduktor"; }

std::string DeviationText(long double percent) { return PercentText(percent, DecimalSeparator()); }

std::vector<PartRow> PartsList(const Calculation& calculation)
{
    const StressTable stress(calculation.parts);
    std::vector<PartRow> rows;
    for (const CellInfo& info : CellTable()) {
        const std::string* text = calculation.record.LastWrite(info.cell);
        // A two-way system's band-pass cells hold a placeholder, not a part.
        if (text == nullptr || *text == kTwoWayPlaceholder)
            continue;
        const analysis::Unit unit = analysis::UnitOfText(info.unit);
        PartRow row{CellGroup(info), CellLabel(info), *text, std::string(analysis::UnitSymbol(unit)), {}, {}};
        if (const auto& standard = calculation.standard[static_cast<std::size_t>(info.cell)]) {
            row.standard = standard->text;
            row.deviation = DeviationText(standard->deviationPercent);
        }
        AddChoice(row, std::string(info.id), calculation);
        if (unit == analysis::Unit::Millihenry)
            AddCoil(row, std::string(info.id), calculation);
        AddStress(row, stress.cells[static_cast<std::size_t>(info.cell)]);
        rows.push_back(std::move(row));
    }
    if (const auto& alignment = calculation.alignment)
        for (const analysis::AlignmentSection& section : alignment->page.sections)
            for (const analysis::AlignmentElement& element : section.elements) {
                PartRow row{analysis::AlignmentPageName(alignment->page.choice) + " – "
                                + std::string(SectionCaption(section.section)),
                            element.label, element.text, std::string(analysis::UnitSymbol(element.unit)), {}, {}};
                if (calculation.series) {
                    const auto standard = analysis::NearestStandardValue(element.value, *calculation.series);
                    row.standard = standard.text;
                    row.deviation = DeviationText(standard.deviationPercent);
                }
                AddChoice(row, analysis::AlignmentPartId(alignment->page.choice, section.section, element.label),
                          calculation);
                if (element.unit == analysis::Unit::Millihenry)
                    AddCoil(row, analysis::AlignmentPartId(alignment->page.choice, section.section, element.label),
                            calculation);
                if (const auto found = stress.alignment.find({section.section, element.label});
                    found != stress.alignment.end())
                    AddStress(row, found->second);
                rows.push_back(std::move(row));
            }
    for (const DriverParts& driver : calculation.report.drivers)
        for (std::size_t n = 0; n < driver.networks.size(); ++n) {
            const analysis::CompensationNetwork& network = driver.networks[n];
            for (std::size_t p = 0; p < network.parts.size(); ++p) {
                const analysis::CompensationPart& part = network.parts[p];
                PartRow row{DriverName(driver.driver) + " – " + std::string(NetworkCaption(network.network)),
                            std::string(part.label), NumberToText(part.value),
                            std::string(analysis::UnitSymbol(part.unit)), {}, {}};
                if (!driver.standard.empty()) {
                    row.standard = driver.standard[n][p].text;
                    row.deviation = DeviationText(driver.standard[n][p].deviationPercent);
                }
                // The engine handed the chosen value over already: the computed one is what AddChoice puts beside it.
                if (const auto computed = driver.computed.find(part.label); computed != driver.computed.end())
                    row.value = NumberToText(computed->second);
                AddChoice(row, engine::CompensationPartId(driver.driver, part.label), calculation);
                if (const auto found = stress.networks.find({driver.driver, network.network, part.label});
                    found != stress.networks.end())
                    AddStress(row, found->second);
                rows.push_back(std::move(row));
            }
        }
    // What each driver takes in, at the page where it takes the most.
    for (const analysis::Driver driver : analysis::kDrivers)
        if (const auto& most = stress.drivers[driver]) {
            PartRow row{"Príkon reproduktorov", std::string(DriverCaption(driver)), {}, {}, {}, {}};
            AddStress(row, most);
            row.stress += ", " + most->page;
            rows.push_back(std::move(row));
        }
    return rows;
}

PartsColumns ColumnsOf(const std::vector<PartRow>& rows, const std::optional<analysis::ESeries>& series)
{
    PartsColumns columns{series.has_value()};
    for (const PartRow& row : rows) {
        columns.computed = columns.computed || row.chosen;
        columns.dcr = columns.dcr || !row.dcr.empty();
        columns.winding = columns.winding || !row.winding.empty();
        columns.stress = columns.stress || !row.stress.empty();
    }
    return columns;
}

std::string PartsText(const std::vector<PartRow>& rows, const std::optional<analysis::ESeries>& series)
{
    const PartsColumns columns = ColumnsOf(rows, series);
    std::string out = "Skupina\tSúčiastka\tHodnota\tJednotka";
    if (columns.computed)
        out += "\tVypočítaná hodnota";
    if (columns.standard)
        out += "\t" + std::string(analysis::SeriesName(*series)) + "\tOdchýlka (%)";
    if (columns.dcr)
        out += "\tOdpor cievky (Ω)";
    if (columns.winding)
        out += "\tZávity\tDrôt (mm)\tDĺžka drôtu (m)";
    if (columns.stress)
        out += "\tNamáhanie\tJednotka namáhania\tPri frekvencii (Hz)";
    out += "\n";
    for (const PartRow& row : rows) {
        out += row.group + "\t" + row.label + "\t" + row.value + "\t" + row.unit;
        if (columns.computed)
            out += "\t" + row.computed;
        if (columns.standard)
            out += "\t" + row.standard + "\t" + row.deviation;
        if (columns.dcr)
            out += "\t" + row.dcr;
        if (columns.winding)
            out += "\t" + row.turns + "\t" + row.wireMm + "\t" + row.wireLengthM;
        if (columns.stress)
            out += "\t" + row.rating + "\t" + row.ratingUnit + "\t" + row.ratingHz;
        out += "\n";
    }
    return out;
}

}  // namespace crossover::designer

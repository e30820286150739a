#include "parts_list.h"

#include <cstdio>

#include "number_text.h"
#include "separator.h"
#include "units.h"

namespace crossover::designer {

namespace {

std::string_view DriverGroup(analysis::Driver driver)
{
    switch (driver) {
    case analysis::Driver::Midrange: return "Stredotónový reproduktor";
    case analysis::Driver::Tweeter: return "Vysokotónový reproduktor";
    case analysis::Driver::Woofer: break;
    }
    return "Hlbokotónový reproduktor";
}

std::string_view NetworkCaption(analysis::Network network)
{
    return network == analysis::Network::Zobel ? "Zobelov člen" : "Kompenzácia rezonancie";
}

const std::string* LastWrite(const analysis::CalculationRecord& record, ResultCell cell)
{
    const std::string* text = nullptr;
    for (const auto& [written, value] : record.writes)
        if (written == cell)
            text = &value;
    return text;
}

// The cell table writes "C3 =" before its field.
std::string Label(std::string_view label)
{
    if (label.ends_with(" ="))
        label.remove_suffix(2);
    return std::string(label);
}

}  // namespace

std::string DeviationText(long double percent)
{
    char text[64];
    std::snprintf(text, sizeof text, "%+.2Lf", percent);
    std::string out = text;
    if (const auto point = out.find('.'); point != std::string::npos)
        out[point] = DecimalSeparator();
    return out;
}

std::vector<PartRow> PartsList(const Calculation& calculation)
{
    std::vector<PartRow> rows;
    for (const CellInfo& info : CellTable()) {
        const std::string* text = LastWrite(calculation.record, info.cell);
        // A two-way system's band-pass cells hold a placeholder, not a part.
        if (text == nullptr || *text == kTwoWayPlaceholder)
            continue;
        std::string group(PageCaption(info.page));
        if (!SectionCaption(info.section).empty())
            group += " – " + std::string(SectionCaption(info.section));
        PartRow row{group, Label(info.label), *text,
                    std::string(analysis::UnitSymbol(analysis::UnitOfText(info.unit))), {}, {}};
        if (const auto& standard = calculation.standard[static_cast<std::size_t>(info.cell)]) {
            row.standard = standard->text;
            row.deviation = DeviationText(standard->deviationPercent);
        }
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
                rows.push_back(std::move(row));
            }
    for (const DriverParts& driver : calculation.report.drivers)
        for (std::size_t n = 0; n < driver.networks.size(); ++n) {
            const analysis::CompensationNetwork& network = driver.networks[n];
            for (std::size_t p = 0; p < network.parts.size(); ++p) {
                const analysis::CompensationPart& part = network.parts[p];
                PartRow row{std::string(DriverGroup(driver.driver)) + " – " + std::string(NetworkCaption(network.network)),
                            std::string(part.label), NumberToText(part.value),
                            std::string(analysis::UnitSymbol(part.unit)), {}, {}};
                if (!driver.standard.empty()) {
                    row.standard = driver.standard[n][p].text;
                    row.deviation = DeviationText(driver.standard[n][p].deviationPercent);
                }
                rows.push_back(std::move(row));
            }
        }
    return rows;
}

std::string PartsText(const std::vector<PartRow>& rows, const std::optional<analysis::ESeries>& series)
{
    std::string out = "Skupina\tSúčiastka\tHodnota\tJednotka";
    if (series)
        out += "\t" + std::string(analysis::SeriesName(*series)) + "\tOdchýlka (%)";
    out += "\n";
    for (const PartRow& row : rows) {
        out += row.group + "\t" + row.label + "\t" + row.value + "\t" + row.unit;
        if (series)
            out += "\t" + row.standard + "\t" + row.deviation;
        out += "\n";
    }
    return out;
}

}  // namespace crossover::designer

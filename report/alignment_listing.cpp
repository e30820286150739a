#include "alignment_listing.h"

#include "number_format.h"
#include "number_text.h"
#include "report.h"
#include "response_files.h"
#include "separator.h"

namespace crossover::report {

namespace {

using crossover::analysis::AlignmentElement;
using crossover::analysis::AlignmentSection;
using crossover::analysis::Driver;
using crossover::analysis::Inversion;

const Inversion& InversionOf(const AlignmentReport& report)
{
    return report.inversion ? *report.inversion : report.page.defaultInversion;
}

// Only the drivers the page has: --invert may name one it lacks.
std::vector<Driver> InvertedDrivers(const AlignmentReport& report, const Inversion& inversion)
{
    std::vector<Driver> drivers;
    for (const AlignmentSection& section : report.page.sections)
        if (inversion[section.driver])
            drivers.push_back(section.driver);
    return drivers;
}

std::string PolarityText(const AlignmentReport& report)
{
    const std::vector<Driver> inverted = InvertedDrivers(report, InversionOf(report));
    std::string out = inverted.empty() ? "všetky vo fáze" : inverted.size() == 1 ? "obrátený " : "obrátené ";
    for (std::size_t i = 0; i < inverted.size(); ++i) {
        std::string caption(DriverCaption(inverted[i]));
        // The captions start with an ASCII capital.
        caption[0] = static_cast<char>(caption[0] - 'A' + 'a');
        out += (i == 0 ? "" : ", ") + caption;
    }
    return out + (report.inversion ? " (--invert)" : " (predvolená)");
}

std::string DriverList(const AlignmentReport& report, const Inversion& inversion)
{
    std::string out = "[";
    for (const Driver driver : InvertedDrivers(report, inversion))
        out += (out.size() == 1 ? "" : ", ") + Quoted(std::string(DriverId(driver)));
    return out + "]";
}

}  // namespace

std::string AlignmentListing(const AlignmentReport& report, const std::map<std::string, long double>& overrides)
{
    std::string out = "\n" + crossover::analysis::AlignmentPageName(report.page.choice) + "\n";
    for (const AlignmentSection& section : report.page.sections) {
        out += "  " + std::string(crossover::SectionCaption(section.section)) + "\n";
        for (const AlignmentElement& element : section.elements) {
            const std::string unit(crossover::analysis::UnitText(element.unit));
            const std::string id =
                crossover::analysis::AlignmentPartId(report.page.choice, section.section, element.label);
            if (const auto chosen = overrides.find(id); chosen != overrides.end()) {
                // The builder has this part: no standard value stands in its place.
                out += "    " + element.label + " = " + crossover::NumberToText(chosen->second) + " " + unit
                       + ChosenMark(element.text, unit) + "\n";
                continue;
            }
            out += "    " + element.label + " = " + element.text + " " + unit;
            if (report.series) {
                const auto standard = crossover::analysis::NearestStandardValue(element.value, *report.series);
                out += "   " + std::string(crossover::analysis::SeriesName(*report.series)) + ": " + standard.text
                       + " " + unit + " (" + PercentText(standard.deviationPercent, crossover::DecimalSeparator())
                       + " %)";
            }
            out += "\n";
        }
    }
    return out + "  Polarita: " + PolarityText(report) + "\n";
}

std::string AlignmentJson(const AlignmentReport& report)
{
    const auto& choice = report.page.choice;
    std::string out = "{\"page\": " + Quoted(crossover::analysis::AlignmentPageName(choice))
                      + ", \"low_pass\": " + Quoted(std::string(AlignmentName(choice.lowPass)))
                      + ", \"high_pass\": " + Quoted(std::string(AlignmentName(choice.highPass))) + ", \"sections\": [";
    for (std::size_t s = 0; s < report.page.sections.size(); ++s) {
        const AlignmentSection& section = report.page.sections[s];
        out += (s == 0 ? "" : ", ") + std::string("{\"section\": ") + Quoted(std::string(SectionId(section.section)))
               + ", \"caption\": " + Quoted(std::string(crossover::SectionCaption(section.section)))
               + ", \"driver\": " + Quoted(std::string(DriverId(section.driver))) + ", \"parts\": [";
        for (std::size_t e = 0; e < section.elements.size(); ++e) {
            const AlignmentElement& element = section.elements[e];
            out += (e == 0 ? "" : ", ") + std::string("{\"label\": ") + Quoted(element.label)
                   + ", \"placement\": "
                   + (element.placement == crossover::analysis::Placement::Series ? "\"series\"" : "\"shunt\"")
                   + ", \"unit\": " + Quoted(std::string(crossover::analysis::UnitText(element.unit)))
                   + ", \"text\": " + Quoted(element.text);
            if (report.series) {
                const auto standard = crossover::analysis::NearestStandardValue(element.value, *report.series);
                out += ", \"standard\": {\"text\": " + Quoted(standard.text)
                       + ", \"deviation\": " + JsonNumber(standard.deviationPercent) + "}";
            }
            out += "}";
        }
        out += "]}";
    }
    return out + "], \"default_inverted\": " + DriverList(report, report.page.defaultInversion)
           + ", \"inverted\": " + DriverList(report, InversionOf(report)) + "}";
}

}  // namespace crossover::report

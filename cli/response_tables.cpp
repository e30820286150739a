// The response as a table (CSV) and as data (JSON).
#include <cstdio>
#include <functional>

#include "report.h"
#include "response_files.h"

namespace {

using crossover::analysis::Driver;
using crossover::analysis::DriverImpedanceResponse;
using crossover::analysis::PageResponse;
using crossover::analysis::Response;
using crossover::analysis::SectionResponse;

struct Column {
    std::string name;
    std::vector<long double> values;
};

void AddColumns(std::vector<Column>& columns, const Response& response, const std::string& prefix)
{
    for (const PageResponse& page : response.pages) {
        const std::string id = prefix + std::string(PageId(page.page)) + "-";
        for (const SectionResponse& section : page.sections) {
            const std::string sid = id + std::string(SectionId(section.section)) + "-";
            columns.push_back({sid + "level-dB", section.gain.LevelsDb()});
            columns.push_back({sid + "phase-deg", section.gain.PhasesDeg()});
            columns.push_back({sid + "impedance-ohm", section.input.Magnitudes()});
            columns.push_back({sid + "impedance-phase-deg", section.input.PhasesDeg()});
        }
        columns.push_back({id + "SUM-level-dB", page.sum.LevelsDb()});
        columns.push_back({id + "SUM-phase-deg", page.sum.PhasesDeg()});
        columns.push_back({id + "LOAD-ohm", page.load.Magnitudes()});
        columns.push_back({id + "LOAD-phase-deg", page.load.PhasesDeg()});
    }
    for (const DriverImpedanceResponse& driver : response.drivers) {
        const std::string id = prefix + std::string(DriverId(driver.driver)) + "-";
        columns.push_back({id + "impedance-ohm", driver.own.Magnitudes()});
        columns.push_back({id + "impedance-phase-deg", driver.own.PhasesDeg()});
        columns.push_back({id + "compensated-ohm", driver.compensated.Magnitudes()});
        columns.push_back({id + "compensated-phase-deg", driver.compensated.PhasesDeg()});
    }
}

std::string CsvNumber(long double x, char separator)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10Lg", x);
    return WithSeparator(text, separator);
}

std::string JsonArray(const std::vector<long double>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i == 0 ? "" : ", ") + JsonNumber(values[i]);
    return out + "]";
}

std::string JsonPages(const Response& response)
{
    std::string out = "[";
    for (std::size_t p = 0; p < response.pages.size(); ++p) {
        const PageResponse& page = response.pages[p];
        out += p == 0 ? "\n    " : ",\n    ";
        out += "{\"page\": " + Quoted(std::string(crossover::PageCaption(page.page))) + ", \"id\": "
               + Quoted(std::string(PageId(page.page))) + ", \"sections\": [";
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const SectionResponse& section = page.sections[s];
            out += s == 0 ? "\n      " : ",\n      ";
            out += "{\"section\": " + Quoted(std::string(SectionId(section.section)))
                   + ", \"caption\": " + Quoted(std::string(crossover::SectionCaption(section.section)))
                   + ", \"driver\": " + Quoted(std::string(DriverId(section.driver)))
                   + ", \"polarity\": " + (section.inverted ? "\"inverted\"" : "\"normal\"")
                   + ", \"pad\": " + (section.padded ? "true" : "false")
                   + ",\n       \"level_db\": " + JsonArray(section.gain.LevelsDb())
                   + ",\n       \"phase_deg\": " + JsonArray(section.gain.PhasesDeg())
                   + ",\n       \"impedance_ohm\": " + JsonArray(section.input.Magnitudes())
                   + ",\n       \"impedance_phase_deg\": " + JsonArray(section.input.PhasesDeg()) + "}";
        }
        out += "],\n     \"sum\": {\"level_db\": " + JsonArray(page.sum.LevelsDb())
               + ", \"phase_deg\": " + JsonArray(page.sum.PhasesDeg()) + "}";
        out += ",\n     \"load\": {\"impedance_ohm\": " + JsonArray(page.load.Magnitudes())
               + ", \"phase_deg\": " + JsonArray(page.load.PhasesDeg())
               + ", \"minimum_ohm\": " + JsonNumber(page.minimumLoadOhms)
               + ", \"minimum_frequency_hz\": " + JsonNumber(page.minimumLoadHz) + "}}";
    }
    return out + "]";
}

std::string JsonDrivers(const Response& response)
{
    std::string out = "[";
    for (std::size_t d = 0; d < response.drivers.size(); ++d) {
        const DriverImpedanceResponse& driver = response.drivers[d];
        out += d == 0 ? "\n    " : ",\n    ";
        out += "{\"driver\": " + Quoted(std::string(DriverId(driver.driver)))
               + ",\n     \"impedance_ohm\": " + JsonArray(driver.own.Magnitudes())
               + ",\n     \"impedance_phase_deg\": " + JsonArray(driver.own.PhasesDeg())
               + ",\n     \"compensated_ohm\": " + JsonArray(driver.compensated.Magnitudes())
               + ",\n     \"compensated_phase_deg\": " + JsonArray(driver.compensated.PhasesDeg()) + "}";
    }
    return out + "]";
}

const DriverParts* PartsOf(const ResponseReport& report, Driver driver)
{
    for (const DriverParts& parts : report.drivers)
        if (parts.driver == driver)
            return &parts;
    return nullptr;
}

}  // namespace

std::string ResponseCsv(const ResponseReport& report, char decimalSeparator)
{
    const char field = decimalSeparator == ',' ? ';' : ',';
    std::vector<Column> columns{{"frequency-Hz", report.exact.frequencies}};
    AddColumns(columns, report.exact, "");
    if (report.asBuilt)
        AddColumns(columns, *report.asBuilt, report.seriesName + "-");
    std::string out;
    for (std::size_t c = 0; c < columns.size(); ++c)
        out += (c == 0 ? "" : std::string(1, field)) + columns[c].name;
    out += "\r\n";
    for (std::size_t row = 0; row < report.exact.frequencies.size(); ++row) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            out += (c == 0 ? "" : std::string(1, field)) + CsvNumber(columns[c].values[row], decimalSeparator);
        out += "\r\n";
    }
    return out;
}

std::string ResponseJson(const ResponseReport& report)
{
    std::string out = "{\"frequencies_hz\": " + JsonArray(report.exact.frequencies) + ",\n";
    out += " \"crossovers_hz\": " + JsonArray(report.crossovers) + ",\n";
    out += " \"drivers\": [";
    bool first = true;
    for (const Driver driver : crossover::analysis::kDrivers) {
        const long double ohms = report.impedance[driver];
        if (ohms == 0)
            continue;
        out += first ? "" : ", ";
        first = false;
        out += "{\"driver\": " + Quoted(std::string(DriverId(driver))) + ", \"caption\": "
               + Quoted(std::string(DriverCaption(driver))) + ", \"impedance_ohm\": " + JsonNumber(ohms);
        if (const DriverParts* parts = PartsOf(report, driver))
            out += ", \"model\": {" + DriverMembersJson(*parts) + "}";
        out += "}";
    }
    out += report.drivers.empty()
               ? "],\n \"model\": \"drivers as resistances equal to their nominal impedances, ideal voltage source\",\n"
               : "],\n \"model\": \"drivers without a model as resistances equal to their nominal impedances, modelled "
                 "drivers small-signal with one resonance, no box, no baffle, ideal voltage source\",\n";
    out += " \"exact\": {\"pages\": " + JsonPages(report.exact) + ", \"drivers\": " + JsonDrivers(report.exact) + "}";
    if (report.asBuilt)
        out += ",\n \"as_built\": {\"series\": " + Quoted(report.seriesName) + ", \"pages\": " + JsonPages(*report.asBuilt)
               + ", \"drivers\": " + JsonDrivers(*report.asBuilt) + "}";
    return out + "}\n";
}

// The response as a table (CSV) and as data (JSON), streamed a piece of the
// grid at a time, so that memory follows the analysis and not the text.
#include <ostream>

#include "report.h"
#include "response_files.h"
#include "response_quantities.h"

namespace {

using crossover::analysis::Driver;
using crossover::analysis::DriverImpedanceResponse;
using crossover::analysis::PageResponse;
using crossover::analysis::Response;
using crossover::analysis::SectionResponse;
using crossover::analysis::Trace;

constexpr std::size_t kPiece = 1024;

struct Column {
    std::string name;
    const Trace* trace;  // none for the frequency
    const Quantity* quantity;
};

void AddColumns(std::vector<Column>& columns, const std::string& owner, const std::vector<NamedTrace>& traces)
{
    for (const NamedTrace& trace : traces)
        for (const Quantity& quantity : QuantitiesOf(trace.kind))
            columns.push_back({CsvName(owner, trace, quantity), trace.trace, &quantity});
}

void AddColumns(std::vector<Column>& columns, const Response& response, const std::string& prefix)
{
    for (const PageResponse& page : response.pages) {
        const std::string id = prefix + std::string(PageId(page.page));
        for (const SectionResponse& section : page.sections)
            AddColumns(columns, id + "-" + std::string(SectionId(section.section)), TracesOf(section));
        AddColumns(columns, id, TracesOf(page));
    }
    for (const DriverImpedanceResponse& driver : response.drivers)
        AddColumns(columns, prefix + std::string(DriverId(driver.driver)), TracesOf(driver));
}

void WriteJsonArray(std::ostream& out, const Trace& trace, const Quantity& quantity)
{
    out << '[';
    for (std::size_t first = 0; first < trace.values.size(); first += kPiece) {
        const std::vector<long double> values = (trace.Slice(first, kPiece).*quantity.of)();
        for (std::size_t i = 0; i < values.size(); ++i)
            out << (first + i == 0 ? "" : ", ") << JsonNumber(values[i]);
    }
    out << ']';
}

void WriteJsonArray(std::ostream& out, std::span<const long double> values)
{
    out << '[';
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i == 0 ? "" : ", ") << JsonNumber(values[i]);
    out << ']';
}

// The traces' members of an object, each on a line of its own.
void WriteJsonTraces(std::ostream& out, const std::vector<NamedTrace>& traces, const char* indent)
{
    for (const NamedTrace& trace : traces)
        for (const Quantity& quantity : QuantitiesOf(trace.kind)) {
            out << ",\n" << indent << Quoted(JsonName(trace, quantity)) << ": ";
            WriteJsonArray(out, *trace.trace, quantity);
        }
}

void WriteJsonPages(std::ostream& out, const Response& response)
{
    out << '[';
    for (std::size_t p = 0; p < response.pages.size(); ++p) {
        const PageResponse& page = response.pages[p];
        out << (p == 0 ? "\n    " : ",\n    ");
        out << "{\"page\": " << Quoted(std::string(crossover::PageCaption(page.page)))
            << ", \"id\": " << Quoted(std::string(PageId(page.page))) << ", \"sections\": [";
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const SectionResponse& section = page.sections[s];
            out << (s == 0 ? "\n      " : ",\n      ");
            out << "{\"section\": " << Quoted(std::string(SectionId(section.section)))
                << ", \"caption\": " << Quoted(std::string(crossover::SectionCaption(section.section)))
                << ", \"driver\": " << Quoted(std::string(DriverId(section.driver)))
                << ", \"polarity\": " << (section.inverted ? "\"inverted\"" : "\"normal\"")
                << ", \"pad\": " << (section.padded ? "true" : "false");
            WriteJsonTraces(out, TracesOf(section), "       ");
            out << '}';
        }
        out << "],\n     \"minimum_load_ohm\": " << JsonNumber(page.minimumLoadOhms)
            << ", \"minimum_load_frequency_hz\": " << JsonNumber(page.minimumLoadHz);
        WriteJsonTraces(out, TracesOf(page), "     ");
        out << '}';
    }
    out << ']';
}

void WriteJsonDrivers(std::ostream& out, const Response& response)
{
    out << '[';
    for (std::size_t d = 0; d < response.drivers.size(); ++d) {
        const DriverImpedanceResponse& driver = response.drivers[d];
        out << (d == 0 ? "\n    " : ",\n    ") << "{\"driver\": " << Quoted(std::string(DriverId(driver.driver)));
        WriteJsonTraces(out, TracesOf(driver), "     ");
        out << '}';
    }
    out << ']';
}

// The cells that hold a part, as "id", unit and value.
void WriteJsonCells(std::ostream& out, const crossover::analysis::CellValues& cells)
{
    out << '[';
    bool first = true;
    for (const crossover::CellInfo& info : crossover::CellTable()) {
        const auto& value = cells[static_cast<std::size_t>(info.cell)];
        if (!value)
            continue;
        out << (first ? "" : ", ") << "{\"id\": " << Quoted(std::string(info.id)) << ", \"unit\": "
            << Quoted(std::string(info.unit)) << ", \"value\": " << JsonNumber(*value) << '}';
        first = false;
    }
    out << ']';
}

// What the columns do not show, as lines a reader skips by their "#": each
// line a name and its values in the file's fields.
void WriteCsvDesign(std::ostream& out, const ResponseReport& report, char field, char decimalSeparator)
{
    out << "# crossovers-Hz";
    for (const long double hz : report.crossovers)
        out << field << CsvNumber(hz, decimalSeparator);
    out << "\r\n";
    if (report.attenuationDb)
        out << "# attenuation-dB" << field << CsvNumber(*report.attenuationDb, decimalSeparator) << "\r\n";
    if (report.loadLimitOhms)
        out << "# load-limit-ohm" << field << CsvNumber(*report.loadLimitOhms, decimalSeparator) << "\r\n";
    out << "# inverted";
    bool any = false;
    for (const PageResponse& page : report.exact.pages)
        for (const SectionResponse& section : page.sections)
            if (section.inverted) {
                out << field << PageId(page.page) << '-' << SectionId(section.section);
                any = true;
            }
    out << (any ? "" : std::string(1, field) + "none") << "\r\n";
    const auto cells = [&](const crossover::analysis::CellValues& values, const std::string& prefix) {
        for (const crossover::CellInfo& info : crossover::CellTable())
            if (const auto& value = values[static_cast<std::size_t>(info.cell)])
                out << "# " << prefix << info.id << '-' << info.unit << field << CsvNumber(*value, decimalSeparator)
                    << "\r\n";
    };
    cells(report.cells, "");
    if (report.asBuilt)
        cells(report.standardCells, report.seriesName + "-");
}

const DriverParts* PartsOf(const ResponseReport& report, Driver driver)
{
    for (const DriverParts& parts : report.drivers)
        if (parts.driver == driver)
            return &parts;
    return nullptr;
}

}  // namespace

void WriteResponseCsv(std::ostream& out, const ResponseReport& report, char decimalSeparator)
{
    const char field = decimalSeparator == ',' ? ';' : ',';
    std::vector<Column> columns{{"frequency-Hz", nullptr, nullptr}};
    AddColumns(columns, report.exact, "");
    if (report.asBuilt)
        AddColumns(columns, *report.asBuilt, report.seriesName + "-");
    WriteCsvDesign(out, report, field, decimalSeparator);
    for (std::size_t c = 0; c < columns.size(); ++c)
        out << (c == 0 ? "" : std::string(1, field)) << columns[c].name;
    out << "\r\n";

    const std::vector<long double>& frequencies = report.exact.frequencies;
    std::vector<std::vector<long double>> piece(columns.size());
    for (std::size_t first = 0; first < frequencies.size(); first += kPiece) {
        const std::size_t count = std::min(kPiece, frequencies.size() - first);
        for (std::size_t c = 1; c < columns.size(); ++c)
            piece[c] = (columns[c].trace->Slice(first, count).*columns[c].quantity->of)();
        for (std::size_t row = 0; row < count; ++row) {
            out << CsvNumber(frequencies[first + row], decimalSeparator);
            for (std::size_t c = 1; c < columns.size(); ++c)
                out << field << CsvNumber(piece[c][row], decimalSeparator);
            out << "\r\n";
        }
    }
}

void WriteResponseJson(std::ostream& out, const ResponseReport& report)
{
    out << "{\"frequencies_hz\": ";
    WriteJsonArray(out, report.exact.frequencies);
    out << ",\n \"crossovers_hz\": ";
    WriteJsonArray(out, report.crossovers);
    if (report.attenuationDb)
        out << ",\n \"attenuation_db\": " << JsonNumber(*report.attenuationDb);
    if (report.loadLimitOhms)
        out << ",\n \"load_limit_ohm\": " << JsonNumber(*report.loadLimitOhms);
    out << ",\n \"drivers\": [";
    bool first = true;
    for (const Driver driver : crossover::analysis::kDrivers) {
        const long double ohms = report.impedance[driver];
        if (ohms == 0)
            continue;
        out << (first ? "" : ", ");
        first = false;
        out << "{\"driver\": " << Quoted(std::string(DriverId(driver)))
            << ", \"caption\": " << Quoted(std::string(DriverCaption(driver)))
            << ", \"impedance_ohm\": " << JsonNumber(ohms);
        if (const DriverParts* parts = PartsOf(report, driver))
            out << ", \"model\": {" << DriverMembersJson(*parts) << "}";
        out << "}";
    }
    out << (report.drivers.empty()
                ? "],\n \"model\": \"drivers as resistances equal to their nominal impedances, ideal voltage source\",\n"
                : "],\n \"model\": \"drivers without a model as resistances equal to their nominal impedances, "
                  "modelled drivers small-signal with one resonance, no box, no baffle, ideal voltage source\",\n");
    out << " \"exact\": {\"cells\": ";
    WriteJsonCells(out, report.cells);
    out << ",\n  \"pages\": ";
    WriteJsonPages(out, report.exact);
    out << ", \"drivers\": ";
    WriteJsonDrivers(out, report.exact);
    out << "}";
    if (report.asBuilt) {
        out << ",\n \"as_built\": {\"series\": " << Quoted(report.seriesName) << ", \"cells\": ";
        WriteJsonCells(out, report.standardCells);
        out << ",\n  \"pages\": ";
        WriteJsonPages(out, *report.asBuilt);
        out << ", \"drivers\": ";
        WriteJsonDrivers(out, *report.asBuilt);
        out << "}";
    }
    out << "}\n";
}

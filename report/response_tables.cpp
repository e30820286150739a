// The response as a table (CSV) and as data (JSON), streamed a piece of the
// grid at a time, so that memory follows the analysis and not the text.
#include <map>
#include <optional>
#include <ostream>
#include <span>

#include "report.h"
#include "response_files.h"
#include "driver_listing.h"
#include "part_overrides.h"
#include "response_quantities.h"

namespace crossover::report {

namespace {

using crossover::analysis::Driver;
using crossover::analysis::DriverImpedanceResponse;
using crossover::analysis::MeasuredDriverResponse;
using crossover::analysis::PageResponse;
using crossover::analysis::Response;
using crossover::analysis::SectionResponse;
using crossover::analysis::Trace;
using crossover::engine::Overlay;

// The number of grid points converted at a time. Larger pieces hold more numbers in memory,
// smaller ones call Slice more often; the text written is the same.
constexpr std::size_t kPiece = 1024;

// One column of the table. A row shows the trace's number if there is a trace, else the mark if
// there are marks, else an empty field. The pointers borrow from the report and the static
// quantity tables, so a column must not outlive the report.
struct Column {
    std::string name;
    const Trace* trace;  // none for the frequency, a missing trace and the marks
    // Read only where there is a trace.
    const Quantity* quantity;
    const std::vector<bool>* marks = nullptr;  // 1 where a measurement was extrapolated
};

// One column for each quantity of each trace. The address of the loop's quantity may be kept,
// because the span views a static table. A missing trace gets its columns as well, with a null
// pointer.
void AddColumns(std::vector<Column>& columns, const std::string& owner, const std::vector<NamedTrace>& traces,
                bool delays)
{
    for (const NamedTrace& trace : traces)
        for (const Quantity& quantity : QuantitiesOf(trace.kind, delays))
            columns.push_back({CsvName(owner, trace, quantity), trace.trace, &quantity});
}

// The columns of a whole response: each page's sections followed by its sum and load, then the
// drivers' impedances. The prefix keeps several responses apart in one table: with "REF-",
// "12dB-LP-level-dB" becomes "REF-12dB-LP-level-dB".
void AddColumns(std::vector<Column>& columns, const Response& response, const std::string& prefix)
{
    // Both are asked once of the whole response, not page by page, so that every page gets the
    // same kinds of sum columns even where its own drivers have no pressure.
    const bool spl = HasSpl(response);
    const bool delays = HasDelays(response);
    for (const PageResponse& page : response.pages) {
        const std::string id = prefix + PageId(page);
        for (const SectionResponse& section : page.sections)
            AddColumns(columns, id + "-" + std::string(SectionId(section.section)), TracesOf(section), delays);
        AddColumns(columns, id, TracesOf(page, spl), delays);
    }
    for (const DriverImpedanceResponse& driver : response.drivers)
        AddColumns(columns, prefix + std::string(DriverId(driver.driver)), TracesOf(driver), false);
}

// Two columns for each band, the low bound before the high one, such as
// "woofer-compensated-ohm-p2.5" and "woofer-compensated-ohm-p97.5".
void AddBandColumns(std::vector<Column>& columns, const std::string& owner, const std::vector<NamedBand>& bands)
{
    for (const NamedBand& band : bands) {
        const Quantity& quantity = RankedQuantity(band.kind);
        // CsvName uses only the name out of the trace, so the null pointer is not followed.
        const std::string name = CsvName(owner, {band.name, band.kind, nullptr}, quantity);
        columns.push_back({name + "-" + std::string(kLowPercentile), &band.band->low, &quantity});
        columns.push_back({name + "-" + std::string(kHighPercentile), &band.band->high, &quantity});
    }
}

// Keeps the order of the response's columns: sections, page, then drivers.
void AddBandColumns(std::vector<Column>& columns, const crossover::analysis::ToleranceBands& bands)
{
    for (const crossover::analysis::PageBand& page : bands.pages) {
        const std::string id = PageId(page);
        for (const crossover::analysis::SectionBand& section : page.sections)
            AddBandColumns(columns, id + "-" + std::string(SectionId(section.section)), BandsOf(section));
        AddBandColumns(columns, id, BandsOf(page));
    }
    for (const crossover::analysis::DriverBand& driver : bands.drivers)
        AddBandColumns(columns, std::string(DriverId(driver.driver)), BandsOf(driver));
}

// The measurement laid over the sums, where it lies outside its file, and each page's difference.
void AddOverlayColumns(std::vector<Column>& columns, const Overlay& overlay, const Response& exact)
{
    // Gives "OVERLAY-spl-dB" and "OVERLAY-spl-phase-deg". The list of traces is a temporary, but
    // the columns keep only the pointers to the overlay's data out of it.
    AddColumns(columns, std::string(kOverlayPrefix), {{"spl", TraceKind::Spl, &overlay.pressure}}, false);
    columns.push_back({std::string(kOverlayPrefix) + "-extrapolated", nullptr, nullptr, &overlay.extrapolated});
    // The differences run parallel to the pages of the exact response, so there must not be more
    // of them than pages. The first might be "OVERLAY-12dB-difference-level-dB".
    for (std::size_t p = 0; p < overlay.differences.size(); ++p)
        AddColumns(columns, std::string(kOverlayPrefix) + "-" + PageId(exact.pages[p]),
                   {{"difference", TraceKind::Gain, &overlay.differences[p]}}, false);
}

// The grid's points read outside a measurement's range; the same exact and as built.
void AddMarkColumns(std::vector<Column>& columns, const Response& response)
{
    for (const MeasuredDriverResponse& driver : response.measured) {
        const std::string id(DriverId(driver.driver));
        // Empty marks give no column. Others are read by grid index for every row, so they must
        // cover the whole grid.
        if (!driver.impedanceExtrapolated.empty())
            columns.push_back({id + "-impedance-extrapolated", nullptr, nullptr, &driver.impedanceExtrapolated});
        if (!driver.pressureExtrapolated.empty())
            columns.push_back({id + "-pressure-extrapolated", nullptr, nullptr, &driver.pressureExtrapolated});
    }
}

// Converts and writes one piece after another, so that the numbers of a long trace are not all
// held at once.
void WriteJsonArray(std::ostream& out, const Trace& trace, const Quantity& quantity)
{
    out << '[';
    for (std::size_t first = 0; first < trace.values.size(); first += kPiece) {
        // The quantity is a pointer to a member function of Trace, called on the slice. The full
        // piece is asked for even at the tail, so Slice has to stop at the trace's end; the inner
        // loop goes by what came back.
        const std::vector<long double> values = (trace.Slice(first, kPiece).*quantity.of)();
        // first + i is the place in the whole array. Testing i alone would lose the comma between
        // pieces, as between the numbers 1023 and 1024.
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
void WriteJsonTraces(std::ostream& out, const std::vector<NamedTrace>& traces, const char* indent, bool delays = false)
{
    for (const NamedTrace& trace : traces)
        for (const Quantity& quantity : QuantitiesOf(trace.kind, delays)) {
            // The comma comes before each member, so the object must already hold one when this is
            // called.
            out << ",\n" << indent << Quoted(JsonName(trace, quantity)) << ": ";
            // A missing trace keeps its members, with null for the array, so a reader finds the
            // same names on every page.
            if (trace.trace)
                WriteJsonArray(out, *trace.trace, quantity);
            else
                out << "null";
        }
}

std::string JsonPercentile(std::string_view percentile)
{
    std::string name = "_" + std::string(percentile);
    for (char& c : name)
        c = c == '.' ? '_' : c;
    return name;
}

// Both bounds as arrays of the ranked quantity: a section's gain gives "level_db_p2_5" and
// "level_db_p97_5". As with the traces, the object must already hold a member.
void WriteJsonBands(std::ostream& out, const std::vector<NamedBand>& bands, const char* indent)
{
    for (const NamedBand& band : bands) {
        const Quantity& quantity = RankedQuantity(band.kind);
        const std::string name = JsonName({band.name, band.kind, nullptr}, quantity);
        out << ",\n" << indent << Quoted(name + JsonPercentile(kLowPercentile)) << ": ";
        WriteJsonArray(out, band.band->low, quantity);
        out << ",\n" << indent << Quoted(name + JsonPercentile(kHighPercentile)) << ": ";
        WriteJsonArray(out, band.band->high, quantity);
    }
}

// Null tells a tolerance that was not given from one given as 0.
std::string PercentOrNull(const std::optional<long double>& percent) { return percent ? JsonNumber(*percent) : "null"; }

void WriteJsonTolerance(std::ostream& out, const ResponseReport& report)
{
    // The caller must have checked that there are bands, since the optional is read here without a
    // test.
    const crossover::analysis::ToleranceBands& bands = *report.bands;
    const crossover::analysis::Tolerances& t = report.tolerance.tolerances;
    out << ",\n \"tolerance\": {\"distribution\": \"uniform within each part's tolerance\", \"inductor_percent\": "
        << PercentOrNull(t.inductorPercent) << ", \"capacitor_percent\": " << PercentOrNull(t.capacitorPercent)
        << ", \"resistor_percent\": " << PercentOrNull(t.resistorPercent)
        << ", \"samples\": " << report.tolerance.samples << ", \"seed\": " << report.tolerance.seed
        << ", \"percentiles\": [2.5, 97.5], \"pages\": [";
    for (std::size_t p = 0; p < bands.pages.size(); ++p) {
        const crossover::analysis::PageBand& page = bands.pages[p];
        // The first item opens with a line break alone and later ones with a comma too, so a list
        // without items closes as "[]".
        out << (p == 0 ? "\n    " : ",\n    ") << "{\"id\": " << Quoted(PageId(page))
            << ", \"sections\": [";
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const crossover::analysis::SectionBand& section = page.sections[s];
            out << (s == 0 ? "\n      " : ",\n      ") << "{\"section\": " << Quoted(std::string(SectionId(section.section)))
                << ", \"driver\": " << Quoted(std::string(DriverId(section.driver)));
            WriteJsonBands(out, BandsOf(section), "       ");
            out << '}';
        }
        out << ']';
        WriteJsonBands(out, BandsOf(page), "     ");
        out << '}';
    }
    out << "], \"drivers\": [";
    for (std::size_t d = 0; d < bands.drivers.size(); ++d) {
        out << (d == 0 ? "\n    " : ",\n    ") << "{\"driver\": " << Quoted(std::string(DriverId(bands.drivers[d].driver)));
        WriteJsonBands(out, BandsOf(bands.drivers[d]), "     ");
        out << '}';
    }
    out << "]}";
}

// Writes the array of pages, each with its sections, load minimum and sums. The prefix goes into
// the id but not the caption, so a reference's page reads like the design's own and differs by an
// id such as "REF-12dB".
void WriteJsonPages(std::ostream& out, const Response& response, const std::string& prefix = "")
{
    // Asked of the whole response: if any page has a pressure, all of them get the members of the
    // SPL sum, null where it is missing.
    const bool spl = HasSpl(response);
    const bool delays = HasDelays(response);
    out << '[';
    for (std::size_t p = 0; p < response.pages.size(); ++p) {
        const PageResponse& page = response.pages[p];
        out << (p == 0 ? "\n    " : ",\n    ");
        out << "{\"page\": " << Quoted(PageCaptionOf(page)) << ", \"id\": " << Quoted(prefix + PageId(page))
            << ", \"sections\": [";
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const SectionResponse& section = page.sections[s];
            out << (s == 0 ? "\n      " : ",\n      ");
            out << "{\"section\": " << Quoted(std::string(SectionId(section.section)))
                << ", \"caption\": " << Quoted(std::string(crossover::SectionCaption(section.section)))
                << ", \"driver\": " << Quoted(std::string(DriverId(section.driver)))
                << ", \"polarity\": " << (section.inverted ? "\"inverted\"" : "\"normal\"")
                << ", \"pad\": " << (section.padded ? "true" : "false");
            WriteJsonTraces(out, TracesOf(section), "       ", delays);
            out << '}';
        }
        out << "],\n     \"minimum_load_ohm\": " << JsonNumber(page.minimumLoadOhms)
            << ", \"minimum_load_frequency_hz\": " << JsonNumber(page.minimumLoadHz);
        // Nothing is listed when the whole response is without pressures, as there is then no null
        // sum to explain.
        if (spl && !page.splSum) {
            // The SPL sum needs every driver's pressure; these have none.
            out << ", \"spl_sum_missing_pressure\": [";
            // The index cannot decide the comma, because sections with a pressure are passed over.
            bool first = true;
            for (const SectionResponse& section : page.sections)
                if (!section.spl) {
                    out << (first ? "" : ", ") << Quoted(std::string(DriverId(section.driver)));
                    first = false;
                }
            out << ']';
        }
        // Follows the list of missing pressures, and writes the sum that list explains as null.
        WriteJsonTraces(out, TracesOf(page, spl), "     ", delays);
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

// One boolean for each grid point, in the order of "frequencies_hz"; the table shows the same
// marks as 1 and 0.
void WriteJsonMarks(std::ostream& out, const std::vector<bool>& marks)
{
    out << '[';
    for (std::size_t i = 0; i < marks.size(); ++i)
        out << (i == 0 ? "" : ", ") << (marks[i] ? "true" : "false");
    out << ']';
}

// Each measured driver's files, where its phase came from and where the grid lies outside them.
void WriteJsonMeasured(std::ostream& out, const ResponseReport& report)
{
    out << '[';
    for (std::size_t d = 0; d < report.exact.measured.size(); ++d) {
        const MeasuredDriverResponse& driver = report.exact.measured[d];
        // The marks come from the analysis and the paths from the report. They are joined by
        // driver, not by the position d, which counts only the measured ones.
        const auto& files = report.measured[driver.driver];
        out << (d == 0 ? "\n    " : ",\n    ") << "{\"driver\": " << Quoted(std::string(DriverId(driver.driver)));
        // Each file has its members only when it is there, so a driver measured for impedance
        // alone has nothing about pressure.
        if (files && files->impedance) {
            out << ",\n     \"impedance_file\": " << Quoted(files->impedance->path) << ", \"impedance_extrapolated\": ";
            WriteJsonMarks(out, driver.impedanceExtrapolated);
        }
        if (files && files->pressure) {
            out << ",\n     \"pressure_file\": " << Quoted(files->pressure->path) << ", \"pressure_phase\": "
                << (driver.pressurePhaseComputed ? "\"computed\"" : "\"measured\"")
                << ", \"offset_mm\": " << JsonNumber(files->offsetMm) << ", \"pressure_extrapolated\": ";
            WriteJsonMarks(out, driver.pressureExtrapolated);
        }
        out << '}';
    }
    out << ']';
}

void WriteJsonOverlay(std::ostream& out, const Overlay& overlay, const Response& exact)
{
    // Opens with a comma, like the tolerance object, so it can only follow another member.
    out << ",\n \"overlay\": {\"file\": " << Quoted(overlay.path) << ", \"pressure_phase\": "
        << (overlay.phaseComputed ? "\"computed\"" : "\"measured\"") << ", \"extrapolated\": ";
    WriteJsonMarks(out, overlay.extrapolated);
    // Without delays the pressure has two members, "spl_db" and "spl_phase_deg".
    WriteJsonTraces(out, {{"spl", TraceKind::Spl, &overlay.pressure}}, "  ");
    // With no differences the member is left out rather than written as an empty list.
    if (!overlay.differences.empty()) {
        out << ",\n  \"differences\": [";
        for (std::size_t p = 0; p < overlay.differences.size(); ++p) {
            // A difference has no id of its own and takes that of the exact page at the same
            // index.
            out << (p == 0 ? "\n    " : ",\n    ") << "{\"id\": " << Quoted(PageId(exact.pages[p]));
            WriteJsonTraces(out, {{"difference", TraceKind::Gain, &overlay.differences[p]}}, "     ");
            out << '}';
        }
        out << ']';
    }
    out << '}';
}

// A part as both files list it. `value` is the one in use, and `computed` is there only if the map
// of computed values given to PartValues holds the id.
struct PartValue {
    std::string id;  // "12dB-LP-L1", "LR4-LP-L1", "woofer-Rz"
    std::string_view unit;
    long double value;
    std::optional<long double> computed = std::nullopt;  // when the user chose `value`
};

// Every part of the filters: the cells that hold one, then the alignment page's;
// each overridden one with its computed value. Then, with `drivers`, the
// compensation parts the user gave a value of their own, which the outputs
// otherwise leave to the drivers' own lines.
std::vector<PartValue> PartValues(const crossover::analysis::CellValues& cells,
                                  const std::optional<crossover::analysis::AlignmentPage>& alignment,
                                  const std::map<std::string, long double>& computed = {},
                                  std::span<const DriverParts> drivers = {})
{
    std::vector<PartValue> parts;
    const auto add = [&](std::string id, std::string_view unit, long double value) {
        // The lookup must come before the id is moved into the list, which leaves the string
        // unspecified.
        const auto chosen = computed.find(id);
        parts.push_back({std::move(id), unit, value,
                         chosen == computed.end() ? std::nullopt : std::optional(chosen->second)});
    };
    // Cells without a value are skipped, and the others keep the order of the cell table.
    for (const crossover::CellInfo& info : crossover::CellTable())
        if (const auto& value = cells[static_cast<std::size_t>(info.cell)])
            add(std::string(info.id), info.unit, *value);
    if (alignment)
        for (const crossover::analysis::AlignmentSection& section : alignment->sections)
            for (const crossover::analysis::AlignmentElement& element : section.elements)
                add(crossover::analysis::AlignmentPartId(alignment->choice, section.section, element.label),
                    crossover::analysis::UnitText(element.unit), element.value);
    // The driver's own map is asked by the bare label, such as "Rz", and the one in `add` by the
    // full id, such as "woofer-Rz". The first decides whether the part is listed, the second
    // whether its computed value goes with it.
    for (const DriverParts& driver : drivers)
        for (const crossover::analysis::CompensationNetwork& network : driver.networks)
            for (const crossover::analysis::CompensationPart& part : network.parts)
                if (driver.computed.contains(part.label))
                    add(crossover::engine::CompensationPartId(driver.driver, part.label),
                        crossover::analysis::UnitText(part.unit), part.value);
    return parts;
}

// The parts as "id", unit and value.
void WriteJsonCells(std::ostream& out, const std::vector<PartValue>& parts)
{
    out << '[';
    // "computed" appears only on a part with a chosen value, so its presence is the mark of one.
    for (std::size_t i = 0; i < parts.size(); ++i)
        out << (i == 0 ? "" : ", ") << "{\"id\": " << Quoted(parts[i].id) << ", \"unit\": "
            << Quoted(std::string(parts[i].unit)) << ", \"value\": " << JsonNumber(parts[i].value)
            << (parts[i].computed ? ", \"computed\": " + JsonNumber(*parts[i].computed) : std::string()) << '}';
    out << ']';
}

// What the columns do not show, as lines a reader skips by their "#": each
// line a name and its values in the file's fields.
void WriteCsvDesign(std::ostream& out, const ResponseReport& report, char field, char decimalSeparator)
{
    // All the crossovers share one line, each in a field of its own.
    out << "# crossovers-Hz";
    for (const long double hz : report.crossovers)
        out << field << CsvNumber(hz, decimalSeparator);
    // Lines end in CR LF explicitly, so the stream should be binary: a text stream that translates
    // line feeds would double the CR.
    out << "\r\n";
    if (report.attenuationDb)
        out << "# attenuation-dB" << field << CsvNumber(*report.attenuationDb, decimalSeparator) << "\r\n";
    if (report.loadLimitOhms)
        out << "# load-limit-ohm" << field << CsvNumber(*report.loadLimitOhms, decimalSeparator) << "\r\n";
    out << "# inverted";
    // Tells whether a section was inverted. The line is written either way, with ids such as
    // "12dB-LP" or else with "none", so a reader can tell no inversion from no information.
    bool any = false;
    for (const PageResponse& page : report.exact.pages)
        for (const SectionResponse& section : page.sections)
            if (section.inverted) {
                out << field << PageId(page) << '-' << SectionId(section.section);
                any = true;
            }
    out << (any ? "" : std::string(1, field) + "none") << "\r\n";
    // Writes one line for each part and, for a chosen value, the computed one on the next. The
    // second line takes no prefix, since only the first call below, whose prefix is empty, passes
    // computed values.
    const auto parts = [&](const std::vector<PartValue>& values, const std::string& prefix) {
        for (const PartValue& part : values) {
            out << "# " << prefix << part.id << '-' << part.unit << field << CsvNumber(part.value, decimalSeparator)
                << "\r\n";
            if (part.computed)
                out << "# computed-" << part.id << '-' << part.unit << field
                    << CsvNumber(*part.computed, decimalSeparator) << "\r\n";
        }
    };
    parts(PartValues(report.cells, report.alignment, report.computed, report.drivers), "");
    // The as-built parts are set apart by the series name. They carry neither computed values nor
    // compensation parts, as the defaults of PartValues leave both out.
    if (report.asBuilt)
        parts(PartValues(report.standardCells, report.builtAlignment), report.seriesName + "-");
    if (report.overlay)
        out << "# overlay-phase" << field << (report.overlay->phaseComputed ? "computed" : "measured") << "\r\n";
}

}  // namespace

// Lists the columns first, then writes the design lines, the header and the rows. Header and rows
// walk the same list, so they cannot fall out of step; the order of the calls below is the order
// of columns in the file.
void WriteResponseCsv(std::ostream& out, const ResponseReport& report, char decimalSeparator)
{
    // With a decimal comma, 3,5 would otherwise split into two fields.
    const char field = decimalSeparator == ',' ? ';' : ',';
    // Column 0 has neither trace nor marks. The loops over the columns' values start at 1 and each
    // row writes its frequency directly.
    std::vector<Column> columns{{"frequency-Hz", nullptr, nullptr}};
    AddColumns(columns, report.exact, "");
    if (report.asBuilt)
        AddColumns(columns, *report.asBuilt, report.seriesName + "-");
    if (report.bands)
        AddBandColumns(columns, *report.bands);
    AddMarkColumns(columns, report.exact);
    // Rows are matched by index alone, so the reference must have been analysed on the same
    // frequencies as the exact response.
    if (report.reference)
        AddColumns(columns, report.reference->response, std::string(kReferencePrefix) + "-");
    if (report.overlay)
        AddOverlayColumns(columns, *report.overlay, report.exact);
    WriteCsvDesign(out, report, field, decimalSeparator);
    for (std::size_t c = 0; c < columns.size(); ++c)
        out << (c == 0 ? "" : std::string(1, field)) << columns[c].name;
    out << "\r\n";

    const std::vector<long double>& frequencies = report.exact.frequencies;
    // One buffer for each column, refilled for every piece; those of columns without a trace stay
    // empty.
    std::vector<std::vector<long double>> piece(columns.size());
    for (std::size_t first = 0; first < frequencies.size(); first += kPiece) {
        // The last piece may be shorter: 1500 frequencies make one of 1024 rows and one of 476.
        const std::size_t count = std::min(kPiece, frequencies.size() - first);
        // All columns are converted for the piece before its first row is written, since a row
        // takes one number from each. At most kPiece numbers per column are held at a time.
        for (std::size_t c = 1; c < columns.size(); ++c)
            if (columns[c].trace)
                piece[c] = (columns[c].trace->Slice(first, count).*columns[c].quantity->of)();
        for (std::size_t row = 0; row < count; ++row) {
            out << CsvNumber(frequencies[first + row], decimalSeparator);
            // A missing trace leaves its fields empty, as a value that cannot be computed does.
            for (std::size_t c = 1; c < columns.size(); ++c) {
                out << field;
                // A buffer counts from the start of its piece and the marks from the start of the
                // grid, hence row here and first + row below.
                if (columns[c].trace)
                    out << CsvNumber(piece[c][row], decimalSeparator);
                else if (columns[c].marks)
                    out << ((*columns[c].marks)[first + row] ? '1' : '0');
            }
            out << "\r\n";
        }
    }
}

// Writes the object straight to the stream, top to bottom, so the commas follow from the order.
// Optional blocks after "exact" open with one, while "measured" before it closes with one, because
// "exact" always follows.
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
    // A flag rather than an index, because drivers may be skipped before the first is written.
    bool first = true;
    for (const Driver driver : crossover::analysis::kDrivers) {
        const long double ohms = report.impedance[driver];
        // A driver with an impedance of 0 is left out of the list.
        if (ohms == 0)
            continue;
        out << (first ? "" : ", ");
        first = false;
        out << "{\"driver\": " << Quoted(std::string(DriverId(driver)))
            << ", \"caption\": " << Quoted(std::string(DriverCaption(driver)))
            << ", \"impedance_ohm\": " << JsonNumber(ohms);
        // Only a driver whose parts are found has a "model" object.
        if (const DriverParts* parts = engine::PartsOf(report.drivers, driver))
            out << ", \"model\": {" << DriverMembersJson(*parts) << "}";
        out << "}";
    }
    // Closes the list and states the assumptions in words. One driver with parts is enough for the
    // longer text. This "model" is a string beside the list, while the one within a driver is an
    // object.
    out << (report.drivers.empty()
                ? "],\n \"model\": \"drivers as resistances equal to their nominal impedances, ideal voltage source\",\n"
                : "],\n \"model\": \"drivers without a model as resistances equal to their nominal impedances, "
                  "modelled drivers small-signal with one resonance, no box, no baffle, ideal voltage source\",\n");
    if (!report.exact.measured.empty()) {
        out << " \"measured\": ";
        WriteJsonMeasured(out, report);
        out << ",\n";
    }
    out << " \"exact\": {\"cells\": ";
    // Here the parts come with their computed values and with the compensation parts the user
    // chose; the as-built list below has neither.
    WriteJsonCells(out, PartValues(report.cells, report.alignment, report.computed, report.drivers));
    out << ",\n  \"pages\": ";
    WriteJsonPages(out, report.exact);
    out << ", \"drivers\": ";
    WriteJsonDrivers(out, report.exact);
    out << "}";
    // The same members as "exact", after the name of the series.
    if (report.asBuilt) {
        out << ",\n \"as_built\": {\"series\": " << Quoted(report.seriesName) << ", \"cells\": ";
        WriteJsonCells(out, PartValues(report.standardCells, report.builtAlignment));
        out << ",\n  \"pages\": ";
        WriteJsonPages(out, *report.asBuilt);
        out << ", \"drivers\": ";
        WriteJsonDrivers(out, *report.asBuilt);
        out << "}";
    }
    if (report.bands)
        WriteJsonTolerance(out, report);
    if (report.reference) {
        // The reference has pages and drivers but no "cells". Its page ids carry the prefix, while
        // its drivers keep their plain ids, being set apart by the object they are in.
        out << ",\n \"reference\": {\"design\": " << Quoted(report.reference->name) << ",\n  \"pages\": ";
        WriteJsonPages(out, report.reference->response, std::string(kReferencePrefix) + "-");
        out << ", \"drivers\": ";
        WriteJsonDrivers(out, report.reference->response);
        out << "}";
    }
    if (report.overlay)
        WriteJsonOverlay(out, *report.overlay, report.exact);
    out << "}\n";
}

}  // namespace crossover::report

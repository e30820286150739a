#include "step_files.h"

#include <ostream>
#include <vector>

#include "number_format.h"
#include "report.h"
#include "response_files.h"
#include "response_formats.h"

namespace crossover::report {

namespace {

using crossover::analysis::PageStep;
using crossover::analysis::SectionStep;
using crossover::analysis::StepResponse;

// How the samples were made, said in every format; no text holds a field separator.
constexpr std::string_view kTimeNote = "sample n at (n - points/2 + 1/2) / rate: the record centred on the step's "
                                       "start and each sample the running sum of the impulse response band-limited "
                                       "to half the rate up to the end of its interval";
constexpr std::string_view kZeroHzNote = "the networks' limit at 0 Hz and 0 for a measured pressure";
constexpr std::string_view kHalfRateNote = "the real part of the bin at half the rate";
constexpr std::string_view kTaperNote = "each pressure file faded beyond its rows by a half-Hann taper over one "
                                        "octave on log frequency and 0 further out";

void WriteJsonSamples(std::ostream& out, const std::vector<double>& values)
{
    out << '[';
    for (std::size_t n = 0; n < values.size(); ++n)
        out << (n == 0 ? "" : ", ") << JsonNumber(values[n]);
    out << ']';
}

struct StepColumn {
    std::string name;  // "12dB-SUM-step", "12dB-LP-spl-step-Pa"
    const std::vector<double>* values;
};

void AddColumns(std::vector<StepColumn>& columns, const StepResponse& step, const std::string& prefix)
{
    for (const PageStep& page : step.pages) {
        const std::string id = prefix + PageId(page);
        columns.push_back({id + "-SUM-step", &page.sum});
        for (const SectionStep& section : page.sections)
            columns.push_back({id + "-" + std::string(SectionId(section.section)) + "-step", &section.gain});
        if (!page.splSum.empty())
            columns.push_back({id + "-SUM-spl-step-Pa", &page.splSum});
        for (const SectionStep& section : page.sections)
            if (!section.spl.empty())
                columns.push_back({id + "-" + std::string(SectionId(section.section)) + "-spl-step-Pa", &section.spl});
    }
}

std::vector<StepColumn> Columns(const StepResponse& step, const StepResponse* reference)
{
    std::vector<StepColumn> columns;
    AddColumns(columns, step, "");
    if (reference)
        AddColumns(columns, *reference, std::string(kReferencePrefix) + "-");
    return columns;
}

void WriteJsonPages(std::ostream& out, const StepResponse& step, const std::string& prefix)
{
    out << '[';
    for (std::size_t p = 0; p < step.pages.size(); ++p) {
        const PageStep& page = step.pages[p];
        out << (p == 0 ? "\n    " : ",\n    ") << "{\"id\": " << Quoted(prefix + PageId(page)) << ",\n     \"sum_step\": ";
        WriteJsonSamples(out, page.sum);
        if (!page.splSum.empty()) {
            out << ",\n     \"spl_sum_step_pa\": ";
            WriteJsonSamples(out, page.splSum);
        }
        out << ",\n     \"sections\": [";
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const SectionStep& section = page.sections[s];
            out << (s == 0 ? "\n      " : ",\n      ") << "{\"section\": " << Quoted(std::string(SectionId(section.section)))
                << ", \"driver\": " << Quoted(std::string(DriverId(section.driver))) << ",\n       \"step\": ";
            WriteJsonSamples(out, section.gain);
            if (!section.spl.empty()) {
                out << ",\n       \"spl_step_pa\": ";
                WriteJsonSamples(out, section.spl);
            }
            out << '}';
        }
        out << "]}";
    }
    out << ']';
}

}  // namespace

void WriteStepCsv(std::ostream& out, const StepResponse& step, char decimalSeparator, const StepResponse* reference)
{
    const char field = decimalSeparator == ',' ? ';' : ',';
    out << "# sample-rate-Hz" << field << CsvNumber(step.sampleRateHz, decimalSeparator) << "\r\n"
        << "# points" << field << step.points << "\r\n"
        << "# time" << field << kTimeNote << "\r\n"
        << "# 0-Hz" << field << kZeroHzNote << "\r\n"
        << "# half-rate" << field << kHalfRateNote << "\r\n";
    if (step.tapered || (reference && reference->tapered))
        out << "# taper" << field << kTaperNote << "\r\n";
    const std::vector<StepColumn> columns = Columns(step, reference);
    out << "time-ms";
    for (const StepColumn& column : columns)
        out << field << column.name;
    out << "\r\n";
    for (std::size_t n = 0; n < step.points; ++n) {
        out << CsvNumber(step.TimeMs(n), decimalSeparator);
        for (const StepColumn& column : columns)
            out << field << CsvNumber((*column.values)[n], decimalSeparator);
        out << "\r\n";
    }
}

void WriteStepJson(std::ostream& out, const StepResponse& step, const StepResponse* reference)
{
    out << "{\"sample_rate_hz\": " << JsonNumber(step.sampleRateHz) << ", \"points\": " << step.points
        << ",\n \"time\": " << Quoted(std::string(kTimeNote)) << ",\n \"zero_hz\": " << Quoted(std::string(kZeroHzNote))
        << ",\n \"half_rate\": " << Quoted(std::string(kHalfRateNote));
    if (step.tapered || (reference && reference->tapered))
        out << ",\n \"taper\": " << Quoted(std::string(kTaperNote));
    out << ",\n \"times_ms\": [";
    for (std::size_t n = 0; n < step.points; ++n)
        out << (n == 0 ? "" : ", ") << JsonNumber(step.TimeMs(n));
    out << "],\n \"pages\": ";
    WriteJsonPages(out, step, "");
    if (reference) {
        out << ",\n \"reference_pages\": ";
        WriteJsonPages(out, *reference, std::string(kReferencePrefix) + "-");
    }
    out << "}\n";
}

namespace {

void WriteSvg(std::ostream& out, const StepResponse& step, char separator, const StepResponse* reference)
{
    out << StepSvg(step, separator, reference);
}
void WriteJson(std::ostream& out, const StepResponse& step, char, const StepResponse* reference)
{
    WriteStepJson(out, step, reference);
}

constexpr StepFormat kStepFormats[] = {{".svg", WriteSvg}, {".csv", WriteStepCsv}, {".json", WriteJson}};

}  // namespace

const StepFormat* StepFormatOfPath(std::string_view path)
{
    // The same endings as --response's, told apart the same way.
    const ResponseFormat* response = FormatOfPath(path);
    if (!response)
        return nullptr;
    for (const StepFormat& format : kStepFormats)
        if (format.extension == response->extension)
            return &format;
    return nullptr;
}

}  // namespace crossover::report

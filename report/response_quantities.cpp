/*
 * Names what the files write of a response: which quantities each kind of trace has, and which
 * traces and bands a section, page or driver owns. TracesOf and BandsOf pair a name and a kind
 * with a pointer into the response passed in, so that response must outlive the list. The kind
 * then picks a table through QuantitiesOf, and CsvName or JsonName joins both into a column or
 * member name. The order of the tables and lists is the order handed to callers.
 */
#include "response_quantities.h"

#include <cctype>

namespace crossover::report {

using crossover::analysis::Trace;

namespace {

// The first entry of each table is the one RankedQuantity returns, so the level or magnitude has
// to stay in front of the phase.
constexpr Quantity kGain[] = {{"level", "dB", &Trace::LevelsDb}, {"phase", "deg", &Trace::PhasesDeg}};
constexpr Quantity kImpedance[] = {{"", "ohm", &Trace::Magnitudes}, {"phase", "deg", &Trace::PhasesDeg}};
constexpr Quantity kSpl[] = {{"", "dB", &Trace::LevelsDb}, {"phase", "deg", &Trace::PhasesDeg}};
// The delayed tables begin with the same entries as the plain ones, so asking for delays only adds
// a quantity at the end.
constexpr Quantity kGainDelayed[] = {
    {"level", "dB", &Trace::LevelsDb}, {"phase", "deg", &Trace::PhasesDeg}, {"group-delay", "ms", &Trace::GroupDelaysMs}};
constexpr Quantity kSplDelayed[] = {
    {"", "dB", &Trace::LevelsDb}, {"phase", "deg", &Trace::PhasesDeg}, {"group-delay", "ms", &Trace::GroupDelaysMs}};

std::string Joined(std::initializer_list<std::string_view> parts, char separator)
{
    std::string out;
    // An empty part leaves no doubled separator: "12dB-LP", "", "level", "dB" with '-' gives
    // "12dB-LP-level-dB".
    for (const std::string_view part : parts)
        if (!part.empty())
            out += (out.empty() ? "" : std::string(1, separator)) + std::string(part);
    return out;
}

}  // namespace

std::span<const Quantity> QuantitiesOf(TraceKind kind, bool delays)
{
    switch (kind) {
    // The explicit span gives both branches one type, as the two arrays differ in length. An
    // impedance ignores `delays`.
    case TraceKind::Gain: return delays ? std::span<const Quantity>(kGainDelayed) : kGain;
    case TraceKind::Impedance: return kImpedance;
    case TraceKind::Spl: return delays ? std::span<const Quantity>(kSplDelayed) : kSpl;
    }
    return {};
}

std::vector<NamedTrace> TracesOf(const crossover::analysis::SectionResponse& section)
{
    std::vector<NamedTrace> traces{{"", TraceKind::Gain, &section.gain},
                                   {"impedance", TraceKind::Impedance, &section.input}};
    if (section.spl)
        traces.push_back({"spl", TraceKind::Spl, &*section.spl});
    return traces;
}

std::vector<NamedTrace> TracesOf(const crossover::analysis::PageResponse& page, bool spl)
{
    std::vector<NamedTrace> traces{{"SUM", TraceKind::Gain, &page.sum}, {"LOAD", TraceKind::Impedance, &page.load}};
    // A page without an SPL sum still gets its entry, with a null trace, so check the pointer
    // before reading through it.
    if (spl)
        traces.push_back({"SUM-spl", TraceKind::Spl, page.splSum ? &*page.splSum : nullptr});
    return traces;
}

bool HasSpl(const crossover::analysis::Response& response)
{
    for (const crossover::analysis::PageResponse& page : response.pages)
        for (const crossover::analysis::SectionResponse& section : page.sections)
            if (section.spl)
                return true;
    return false;
}

bool HasDelays(const crossover::analysis::Response& response)
{
    // The first page's sum stands for the whole response; one without pages has no delays.
    return !response.pages.empty() && !response.pages.front().sum.delaysMs.empty();
}

std::vector<NamedTrace> TracesOf(const crossover::analysis::DriverImpedanceResponse& driver)
{
    return {{"impedance", TraceKind::Impedance, &driver.own},
            {"compensated", TraceKind::Impedance, &driver.compensated}};
}

const Quantity& RankedQuantity(TraceKind kind) { return QuantitiesOf(kind).front(); }

std::vector<NamedBand> BandsOf(const crossover::analysis::SectionBand& section)
{
    // Bands carry the names of the matching traces in TracesOf, so the names of their bounds build
    // on the same stem.
    return {{"", TraceKind::Gain, &section.gain}, {"impedance", TraceKind::Impedance, &section.input}};
}

std::vector<NamedBand> BandsOf(const crossover::analysis::PageBand& page)
{
    return {{"SUM", TraceKind::Gain, &page.sum}, {"LOAD", TraceKind::Impedance, &page.load}};
}

std::vector<NamedBand> BandsOf(const crossover::analysis::DriverBand& driver)
{
    return {{"compensated", TraceKind::Impedance, &driver.compensated}};
}

std::string CsvName(std::string_view owner, const NamedTrace& trace, const Quantity& quantity)
{
    return Joined({owner, trace.name, quantity.name, quantity.unit}, '-');
}

std::string JsonName(const NamedTrace& trace, const Quantity& quantity)
{
    std::string name = Joined({trace.name, quantity.name, quantity.unit}, '_');
    // A trace's own name may hold a '-', so it is replaced after joining: "SUM-spl" with "dB"
    // becomes "sum_spl_db". The cast to unsigned char is needed because tolower is undefined for
    // negative values.
    for (char& c : name)
        c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace crossover::report

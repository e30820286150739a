#include "response_quantities.h"

#include <cctype>

using crossover::analysis::Trace;

namespace {

constexpr Quantity kGain[] = {{"level", "dB", &Trace::LevelsDb}, {"phase", "deg", &Trace::PhasesDeg}};
constexpr Quantity kImpedance[] = {{"", "ohm", &Trace::Magnitudes}, {"phase", "deg", &Trace::PhasesDeg}};

std::string Joined(std::initializer_list<std::string_view> parts, char separator)
{
    std::string out;
    for (const std::string_view part : parts)
        if (!part.empty())
            out += (out.empty() ? "" : std::string(1, separator)) + std::string(part);
    return out;
}

}  // namespace

std::span<const Quantity> QuantitiesOf(TraceKind kind)
{
    if (kind == TraceKind::Gain)
        return kGain;
    return kImpedance;
}

std::vector<NamedTrace> TracesOf(const crossover::analysis::SectionResponse& section)
{
    return {{"", TraceKind::Gain, &section.gain}, {"impedance", TraceKind::Impedance, &section.input}};
}

std::vector<NamedTrace> TracesOf(const crossover::analysis::PageResponse& page)
{
    return {{"SUM", TraceKind::Gain, &page.sum}, {"LOAD", TraceKind::Impedance, &page.load}};
}

std::vector<NamedTrace> TracesOf(const crossover::analysis::DriverImpedanceResponse& driver)
{
    return {{"impedance", TraceKind::Impedance, &driver.own},
            {"compensated", TraceKind::Impedance, &driver.compensated}};
}

const Quantity& RankedQuantity(TraceKind kind) { return QuantitiesOf(kind).front(); }

std::vector<NamedBand> BandsOf(const crossover::analysis::SectionBand& section)
{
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
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

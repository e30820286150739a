#include "alignment.h"

#include "alignment_polarity.h"
#include "alignment_synthesis.h"
#include "extended.h"
#include "floating_point_scope.h"
#include "formulas.h"
#include "number_text.h"

namespace crossover::analysis {
namespace {

using enum Alignment;

struct AlignmentInfo {
    Alignment alignment;
    std::string_view name;
    int order;
};

constexpr AlignmentInfo kInfo[] = {
    {BW1, "BW1", 1}, {BW2, "BW2", 2}, {BW3, "BW3", 3},    {BW4, "BW4", 4},    {LR2, "LR2", 2},
    {LR4, "LR4", 4}, {BES2, "BES2", 2}, {BES3, "BES3", 3}, {BES4, "BES4", 4},
};

const AlignmentInfo& Row(Alignment alignment) { return kInfo[static_cast<std::size_t>(alignment)]; }

// One side of a section: a prototype made real at an impedance and a frequency.
struct Side {
    const std::vector<long double>& prototype;
    bool highPass;
    long double impedance;
    long double frequency;
};

// Every kind of part numbered from the plus terminal through the section, so a
// band-pass reads C1, L1, … for its high-pass half and goes on from there.
struct Labels {
    int inductors = 0;
    int capacitors = 0;

    std::string Next(bool inductor)
    {
        return inductor ? "L" + std::to_string(++inductors) : "C" + std::to_string(++capacitors);
    }
};

void AppendSide(const Side& side, Labels& labels, std::vector<AlignmentElement>& elements)
{
    const Ext z = side.impedance;
    const Ext omega = kTwoPi * Ext(side.frequency);
    for (std::size_t i = 0; i < side.prototype.size(); ++i) {
        const Ext g = side.prototype[i];
        const bool series = i % 2 == 0;
        // The low-pass scales L by Z/ω and C by 1/(Zω); the high-pass, with
        // s → 1/s, turns a prototype L of g into a C of 1/(gZω) and a C of g
        // into an L of Z/(gω).
        const bool inductor = series != side.highPass;
        Ext value;
        if (!side.highPass)
            value = series ? (g * z * 1000) / omega : (g * 1000000) / (omega * z);
        else
            value = series ? Ext(1000000) / ((g * omega) * z) : (z * 1000) / (g * omega);
        elements.push_back({series ? Placement::Series : Placement::Shunt, labels.Next(inductor),
                            inductor ? Unit::Millihenry : Unit::Microfarad, value.Value(),
                            NumberToText(value.Value())});
    }
}

AlignmentSection SectionOf(FilterSection section, Driver driver, std::initializer_list<Side> sides)
{
    AlignmentSection result{section, driver, {}};
    Labels labels;
    for (const Side& side : sides)
        AppendSide(side, labels, result.elements);
    return result;
}

}  // namespace

std::optional<Alignment> AlignmentNamed(std::string_view name)
{
    for (const AlignmentInfo& info : kInfo)
        if (info.name == name)
            return info.alignment;
    return std::nullopt;
}

std::string_view AlignmentName(Alignment alignment) { return Row(alignment).name; }

int AlignmentOrder(Alignment alignment) { return Row(alignment).order; }

std::string AlignmentPageName(AlignmentChoice choice)
{
    std::string name(AlignmentName(choice.lowPass));
    if (choice.highPass != choice.lowPass)
        name.append("/").append(AlignmentName(choice.highPass));
    return name;
}

std::string AlignmentPartId(AlignmentChoice choice, FilterSection section, std::string_view label)
{
    // The slope pages' cell ids name their sections the same way.
    const std::string_view sectionId = section == FilterSection::LowPass    ? "LP"
                                       : section == FilterSection::BandPass ? "BP"
                                       : section == FilterSection::HighPass ? "HP"
                                                                            : "PAD";
    return AlignmentPageName(choice) + "-" + std::string(sectionId) + "-" + std::string(label);
}

AlignmentPage ComputeAlignmentPage(AlignmentChoice choice, const ByDriver<long double>& impedance,
                                   std::span<const long double> crossovers)
{
    const FloatingPointScope scope;
    const bool threeWay = crossovers.size() == 2;
    const long double lower = crossovers.front();
    const long double upper = crossovers.back();
    const std::vector<long double> lowPass = detail::LowPassPrototype(detail::TargetPolynomial(choice.lowPass));
    const std::vector<long double> highPass = detail::LowPassPrototype(detail::TargetPolynomial(choice.highPass));

    AlignmentPage page{choice, {}, detail::DefaultInversion(choice, threeWay)};
    page.sections.push_back(
        SectionOf(FilterSection::LowPass, Driver::Woofer, {{lowPass, false, impedance[Driver::Woofer], lower}}));
    if (threeWay) {
        const long double z = impedance[Driver::Midrange];
        page.sections.push_back(
            SectionOf(FilterSection::BandPass, Driver::Midrange, {{highPass, true, z, lower}, {lowPass, false, z, upper}}));
    }
    page.sections.push_back(
        SectionOf(FilterSection::HighPass, Driver::Tweeter, {{highPass, true, impedance[Driver::Tweeter], upper}}));
    return page;
}

}  // namespace crossover::analysis

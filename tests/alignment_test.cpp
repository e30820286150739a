#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "alignment.h"
#include "design_fixture.h"
#include "floating_point_setting.h"
#include "nodal_solution.h"
#include "response.h"
#include "standard_values.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;
using enum Alignment;

const long double kHalfPowerDb = -10.0L * std::log10(2.0L);
const std::vector<long double> kDefaultGrid = LogGrid(10.0L, 40000.0L, 96);

// |θn(jω)|² of the Bessel polynomials θ2 = s² + 3s + 3, θ3 = s³ + 6s² + 15s + 15
// and θ4 = s⁴ + 10s³ + 45s² + 105s + 105, multiplied out by hand as polynomials
// in ω², lowest power first.
const std::vector<long double> kBesselSquared[] = {
    {9, 3, 1},
    {225, 45, 6, 1},
    {11025, 1575, 135, 10, 1},
};

long double Evaluate(const std::vector<long double>& p, long double x)
{
    long double sum = 0;
    for (auto c = p.rbegin(); c != p.rend(); ++c)
        sum = sum * x + *c;
    return sum;
}

// ω² where |θn(jω)|² is twice its value at 0, by Newton's method from above:
// the polynomial rises and is convex for ω² > 0, so the steps fall to the root.
long double BesselHalfPowerSquared(const std::vector<long double>& p)
{
    std::vector<long double> slope;
    for (std::size_t k = 1; k < p.size(); ++k)
        slope.push_back(k * p[k]);
    long double y = 10;
    for (int i = 0; i < 200; ++i)
        y -= (Evaluate(p, y) - 2 * p[0]) / Evaluate(slope, y);
    return y;
}

// The level of the target low-pass in dB at x = f / crossover, from each family's
// magnitude in closed form; the high-pass's is the same at 1 / x.
long double TargetLevelDb(Alignment alignment, long double x)
{
    const int order = AlignmentOrder(alignment);
    switch (alignment) {
    case BW1: case BW2: case BW3: case BW4: return -10 * std::log10(1 + std::pow(x, 2.0L * order));
    case LR2: case LR4: return -20 * std::log10(1 + std::pow(x, static_cast<long double>(order)));
    case BES2: case BES3: case BES4: break;
    }
    const std::vector<long double>& p = kBesselSquared[order - 2];
    return -10 * std::log10(Evaluate(p, BesselHalfPowerSquared(p) * x * x) / p[0]);
}

// A copy, which keeps its traces after the Response is gone.
PageResponse AlignmentPageOf(const Response& response)
{
    for (const PageResponse& page : response.pages)
        if (page.alignment)
            return page;
    throw std::runtime_error("no alignment page");
}

const SectionResponse& Section(const PageResponse& page, FilterSection section)
{
    for (const SectionResponse& s : page.sections)
        if (s.section == section)
            return s;
    throw std::runtime_error("section missing");
}

TEST(Alignment, NamesReadBackAndNoOtherNameIsKnown)
{
    for (const Alignment alignment : kAlignments)
        EXPECT_EQ(AlignmentNamed(AlignmentName(alignment)), alignment) << AlignmentName(alignment);
    for (const char* name : {"", "LR", "LR1", "LR3", "BW0", "BW5", "BES1", "BES5", "lr4", "Lr4", " LR4", "LR4 ",
                             "LR4/BW3", "LR04", "BES"})
        EXPECT_EQ(AlignmentNamed(name), std::nullopt) << '"' << name << '"';
    EXPECT_EQ(AlignmentPageName({LR4, LR4}), "LR4");
    EXPECT_EQ(AlignmentPageName({LR4, BW3}), "LR4/BW3");
    EXPECT_EQ(AlignmentPageName({BW3, LR4}), "BW3/LR4");
}

TEST(Alignment, EachSideMeetsItsTargetIntoItsResistiveLoad)
{
    const Design plain = DesignOf(TwoWayRequest("8", "6", "2500"));
    for (const Alignment alignment : kAlignments) {
        SCOPED_TRACE(AlignmentName(alignment));
        const Design design = WithAlignment(plain, {alignment, alignment});
        for (const AlignmentSection& section : design.alignment->sections)
            EXPECT_EQ(section.elements.size(), static_cast<std::size_t>(AlignmentOrder(alignment)));

        const PageResponse page = AlignmentPageOf(AnalyseResponse(design, kDefaultGrid));
        EXPECT_EQ(page.alignment, (AlignmentChoice{alignment, alignment}));
        const std::vector<long double> low = Section(page, FilterSection::LowPass).gain.LevelsDb();
        const std::vector<long double> high = Section(page, FilterSection::HighPass).gain.LevelsDb();
        for (std::size_t i = 0; i < kDefaultGrid.size(); ++i) {
            const long double x = kDefaultGrid[i] / 2500;
            EXPECT_NEAR(low[i], TargetLevelDb(alignment, x), 1e-9L) << kDefaultGrid[i];
            EXPECT_NEAR(high[i], TargetLevelDb(alignment, 1 / x), 1e-9L) << kDefaultGrid[i];
        }

        const long double atCrossover = alignment == LR2 || alignment == LR4 ? 2 * kHalfPowerDb : kHalfPowerDb;
        const PageResponse at = AlignmentPageOf(AnalyseResponse(design, std::vector<long double>{2500.0L}));
        EXPECT_NEAR(Section(at, FilterSection::LowPass).gain.LevelsDb()[0], atCrossover, 1e-12L);
        EXPECT_NEAR(Section(at, FilterSection::HighPass).gain.LevelsDb()[0], atCrossover, 1e-12L);
    }
}

// The three families that the slope pages' formulas also give: the same parts.
TEST(Alignment, FirstOrderButterworthSecondOrderLinkwitzRileyAndThirdOrderButterworthAreTheSlopePages)
{
    using enum ResultCell;
    const Design plain = DesignOf(TwoWayRequest("8", "6", "2500"));
    const struct {
        Alignment alignment;
        std::vector<ResultCell> lowPass, highPass;
    } cases[] = {
        {BW1, {LP6_L1}, {HP6_C2}},
        {LR2, {LP12_L1, LP12_C1}, {HP12_C4, HP12_L4}},
        {BW3, {LP18_L1, LP18_C1, LP18_L2}, {HP18_C5, HP18_L6, HP18_C6}},
    };
    for (const auto& c : cases) {
        const AlignmentPage page = *WithAlignment(plain, {c.alignment, c.alignment}).alignment;
        for (const auto& [section, cells] : {std::pair{page.sections.front(), c.lowPass},
                                             std::pair{page.sections.back(), c.highPass}}) {
            ASSERT_EQ(section.elements.size(), cells.size());
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const long double slope = *plain.cells[static_cast<std::size_t>(cells[i])];
                EXPECT_NEAR(section.elements[i].value / slope, 1.0L, 1e-17L) << CellId(cells[i]);
                EXPECT_EQ(std::string(UnitText(section.elements[i].unit)), Info(cells[i]).unit);
            }
        }
    }
}

using C = std::complex<long double>;

std::vector<C> NodeVoltages(const std::vector<Branch>& branches, int nodes, long double f)
{
    return SolveNodal(branches, nodes, f).voltage;
}

// A ladder from `node` on, series and shunt in turn from a series element; the
// kind is the label's letter. Returns the node at its end.
struct Part {
    const char* label;
    const char* text;
};

int AppendLadder(std::vector<Branch>& branches, int node, int& nodes, const std::vector<Part>& parts)
{
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Branch branch{node, 0, parts[i].label[0], TextToNumber(parts[i].text)};
        if (i % 2 == 0) {
            branches.push_back({node, nodes, branch.kind, branch.value});
            node = nodes++;
        } else {
            branches.push_back(branch);
        }
    }
    return node;
}

// Worked out from the closed form in 50-digit arithmetic, 8 ohm at 3 kHz.
TEST(Alignment, KnownValuesAtEightOhmAndThreeKilohertzRealiseTheirTargets)
{
    const struct {
        Alignment alignment;
        std::vector<Part> lowPass, highPass;
    } rows[] = {
        {BW1, {{"L1", "0.424413181578388"}}, {{"C1", "6.63145596216231"}}},
        {BW2, {{"L1", "0.600210877438071"}, {"C1", "4.68914747998493"}},
         {{"C1", "4.68914747998493"}, {"L1", "0.600210877438071"}}},
        {BW3, {{"L1", "0.636619772367581"}, {"C1", "8.84194128288307"}, {"L2", "0.212206590789194"}},
         {{"C1", "4.42097064144154"}, {"L1", "0.318309886183791"}, {"C2", "13.2629119243246"}}},
        {BW4,
         {{"L1", "0.649663572269622"}, {"C1", "10.4588738158766"}, {"L2", "0.459381517441726"},
          {"C2", "2.53774832917821"}},
         {{"C1", "4.33220738168495"}, {"L1", "0.269099462613831"}, {"C2", "6.1266664341917"},
          {"L2", "1.10904508971135"}}},
        {LR2, {{"L1", "0.848826363156775"}, {"C1", "3.31572798108115"}},
         {{"C1", "3.31572798108115"}, {"L1", "0.848826363156775"}}},
        {LR4,
         {{"L1", "0.800281169917428"}, {"C1", "10.5505818299661"}, {"L2", "0.400140584958714"},
          {"C2", "2.34457373999246"}},
         {{"C1", "3.5168606099887"}, {"L1", "0.266760389972476"}, {"C2", "7.03372121997739"},
          {"L2", "1.20042175487614"}}},
        {BES2, {{"L1", "0.57790396097776"}, {"C1", "3.00991646342583"}},
         {{"C1", "4.87014714112088"}, {"L1", "0.935068251095209"}}},
        {BES3, {{"L1", "0.62094207983438"}, {"C1", "5.58847871850942"}, {"L2", "0.124188415966876"}},
         {{"C1", "4.53259235410323"}, {"L1", "0.503621372678137"}, {"C2", "22.6629617705162"}}},
        {BES4,
         {{"L1", "0.637123938754252"}, {"C1", "6.48604214997907"}, {"L2", "0.260050587246634"},
          {"C2", "1.40183519687638"}},
         {{"C1", "4.41747225649899"}, {"L1", "0.433928312261639"}, {"C2", "10.8228070284225"},
          {"L2", "2.00770912991027"}}},
    };
    SetDecimalSeparator('.');
    const ByDriver<long double> eightOhm{{8, 8, 8}};
    const std::vector<long double> crossover{3000.0L};
    for (const auto& row : rows) {
        SCOPED_TRACE(AlignmentName(row.alignment));
        const AlignmentPage page = ComputeAlignmentPage({row.alignment, row.alignment}, eightOhm, crossover);
        ASSERT_EQ(page.sections.size(), 2u);
        for (const auto& [section, parts] : {std::pair{page.sections[0], row.lowPass},
                                             std::pair{page.sections[1], row.highPass}}) {
            std::vector<std::string> got, want;
            for (const AlignmentElement& e : section.elements)
                got.push_back(e.label + " = " + e.text + " " + std::string(UnitText(e.unit)));
            for (const Part& part : parts)
                want.push_back(std::string(part.label) + " = " + part.text + (part.label[0] == 'L' ? " mH" : " uF"));
            EXPECT_EQ(got, want);

            // The pinned parts themselves, into 8 ohm, give the target.
            const bool highPass = section.section == FilterSection::HighPass;
            std::vector<Branch> branches;
            int nodes = 2;
            const int driver = AppendLadder(branches, 1, nodes, parts);
            branches.push_back({driver, 0, 'R', 8});
            for (const long double f : {300.0L, 1500.0L, 2400.0L, 3000.0L, 4100.0L, 9000.0L, 30000.0L}) {
                const long double x = highPass ? 3000 / f : f / 3000;
                const long double level = 20 * std::log10(std::abs(NodeVoltages(branches, nodes, f)[driver]));
                EXPECT_NEAR(level, TargetLevelDb(row.alignment, x), 1e-9L) << f;
            }
        }
    }
}

TEST(Alignment, DefaultPolarityMakesTheFlattestSumAndAnInversionOverridesIt)
{
    // Spreads of the summed level from f/4 to 4f, in phase and inverted, worked
    // out apart: BW2 43.1 and 2.50 dB, BW4 2.98 and 37.6, BES2 7.32 and 2.06,
    // BES3 12.3 and 2.91, BES4 2.81 and 2.60; BW1 and BW3 flat either way.
    const struct {
        AlignmentChoice choice;
        bool threeWay;
        Inversion inverted;
    } cases[] = {
        {{BW1, BW1}, false, {}},
        {{BW2, BW2}, false, {{false, false, true}}},
        {{BW3, BW3}, false, {}},
        {{BW4, BW4}, false, {}},
        {{LR2, LR2}, false, {{false, false, true}}},
        {{LR4, LR4}, false, {}},
        {{BES2, BES2}, false, {{false, false, true}}},
        {{BES3, BES3}, false, {{false, false, true}}},
        {{BES4, BES4}, false, {{false, false, true}}},
        {{LR2, LR2}, true, {{false, true, false}}},
        {{LR4, LR4}, true, {}},
    };
    const Design twoWay = DesignOf(TwoWayRequest("8", "6", "2500"));
    const Design threeWay = DesignOf(ThreeWayRequest("8", "8", "6", "500", "4000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(AlignmentPageName(c.choice) + (c.threeWay ? " three-way" : " two-way"));
        const Design design = WithAlignment(c.threeWay ? threeWay : twoWay, c.choice);
        EXPECT_EQ(design.alignment->defaultInversion, c.inverted);
        const PageResponse page = AlignmentPageOf(AnalyseResponse(design, kDefaultGrid));
        for (const SectionResponse& section : page.sections)
            EXPECT_EQ(section.inverted, c.inverted[section.driver]);
    }

    const auto largestDeviation = [](const Trace& trace) {
        long double largest = 0;
        for (const long double level : trace.LevelsDb())
            largest = std::fmax(largest, std::fabs(level));
        return largest;
    };
    const Design lr4 = WithAlignment(twoWay, {LR4, LR4});
    const Design lr2 = WithAlignment(twoWay, {LR2, LR2});
    EXPECT_LT(largestDeviation(AlignmentPageOf(AnalyseResponse(lr4, kDefaultGrid)).sum), 0.001L);
    EXPECT_LT(largestDeviation(AlignmentPageOf(AnalyseResponse(lr2, kDefaultGrid)).sum), 0.001L);
    const std::vector<long double> at{2500.0L};
    EXPECT_LT(AlignmentPageOf(AnalyseResponse(lr2, at, Inversion{})).sum.LevelsDb()[0], -100.0L);
    EXPECT_LT(AlignmentPageOf(AnalyseResponse(lr4, at, Inversion{{false, false, true}})).sum.LevelsDb()[0], -100.0L);
}

TEST(Alignment, AsymmetricThreeWayWithPadAgreesWithANodalSolution)
{
    const Design design = WithAlignment(DesignOf(ThreeWayRequest("8", "6", "4", "400", "3500", "4")),
                                        {LR4, BW3});
    const AlignmentPage& alignment = *design.alignment;
    ASSERT_EQ(alignment.sections.size(), 3u);
    const std::vector<long double> frequencies{37.0L, 250.0L, 400.0L, 1183.2L, 3500.0L, 5000.0L, 17000.0L};
    const PageResponse page = AlignmentPageOf(AnalyseResponse(design, frequencies));

    // The whole network: each section's parts as computed, then its driver.
    std::vector<Branch> branches;
    int nodes = 2;
    ByDriver<int> driverNode;
    for (const AlignmentSection& section : alignment.sections) {
        int node = 1;
        for (const AlignmentElement& e : section.elements) {
            const char kind = e.unit == Unit::Millihenry ? 'L' : 'C';
            if (e.placement == Placement::Series) {
                branches.push_back({node, nodes, kind, e.value});
                node = nodes++;
            } else {
                branches.push_back({node, 0, kind, e.value});
            }
        }
        if (section.driver == Driver::Tweeter) {
            branches.push_back({node, nodes, 'R', *design.cells[static_cast<std::size_t>(ResultCell::PAD_R1)]});
            node = nodes++;
            branches.push_back({node, 0, 'R', *design.cells[static_cast<std::size_t>(ResultCell::PAD_R2)]});
        }
        branches.push_back({node, 0, 'R', design.impedance[section.driver]});
        driverNode[section.driver] = node;
    }
    // The band-pass is the high-pass at the lower crossover followed by the
    // low-pass at the upper, both for the midrange's 6 ohm.
    const ByDriver<long double> midrange{{6, 6, 6}};
    const AlignmentPage lower = ComputeAlignmentPage({LR4, BW3}, midrange, std::vector<long double>{400.0L});
    const AlignmentPage upper = ComputeAlignmentPage({LR4, BW3}, midrange, std::vector<long double>{3500.0L});
    std::vector<AlignmentElement> halves = lower.sections.back().elements;
    halves.insert(halves.end(), upper.sections.front().elements.begin(), upper.sections.front().elements.end());
    const std::vector<std::string> labels{"C1", "L1", "C2", "L2", "C3", "L3", "C4"};
    const std::vector<AlignmentElement>& bandPass = alignment.sections[1].elements;
    ASSERT_EQ(bandPass.size(), halves.size());
    for (std::size_t i = 0; i < halves.size(); ++i) {
        EXPECT_EQ(bandPass[i].label, labels[i]);
        EXPECT_EQ(bandPass[i].placement, halves[i].placement) << labels[i];
        EXPECT_EQ(bandPass[i].unit, halves[i].unit) << labels[i];
        EXPECT_EQ(bandPass[i].value, halves[i].value) << labels[i];
    }

    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const std::vector<C> voltage = NodeVoltages(branches, nodes, frequencies[i]);
        for (const SectionResponse& section : page.sections) {
            EXPECT_EQ(section.padded, section.driver == Driver::Tweeter);
            const C v = voltage[driverNode[section.driver]];
            EXPECT_NEAR(section.gain.LevelsDb()[i], 20 * std::log10(std::abs(v)), 1e-9L) << frequencies[i];
            EXPECT_NEAR(section.gain.PhasesDeg()[i], std::arg(v) * 180 / std::numbers::pi_v<long double>, 1e-9L);
        }
    }
}

TEST(Alignment, AsBuiltRoundsTheAlignmentParts)
{
    SetDecimalSeparator('.');
    const Design exact = WithAlignment(DesignOf(ThreeWayRequest("8", "8", "6", "500", "4000")), {LR4, BES3});
    const Design built = AsBuilt(exact, ESeries::E12);
    ASSERT_EQ(built.alignment->sections.size(), exact.alignment->sections.size());
    for (std::size_t s = 0; s < exact.alignment->sections.size(); ++s) {
        const std::vector<AlignmentElement>& want = exact.alignment->sections[s].elements;
        const std::vector<AlignmentElement>& got = built.alignment->sections[s].elements;
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            const StandardValue standard = NearestStandardValue(want[i].value, ESeries::E12);
            EXPECT_EQ(got[i].value, standard.value) << want[i].label;
            EXPECT_EQ(got[i].text, standard.text) << want[i].label;
            EXPECT_EQ(got[i].label, want[i].label);
        }
    }
}

TEST(Alignment, ValuesDoNotDependOnTheCallersFloatingPointSetting)
{
    const ByDriver<long double> impedance{{8, 6, 4}};
    const std::vector<long double> crossovers{400.0L, 3500.0L};
    const AlignmentPage reference = ComputeAlignmentPage({BES4, LR4}, impedance, crossovers);
    const CallerSetting caller{"double precision upward", 0x0A7F, 0x3F80};
    AlignmentPage other;
    const SettingChange change =
        RunUnder(caller, [&] { other = ComputeAlignmentPage({BES4, LR4}, impedance, crossovers); });
    EXPECT_EQ(change.after, change.before);
    EXPECT_EQ(other.defaultInversion, reference.defaultInversion);
    ASSERT_EQ(other.sections.size(), reference.sections.size());
    for (std::size_t s = 0; s < reference.sections.size(); ++s)
        for (std::size_t i = 0; i < reference.sections[s].elements.size(); ++i)
            EXPECT_EQ(other.sections[s].elements[i].value, reference.sections[s].elements[i].value);
}

}  // namespace

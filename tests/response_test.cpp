#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "nodal_solution.h"
#include "floating_point_setting.h"
#include "response.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

const long double kHalfPowerDb = -10.0L * std::log10(2.0L);  // -3.0103
const long double kQuarterPowerDb = 2 * kHalfPowerDb;       // -6.0206

const std::vector<long double> kDefaultGrid = LogGrid(10.0L, 40000.0L, 96);

const PageResponse& Page(const Response& response, SlopePage page)
{
    for (const PageResponse& p : response.pages)
        if (p.page == page)
            return p;
    throw std::runtime_error("page missing");
}

const SectionResponse& Section(const PageResponse& page, FilterSection section)
{
    for (const SectionResponse& s : page.sections)
        if (s.section == section)
            return s;
    throw std::runtime_error("section missing");
}

long double LargestMagnitude(const std::vector<long double>& values)
{
    long double largest = 0;
    for (const long double v : values)
        largest = std::fmax(largest, std::fabs(v));
    return largest;
}

TEST(Grid, DefaultGridRunsFromTenHertzToFortyKilohertzWithBothEnds)
{
    ASSERT_EQ(kDefaultGrid.size(), 347u);  // ceil(3.602 decades × 96) intervals
    EXPECT_EQ(kDefaultGrid.front(), 10.0L);
    EXPECT_EQ(kDefaultGrid.back(), 40000.0L);
    const long double ratio = kDefaultGrid[1] / kDefaultGrid[0];
    for (std::size_t i = 1; i < kDefaultGrid.size(); ++i)
        EXPECT_NEAR(kDefaultGrid[i] / kDefaultGrid[i - 1], ratio, 1e-15L);
    EXPECT_EQ(LogGrid(100.0L, 1000.0L, 1), (std::vector<long double>{100.0L, 1000.0L}));
}

TEST(Response, FirstOrderTwoWayWithEqualDriversIsFlatAndAConstantResistance)
{
    const Design design = DesignOf(TwoWayRequest("8", "8", "3000"));
    const PageResponse at = Page(AnalyseResponse(design, std::vector<long double>{3000.0L}), SlopePage::Slope6dB);
    EXPECT_NEAR(Section(at, FilterSection::LowPass).gain.LevelsDb()[0], kHalfPowerDb, 1e-12L);
    EXPECT_NEAR(Section(at, FilterSection::HighPass).gain.LevelsDb()[0], kHalfPowerDb, 1e-12L);

    const PageResponse page = Page(AnalyseResponse(design, kDefaultGrid), SlopePage::Slope6dB);
    EXPECT_LT(LargestMagnitude(page.sum.LevelsDb()), 1e-12L);
    for (std::size_t i = 0; i < kDefaultGrid.size(); ++i) {
        EXPECT_NEAR(page.load.Magnitudes()[i], 8.0L, 1e-12L) << kDefaultGrid[i];
        EXPECT_NEAR(page.load.PhasesDeg()[i], 0.0L, 1e-10L) << kDefaultGrid[i];
    }
    EXPECT_NEAR(page.minimumLoadOhms, 8.0L, 1e-12L);
}

TEST(Response, SecondOrderSumsToAnAllPassWithTheTweeterInvertedAndToANotchWithout)
{
    const Design design = DesignOf(TwoWayRequest("8", "6", "2500"));
    const std::vector<long double> at{2500.0L};
    const PageResponse byDefault = Page(AnalyseResponse(design, at), SlopePage::Slope12dB);
    EXPECT_NEAR(Section(byDefault, FilterSection::LowPass).gain.LevelsDb()[0], kQuarterPowerDb, 1e-12L);
    EXPECT_NEAR(Section(byDefault, FilterSection::HighPass).gain.LevelsDb()[0], kQuarterPowerDb, 1e-12L);
    EXPECT_TRUE(Section(byDefault, FilterSection::HighPass).inverted);
    EXPECT_FALSE(Section(byDefault, FilterSection::LowPass).inverted);

    EXPECT_LT(LargestMagnitude(Page(AnalyseResponse(design, kDefaultGrid), SlopePage::Slope12dB).sum.LevelsDb()), 1e-12L);
    const PageResponse inPhase = Page(AnalyseResponse(design, at, Inversion{}), SlopePage::Slope12dB);
    EXPECT_LT(inPhase.sum.LevelsDb()[0], -100.0L);
}

TEST(Response, ThirdOrderButterworthSumIsFlatWithEitherPolarity)
{
    const Design design = DesignOf(TwoWayRequest("8", "6", "2500"));
    const PageResponse at = Page(AnalyseResponse(design, std::vector<long double>{2500.0L}), SlopePage::Slope18dB);
    EXPECT_NEAR(Section(at, FilterSection::LowPass).gain.LevelsDb()[0], kHalfPowerDb, 1e-12L);
    EXPECT_NEAR(Section(at, FilterSection::HighPass).gain.LevelsDb()[0], kHalfPowerDb, 1e-12L);
    for (const Inversion inversion : {Inversion{}, Inversion{{false, false, true}}}) {
        const PageResponse page = Page(AnalyseResponse(design, kDefaultGrid, inversion), SlopePage::Slope18dB);
        EXPECT_LT(LargestMagnitude(page.sum.LevelsDb()), 1e-12L);
    }
}

TEST(Response, DefaultPolarityInvertsOnlyTheSecondOrderTweeterOrMidrange)
{
    const std::vector<long double> at{1000.0L};
    const struct {
        CalculationRequest request;
        Driver inverted;
    } cases[] = {
        {TwoWayRequest("8", "6", "3000"), Driver::Tweeter},
        {ThreeWayRequest("8", "8", "6", "500", "4000"), Driver::Midrange},
    };
    for (const auto& c : cases) {
        const Response response = AnalyseResponse(DesignOf(c.request), at);
        ASSERT_EQ(response.pages.size(), 3u);
        for (const PageResponse& page : response.pages)
            for (const SectionResponse& section : page.sections)
                EXPECT_EQ(section.inverted, page.page == SlopePage::Slope12dB && section.driver == c.inverted);
    }
}

TEST(Response, PadLowersTheTweeterByItsAttenuationAndKeepsTheHighPassLoad)
{
    const std::vector<long double> grid = LogGrid(20.0L, 400000.0L, 24);
    const Response plain = AnalyseResponse(DesignOf(TwoWayRequest("8", "6", "3000")), grid);
    const Response padded = AnalyseResponse(DesignOf(TwoWayRequest("8", "6", "3000", "6")), grid);
    for (const SlopePage slope : {SlopePage::Slope6dB, SlopePage::Slope12dB, SlopePage::Slope18dB}) {
        const SectionResponse& without = Section(Page(plain, slope), FilterSection::HighPass);
        const SectionResponse& with = Section(Page(padded, slope), FilterSection::HighPass);
        EXPECT_FALSE(without.padded);
        EXPECT_TRUE(with.padded);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            EXPECT_NEAR(with.gain.LevelsDb()[i] - without.gain.LevelsDb()[i], -6.0L, 1e-12L) << grid[i];
            EXPECT_NEAR(with.gain.PhasesDeg()[i], without.gain.PhasesDeg()[i], 1e-10L) << grid[i];
            EXPECT_NEAR(with.input.Magnitudes()[i] / without.input.Magnitudes()[i], 1.0L, 1e-15L) << grid[i];
            EXPECT_NEAR(with.input.PhasesDeg()[i], without.input.PhasesDeg()[i], 1e-10L) << grid[i];
        }
    }
    // Far above the crossover the third-order high-pass passes everything: only the pad is left.
    EXPECT_NEAR(Section(Page(padded, SlopePage::Slope18dB), FilterSection::HighPass).gain.LevelsDb().back(), -6.0L, 1e-9L);
}

TEST(Response, FarFromTheCrossoverEachOrderFallsBySixDecibelsPerOctaveAndOrder)
{
    // Two frequencies an octave apart, a hundred times below the lower and above
    // the upper crossover of a three-way system.
    const Response response = AnalyseResponse(DesignOf(ThreeWayRequest("8", "8", "6", "500", "4000")),
                                              std::vector<long double>{2.5L, 5.0L, 400000.0L, 800000.0L});
    for (const PageResponse& page : response.pages) {
        const long double perOctave = 6.0206L * (static_cast<int>(page.page) + 1);
        for (const SectionResponse& section : page.sections) {
            const auto& level = section.gain.LevelsDb();
            if (section.section != FilterSection::LowPass) {
                EXPECT_NEAR(level[1] - level[0], perOctave, 0.01L) << PageCaption(page.page);
            }
            if (section.section != FilterSection::HighPass) {
                EXPECT_NEAR(level[2] - level[3], perOctave, 0.01L) << PageCaption(page.page);
            }
        }
    }
}

// A branch of the three-way network: a cell's part, or a driver's resistance.
struct CellBranch {
    int from, to;
    char kind;  // 'L' mH, 'C' µF, 'R' ohm, 'D' a driver
    ResultCell cell;
    long double ohms;  // for the drivers, which have no cell
};

std::vector<Branch> Branches(const std::vector<CellBranch>& cells, const Design& design)
{
    std::vector<Branch> out;
    for (const CellBranch& b : cells)
        out.push_back({b.from, b.to, b.kind, b.kind == 'D' ? b.ohms : *design.cells[static_cast<std::size_t>(b.cell)]});
    return out;
}

TEST(Response, ThreeWayWithPadAgreesWithANodalSolution)
{
    const Design design = DesignOf(ThreeWayRequest("8", "6", "4", "400", "3500", "4"));
    using enum ResultCell;
    // 18 dB/okt.: woofer at node 3, midrange at node 7, tweeter at node 10.
    const std::vector<CellBranch> slope18 = {
        {1, 2, 'L', LP18_L1, 0}, {2, 0, 'C', LP18_C1, 0}, {2, 3, 'L', LP18_L2, 0}, {3, 0, 'D', {}, 8},
        {1, 4, 'L', BP18_L3, 0}, {4, 0, 'C', BP18_C2, 0}, {4, 5, 'L', BP18_L4, 0}, {5, 6, 'C', BP18_C3, 0},
        {6, 0, 'L', BP18_L5, 0}, {6, 7, 'C', BP18_C4, 0}, {7, 0, 'D', {}, 6},
        {1, 8, 'C', HP18_C5, 0}, {8, 0, 'L', HP18_L6, 0}, {8, 9, 'C', HP18_C6, 0}, {9, 10, 'R', PAD_R1, 0},
        {10, 0, 'R', PAD_R2, 0}, {10, 0, 'D', {}, 4},
    };
    // 12 dB/okt.: woofer at node 2, midrange at node 4, tweeter at node 6.
    const std::vector<CellBranch> slope12 = {
        {1, 2, 'L', LP12_L1, 0}, {2, 0, 'C', LP12_C1, 0}, {2, 0, 'D', {}, 8},
        {1, 3, 'L', BP12_L2, 0}, {3, 0, 'C', BP12_C2, 0}, {3, 4, 'C', BP12_C3, 0}, {4, 0, 'L', BP12_L3, 0},
        {4, 0, 'D', {}, 6},
        {1, 5, 'C', HP12_C4, 0}, {5, 6, 'R', PAD_R1, 0}, {5, 0, 'L', HP12_L4, 0}, {6, 0, 'R', PAD_R2, 0},
        {6, 0, 'D', {}, 4},
    };
    const struct {
        SlopePage page;
        const std::vector<CellBranch>& branches;
        int nodes;
        int driverNode[3];
    } cases[] = {{SlopePage::Slope18dB, slope18, 11, {3, 7, 10}}, {SlopePage::Slope12dB, slope12, 7, {2, 4, 6}}};

    const std::vector<long double> frequencies{37.0L, 400.0L, 1183.2L, 3500.0L, 17000.0L};
    const Response response = AnalyseResponse(design, frequencies);
    for (const auto& c : cases) {
        const PageResponse& page = Page(response, c.page);
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            const NodalSolution nodal = SolveNodal(Branches(c.branches, design), c.nodes, frequencies[i]);
            for (const SectionResponse& section : page.sections) {
                const std::complex<long double> v = nodal.voltage[c.driverNode[static_cast<int>(section.driver)]];
                EXPECT_NEAR(section.gain.LevelsDb()[i], 20 * std::log10(std::abs(v)), 1e-9L) << frequencies[i];
                EXPECT_NEAR(section.gain.PhasesDeg()[i], std::arg(v) * 180 / std::numbers::pi_v<long double>, 1e-9L);
            }
            const std::complex<long double> load = 1.0L / nodal.sourceCurrent;
            EXPECT_NEAR(page.load.Magnitudes()[i] / std::abs(load), 1.0L, 1e-12L) << frequencies[i];
            EXPECT_NEAR(page.load.PhasesDeg()[i], std::arg(load) * 180 / std::numbers::pi_v<long double>, 1e-9L);
        }
    }
}

// Every value of every trace, compared exactly.
void ExpectSameValues(const Response& got, const Response& want)
{
    const auto same = [](const Trace& a, const Trace& b) {
        EXPECT_TRUE(std::equal(a.values.begin(), a.values.end(), b.values.begin(), b.values.end()));
    };
    ASSERT_EQ(got.pages.size(), want.pages.size());
    for (std::size_t p = 0; p < want.pages.size(); ++p) {
        ASSERT_EQ(got.pages[p].sections.size(), want.pages[p].sections.size());
        for (std::size_t s = 0; s < want.pages[p].sections.size(); ++s) {
            same(got.pages[p].sections[s].gain, want.pages[p].sections[s].gain);
            same(got.pages[p].sections[s].input, want.pages[p].sections[s].input);
        }
        same(got.pages[p].sum, want.pages[p].sum);
        same(got.pages[p].load, want.pages[p].load);
        EXPECT_EQ(got.pages[p].minimumLoadHz, want.pages[p].minimumLoadHz);
    }
}

TEST(Response, ARefillIsAFreshAnalysisAndLeavesAnEarlierCopyAlone)
{
    const Design threeWay = DesignOf(ThreeWayRequest("8", "8", "6", "500", "4000", "3"));
    const Design twoWay = DesignOf(TwoWayRequest("8", "6", "3000"));
    Response response;
    AnalyseResponse(threeWay, kDefaultGrid, std::nullopt, response);
    const PageResponse copied = response.pages[1];
    const std::vector<long double> copiedLevels = copied.sections[1].gain.LevelsDb();

    // The copy shares the block, so this refill takes a new one.
    AnalyseResponse(twoWay, kDefaultGrid, std::nullopt, response);
    ExpectSameValues(response, AnalyseResponse(twoWay, kDefaultGrid));
    EXPECT_EQ(copied.sections[1].gain.LevelsDb(), copiedLevels);

    // Into a block of its own, large enough: rewritten in place.
    AnalyseResponse(threeWay, kDefaultGrid, std::nullopt, response);
    AnalyseResponse(twoWay, kDefaultGrid, std::nullopt, response);
    ExpectSameValues(response, AnalyseResponse(twoWay, kDefaultGrid));
    AnalyseResponse(threeWay, kDefaultGrid, Inversion{{true, false, true}}, response);
    ExpectSameValues(response, AnalyseResponse(threeWay, kDefaultGrid, Inversion{{true, false, true}}));
}

TEST(Response, ResultsDoNotDependOnTheCallersFloatingPointSetting)
{
    const Design design = DesignOf(ThreeWayRequest("8", "8", "6", "500", "4000", "3"));
    const Response reference = AnalyseResponse(design, kDefaultGrid);

    // The x87 unit at double precision rounding upward, the SSE unit rounding downward.
    const CallerSetting caller{"double precision upward", 0x0A7F, 0x3F80};
    Response other;
    const SettingChange change = RunUnder(caller, [&] { other = AnalyseResponse(design, kDefaultGrid); });

    EXPECT_EQ(change.after, change.before);
    ASSERT_EQ(other.pages.size(), reference.pages.size());
    for (std::size_t p = 0; p < reference.pages.size(); ++p) {
        EXPECT_EQ(other.pages[p].load.Magnitudes(), reference.pages[p].load.Magnitudes());
        EXPECT_EQ(other.pages[p].sum.LevelsDb(), reference.pages[p].sum.LevelsDb());
        for (std::size_t s = 0; s < reference.pages[p].sections.size(); ++s)
            EXPECT_EQ(other.pages[p].sections[s].gain.PhasesDeg(), reference.pages[p].sections[s].gain.PhasesDeg());
    }
}

}  // namespace

// Beyond the range of the arithmetic a value is missing, never a 0 that reads
// as -inf dB with a phase of 0 and drops its driver out of the sum unseen.
TEST(Response, ValuesBeyondTheArithmeticAreMissingAndSoAreTheSumAndLoadTheyEnter)
{
    const Design design = DesignOf(TwoWayRequest("1E2500", "6", "3000"));
    const std::vector<long double> at{1000.0L, 10000.0L};
    const PageResponse page = Page(AnalyseResponse(design, at), SlopePage::Slope6dB);
    const SectionResponse& woofer = Section(page, FilterSection::LowPass);
    for (std::size_t k = 0; k < at.size(); ++k) {
        for (const Trace* trace : {&woofer.gain, &woofer.input, &page.sum, &page.load}) {
            EXPECT_TRUE(std::isnan(trace->LevelsDb()[k])) << k;
            EXPECT_TRUE(std::isnan(trace->PhasesDeg()[k])) << k;
        }
        EXPECT_TRUE(std::isfinite(Section(page, FilterSection::HighPass).gain.LevelsDb()[k])) << k;
    }
    EXPECT_TRUE(std::isnan(page.minimumLoadOhms));
    EXPECT_TRUE(std::isnan(page.minimumLoadHz));
}

TEST(Response, AnExactNullHasALevelOfMinusInfinityAndNoPhase)
{
    const std::vector<Complex> values{Complex{}, Complex{0.0L, 2.0L}};
    const Trace trace{values, nullptr};
    EXPECT_EQ(trace.LevelsDb()[0], -std::numeric_limits<long double>::infinity());
    EXPECT_TRUE(std::isnan(trace.PhasesDeg()[0]));
    EXPECT_EQ(trace.PhasesDeg()[1], 90.0L);
}

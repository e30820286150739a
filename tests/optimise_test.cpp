// The optimiser: its result checked by a nodal solution of the parts it returns,
// parts the user chose left alone, a seed repeated, a stop honoured.
#include <atomic>
#include <cfenv>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "number_text.h"
#include "optimiser.h"
#include "response.h"
#include "standard_values.h"
#include "nodal_solution.h"
#include "two_way_settings.h"

namespace {

using namespace crossover::optimise;
using crossover::analysis::ESeries;
using crossover::design::DesignSettings;
using C = std::complex<long double>;

constexpr long double kRe = 6.2L, kLe = 0.9L, kFs = 38, kQms = 3.1L, kQes = 0.42L;
constexpr long double kCrossover = 3000;

// The uncompensated two-way in E12 parts.
DesignSettings Uncompensated()
{
    DesignSettings design = UncompensatedTwoWay();
    design.series = ESeries::E12;
    return design;
}

Request EighteenDb(std::uint64_t seed = 1)
{
    Request request;
    request.page = "18dB";
    request.seed = seed;
    return request;
}

std::optional<Result> Fit(const DesignSettings& design, const Request& request, const std::atomic<bool>* stop = nullptr,
                          const Progress& progress = {})
{
    crossover::SetDecimalSeparator('.');
    crossover::engine::MeasurementStore store;
    return Optimise(design, {"", true}, request, store, stop, progress);
}

// The 18 dB page by nodes, from the design's parts with `parts` in their place:
// the woofer's Re, Le and motional R-L-C at node 3, the tweeter's 6 Ω at node 7.
std::vector<Branch> Ladder18(const std::map<std::string, long double>& parts)
{
    const long double omegaS = 2 * std::numbers::pi_v<long double> * kFs;
    const auto part = [&](const char* id) { return parts.at(id); };
    return {
        {1, 2, 'L', part("18dB-LP-L1")}, {2, 0, 'C', part("18dB-LP-C1")}, {2, 3, 'L', part("18dB-LP-L2")},
        {3, 4, 'R', kRe}, {4, 5, 'L', kLe}, {5, 0, 'R', kRe * kQms / kQes}, {5, 0, 'L', 1000 * kRe / (omegaS * kQes)},
        {5, 0, 'C', 1e6L * kQes / (omegaS * kRe)},
        {1, 6, 'C', part("18dB-HP-C5")}, {6, 0, 'L', part("18dB-HP-L6")}, {6, 7, 'C', part("18dB-HP-C6")},
        {7, 0, 'R', 6},
    };
}

// LR4, the square of the second-order Butterworth, at the crossover.
C Butterworth2(C s) { return 1.0L / (s * s + std::numbers::sqrt2_v<long double> * s + 1.0L); }

struct Independent {
    long double lowPassRms, highPassRms, sumRms;
};

// Each section against its side of LR4 where that is within 30 dB of 0 dB, the
// sum against 0 dB from half to twice the crossover, by the nodal solution.
Independent Deviations(const std::map<std::string, long double>& parts)
{
    const std::vector<long double> grid = crossover::analysis::LogGrid(10, 40000, 96);
    long double squares[3] = {0, 0, 0};
    int counts[3] = {0, 0, 0};
    for (const long double f : grid) {
        const NodalSolution nodal = SolveNodal(Ladder18(parts), 8, f);
        const C s(0, f / kCrossover);
        const C low = Butterworth2(s) * Butterworth2(s);
        const C high = Butterworth2(1.0L / s) * Butterworth2(1.0L / s);
        const C outputs[2] = {nodal.voltage[3], nodal.voltage[7]};
        const C targets[2] = {low, high};
        for (int i = 0; i < 2; ++i) {
            const long double target = 20 * std::log10(std::abs(targets[i]));
            if (target >= -30) {
                const long double d = 20 * std::log10(std::abs(outputs[i])) - target;
                squares[i] += d * d;
                ++counts[i];
            }
        }
        if (f >= kCrossover / 2 && f <= kCrossover * 2) {
            const long double d = 20 * std::log10(std::abs(outputs[0] + outputs[1]));
            squares[2] += d * d;
            ++counts[2];
        }
    }
    return {std::sqrt(squares[0] / counts[0]), std::sqrt(squares[1] / counts[1]), std::sqrt(squares[2] / counts[2])};
}

// The 18 dB page's textbook values, as the calculation gives them.
std::map<std::string, long double> Textbook(const Result& result)
{
    std::map<std::string, long double> parts;
    for (const FreePart& part : result.parts)
        parts[part.id] = part.start;
    return parts;
}

TEST(Optimiser, TheResultMissesTheTargetLessThanTheTextbookNetworkByAnIndependentSolution)
{
    const std::optional<Result> result = Fit(Uncompensated(), EighteenDb());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->parts.size(), 6u);
    const Independent before = Deviations(Textbook(*result));
    const Independent after = Deviations(result->Overrides());
    // The textbook low-pass rings on the voice coil; the fit follows the target.
    EXPECT_GT(before.sumRms, 2.0L);
    EXPECT_LT(after.sumRms, before.sumRms / 3);
    EXPECT_LT(after.lowPassRms, before.lowPassRms);
    const auto weighed = [](const Independent& d) {
        return d.lowPassRms * d.lowPassRms + d.highPassRms * d.highPassRms + 100 * d.sumRms * d.sumRms;
    };
    EXPECT_LT(weighed(after), weighed(before));
    // What the result reports is what the parts do.
    EXPECT_NEAR(result->before.sum.rmsDb, before.sumRms, 1e-9);
    EXPECT_NEAR(result->after.sum.rmsDb, after.sumRms, 1e-9);
    EXPECT_NEAR(result->after.sections[0].rmsDb, after.lowPassRms, 1e-9);
    EXPECT_NEAR(result->after.sections[1].rmsDb, after.highPassRms, 1e-9);
    EXPECT_LT(result->modelDifferenceDb, 1e-9);
    EXPECT_FALSE(result->acoustic);
    EXPECT_EQ(result->referenceDb, 0);
}

TEST(Optimiser, EveryResultValueIsInItsSeriesAndWithinTheBounds)
{
    for (const ESeries series : {ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E96}) {
        Request request = EighteenDb();
        request.series = series;
        const std::optional<Result> result = Fit(Uncompensated(), request);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->series, series);
        for (const FreePart& part : result->parts) {
            EXPECT_EQ(crossover::analysis::NearestStandardValue(part.standard, series).value, part.standard) << part.id;
            EXPECT_GE(part.continuous, part.start / 4 * (1 - 1e-12L)) << part.id;
            EXPECT_LE(part.continuous, part.start * 4 * (1 + 1e-12L)) << part.id;
        }
    }
}

TEST(Optimiser, AChosenPartStaysAsChosenUnlessAskedToMove)
{
    DesignSettings design = Uncompensated();
    design.parts["18dB-LP-L1"] = "0.82";
    const std::optional<Result> fixed = Fit(design, EighteenDb());
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->parts.size(), 5u);
    EXPECT_FALSE(fixed->Overrides().contains("18dB-LP-L1"));
    EXPECT_EQ(WithResult(design, *fixed).parts.at("18dB-LP-L1"), "0.82");
    // The independent check sees the chosen value and the fit's others.
    std::map<std::string, long double> parts = fixed->Overrides();
    parts["18dB-LP-L1"] = 0.82L;
    EXPECT_NEAR(Deviations(parts).sumRms, fixed->after.sum.rmsDb, 1e-9);

    Request freed = EighteenDb();
    freed.freeChosen = true;
    const std::optional<Result> moved = Fit(design, freed);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->parts.size(), 6u);
    EXPECT_EQ(moved->parts.front().start, 0.82L);
}

TEST(Optimiser, TheSameSeedGivesTheSameParts)
{
    const std::optional<Result> first = Fit(Uncompensated(), EighteenDb(7));
    const std::optional<Result> second = Fit(Uncompensated(), EighteenDb(7));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->parts.size(), second->parts.size());
    for (std::size_t i = 0; i < first->parts.size(); ++i) {
        EXPECT_EQ(first->parts[i].continuous, second->parts[i].continuous) << first->parts[i].id;
        EXPECT_EQ(first->parts[i].standard, second->parts[i].standard) << first->parts[i].id;
    }
}

TEST(Optimiser, TheCallersRoundingChangesNothing)
{
    const std::optional<Result> nearest = Fit(Uncompensated(), EighteenDb());
    const int mode = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    const std::optional<Result> towardZero = Fit(Uncompensated(), EighteenDb());
    const int after = std::fegetround();
    std::fesetround(mode);
    EXPECT_EQ(after, FE_TOWARDZERO);
    ASSERT_TRUE(nearest && towardZero);
    for (std::size_t i = 0; i < nearest->parts.size(); ++i)
        EXPECT_EQ(nearest->parts[i].continuous, towardZero->parts[i].continuous) << nearest->parts[i].id;
}

TEST(Optimiser, AStopEndsItWithoutAResult)
{
    std::atomic<bool> stop = false;
    int reports = 0;
    const auto progress = [&](double share) {
        EXPECT_GE(share, 0);
        EXPECT_LE(share, 1);
        ++reports;
        stop = true;
    };
    EXPECT_FALSE(Fit(Uncompensated(), EighteenDb(), &stop, progress));
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(Fit(Uncompensated(), EighteenDb(), &stop));
}

TEST(Optimiser, TheCompensationPartsAreFreeOnlyWhenAsked)
{
    DesignSettings design = Uncompensated();
    design.compensation = {true, true};
    Request request = EighteenDb();
    EXPECT_EQ(Fit(design, request)->parts.size(), 6u);
    request.compensation = true;
    const std::optional<Result> result = Fit(design, request);
    ASSERT_TRUE(result);
    std::vector<std::string> ids;
    for (const FreePart& part : result->parts)
        ids.push_back(part.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"18dB-LP-L1", "18dB-LP-C1", "18dB-LP-L2", "18dB-HP-C5", "18dB-HP-L6",
                                             "18dB-HP-C6", "woofer-Rz", "woofer-Cz", "woofer-Rc", "woofer-Lc",
                                             "woofer-Cc"}));
    EXPECT_LT(result->after.total, result->before.total);
}

TEST(Optimiser, RequestsTheDesignCannotMeet)
{
    DesignSettings allChosen = Uncompensated();
    for (const char* id : {"18dB-LP-L1", "18dB-LP-C1", "18dB-LP-L2", "18dB-HP-C5", "18dB-HP-L6", "18dB-HP-C6"})
        allChosen.parts[id] = "1";
    DesignSettings notCalculated = Uncompensated();
    notCalculated.base = "abc";
    const struct {
        DesignSettings design;
        std::string page;
        RequestFault fault;
    } cases[] = {
        {Uncompensated(), "24dB", RequestFault::UnknownPage},
        {Uncompensated(), "LR5", RequestFault::UnknownPage},
        {Uncompensated(), "LR4", RequestFault::PageMissing},
        {allChosen, "18dB", RequestFault::NothingFree},
        {notCalculated, "18dB", RequestFault::NotAnalysed},
    };
    for (const auto& c : cases) {
        Request request;
        request.page = c.page;
        try {
            Fit(c.design, request);
            ADD_FAILURE() << c.page;
        } catch (const ERequest& error) {
            EXPECT_EQ(error.Fault(), c.fault) << c.page;
        }
    }
}

TEST(Optimiser, TargetsByName)
{
    using crossover::analysis::Alignment;
    EXPECT_EQ(TargetNamed("LR4"), (crossover::analysis::AlignmentChoice{Alignment::LR4, Alignment::LR4}));
    EXPECT_EQ(TargetNamed("LR4/BW3"), (crossover::analysis::AlignmentChoice{Alignment::LR4, Alignment::BW3}));
    for (const char* bad : {"", "lr4", "LR4/", "/BW3", "LR4/BW3/BW2", "XX"})
        EXPECT_FALSE(TargetNamed(bad)) << bad;
}

TEST(Optimiser, AnAlignmentPageIsFittedToItsOwnTargetAtItsOwnParts)
{
    DesignSettings design = Uncompensated();
    design.alignment = crossover::design::AlignmentSettings{"LR4", "LR4"};
    Request request;
    request.page = "LR4";
    const std::optional<Result> result = Fit(design, request);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->parts.size(), 8u);
    EXPECT_EQ(result->parts.front().id, "LR4-LP-L1");
    EXPECT_LT(result->after.total, result->before.total);
}

}  // namespace

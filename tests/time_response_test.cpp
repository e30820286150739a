// Group delay and step response against closed forms and against the networks
// evaluated again on either side of each frequency.
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "floating_point_setting.h"
#include "response.h"
#include "step_response.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

const std::vector<long double> kGrid = LogGrid(10.0L, 40000.0L, 96);

const PageResponse& PageOf(const Response& response, SlopePage page, bool alignment = false)
{
    for (const PageResponse& p : response.pages)
        if (p.page == page && p.alignment.has_value() == alignment)
            return p;
    throw std::runtime_error("page missing");
}

const PageStep& PageOf(const StepResponse& response, SlopePage page, bool alignment = false)
{
    for (const PageStep& p : response.pages)
        if (p.page == page && p.alignment.has_value() == alignment)
            return p;
    throw std::runtime_error("page missing");
}

// The electrical sum of a Linkwitz-Riley fourth-order pair into the loads it was
// made for is the second-order all-pass (1 - √2 s + s²) / (1 + √2 s + s²).
long double AllPassDelayMs(long double hertz, long double crossoverHz)
{
    const long double x = hertz / crossoverHz, w0 = 2 * std::numbers::pi_v<long double> * crossoverHz;
    return 1000 * 2 * std::numbers::sqrt2_v<long double> * (1 + x * x) / (w0 * (1 + x * x * x * x));
}

// Its step: 1 − 4 e^(−w0 t / √2) sin(w0 t / √2).
double AllPassStep(double seconds, double crossoverHz)
{
    const double a = 2 * std::numbers::pi * crossoverHz * seconds / std::numbers::sqrt2;
    return 1 - 4 * std::exp(-a) * std::sin(a);
}

TEST(GroupDelay, LinkwitzRileyFourthOrderSumIsTheSecondOrderAllPass)
{
    struct Case {
        const char* woofer;
        const char* tweeter;
        long double crossoverHz;
    };
    for (const Case c : {Case{"8", "6", 2500}, Case{"4", "8", 120}, Case{"8", "8", 9000}}) {
        SCOPED_TRACE(c.crossoverHz);
        const Design design = WithAlignment(DesignOf(TwoWayRequest(c.woofer, c.tweeter, std::to_string(
                                                static_cast<int>(c.crossoverHz)))), {Alignment::LR4, Alignment::LR4});
        const Response response = AnalyseResponse(design, kGrid, std::nullopt, Delays::With);
        const std::vector<long double> delays = PageOf(response, SlopePage::Attenuation, true).sum.GroupDelaysMs();
        for (std::size_t k = 0; k < kGrid.size(); ++k) {
            const long double expected = AllPassDelayMs(kGrid[k], c.crossoverHz);
            EXPECT_NEAR(delays[k], expected, 1e-6L * expected) << kGrid[k];
        }
    }
}

TEST(GroupDelay, FirstOrderSumIsFlatWithoutDelay)
{
    const Design design = DesignOf(TwoWayRequest("8", "8", "3000"));
    const PageResponse page = PageOf(AnalyseResponse(design, kGrid, std::nullopt, Delays::With), SlopePage::Slope6dB);
    const std::vector<long double> delays = page.sum.GroupDelaysMs();
    for (std::size_t k = 0; k < kGrid.size(); ++k)
        EXPECT_NEAR(delays[k], 0.0L, 1e-15L) << kGrid[k];
}

// The phase turned between two evaluations a hair apart, as a ratio whose
// angle is small: an independent derivative for every section of every page.
TEST(GroupDelay, EverySectionMatchesThePhaseTurnedBetweenNearbyEvaluations)
{
    Design design = DesignOf(ThreeWayRequest("8", "6", "4", "400", "3500", "4"));
    design.coils.wireMm = 0.8L;  // lossy coils, series and across
    const Design aligned = WithAlignment(design, {Alignment::LR4, Alignment::BW3});
    const long double relative = 1e-7L;
    std::vector<long double> below, above;
    for (const long double f : kGrid) {
        below.push_back(f * (1 - relative));
        above.push_back(f * (1 + relative));
    }
    const Response response = AnalyseResponse(aligned, kGrid, std::nullopt, Delays::With);
    const Response low = AnalyseResponse(aligned, below), high = AnalyseResponse(aligned, above);
    for (std::size_t p = 0; p < response.pages.size(); ++p)
        for (std::size_t s = 0; s <= response.pages[p].sections.size(); ++s) {
            const bool sum = s == response.pages[p].sections.size();
            const auto trace = [&](const Response& r) -> const Trace& {
                return sum ? r.pages[p].sum : r.pages[p].sections[s].gain;
            };
            const std::vector<long double> delays = trace(response).GroupDelaysMs();
            for (std::size_t k = 0; k < kGrid.size(); ++k) {
                const long double turned = std::arg(trace(high).values[k] / trace(low).values[k]);
                const long double expected = -1000 * turned / (2 * std::numbers::pi_v<long double> * (above[k] - below[k]));
                EXPECT_NEAR(delays[k], expected, 1e-6L * std::fabs(expected) + 1e-9L)
                    << "page " << p << " section " << s << " at " << kGrid[k];
            }
        }
}

// The delays are carried in double; a ladder whose voltages leave its range is
// taken in extended precision, and a first-order gain does not depend on the
// impedance level.
TEST(GroupDelay, ALadderBeyondDoublesRangeHasTheDelaysOfTheSameLadderWithinIt)
{
    const auto delays = [](const char* woofer) {
        const Design design = DesignOf(TwoWayRequest(woofer, "6", "3000"));
        const PageResponse page =
            PageOf(AnalyseResponse(design, kGrid, std::nullopt, Delays::With), SlopePage::Slope6dB);
        return std::pair(page.sections[0].gain.GroupDelaysMs(), page.sum.GroupDelaysMs());
    };
    const auto [huge, hugeSum] = delays("1E200");
    const auto [usual, usualSum] = delays("8");
    for (std::size_t k = 0; k < kGrid.size(); ++k) {
        EXPECT_NEAR(huge[k], usual[k], 1e-9L * std::fabs(usual[k])) << kGrid[k];
        EXPECT_NEAR(hugeSum[k], usualSum[k], 1e-12L) << kGrid[k];
    }
}

// The delays come from a sweep of their own: asking for them changes no value.
TEST(GroupDelay, AskingForDelaysLeavesEveryValueAsItWas)
{
    Design design = DesignOf(ThreeWayRequest("8", "6", "4", "400", "3500", "4"));
    design.coils.wireMm = 0.8L;
    const Design aligned = WithAlignment(design, {Alignment::LR4, Alignment::BW3});
    const Response with = AnalyseResponse(aligned, kGrid, std::nullopt, Delays::With);
    const Response without = AnalyseResponse(aligned, kGrid);
    ASSERT_EQ(with.pages.size(), without.pages.size());
    for (std::size_t p = 0; p < with.pages.size(); ++p) {
        for (std::size_t s = 0; s < with.pages[p].sections.size(); ++s) {
            const auto& a = with.pages[p].sections[s];
            const auto& b = without.pages[p].sections[s];
            EXPECT_TRUE(std::ranges::equal(a.gain.values, b.gain.values)) << p << " " << s;
            EXPECT_TRUE(std::ranges::equal(a.input.values, b.input.values)) << p << " " << s;
        }
        EXPECT_TRUE(std::ranges::equal(with.pages[p].sum.values, without.pages[p].sum.values)) << p;
        EXPECT_TRUE(std::ranges::equal(with.pages[p].load.values, without.pages[p].load.values)) << p;
    }
}

TEST(GroupDelay, MissingWithoutSlopesAtAnExactNullAndWhereTheValueIsMissing)
{
    const Design design = DesignOf(TwoWayRequest("8", "8", "3000"));
    for (const long double delay : PageOf(AnalyseResponse(design, kGrid), SlopePage::Slope6dB).sum.GroupDelaysMs())
        EXPECT_TRUE(std::isnan(delay));

    EXPECT_TRUE(std::isnan(GroupDelayMs(Complex{}, 1.0)));
    EXPECT_EQ(GroupDelayMs(Complex{0.0L, 2.0L}, 1.0), 500.0);  // -Im(1 / 2j) s
    // A value whose square leaves double's range is taken in extended precision;
    // a delay beyond double's range is none.
    EXPECT_DOUBLE_EQ(GroupDelayMs(Complex{0.0L, 2e-200L}, 1e-200), 500.0);
    EXPECT_TRUE(std::isnan(GroupDelayMs(Complex{0.0L, 2e-3000L}, 1e-300)));

    // A woofer beyond the arithmetic: its delay and the sum's are missing, the tweeter's is not.
    const Design huge = DesignOf(TwoWayRequest("1E2500", "6", "3000"));
    const std::vector<long double> at{1000.0L, 10000.0L};
    const PageResponse page = PageOf(AnalyseResponse(huge, at, std::nullopt, Delays::With), SlopePage::Slope6dB);
    for (std::size_t k = 0; k < at.size(); ++k) {
        EXPECT_TRUE(std::isnan(page.sections[0].gain.GroupDelaysMs()[k])) << k;
        EXPECT_TRUE(std::isnan(page.sum.GroupDelaysMs()[k])) << k;
        EXPECT_TRUE(std::isfinite(page.sections[1].gain.GroupDelaysMs()[k])) << k;
    }
    const StepResponse step = AnalyseStep(huge, std::nullopt, {48000, 256, false});
    for (const double sample : PageOf(step, SlopePage::Slope6dB).sum)
        EXPECT_TRUE(std::isnan(sample));
}

TEST(TimeResponse, ResultsDoNotDependOnTheCallersFloatingPointSetting)
{
    const Design design = DesignOf(ThreeWayRequest("8", "8", "6", "500", "4000", "3"));
    const Response reference = AnalyseResponse(design, kGrid, std::nullopt, Delays::With);
    const StepResponse referenceStep = AnalyseStep(design, std::nullopt, {48000, 1024, true});

    const CallerSetting caller{"double precision upward", 0x0A7F, 0x3F80};
    Response other;
    StepResponse otherStep;
    std::vector<long double> otherDelays;
    const SettingChange change = RunUnder(caller, [&] {
        other = AnalyseResponse(design, kGrid, std::nullopt, Delays::With);
        otherDelays = reference.pages[1].sum.GroupDelaysMs();
        otherStep = AnalyseStep(design, std::nullopt, {48000, 1024, true});
    });
    EXPECT_EQ(change.after, change.before);
    EXPECT_EQ(otherDelays, reference.pages[1].sum.GroupDelaysMs());
    for (std::size_t p = 0; p < reference.pages.size(); ++p) {
        EXPECT_EQ(other.pages[p].sum.GroupDelaysMs(), reference.pages[p].sum.GroupDelaysMs());
        EXPECT_EQ(otherStep.pages[p].sum, referenceStep.pages[p].sum);
        EXPECT_EQ(otherStep.pages[p].sections[0].gain, referenceStep.pages[p].sections[0].gain);
    }
}

TEST(Step, LinkwitzRileyFourthOrderSumIsTheAllPassStep)
{
    const Design design = WithAlignment(DesignOf(TwoWayRequest("8", "6", "100")), {Alignment::LR4, Alignment::LR4});
    const StepRequest request{192000, 65536, true};
    const StepResponse step = AnalyseStep(design, std::nullopt, request);
    EXPECT_EQ(step.points, 65536u);
    EXPECT_FALSE(step.tapered);
    const PageStep& page = PageOf(step, SlopePage::Attenuation, true);
    ASSERT_EQ(page.sum.size(), 65536u);
    const double peak = 1;  // the step's largest magnitude: 1 just after 0 and at the end
    double largest = 0;
    for (std::size_t n = 0; n < page.sum.size(); ++n) {
        const double t = static_cast<double>(step.TimeMs(n)) / 1000;
        largest = std::fmax(largest, std::fabs(page.sum[n] - (t < 0 ? 0 : AllPassStep(t, 100))));
    }
    EXPECT_LT(largest, 1e-3 * peak);
    ASSERT_EQ(page.sections.size(), 2u);
    EXPECT_NEAR(page.sections[0].gain.back(), 1.0, 1e-3);  // the low-pass passes the step's level
    EXPECT_NEAR(page.sections[1].gain.back(), 0.0, 1e-3);
    EXPECT_TRUE(page.splSum.empty());
}

TEST(Step, FirstOrderSumIsTheStepItself)
{
    const Design design = DesignOf(TwoWayRequest("8", "8", "3000"));
    const StepResponse step = AnalyseStep(design, std::nullopt, {48000, 4096, false});
    const PageStep& page = PageOf(step, SlopePage::Slope6dB);
    EXPECT_TRUE(page.sections.empty());
    for (std::size_t n = 0; n < page.sum.size(); ++n)
        EXPECT_NEAR(page.sum[n], step.TimeMs(n) < 0 ? 0.0 : 1.0, 1e-12) << step.TimeMs(n);
}

TEST(Step, SpectrumThatCannotBeComputedGivesNoStep)
{
    std::vector<std::complex<double>> spectrum(65, 1.0);
    std::vector<double> unit(128, 1.0);
    std::fill(unit.begin(), unit.begin() + 64, 0.0);
    EXPECT_EQ(StepOfSpectrum(spectrum), unit);
    spectrum[7] = std::numeric_limits<double>::quiet_NaN();
    for (const double sample : StepOfSpectrum(spectrum))
        EXPECT_TRUE(std::isnan(sample));
}

}  // namespace

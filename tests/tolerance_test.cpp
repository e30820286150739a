#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "response.h"
#include "tolerance.h"
#include "tolerance_draw.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

const std::vector<long double> kGrid = LogGrid(10.0L, 40000.0L, 12);

// The three-way design with its pad, a modelled woofer with both networks and coils of 1 mm wire.
Design ThreeWayDesign()
{
    const DriverModel woofer{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}};
    ModelledDrivers models;
    models[Driver::Woofer] = ModelledDriver{woofer, CompensationFor(woofer, {})};
    Design design = DesignOf(ThreeWayRequest("8", "8", "6", "500", "4000", "3"), models);
    design.coils.wireMm = 1.0L;
    return design;
}

// Every band beside its exact trace: (exact, band) for the section gains and
// inputs, the sums, the loads and the compensated drivers.
std::vector<std::pair<Trace, Band>> Pairs(const Response& exact, const ToleranceBands& bands)
{
    std::vector<std::pair<Trace, Band>> pairs;
    EXPECT_EQ(exact.pages.size(), bands.pages.size());
    for (std::size_t p = 0; p < exact.pages.size(); ++p) {
        const PageResponse& page = exact.pages[p];
        const PageBand& band = bands.pages[p];
        EXPECT_EQ(page.page, band.page);
        EXPECT_EQ(page.sections.size(), band.sections.size());
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            EXPECT_EQ(page.sections[s].section, band.sections[s].section);
            pairs.emplace_back(page.sections[s].gain, band.sections[s].gain);
            pairs.emplace_back(page.sections[s].input, band.sections[s].input);
        }
        pairs.emplace_back(page.sum, band.sum);
        pairs.emplace_back(page.load, band.load);
    }
    EXPECT_EQ(exact.drivers.size(), bands.drivers.size());
    for (std::size_t d = 0; d < exact.drivers.size(); ++d)
        pairs.emplace_back(exact.drivers[d].compensated, bands.drivers[d].compensated);
    return pairs;
}

TEST(Tolerance, WithoutToleranceBothBoundsAreTheExactCurve)
{
    const Design design = ThreeWayDesign();
    const Response exact = AnalyseResponse(design, kGrid);
    for (const Tolerances& tolerances : {Tolerances{}, Tolerances{0.0L, 0.0L, 0.0L}}) {
        const ToleranceBands bands = AnalyseTolerances(design, kGrid, std::nullopt, {tolerances, 40, 7, 1});
        EXPECT_EQ(bands.frequencies, kGrid);
        for (const auto& [trace, band] : Pairs(exact, bands)) {
            EXPECT_EQ(band.low.LevelsDb(), trace.LevelsDb());
            EXPECT_EQ(band.high.LevelsDb(), trace.LevelsDb());
        }
    }
}

TEST(Tolerance, BandsHoldTheExactCurve)
{
    const Design design = ThreeWayDesign();
    const Response exact = AnalyseResponse(design, kGrid);
    const ToleranceBands bands = AnalyseTolerances(design, kGrid, std::nullopt, {{5.0L, 5.0L, 5.0L}, 1000, 3, 0});
    long double widest = 0;
    for (const auto& [trace, band] : Pairs(exact, bands)) {
        const std::vector<long double> at = trace.Magnitudes(), low = band.low.Magnitudes(), high = band.high.Magnitudes();
        for (std::size_t i = 0; i < kGrid.size(); ++i) {
            EXPECT_LE(low[i], at[i]) << kGrid[i];
            EXPECT_GE(high[i], at[i]) << kGrid[i];
            widest = std::fmax(widest, high[i] / low[i]);
        }
    }
    EXPECT_GT(widest, 1.2L);
}

TEST(Tolerance, PartsAreDrawnUniformlyWithinTheirTolerance)
{
    // Far above the crossover the 6 dB low-pass passes R/(ωL): the level
    // follows 1/L alone, so its percentiles are those of L's factor, uniform on
    // [0.9, 1.1): the 97.5 % level is that of the 2.5 % factor 0.905, and the
    // 2.5 % that of 1.095.
    const Design design = DesignOf(TwoWayRequest("8", "8", "3000"));
    const std::vector<long double> far{3e6L};
    const long double exact = AnalyseResponse(design, far).pages[0].sections[0].gain.Magnitudes()[0];
    const ToleranceBands bands = AnalyseTolerances(design, far, std::nullopt, {{10.0L, {}, {}}, 4000, 11, 1});
    EXPECT_NEAR(exact / bands.pages[0].sections[0].gain.high.Magnitudes()[0], 0.905L, 0.002L);
    EXPECT_NEAR(exact / bands.pages[0].sections[0].gain.low.Magnitudes()[0], 1.095L, 0.002L);
    // The capacitors are exact here, so the high-pass has no band at all.
    EXPECT_EQ(bands.pages[0].sections[1].gain.high.LevelsDb(), AnalyseResponse(design, far).pages[0].sections[1].gain.LevelsDb());
}

TEST(Tolerance, OneSampleIsTheNetworkOfItsStatedStream)
{
    // With a single sample both bounds are that sample. The 6 dB low-pass is
    // cell 0, so its factor comes from the first output of the sample's stream.
    const Design design = DesignOf(TwoWayRequest("8", "8", "3000"));
    const std::vector<long double> at{1000.0L};
    for (const std::uint64_t seed : {0ull, 42ull, 0xFFFFFFFFFFFFFFFFull}) {
        Design drawn = design;
        *drawn.cells[static_cast<std::size_t>(ResultCell::LP6_L1)] *= DrawnFactor(seed, 0, 0, 0.05L);
        const ToleranceBands bands = AnalyseTolerances(design, at, std::nullopt, {{5.0L, {}, {}}, 1, seed, 1});
        const Trace expected = AnalyseResponse(drawn, at).pages[0].sections[0].gain;
        EXPECT_EQ(bands.pages[0].sections[0].gain.low.values[0], expected.values[0]) << seed;
        EXPECT_EQ(bands.pages[0].sections[0].gain.high.values[0], expected.values[0]) << seed;
    }
}

// The first-order page alone, with a coil just below the extended range's
// top: drawn 10 % larger, some samples' values overflow and their responses
// cannot be computed, while the exact one, at a frequency low enough, can.
Design DesignAtTheTopOfTheRange()
{
    Design design = DesignOf(TwoWayRequest("8", "8", "3000"));
    design.cells = {};
    design.cells[static_cast<std::size_t>(ResultCell::LP6_L1)] = 1.1e4932L;  // mH
    design.cells[static_cast<std::size_t>(ResultCell::HP6_C2)] = 1.1e4932L;  // uF
    return design;
}

TEST(Tolerance, ABandIsMissingWhereSomeSampleCannotBeComputed)
{
    const Design design = DesignAtTheTopOfTheRange();
    const std::vector<long double> at{1e-2470L};
    const Response exact = AnalyseResponse(design, at);
    ASSERT_EQ(exact.pages.size(), 1u);
    for (const Trace* trace : {&exact.pages[0].sections[0].gain, &exact.pages[0].sum, &exact.pages[0].load})
        ASSERT_FALSE(std::isnan(trace->values[0].real()));
    const ToleranceBands bands = AnalyseTolerances(design, at, std::nullopt, {{10.0L, {}, {}}, 200, 1, 1});
    for (const Band* band : {&bands.pages[0].sections[0].gain, &bands.pages[0].sum, &bands.pages[0].load})
        for (const Trace* bound : {&band->low, &band->high})
            EXPECT_TRUE(std::isnan(bound->values[0].real()) && std::isnan(bound->values[0].imag()));
    // The high-pass holds no coil: its band is known.
    EXPECT_FALSE(std::isnan(bands.pages[0].sections[1].gain.low.values[0].real()));
    EXPECT_FALSE(std::isnan(bands.pages[0].sections[1].gain.high.values[0].real()));
}

std::vector<std::vector<long double>> Levels(const ToleranceBands& bands)
{
    std::vector<std::vector<long double>> levels;
    for (const PageBand& page : bands.pages) {
        for (const SectionBand& section : page.sections)
            for (const Band* band : {&section.gain, &section.input}) {
                levels.push_back(band->low.LevelsDb());
                levels.push_back(band->high.LevelsDb());
            }
        levels.push_back(page.sum.low.LevelsDb());
        levels.push_back(page.load.high.LevelsDb());
    }
    for (const DriverBand& driver : bands.drivers)
        levels.push_back(driver.compensated.low.LevelsDb());
    return levels;
}

TEST(Tolerance, ASeedGivesTheSameBandsOnEveryRunAndWithAnyNumberOfThreads)
{
    const Design design = ThreeWayDesign();
    const auto run = [&](std::uint64_t seed, unsigned threads) {
        return Levels(AnalyseTolerances(design, kGrid, std::nullopt, {{5.0L, 10.0L, 2.0L}, 300, seed, threads}));
    };
    const auto once = run(5, 1);
    EXPECT_EQ(run(5, 1), once);
    EXPECT_EQ(run(5, 2), once);
    EXPECT_EQ(run(5, 7), once);
    EXPECT_EQ(run(5, 0), once);
    EXPECT_NE(run(6, 1), once);
}

}  // namespace

// A caller that has moved on stops the analysis: before it starts, and from
// another thread while it runs a draw that would take a minute to finish.
TEST(Tolerance, AStoppedAnalysisEndsWithoutBands)
{
    const Design design = ThreeWayDesign();
    std::atomic<bool> stop = true;
    EXPECT_THROW(AnalyseTolerances(design, kGrid, std::nullopt, {{5.0L, {}, {}}, 1000, 1, 1}, &stop),
                 EToleranceStopped);

    // Few samples, drawn at once, over many points: the sweep is what gets stopped.
    stop = false;
    const std::vector<long double> fine = LogGrid(10.0L, 40000.0L, 2800);
    std::jthread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(AnalyseTolerances(design, fine, std::nullopt, {{5.0L, 5.0L, 5.0L}, 5000, 1, 2}, &stop),
                 EToleranceStopped);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

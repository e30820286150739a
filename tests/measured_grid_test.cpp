#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "driver_model.h"
#include "measured_file.h"
#include "measured_grid.h"
#include "minimum_phase.h"
#include "response.h"

namespace {

using namespace crossover::analysis;

const std::filesystem::path kData = MEASURED_DATA;
const std::vector<long double> kDefaultGrid = LogGrid(10.0L, 40000.0L, 96);

long double Omega(long double hertz) { return 2 * std::numbers::pi_v<long double> * hertz; }

// How far a value is from the one expected, as the level in dB of 1 + their
// relative difference: magnitude and phase errors in one figure.
long double DbEquivalent(Complex value, Complex expected)
{
    return 20 * std::log10(1 + std::abs(value / expected - Complex(1)));
}

TEST(MeasuredGrid, ImpedanceFileOfADriverModelReadsAsTheModel)
{
    const DriverModel woofer{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}};
    const GridMeasurement z =
        OntoGrid(ReadMeasurement(kData / "woofer-model.zma", MeasurementKind::Impedance), kDefaultGrid);
    const std::vector<Complex> values = z.Values();
    const Termination model = DriverImpedance(woofer);
    long double largest = 0;
    for (std::size_t i = 0; i < kDefaultGrid.size(); ++i) {
        largest = std::fmax(largest, DbEquivalent(values[i], model(Omega(kDefaultGrid[i]))));
        EXPECT_FALSE(z.extrapolated[i]) << kDefaultGrid[i];
    }
    EXPECT_LT(largest, 0.01L);
    std::printf("largest deviation from the model: %.5Lf dB\n", largest);
    EXPECT_FALSE(z.phaseComputed);
}

TEST(MeasuredGrid, InterpolatesOnLogFrequencyAndContinuesTheEndSlopesOutside)
{
    // Flat to 2 kHz, then falling 12 dB an octave; the phase wraps between the first two rows.
    const Measurement m{MeasurementKind::Pressure, {1000, 2000, 4000}, {90, 90, 78}, {170, -170, -100}};
    const std::vector<long double> grid{250, 1000, std::sqrt(2.0L) * 1000, 3000, 4000, 8000, 16000};
    const GridMeasurement g = OntoGrid(m, grid);
    const long double rising = 12 * std::log2(3000.0L / 2000);
    const std::vector<long double> level{90, 90, 90, 90 - rising, 78, 66, 54};
    const std::vector<long double> phase{170, 170, 180, 190 + 70 * std::log2(1.5L), 260, 260, 260};
    const std::vector<bool> outside{true, false, false, false, false, true, true};
    for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_NEAR(g.levelDb[i], level[i], 1e-12L) << grid[i];
        EXPECT_NEAR(g.phaseDeg[i], phase[i], 1e-12L) << grid[i];
    }
    EXPECT_EQ(g.extrapolated, outside);
    // The third of an octave next to the end decides the slope, not the whole octave.
    // Here the level halves over the last third of an octave: −6.02 dB a third, to 4 kHz three times that.
    const Measurement bent{MeasurementKind::Impedance, {1000, 2000 / std::cbrt(2.0L), 2000}, {8, 8, 4}, {0, 0, 0}};
    EXPECT_NEAR(OntoGrid(bent, std::vector<long double>{4000}).levelDb[0], 20 * std::log10(4.0L / 8), 1e-12L);
}

TEST(MeasuredGrid, FlatFileIsItsLevelAndZeroPhaseEverywhere)
{
    const GridMeasurement g = OntoGrid(ReadMeasurement(kData / "flat-90.frd", MeasurementKind::Pressure),
                                       LogGrid(5.0L, 80000.0L, 96));
    for (std::size_t i = 0; i < g.levelDb.size(); ++i) {
        EXPECT_NEAR(g.levelDb[i], 90.0L, 1e-12L);
        EXPECT_EQ(g.phaseDeg[i], 0.0L);
        EXPECT_NEAR(std::abs(g.Values()[i]), std::pow(10.0L, 4.5L), 1e-9L);
    }
    EXPECT_TRUE(g.extrapolated.front());
    EXPECT_TRUE(g.extrapolated.back());
}

Complex BandPass(long double f)
{
    const Complex s(0, f);
    const Complex high = (s / 40.0L) * (s / 40.0L) / ((s / 40.0L) * (s / 40.0L) + s / 40.0L / 0.7L + 1.0L);
    const Complex low = 1.0L / ((s / 5000.0L) * (s / 5000.0L) + s / 5000.0L / 0.7L + 1.0L);
    return high * low;
}

TEST(MinimumPhase, BandPassFromItsLevelAloneIsWithinThreeDegreesFrom50HzTo4kHz)
{
    const GridMeasurement g = OntoGrid(
        ReadMeasurement(kData / "band-pass-no-phase.frd", MeasurementKind::Pressure), LogGrid(50.0L, 4000.0L, 96));
    ASSERT_TRUE(g.phaseComputed);
    const std::vector<long double> grid = LogGrid(50.0L, 4000.0L, 96);
    long double largest = 0;
    for (std::size_t i = 0; i < grid.size(); ++i)
        largest = std::fmax(largest, std::fabs(g.phaseDeg[i] - std::arg(BandPass(grid[i])) * 180 / std::numbers::pi_v<long double>));
    EXPECT_LT(largest, 3.0L);
    // What the method reaches, well inside the promise: a regression guard.
    EXPECT_LT(largest, 0.5L);
    std::printf("largest minimum-phase error 50 Hz to 4 kHz: %.4Lf deg\n", largest);
}

TEST(MinimumPhase, FirstOrderSlopesGiveTheirQuarterTurnsAndAFlatLevelNone)
{
    // A level falling 6 dB an octave at every frequency is an integrator: −90°.
    const std::vector<long double> hertz{100, 200, 400, 800};
    const std::vector<long double> falling{0, -20 * std::log10(2.0L), -40 * std::log10(2.0L), -60 * std::log10(2.0L)};
    for (const long double phase : MinimumPhaseDeg(hertz, falling))
        EXPECT_NEAR(phase, -90.0L, 1e-6L);
    for (const long double phase : MinimumPhaseDeg(hertz, std::vector<long double>(4, 90.0L)))
        EXPECT_NEAR(phase, 0.0L, 1e-9L);
}

}  // namespace

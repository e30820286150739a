#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "driver_model.h"
#include "floating_point_setting.h"
#include "response.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

const std::vector<long double> kDefaultGrid = LogGrid(10.0L, 40000.0L, 96);
const long double kQuarterPowerDb = -20.0L * std::log10(2.0L);  // -6.0206

// The woofer of a small two-way box, as a data sheet gives it.
const DriverModel kWoofer{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}};

long double Omega(long double hertz) { return 2 * std::numbers::pi_v<long double> * hertz; }

// The largest |Z − Re| ÷ Re over the grid.
long double LargestDeviation(const Termination& z, long double re)
{
    long double largest = 0;
    for (const long double f : kDefaultGrid)
        largest = std::fmax(largest, std::abs(z(Omega(f)) - Complex(re, 0)) / re);
    return largest;
}

std::vector<Network> NetworksOf(const std::vector<CompensationNetwork>& compensation)
{
    std::vector<Network> out;
    for (const CompensationNetwork& network : compensation)
        out.push_back(network.network);
    return out;
}

TEST(DriverModel, OwnImpedanceIsReAtDirectCurrentAndReAndRmAtResonance)
{
    const DriverModel noCoil{6.2L, 0.0L, kWoofer.resonance};
    const Complex atResonance = DriverImpedance(noCoil)(Omega(38.0L));
    EXPECT_NEAR(atResonance.real(), 6.2L * (1 + 3.1L / 0.42L), 1e-14L);
    EXPECT_NEAR(atResonance.imag(), 0.0L, 1e-14L);
    EXPECT_NEAR(std::abs(DriverImpedance(kWoofer)(Omega(1e-6L)) - Complex(6.2L, 0)), 0.0L, 1e-6L);
    // Far above resonance only the voice coil is left.
    const Complex high = DriverImpedance(kWoofer)(Omega(20000.0L));
    EXPECT_NEAR(high.imag() / (Omega(20000.0L) * 0.9e-3L), 1.0L, 1e-3L);
}

TEST(DriverModel, ZobelAcrossADriverWithoutResonanceLeavesReAtEveryFrequency)
{
    for (const DriverModel& driver : {DriverModel{6.2L, 0.9L, {}}, DriverModel{3.2L, 0.05L, {}},
                                      DriverModel{15.0L, 4.7L, {}}}) {
        const auto compensation = CompensationFor(driver, {});
        ASSERT_EQ(NetworksOf(compensation), std::vector<Network>{Network::Zobel});
        EXPECT_LT(LargestDeviation(CompensatedDriver(driver, compensation), driver.re), 1e-16L) << driver.re;
        EXPECT_GT(LargestDeviation(DriverImpedance(driver), driver.re), 1.0L) << driver.re;
    }
}

TEST(DriverModel, NotchAcrossADriverWithoutInductanceLeavesReAtEveryFrequency)
{
    for (const DriverModel& driver : {DriverModel{6.2L, 0.0L, Resonance{38.0L, 3.1L, 0.42L}},
                                      DriverModel{3.6L, 0.0L, Resonance{1200.0L, 1.8L, 0.9L}},
                                      DriverModel{7.0L, 0.0L, Resonance{22.0L, 12.0L, 0.25L}}}) {
        const auto compensation = CompensationFor(driver, {});
        ASSERT_EQ(NetworksOf(compensation), std::vector<Network>{Network::Notch});
        EXPECT_LT(LargestDeviation(CompensatedDriver(driver, compensation), driver.re), 1e-16L) << driver.re;
        EXPECT_GT(LargestDeviation(DriverImpedance(driver), driver.re), 1.0L) << driver.re;
    }
}

// Each network is exact only on a driver without the other's element: each adds
// the admittance 1/Re − 1/(Re + X) for its own X, while the full driver needs
// 1/Re − 1/(Re + sLe + Zm). Where both are small against Re the two add about
// 2·sLe·Zm/Re³ too much, which above the resonance (sLe inductive, Zm
// capacitive) pulls the impedance below Re: 13.19 % at 330 Hz for this woofer.
TEST(DriverModel, BothNetworksOnAWooferKeepItWithinThirteenPointTwoPercentOfRe)
{
    const auto compensation = CompensationFor(kWoofer, {});
    ASSERT_EQ(NetworksOf(compensation), (std::vector<Network>{Network::Zobel, Network::Notch}));
    const Termination compensated = CompensatedDriver(kWoofer, compensation);
    const long double deviation = LargestDeviation(compensated, kWoofer.re);
    std::printf("largest deviation from Re of the compensated woofer: %.4Lf %%\n", 100 * deviation);
    EXPECT_LT(deviation, 0.132L);
    for (const long double f : kDefaultGrid)
        EXPECT_LT(std::fabs(std::arg(compensated(Omega(f)))), 5 * std::numbers::pi_v<long double> / 180) << f;
    // Uncompensated, the resonance alone is more than eight times Re.
    EXPECT_GT(LargestDeviation(DriverImpedance(kWoofer), kWoofer.re), 7.0L);
}

TEST(DriverModel, TheChoiceTakesOnlyTheNetworksTheModelAllows)
{
    const DriverModel coilOnly{6.2L, 0.9L, {}};
    const DriverModel resonanceOnly{6.2L, 0.0L, kWoofer.resonance};
    const struct {
        DriverModel driver;
        NetworkChoice choice;
        std::vector<Network> networks;
    } cases[] = {
        {kWoofer, {true, true}, {Network::Zobel, Network::Notch}},
        {kWoofer, {true, false}, {Network::Zobel}},
        {kWoofer, {false, true}, {Network::Notch}},
        {kWoofer, {false, false}, {}},
        {coilOnly, {true, true}, {Network::Zobel}},
        {coilOnly, {false, true}, {}},
        {resonanceOnly, {true, true}, {Network::Notch}},
        {resonanceOnly, {true, false}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworksOf(CompensationFor(c.driver, c.choice)), c.networks);
    // Without a network the termination is the driver itself.
    EXPECT_EQ(CompensatedDriver(kWoofer, {})(Omega(100)), DriverImpedance(kWoofer)(Omega(100)));
}

TEST(DriverModel, OnlyFiniteValuesWhosePartsAreFiniteAreRepresentable)
{
    const struct {
        DriverModel driver;
        bool representable;
    } cases[] = {
        {kWoofer, true},
        {{6.2L, 0.0L, {}}, true},
        {{0.0L, 0.9L, {}}, false},
        {{6.2L, -0.1L, {}}, false},
        {{6.2L, NAN, {}}, false},
        {{INFINITY, 0.9L, {}}, false},
        {{6.2L, 0.9L, Resonance{0.0L, 3.1L, 0.42L}}, false},
        {{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.0L}}, false},
        {{1e-4000L, 0.9L, {}}, false},                              // Cz = Le / Re² overflows
        {{6.2L, 0.9L, Resonance{1e4932L, 3.1L, 0.42L}}, false},     // ωs overflows
        {{6.2L, 0.9L, Resonance{38.0L, 1e4930L, 1e-4930L}}, false}, // Rm overflows
    };
    for (const auto& c : cases)
        EXPECT_EQ(Representable(c.driver), c.representable) << c.driver.re << " " << c.driver.le;
}

Design WithModels(Design design, const ModelledDrivers& models)
{
    design.models = models;
    return design;
}

TEST(DriverModel, ResponseIntoAZobelCompensatedCoilIsTheResponseIntoRe)
{
    const Design resistive = DesignOf(TwoWayRequest("8", "6", "3000"));
    const DriverModel coil{8.0L, 0.9L, {}};
    ModelledDrivers models;
    models[Driver::Woofer] = ModelledDriver{coil, CompensationFor(coil, {})};
    const Response expected = AnalyseResponse(resistive, kDefaultGrid);
    const Response compensated =
        AnalyseResponse(WithModels(resistive, models), kDefaultGrid);
    ASSERT_EQ(compensated.pages.size(), expected.pages.size());
    for (std::size_t p = 0; p < expected.pages.size(); ++p) {
        for (std::size_t s = 0; s < expected.pages[p].sections.size(); ++s) {
            const auto& want = expected.pages[p].sections[s].gain.values;
            const auto& got = compensated.pages[p].sections[s].gain.values;
            for (std::size_t i = 0; i < kDefaultGrid.size(); ++i)
                EXPECT_LT(std::abs(got[i] - want[i]), 1e-15L * std::abs(want[i])) << kDefaultGrid[i];
        }
        for (std::size_t i = 0; i < kDefaultGrid.size(); ++i)
            EXPECT_LT(std::abs(compensated.pages[p].load.values[i] - expected.pages[p].load.values[i]), 1e-14L);
    }
    ASSERT_EQ(compensated.drivers.size(), 1u);
    EXPECT_EQ(compensated.drivers[0].driver, Driver::Woofer);
    EXPECT_EQ(expected.drivers.size(), 0u);
}

TEST(DriverModel, UncompensatedCoilMovesTheSecondOrderLowPassAwayFromItsCrossoverLevel)
{
    const Design resistive = DesignOf(TwoWayRequest("8", "6", "3000"));
    const DriverModel coil{8.0L, 0.9L, {}};
    ModelledDrivers models;
    models[Driver::Woofer] = ModelledDriver{coil, {}};
    const std::vector<long double> at{3000.0L};
    const auto lowPass = [&](const Design& design) {
        for (const PageResponse& page : AnalyseResponse(design, at).pages)
            if (page.page == SlopePage::Slope12dB)
                return page.sections.front().gain.LevelsDb()[0];
        return static_cast<long double>(NAN);
    };
    EXPECT_NEAR(lowPass(resistive), kQuarterPowerDb, 1e-12L);
    const long double modelled = lowPass(WithModels(resistive, models));
    std::printf("12 dB low-pass at 3 kHz into 8 ohm + 0.9 mH: %.3Lf dB\n", modelled);
    EXPECT_GT(std::fabs(modelled - kQuarterPowerDb), 1.0L);
}

TEST(DriverModel, DriverTracesAreTheModelWithAndWithoutItsNetworks)
{
    const Design resistive = DesignOf(TwoWayRequest("8", "6", "3000"));
    ModelledDrivers models;
    models[Driver::Woofer] = ModelledDriver{kWoofer, CompensationFor(kWoofer, {})};
    const Response response =
        AnalyseResponse(WithModels(resistive, models), kDefaultGrid);
    ASSERT_EQ(response.drivers.size(), 1u);
    const Termination own = DriverImpedance(kWoofer);
    const Termination compensated = CompensatedDriver(kWoofer, models[Driver::Woofer]->compensation);
    for (std::size_t i = 0; i < kDefaultGrid.size(); ++i) {
        EXPECT_EQ(response.drivers[0].own.values[i], own(Omega(kDefaultGrid[i])));
        EXPECT_EQ(response.drivers[0].compensated.values[i], compensated(Omega(kDefaultGrid[i])));
    }
}

TEST(DriverModel, ResultsDoNotDependOnTheCallersFloatingPointSetting)
{
    const auto compensation = CompensationFor(kWoofer, {});
    std::vector<long double> omegas;
    std::vector<Complex> reference;
    for (const long double f : kDefaultGrid) {
        omegas.push_back(Omega(f));
        reference.push_back(CompensatedDriver(kWoofer, compensation)(omegas.back()));
    }

    // The x87 unit at single precision rounding downward, the SSE unit rounding upward.
    const CallerSetting caller{"single precision downward", 0x047F, 0x5F80};
    std::vector<CompensationNetwork> again;
    bool representable = false;
    std::vector<Complex> other;
    const SettingChange change = RunUnder(caller, [&] {
        again = CompensationFor(kWoofer, {});
        representable = Representable(kWoofer);
        const Termination termination = CompensatedDriver(kWoofer, again);
        for (const long double omega : omegas)
            other.push_back(termination(omega));
    });

    EXPECT_EQ(change.after, change.before);
    EXPECT_TRUE(representable);
    ASSERT_EQ(again.size(), compensation.size());
    for (std::size_t n = 0; n < again.size(); ++n)
        for (std::size_t p = 0; p < again[n].parts.size(); ++p)
            EXPECT_EQ(again[n].parts[p].value, compensation[n].parts[p].value);
    EXPECT_EQ(other, reference);
}

}  // namespace

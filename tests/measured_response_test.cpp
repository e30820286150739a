#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "driver_model.h"
#include "measured_file.h"
#include "response.h"

namespace {

using namespace crossover::analysis;

const std::filesystem::path kData = MEASURED_DATA;
const std::vector<long double> kDefaultGrid = LogGrid(10.0L, 40000.0L, 96);
const DriverModel kWoofer{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}};

Measurement Flat90() { return ReadMeasurement(kData / "flat-90.frd", MeasurementKind::Pressure); }

TEST(MeasuredResponse, ImpedanceFileOfADriverModelGivesTheModelsResponse)
{
    const auto networks = CompensationFor(kWoofer, {});
    ModelledDrivers models;
    models[Driver::Woofer] = ModelledDriver{kWoofer, networks};
    const Design modelled = DesignOf(TwoWayRequest("8", "6", "3000"), models);
    Design measured = DesignOf(TwoWayRequest("8", "6", "3000"));
    measured.measured[Driver::Woofer] = MeasuredDriver{
        ReadMeasurement(kData / "woofer-model.zma", MeasurementKind::Impedance), std::nullopt, 0.0L, networks};

    const Response a = AnalyseResponse(modelled, kDefaultGrid);
    const Response b = AnalyseResponse(measured, kDefaultGrid);
    ASSERT_EQ(a.pages.size(), b.pages.size());
    long double largest = 0;
    for (std::size_t p = 0; p < a.pages.size(); ++p)
        for (std::size_t s = 0; s < a.pages[p].sections.size(); ++s) {
            const auto la = a.pages[p].sections[s].gain.LevelsDb(), lb = b.pages[p].sections[s].gain.LevelsDb();
            for (std::size_t k = 0; k < la.size(); ++k)
                largest = std::fmax(largest, std::fabs(la[k] - lb[k]));
        }
    EXPECT_LT(largest, 0.01L);
    ASSERT_EQ(b.measured.size(), 1u);
    EXPECT_EQ(b.measured[0].impedanceExtrapolated, std::vector<bool>(kDefaultGrid.size(), false));
}

TEST(MeasuredResponse, FlatNinetyDbFileGivesNinetyDbPlusTheElectricalLevelAndSumsLikeTheDrivers)
{
    Design design = DesignOf(TwoWayRequest("8", "6", "3000"));
    for (const Driver driver : {Driver::Woofer, Driver::Tweeter})
        design.measured[driver] = MeasuredDriver{std::nullopt, Flat90(), 0.0L, {}};
    const Response r = AnalyseResponse(design, kDefaultGrid);
    const Complex ninety(std::pow(10.0L, 4.5L), 0);
    for (const PageResponse& page : r.pages) {
        for (const SectionResponse& section : page.sections) {
            ASSERT_TRUE(section.spl);
            const auto level = section.gain.LevelsDb();
            const auto spl = section.spl->LevelsDb();
            for (std::size_t k = 0; k < level.size(); ++k) {
                EXPECT_NEAR(spl[k], 90 + level[k], 1e-9L);
                const Complex polarity = section.inverted ? -1.0L : 1.0L;
                EXPECT_LT(std::abs(section.spl->values[k] - polarity * ninety * section.gain.values[k]),
                          1e-9L * std::abs(section.spl->values[k]));
            }
        }
        ASSERT_TRUE(page.splSum);
        for (std::size_t k = 0; k < kDefaultGrid.size(); ++k)
            EXPECT_LT(std::abs(page.splSum->values[k] - ninety * page.sum.values[k]), 1e-9L * std::abs(ninety));
    }
}

TEST(MeasuredResponse, OffsetOf343MillimetresDelaysByOneMillisecond)
{
    Design near = DesignOf(TwoWayRequest("8", "6", "3000"));
    near.measured[Driver::Tweeter] = MeasuredDriver{std::nullopt, Flat90(), 0.0L, {}};
    Design behind = near;
    behind.measured[Driver::Tweeter]->offsetMm = 343.0L;
    const Response a = AnalyseResponse(near, kDefaultGrid);
    const Response b = AnalyseResponse(behind, kDefaultGrid);
    for (std::size_t p = 0; p < a.pages.size(); ++p) {
        const SectionResponse& sa = a.pages[p].sections.back();
        const SectionResponse& sb = b.pages[p].sections.back();
        ASSERT_EQ(sa.driver, Driver::Tweeter);
        for (std::size_t k = 0; k < kDefaultGrid.size(); ++k) {
            // 1 ms is a quarter turn behind at 250 Hz, a whole one at 1 kHz.
            const Complex delay = std::polar(1.0L, -2 * std::numbers::pi_v<long double> * kDefaultGrid[k] / 1000);
            EXPECT_LT(std::abs(sb.spl->values[k] / sa.spl->values[k] - delay), 1e-9L) << kDefaultGrid[k];
        }
        // Without a pressure for the woofer there is no acoustic sum, and its section has no spl.
        EXPECT_FALSE(b.pages[p].splSum);
        EXPECT_FALSE(b.pages[p].sections.front().spl);
    }
}

}  // namespace

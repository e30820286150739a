#include <cmath>
#include <complex>
#include <vector>

#include <gtest/gtest.h>

#include "coil.h"
#include "design_fixture.h"
#include "response.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

// Wheeler's multilayer formula, L = 0.8·a²·N² / (6a + 9b + 10c) µH with the mean
// radius a, the length b and the depth c of the winding in inches; here from millimetres.
long double WheelerMillihenries(const Winding& w)
{
    const long double a = (w.innerDiameterMm + w.outerDiameterMm) / 4 / 25.4L;
    const long double b = w.heightMm / 25.4L;
    const long double c = (w.outerDiameterMm - w.innerDiameterMm) / 2 / 25.4L;
    return 0.8L * a * a * w.turns * w.turns / (6 * a + 9 * b + 10 * c) / 1000.0L;
}

TEST(Coil, BrooksWindingAgreesWithWheelerAndKeepsItsProportions)
{
    const struct {
        long double millihenries, wireMm;
    } cases[] = {{0.05L, 0.5L}, {0.33L, 1.5L}, {1.0L, 1.0L}, {4.7L, 1.2L}, {10.0L, 0.8L}, {33.0L, 2.0L}};
    for (const auto& c : cases) {
        const std::optional<Winding> w = BrooksWinding(c.millihenries, c.wireMm);
        ASSERT_TRUE(w) << c.millihenries;
        EXPECT_NEAR(WheelerMillihenries(*w) / c.millihenries, 1.0L, 0.02L) << c.millihenries << " mH " << c.wireMm;
        EXPECT_EQ(w->turns, std::nearbyint(w->turns));
        EXPECT_NEAR(w->outerDiameterMm, 2 * w->innerDiameterMm, 1e-12L);
        EXPECT_NEAR(w->heightMm, w->innerDiameterMm / 2, 1e-12L);
        // The square window holds the turns at the enamelled pitch, but for the
        // whole turns: c goes with 1/N², so half a turn moves c²/N by 2.5/N.
        const long double pitch = c.wireMm + kEnamelAllowanceMm;
        EXPECT_NEAR(w->heightMm * w->heightMm / (w->turns * pitch * pitch), 1.0L, 2.6L / w->turns);
    }
}

TEST(Coil, OneMillihenryOfOneMillimetreWireByHand)
{
    // pitch 1.06 mm; c = (1e-3 · 1.06e-3⁴ / 2.5491e-6)^(1/5) = 13.772 mm holds
    // 168.8 turns, so 169; c = 1e-3 / (2.5491e-6 · 169²) = 13.73535 mm; wire
    // 169 · 3π · c = 21.8775 m of 0.7854 mm²: 0.48025 Ω and 152.753 g.
    const std::optional<Winding> w = BrooksWinding(1.0L, 1.0L);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->turns, 169.0L);
    EXPECT_NEAR(w->heightMm, 13.7353496L, 1e-6L);
    EXPECT_NEAR(w->outerDiameterMm, 54.9413984L, 1e-6L);
    EXPECT_NEAR(w->wireLengthM, 21.8774928L, 1e-6L);
    EXPECT_NEAR(w->resistanceOhms, 0.480253037L, 1e-8L);
    EXPECT_NEAR(w->copperMassG, 152.752804L, 1e-5L);
}

TEST(Coil, NoWindingWhereNotOneTurnFits)
{
    EXPECT_FALSE(BrooksWinding(1e-7L, 1.5L));
    EXPECT_TRUE(BrooksWinding(1e-3L, 1.5L));
}

TEST(Coil, MeasuredResistanceOverridesTheEstimateAndNoWireMeansIdeal)
{
    CoilResistance coils;
    EXPECT_EQ(SeriesResistance(coils, ResultCell::LP12_L1, 1.0L), 0.0L);
    coils.wireMm = 1.0L;
    EXPECT_EQ(SeriesResistance(coils, ResultCell::LP12_L1, 1.0L), BrooksWinding(1.0L, 1.0L)->resistanceOhms);
    coils.measured[static_cast<std::size_t>(ResultCell::LP12_L1)] = 0.31L;
    EXPECT_EQ(SeriesResistance(coils, ResultCell::LP12_L1, 1.0L), 0.31L);
    EXPECT_EQ(SeriesResistance(coils, ResultCell::LP18_L1, 1.0L), BrooksWinding(1.0L, 1.0L)->resistanceOhms);
}

const SectionResponse& Section(const Response& response, SlopePage page, FilterSection section)
{
    for (const PageResponse& p : response.pages)
        for (const SectionResponse& s : p.sections)
            if (p.page == page && s.section == section)
                return s;
    throw std::runtime_error("section missing");
}

TEST(CoilResistanceInTheResponse, WooferLowPassLosesReOverRePlusDcrInItsPassBand)
{
    const Design ideal = DesignOf(TwoWayRequest("8", "6", "3000"));
    Design lossy = ideal;
    lossy.coils.wireMm = 0.8L;
    lossy.coils.measured[static_cast<std::size_t>(ResultCell::LP12_L1)] = 0.31L;
    const std::vector<long double> passBand{0.1L};
    const Response before = AnalyseResponse(ideal, passBand);
    const Response after = AnalyseResponse(lossy, passBand);

    const auto estimate = [&](ResultCell cell) {
        return BrooksWinding(*ideal.cells[static_cast<std::size_t>(cell)], 0.8L)->resistanceOhms;
    };
    const struct {
        SlopePage page;
        long double dcr;
    } cases[] = {
        {SlopePage::Slope6dB, estimate(ResultCell::LP6_L1)},
        {SlopePage::Slope12dB, 0.31L},
        {SlopePage::Slope18dB, estimate(ResultCell::LP18_L1) + estimate(ResultCell::LP18_L2)},
    };
    for (const auto& c : cases) {
        ASSERT_GT(c.dcr, 0.05L);
        const long double loss = after.pages[static_cast<std::size_t>(c.page)].sections[0].gain.LevelsDb()[0]
                                 - before.pages[static_cast<std::size_t>(c.page)].sections[0].gain.LevelsDb()[0];
        EXPECT_NEAR(loss, 20 * std::log10(8.0L / (8.0L + c.dcr)), 1e-7L) << static_cast<int>(c.page);
        EXPECT_NEAR(Section(after, c.page, FilterSection::LowPass).input.Magnitudes()[0], 8.0L + c.dcr, 1e-6L);
    }
    // The tweeter's sections hold no series coil; the gain is untouched in the pass band of the high-pass.
    const std::vector<long double> high{40000.0L};
    EXPECT_EQ(AnalyseResponse(lossy, high).pages[0].sections[1].gain.LevelsDb(),
              AnalyseResponse(ideal, high).pages[0].sections[1].gain.LevelsDb());
}

TEST(CoilResistanceInTheResponse, ShuntCoilWithResistanceMatchesTheVoltageDivider)
{
    Design design = DesignOf(TwoWayRequest("8", "6", "3000"));
    design.coils.measured[static_cast<std::size_t>(ResultCell::HP12_L4)] = 0.5L;
    const long double c = *design.cells[static_cast<std::size_t>(ResultCell::HP12_C4)] / 1e6L;
    const long double l = *design.cells[static_cast<std::size_t>(ResultCell::HP12_L4)] / 1e3L;
    const std::vector<long double> grid{3.0L, 6.0L, 300.0L, 3000.0L, 30000.0L};
    const Trace gain = Section(AnalyseResponse(design, grid), SlopePage::Slope12dB, FilterSection::HighPass).gain;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        using C = std::complex<long double>;
        const long double omega = 2 * 3.14159265358979323846264L * grid[i];
        const C coil(0.5L, omega * l);
        const C across = coil * 6.0L / (coil + 6.0L);
        const C expected = across / (across + C(0, -1 / (omega * c)));
        EXPECT_NEAR(std::abs(gain.values[i] - expected) / std::abs(expected), 0.0L, 1e-15L) << grid[i];
    }
    // Far below the crossover the coil is its resistance: 6 dB per octave, not 12.
    EXPECT_NEAR(gain.LevelsDb()[0] - gain.LevelsDb()[1], -6.02L, 0.05L);
}

}  // namespace

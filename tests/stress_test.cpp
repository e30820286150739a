#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "response.h"
#include "stress.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

const CellStress& Part(const SectionStress& section, ResultCell cell)
{
    for (const CellStress& part : section.parts)
        if (part.cell == cell)
            return part;
    throw std::runtime_error("part missing");
}

const SectionStress& Section(const Stress& stress, SlopePage page, FilterSection section)
{
    for (const PageStress& p : stress.pages)
        for (const SectionStress& s : p.sections)
            if (p.page == page && s.section == section)
                return s;
    throw std::runtime_error("section missing");
}

TEST(Stress, DriveVoltsGiveThePowerIntoTheNominalImpedance)
{
    EXPECT_NEAR(DriveVolts(100.0L, 8.0L), 28.2842712474619L, 1e-12L);
    EXPECT_NEAR(DriveVolts(50.0L, 4.0L) * DriveVolts(50.0L, 4.0L) / 4.0L, 50.0L, 1e-15L);
}

TEST(Stress, PadResistorsWhereTheTweeterSectionIsFlat)
{
    // Far above 3 kHz every high-pass passes everything and shows the pad its
    // 6 Ω. A 6 dB pad, k = 10^(-6/20) = 0.501187: R1 = 6(1 − k) = 2.99288 Ω,
    // R2 = 6k/(1 − k) = 6.02856 Ω. At 10 V: 10/6 A through R1 is 8.31355 W,
    // 5.01187 V across R2 is 4.16664 W, and 4.18648 W in the tweeter.
    const Design design = DesignOf(TwoWayRequest("8", "6", "3000", "6"));
    EXPECT_NEAR(*design.cells[static_cast<std::size_t>(ResultCell::PAD_R1)], 2.99287660L, 1e-7L);
    EXPECT_NEAR(*design.cells[static_cast<std::size_t>(ResultCell::PAD_R2)], 6.02856143L, 1e-7L);
    const std::vector<long double> flat{1e8L};
    const Stress stress = AnalyseStress(design, flat, 10.0L);
    for (const SlopePage page : {SlopePage::Slope6dB, SlopePage::Slope12dB, SlopePage::Slope18dB}) {
        const SectionStress& tweeter = Section(stress, page, FilterSection::HighPass);
        EXPECT_EQ(Part(tweeter, ResultCell::PAD_R1).measure, StressMeasure::Watts);
        EXPECT_NEAR(Part(tweeter, ResultCell::PAD_R1).peak.value, 8.31354611L, 1e-6L);
        EXPECT_NEAR(Part(tweeter, ResultCell::PAD_R2).peak.value, 4.16664317L, 1e-6L);
        EXPECT_NEAR(tweeter.driverWatts.value, 4.18647739L, 1e-6L);
        EXPECT_EQ(tweeter.driverWatts.hertz, 1e8L);
    }
}

TEST(Stress, SeriesCapacitorVoltageIsItsCurrentOverOmegaCAtThePeak)
{
    const Design design = DesignOf(TwoWayRequest("8", "6", "3000"));
    const std::vector<long double> grid = LogGrid(10.0L, 40000.0L, 96);
    const long double volts = 20.0L;
    const Stress stress = AnalyseStress(design, grid, volts);
    const struct {
        SlopePage page;
        ResultCell capacitor;
    } cases[] = {{SlopePage::Slope6dB, ResultCell::HP6_C2},
                 {SlopePage::Slope12dB, ResultCell::HP12_C4},
                 {SlopePage::Slope18dB, ResultCell::HP18_C5}};
    for (const auto& c : cases) {
        const CellStress& part = Part(Section(stress, c.page, FilterSection::HighPass), c.capacitor);
        EXPECT_EQ(part.measure, StressMeasure::VoltsRms);
        // The first part of the high-pass carries the section's input current, V / Zin.
        const std::vector<long double> at{part.peak.hertz};
        const Response response = AnalyseResponse(design, at);
        const long double zin = response.pages[static_cast<std::size_t>(c.page)].sections[1].input.Magnitudes()[0];
        const long double omega = 2 * std::numbers::pi_v<long double> * part.peak.hertz;
        const long double farads = *design.cells[static_cast<std::size_t>(c.capacitor)] / 1e6L;
        EXPECT_NEAR(part.peak.value, volts / zin / (omega * farads), 1e-12L * part.peak.value);
        // Deep in the stop band the capacitor takes nearly all of the amplifier's voltage.
        EXPECT_GT(part.peak.value, 0.99L * volts);
    }
}

TEST(Stress, ThePowerTheAmplifierGivesIsWhatThePartsAndDriversTake)
{
    // Ideal coils and capacitors take no power, so at any frequency the real
    // input power V²·Re(1/Zin) of a section is its resistors' and driver's.
    Design design = DesignOf(ThreeWayRequest("8", "8", "6", "500", "4000", "3"));
    design.models[Driver::Woofer] = ModelledDriver{{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}},
                                                   CompensationFor({6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}}, {})};
    for (const long double hertz : {40.0L, 500.0L, 4000.0L, 15000.0L}) {
        const std::vector<long double> at{hertz};
        const Stress stress = AnalyseStress(design, at, 10.0L);
        const Response response = AnalyseResponse(design, at);
        for (std::size_t p = 0; p < stress.pages.size(); ++p)
            for (std::size_t s = 0; s < stress.pages[p].sections.size(); ++s) {
                const SectionStress& section = stress.pages[p].sections[s];
                const Complex zin = response.pages[p].sections[s].input.values[0];
                long double taken = section.driverWatts.value;
                for (const CellStress& part : section.parts)
                    if (part.measure == StressMeasure::Watts)
                        taken += part.peak.value;
                for (const NetworkPartStress& part : section.networks)
                    if (part.measure == StressMeasure::Watts)
                        taken += part.peak.value;
                EXPECT_NEAR(taken, 100.0L * (1.0L / zin).real(), 1e-12L) << hertz << " " << p << " " << s;
            }
    }
}

}  // namespace

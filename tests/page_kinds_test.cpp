// The alignment page beside the slope pages in every analysis of the real
// parts: stress, coil resistance and the tolerance band.
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coil.h"
#include "design_fixture.h"
#include "response.h"
#include "stress.h"
#include "tolerance.h"
#include "tolerance_draw.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

constexpr AlignmentChoice kLr4{Alignment::LR4, Alignment::LR4};

const AlignmentSection& SectionOf(const AlignmentPage& page, FilterSection section)
{
    for (const AlignmentSection& s : page.sections)
        if (s.section == section)
            return s;
    throw std::runtime_error("section missing");
}

long double ValueOf(const AlignmentPage& page, FilterSection section, const std::string& label)
{
    for (const AlignmentElement& element : SectionOf(page, section).elements)
        if (element.label == label)
            return element.value;
    throw std::runtime_error("part missing");
}

const CellStress& Part(const SectionStress& section, const std::string& label)
{
    for (const CellStress& part : section.parts)
        if (!part.cell && part.label == label)
            return part;
    throw std::runtime_error("part missing");
}

TEST(AlignmentStress, EachPartByHandFromTheSectionsGainAndInput)
{
    // LR4 into 8 and 6 ohm at 3 kHz. The low-pass ends in C2 across the woofer,
    // fed by L2: C2 takes the driver's voltage V·|g| and L2 carries
    // V·|g|·|1/8 + jωC2|. The high-pass starts with C1, which carries the
    // section's input current V/|Zin|, and ends in L2 across the tweeter, which
    // carries V·|g|/(ωL2). Each driver takes V²·|g|²/R.
    const Design design = WithAlignment(DesignOf(TwoWayRequest("8", "6", "3000")), kLr4);
    const AlignmentPage& page = *design.alignment;
    const long double volts = 10.0L;
    for (const long double hertz : {300.0L, 3000.0L, 30000.0L}) {
        const std::vector<long double> at{hertz};
        const Stress stress = AnalyseStress(design, at, volts);
        const Response response = AnalyseResponse(design, at);
        ASSERT_EQ(stress.pages.size(), response.pages.size());
        const PageStress& aligned = stress.pages.back();
        ASSERT_EQ(aligned.alignment, kLr4);
        ASSERT_EQ(aligned.sections.size(), 2u);
        const SectionStress& low = aligned.sections[0];
        const SectionStress& high = aligned.sections[1];
        const SectionResponse& lowResponse = response.pages.back().sections[0];
        const SectionResponse& highResponse = response.pages.back().sections[1];
        const long double omega = 2 * std::numbers::pi_v<long double> * hertz;
        const long double gLow = lowResponse.gain.Magnitudes()[0];
        const long double gHigh = highResponse.gain.Magnitudes()[0];

        const long double c2 = ValueOf(page, FilterSection::LowPass, "C2") / 1e6L;
        const long double l2Current = volts * gLow * std::abs(std::complex<long double>(1.0L / 8, omega * c2));
        EXPECT_NEAR(Part(low, "C2").peak.value, volts * gLow, 1e-12L * volts) << hertz;
        EXPECT_EQ(Part(low, "C2").measure, StressMeasure::VoltsRms);
        EXPECT_NEAR(Part(low, "L2").peak.value, l2Current, 1e-12L * l2Current) << hertz;
        EXPECT_EQ(Part(low, "L2").measure, StressMeasure::AmperesRms);
        EXPECT_NEAR(low.driverWatts.value, volts * volts * gLow * gLow / 8, 1e-12L) << hertz;

        const long double c1 = ValueOf(page, FilterSection::HighPass, "C1") / 1e6L;
        const long double zin = highResponse.input.Magnitudes()[0];
        const long double c1Volts = volts / zin / (omega * c1);
        EXPECT_NEAR(Part(high, "C1").peak.value, c1Volts, 1e-12L * c1Volts) << hertz;
        const long double l2 = ValueOf(page, FilterSection::HighPass, "L2") / 1e3L;
        const long double l2High = volts * gHigh / (omega * l2);
        EXPECT_NEAR(Part(high, "L2").peak.value, l2High, 1e-12L * l2High) << hertz;
        EXPECT_NEAR(high.driverWatts.value, volts * volts * gHigh * gHigh / 6, 1e-12L) << hertz;
    }
}

TEST(AlignmentCoils, TheWoofersPassBandLosesReOverRePlusItsCoilsResistance)
{
    // Far below the crossover the LR4 low-pass is its two series coils'
    // resistances before the 8 ohm: the estimate of each from the wire, or the
    // measured one where it is given.
    const Design ideal = WithAlignment(DesignOf(TwoWayRequest("8", "6", "3000")), kLr4);
    const AlignmentPage& page = *ideal.alignment;
    const long double l1 = ValueOf(page, FilterSection::LowPass, "L1");
    const long double l2 = ValueOf(page, FilterSection::LowPass, "L2");
    const long double r1 = BrooksWinding(l1, 0.8L)->resistanceOhms;
    const long double r2 = BrooksWinding(l2, 0.8L)->resistanceOhms;
    Design wound = ideal;
    wound.coils.wireMm = 0.8L;
    Design measured = wound;
    measured.coils.alignmentMeasured["LR4-LP-L1"] = 0.5L;
    // A measured slope-page coil of the same label leaves the alignment's alone.
    measured.coils.measured[static_cast<std::size_t>(ResultCell::LP12_L1)] = 3.0L;
    const std::vector<long double> passBand{0.1L};
    const long double before = AnalyseResponse(ideal, passBand).pages.back().sections[0].gain.LevelsDb()[0];
    const struct {
        const Design* design;
        long double dcr;
    } cases[] = {{&wound, r1 + r2}, {&measured, 0.5L + r2}};
    for (const auto& c : cases) {
        ASSERT_GT(c.dcr, 0.05L);
        const Response after = AnalyseResponse(*c.design, passBand);
        EXPECT_NEAR(after.pages.back().sections[0].gain.LevelsDb()[0] - before, 20 * std::log10(8.0L / (8.0L + c.dcr)),
                    1e-7L);
        EXPECT_NEAR(after.pages.back().sections[0].input.Magnitudes()[0], 8.0L + c.dcr, 1e-6L);
    }
    EXPECT_EQ(SeriesResistance(measured.coils, "LR4-LP-L1", l1), 0.5L);
    EXPECT_EQ(SeriesResistance(measured.coils, "LR4-LP-L2", l2), r2);
    EXPECT_EQ(SeriesResistance(CoilResistance{}, "LR4-LP-L1", l1), 0.0L);
}

TEST(AlignmentTolerance, OneSampleIsThePageBuiltFromItsStatedDraws)
{
    // The alignment's parts draw after the 26 cells and the modelled drivers'
    // network parts, section by section from the plus terminal.
    const DriverModel woofer{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}};
    ModelledDrivers models;
    models[Driver::Woofer] = ModelledDriver{woofer, CompensationFor(woofer, {})};
    const Design design = WithAlignment(DesignOf(TwoWayRequest("8", "6", "3000"), models), kLr4);
    const std::vector<long double> at{1500.0L, 3000.0L, 6000.0L};
    for (const std::uint64_t seed : {1ull, 77ull}) {
        Design drawn = design;
        std::size_t j = kCellCount;
        for (CompensationNetwork& network : drawn.models[Driver::Woofer]->compensation)
            for (CompensationPart& part : network.parts)
                if (part.unit == Unit::Microfarad)
                    part.value *= DrawnFactor(seed, 0, j++, 0.1L);
                else
                    ++j;
        for (AlignmentSection& section : drawn.alignment->sections)
            for (AlignmentElement& element : section.elements)
                if (element.unit == Unit::Microfarad)
                    element.value *= DrawnFactor(seed, 0, j++, 0.1L);
                else
                    ++j;
        const ToleranceBands bands = AnalyseTolerances(design, at, std::nullopt, {{{}, 10.0L, {}}, 1, seed, 1});
        const PageResponse expected = AnalyseResponse(drawn, at).pages.back();
        const PageBand& band = bands.pages.back();
        ASSERT_EQ(band.alignment, kLr4);
        for (std::size_t k = 0; k < at.size(); ++k) {
            EXPECT_EQ(band.sum.low.values[k], expected.sum.values[k]) << seed << " " << at[k];
            EXPECT_EQ(band.load.high.values[k], expected.load.values[k]) << seed << " " << at[k];
            for (std::size_t s = 0; s < band.sections.size(); ++s)
                EXPECT_EQ(band.sections[s].gain.low.values[k], expected.sections[s].gain.values[k]) << seed;
        }
    }
}

// The ids of the parts a page's section holds, worked out from the cell table
// and the alignment page rather than from any analysis.
struct ExpectedParts {
    std::vector<std::string> ids;
    bool coil = false;  // some part is an inductor

    ExpectedParts(const Design& design, const PageResponse& page, const SectionResponse& section)
    {
        if (page.alignment) {
            for (const AlignmentElement& element : SectionOf(*design.alignment, section.section).elements) {
                ids.push_back(AlignmentPartId(*page.alignment, section.section, element.label));
                coil = coil || element.unit == Unit::Millihenry;
            }
        } else {
            for (const CellInfo& info : CellTable())
                if (info.page == page.page && info.section == section.section) {
                    ids.emplace_back(info.id);
                    coil = coil || info.unit == "mH";
                }
        }
        if (section.padded)
            ids.insert(ids.end(), {"PAD-R1", "PAD-R2"});
    }
};

std::vector<std::string> StressedParts(const PageStress& page, const SectionStress& section)
{
    std::vector<std::string> ids;
    for (const CellStress& part : section.parts)
        ids.push_back(part.cell ? std::string(CellId(*part.cell))
                                : AlignmentPartId(*page.alignment, section.section, part.label));
    return ids;
}

TEST(PageKinds, EveryPageOfTheResponseReachesEveryAnalysisWithAllItsParts)
{
    // Each kind of page the response has, with the pad on its tweeter: the
    // stress lists every part of it, a coil's resistance changes it, and the
    // tolerance band of it has width. A page kind that some analysis leaves
    // out fails here.
    const Design ideal = WithAlignment(DesignOf(ThreeWayRequest("8", "8", "6", "800", "3000", "3")),
                                       {Alignment::LR4, Alignment::BW3});
    Design wound = ideal;
    wound.coils.wireMm = 0.5L;
    const std::vector<long double> grid = LogGrid(100.0L, 20000.0L, 6);
    const Response exact = AnalyseResponse(ideal, grid);
    const Response lossy = AnalyseResponse(wound, grid);
    const Stress stress = AnalyseStress(ideal, grid, 10.0L);
    const ToleranceBands bands = AnalyseTolerances(ideal, grid, std::nullopt, {{5.0L, 5.0L, 5.0L}, 200, 1, 1});

    ASSERT_EQ(exact.pages.size(), 4u);
    ASSERT_TRUE(exact.pages.back().alignment);
    ASSERT_EQ(stress.pages.size(), exact.pages.size());
    ASSERT_EQ(bands.pages.size(), exact.pages.size());
    for (std::size_t p = 0; p < exact.pages.size(); ++p) {
        const PageResponse& page = exact.pages[p];
        const std::string name = page.alignment ? AlignmentPageName(*page.alignment) : std::string(PageCaption(page.page));
        EXPECT_EQ(stress.pages[p].page, page.page) << name;
        EXPECT_EQ(stress.pages[p].alignment, page.alignment) << name;
        EXPECT_EQ(bands.pages[p].page, page.page) << name;
        EXPECT_EQ(bands.pages[p].alignment, page.alignment) << name;
        ASSERT_EQ(stress.pages[p].sections.size(), page.sections.size()) << name;
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const SectionResponse& section = page.sections[s];
            const ExpectedParts expected(ideal, page, section);
            EXPECT_EQ(StressedParts(stress.pages[p], stress.pages[p].sections[s]), expected.ids)
                << name << " " << SectionCaption(section.section);
            if (expected.coil)
                EXPECT_NE(lossy.pages[p].sections[s].input.Magnitudes(), section.input.Magnitudes()) << name;
            else
                EXPECT_EQ(lossy.pages[p].sections[s].input.Magnitudes(), section.input.Magnitudes()) << name;
            const std::vector<long double> low = bands.pages[p].sections[s].input.low.Magnitudes();
            const std::vector<long double> high = bands.pages[p].sections[s].input.high.Magnitudes();
            for (std::size_t k = 0; k < grid.size(); ++k)
                EXPECT_LT(low[k], high[k]) << name << " " << grid[k];
        }
    }
}

}  // namespace

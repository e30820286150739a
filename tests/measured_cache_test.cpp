#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "measured_file.h"
#include "response.h"

namespace {

using namespace crossover::analysis;

const std::filesystem::path kData = MEASURED_DATA;
const std::vector<long double> kDefaultGrid = LogGrid(10.0L, 40000.0L, 96);

// Every section's gain and SPL of every page, in order.
std::vector<Complex> Traces(const Response& response)
{
    std::vector<Complex> out;
    for (const PageResponse& page : response.pages)
        for (const SectionResponse& section : page.sections) {
            out.insert(out.end(), section.gain.values.begin(), section.gain.values.end());
            if (section.spl)
                out.insert(out.end(), section.spl->values.begin(), section.spl->values.end());
        }
    return out;
}

Design WooferMeasured()
{
    Design design = DesignOf(TwoWayRequest("8", "6", "3000"));
    design.measured[Driver::Woofer] = MeasuredDriver{
        ReadMeasurement(kData / "woofer-model.zma", MeasurementKind::Impedance),
        ReadMeasurement(kData / "flat-90.frd", MeasurementKind::Pressure), 20.0L, {}};
    return design;
}

// The same design with nothing mapped before: what every analysis must match.
std::vector<Complex> FirstAnalysis(Design design, std::span<const long double> grid)
{
    design.measured[Driver::Woofer]->mapped = std::make_shared<MappedMeasurements>();
    return Traces(AnalyseResponse(design, grid));
}

TEST(MeasuredMappings, AnalysisAgainMatchesTheFirstAndFollowsEveryChange)
{
    Design design = WooferMeasured();
    const std::vector<Complex> first = Traces(AnalyseResponse(design, kDefaultGrid));
    EXPECT_EQ(Traces(AnalyseResponse(design, kDefaultGrid)), first);

    // Copies share the mappings, so each change below is looked up where the
    // old file's mapping is kept; a stale answer would equal `first`.
    struct Change {
        const char* what;
        void (*apply)(MeasuredDriver&);
    };
    const Change changes[] = {
        {"a level", [](MeasuredDriver& d) { d.pressure->magnitude[3] += 1e-12L; }},
        {"a phase", [](MeasuredDriver& d) { d.impedance->phaseDeg.back() = -d.impedance->phaseDeg.back(); }},
        {"an impedance", [](MeasuredDriver& d) { d.impedance->magnitude[0] *= 2; }},
        {"a frequency", [](MeasuredDriver& d) { d.impedance->hertz[5] = (d.impedance->hertz[4] + d.impedance->hertz[5]) / 2; }},
        {"the offset", [](MeasuredDriver& d) { d.offsetMm = -d.offsetMm; }},
    };
    for (const Change& change : changes) {
        Design changed = design;
        change.apply(*changed.measured[Driver::Woofer]);
        const std::vector<Complex> traces = Traces(AnalyseResponse(changed, kDefaultGrid));
        EXPECT_NE(traces, first) << change.what;
        EXPECT_EQ(traces, FirstAnalysis(changed, kDefaultGrid)) << change.what;
    }

    const std::vector<long double> coarse = LogGrid(20.0L, 20000.0L, 12);
    EXPECT_EQ(Traces(AnalyseResponse(design, coarse)), FirstAnalysis(design, coarse));
    EXPECT_EQ(Traces(AnalyseResponse(design, kDefaultGrid)), first);
}

}  // namespace

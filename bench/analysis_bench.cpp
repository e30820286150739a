// The analysis of a whole calculation, and the standard values of all its cells.
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "driver_model.h"
#include "measured_file.h"
#include "number_text.h"
#include "procedure.h"
#include "response.h"
#include "sheet.h"
#include "three_way_request.h"
#include "standard_values.h"
#include "step_response.h"
#include "tolerance.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

// The three-way calculation with the pad, its drivers resistances or, with
// models, small networks of their own with both compensations across them.
Design ThreeWayWithPadDesign(const ModelledDrivers& models = {})
{
    SetDecimalSeparator('.');
    const CalculationRequest request = ThreeWayWithPadRequest();
    CalculationRecord record;
    CalculateCrossover(request, record, record);
    return DesignOf(request, record.values, models);
}

const DriverModel kModelsOfTheDrivers[] = {{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}},
                                           {6.4L, 0.35L, Resonance{95.0L, 4.0L, 0.6L}},
                                           {4.8L, 0.05L, Resonance{900.0L, 2.2L, 1.1L}}};

Design ThreeWayWithPadModelledDesign()
{
    ModelledDrivers drivers;
    for (std::size_t d = 0; d < 3; ++d)
        drivers[kDrivers[d]] = ModelledDriver{kModelsOfTheDrivers[d], CompensationFor(kModelsOfTheDrivers[d], {})};
    return ThreeWayWithPadDesign(drivers);
}

// A driver's small-signal impedance and a band-limited pressure around its
// band, as a measurement program writes them at 1/48 octave from 10 Hz to 40 kHz.
std::string ImpedanceText(const DriverModel& model)
{
    std::string text = "* Hz ohm deg\n";
    char row[96];
    for (int k = 0; k < 576; ++k) {
        const long double f = 10 * std::pow(2.0L, k / 48.0L), w = 2 * std::numbers::pi_v<long double> * f;
        const Resonance& r = *model.resonance;
        const long double ws = 2 * std::numbers::pi_v<long double> * r.hertz;
        // Rm ‖ sLm ‖ 1/(sCm) as the sum of their admittances.
        const Complex motional =
            1.0L / Complex(r.qes / (model.re * r.qms), w * r.qes / (ws * model.re) - ws * r.qes / (w * model.re));
        const Complex z = Complex(model.re, w * model.le / 1000) + motional;
        std::snprintf(row, sizeof row, "%.6Lf %.6Lf %.4Lf\n", f, std::abs(z), std::arg(z) * 180 / std::numbers::pi_v<long double>);
        text += row;
    }
    return text;
}

std::string PressureText(long double low, long double high, bool phase)
{
    std::string text = phase ? "* Hz dB deg\n" : "* Hz dB\n";
    char row[96];
    for (int k = 0; k < 576; ++k) {
        const long double f = 10 * std::pow(2.0L, k / 48.0L);
        const Complex sl(0, f / low), sh(0, f / high);
        const Complex h = sl * sl / (sl * sl + sl / 0.7L + 1.0L) / (sh * sh + sh / 0.7L + 1.0L);
        if (phase)
            std::snprintf(row, sizeof row, "%.6Lf %.4Lf %.4Lf\n", f, 88 + 20 * std::log10(std::abs(h)),
                          std::arg(h) * 180 / std::numbers::pi_v<long double>);
        else
            std::snprintf(row, sizeof row, "%.6Lf %.4Lf\n", f, 88 + 20 * std::log10(std::abs(h)));
        text += row;
    }
    return text;
}

// The same three drivers given by an impedance and a pressure file each, with
// the same networks across the measured impedances. Without phase the pressure
// files need their minimum phase on every analysis.
Design ThreeWayWithPadMeasuredDesign(bool phase)
{
    Design design = ThreeWayWithPadDesign();
    const long double bands[3][2] = {{40, 2500}, {150, 9000}, {1000, 60000}};
    for (std::size_t d = 0; d < 3; ++d)
        design.measured[kDrivers[d]] = MeasuredDriver{
            ParseMeasurement(ImpedanceText(kModelsOfTheDrivers[d]), MeasurementKind::Impedance, "bench.zma"),
            ParseMeasurement(PressureText(bands[d][0], bands[d][1], phase), MeasurementKind::Pressure, "bench.frd"),
            10.0L * static_cast<long double>(2 - d), CompensationFor(kModelsOfTheDrivers[d], {})};
    return design;
}

void Fresh(benchmark::State& state, const Design& design)
{
    const std::vector<long double> grid = LogGrid(10.0L, 40000.0L, 96);
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseResponse(design, grid));
    state.counters["points"] = static_cast<double>(grid.size());
}

// A front end that analyses again on every change keeps one result and refills it.
void Reused(benchmark::State& state, const Design& design)
{
    const std::vector<long double> grid = LogGrid(10.0L, 40000.0L, 96);
    Response response;
    for (auto _ : state) {
        AnalyseResponse(design, grid, std::nullopt, response);
        benchmark::DoNotOptimize(response);
    }
    state.counters["points"] = static_cast<double>(grid.size());
}

void BM_ThreeWayResponseWithPad(benchmark::State& state) { Fresh(state, ThreeWayWithPadDesign()); }
BENCHMARK(BM_ThreeWayResponseWithPad)->Unit(benchmark::kMicrosecond);

void BM_ThreeWayResponseWithPadReused(benchmark::State& state) { Reused(state, ThreeWayWithPadDesign()); }
BENCHMARK(BM_ThreeWayResponseWithPadReused)->Unit(benchmark::kMicrosecond);

// The same analysis with every gain's slope, and each section's and sum's group delay read out.
void BM_ThreeWayResponseWithPadGroupDelays(benchmark::State& state)
{
    const Design design = ThreeWayWithPadDesign();
    const std::vector<long double> grid = LogGrid(10.0L, 40000.0L, 96);
    for (auto _ : state) {
        const Response response = AnalyseResponse(design, grid, std::nullopt, Delays::With);
        for (const PageResponse& page : response.pages) {
            for (const SectionResponse& section : page.sections)
                benchmark::DoNotOptimize(section.gain.GroupDelaysMs());
            benchmark::DoNotOptimize(page.sum.GroupDelaysMs());
        }
    }
    state.counters["points"] = static_cast<double>(grid.size());
}
BENCHMARK(BM_ThreeWayResponseWithPadGroupDelays)->Unit(benchmark::kMicrosecond);

// Every page's step at 48 kHz with as many points as the argument: the
// response on the uniform grid, then one inverse FFT per sum.
void BM_ThreeWayStep(benchmark::State& state)
{
    const Design design = ThreeWayWithPadDesign();
    const StepRequest request{48000, static_cast<std::size_t>(state.range(0)), false};
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseStep(design, std::nullopt, request));
}
BENCHMARK(BM_ThreeWayStep)->Arg(512)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// The inverse FFT and running sum alone, at 65,536 points.
void BM_StepFft65536(benchmark::State& state)
{
    std::vector<std::complex<double>> spectrum(65536 / 2 + 1);
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        spectrum[k] = std::polar(1.0, -0.001 * static_cast<double>(k));
    for (auto _ : state)
        benchmark::DoNotOptimize(StepOfSpectrum(spectrum));
}
BENCHMARK(BM_StepFft65536)->Unit(benchmark::kMicrosecond);

void BM_ThreeWayResponseWithPadModelledDrivers(benchmark::State& state)
{
    Fresh(state, ThreeWayWithPadModelledDesign());
}
BENCHMARK(BM_ThreeWayResponseWithPadModelledDrivers)->Unit(benchmark::kMicrosecond);

void BM_ThreeWayResponseWithPadModelledDriversReused(benchmark::State& state)
{
    Reused(state, ThreeWayWithPadModelledDesign());
}
BENCHMARK(BM_ThreeWayResponseWithPadModelledDriversReused)->Unit(benchmark::kMicrosecond);

// Against the modelled drivers above: each analysis adds the sections' SPL and
// its sum, with the six files as the design's first analysis mapped them onto the grid.
void BM_ThreeWayResponseWithPadMeasuredDrivers(benchmark::State& state)
{
    Fresh(state, ThreeWayWithPadMeasuredDesign(true));
}
BENCHMARK(BM_ThreeWayResponseWithPadMeasuredDrivers)->Unit(benchmark::kMicrosecond);

void BM_ThreeWayResponseWithPadMeasuredDriversReused(benchmark::State& state)
{
    Reused(state, ThreeWayWithPadMeasuredDesign(true));
}
BENCHMARK(BM_ThreeWayResponseWithPadMeasuredDriversReused)->Unit(benchmark::kMicrosecond);

// A design's first analysis, which maps the six files onto the grid: what a
// newly loaded file or a new grid costs.
// Every iteration starts from empty mapping caches.
void FirstAnalysis(benchmark::State& state, Design design)
{
    const std::vector<long double> grid = LogGrid(10.0L, 40000.0L, 96);
    for (auto _ : state) {
        for (const Driver driver : kDrivers)
            design.measured[driver]->mapped = std::make_shared<MappedMeasurements>();
        benchmark::DoNotOptimize(AnalyseResponse(design, grid));
    }
    state.counters["points"] = static_cast<double>(grid.size());
}

void BM_ThreeWayResponseWithPadMeasuredDriversFirstAnalysis(benchmark::State& state)
{
    FirstAnalysis(state, ThreeWayWithPadMeasuredDesign(true));
}
BENCHMARK(BM_ThreeWayResponseWithPadMeasuredDriversFirstAnalysis)->Unit(benchmark::kMicrosecond);

void BM_ThreeWayResponseWithPadMeasuredDriversWithoutPhase(benchmark::State& state)
{
    Fresh(state, ThreeWayWithPadMeasuredDesign(false));
}
BENCHMARK(BM_ThreeWayResponseWithPadMeasuredDriversWithoutPhase)->Unit(benchmark::kMicrosecond);

// Without phase the first analysis also computes the three minimum phases.
void BM_ThreeWayResponseWithPadMeasuredDriversWithoutPhaseFirstAnalysis(benchmark::State& state)
{
    FirstAnalysis(state, ThreeWayWithPadMeasuredDesign(false));
}
BENCHMARK(BM_ThreeWayResponseWithPadMeasuredDriversWithoutPhaseFirstAnalysis)->Unit(benchmark::kMicrosecond);

// A thousand samples of every part at 5 %, on one thread and on every core.
void BM_ThreeWayToleranceModelledDrivers(benchmark::State& state)
{
    const Design design = ThreeWayWithPadModelledDesign();
    const std::vector<long double> grid = LogGrid(10.0L, 40000.0L, 96);
    ToleranceRequest request{{5.0L, 5.0L, 5.0L}, 1000, 1, static_cast<unsigned>(state.range(0))};
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseTolerances(design, grid, std::nullopt, request));
    state.counters["points"] = static_cast<double>(grid.size());
}
BENCHMARK(BM_ThreeWayToleranceModelledDrivers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StandardValuesOfAllCells(benchmark::State& state)
{
    const auto cells = ThreeWayWithPadDesign().cells;
    for (auto _ : state)
        benchmark::DoNotOptimize(StandardValues(cells, ESeries::E12));
}
BENCHMARK(BM_StandardValuesOfAllCells)->Unit(benchmark::kMicrosecond);

void BM_StandardValuesOfAllCellsE192(benchmark::State& state)
{
    const auto cells = ThreeWayWithPadDesign().cells;
    for (auto _ : state)
        benchmark::DoNotOptimize(StandardValues(cells, ESeries::E192));
}
BENCHMARK(BM_StandardValuesOfAllCellsE192)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

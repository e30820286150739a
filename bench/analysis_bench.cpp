// The analysis of a whole calculation, and the standard values of all its cells.
#include <array>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "driver_model.h"
#include "number_text.h"
#include "procedure.h"
#include "response.h"
#include "sheet.h"
#include "three_way_request.h"
#include "standard_values.h"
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

Design ThreeWayWithPadModelledDesign()
{
    const DriverModel models[] = {{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}},
                                  {6.4L, 0.35L, Resonance{95.0L, 4.0L, 0.6L}},
                                  {4.8L, 0.05L, Resonance{900.0L, 2.2L, 1.1L}}};
    ModelledDrivers drivers;
    for (std::size_t d = 0; d < 3; ++d)
        drivers[kDrivers[d]] = ModelledDriver{models[d], CompensationFor(models[d], {})};
    return ThreeWayWithPadDesign(drivers);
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

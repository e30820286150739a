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

namespace {

using namespace crossover;
using namespace crossover::analysis;

class ValueSheet : public ResultSheet, public CalculationHost {
public:
    void SetValue(ResultCell cell, long double value) override { cells[static_cast<std::size_t>(cell)] = value; }
    void SetCell(ResultCell, const std::string&) override {}
    void ShowNotice(const std::string&) override {}
    void ShowResults() override {}

    std::array<std::optional<long double>, kCellCount> cells;
};

// The extended values behind the cells of the three-way calculation with the pad.
std::array<std::optional<long double>, kCellCount> ThreeWayWithPadCells()
{
    SetDecimalSeparator('.');
    const CalculationRequest request = ThreeWayWithPadRequest();
    ValueSheet sheet;
    CalculateCrossover(request, sheet, sheet);
    return sheet.cells;
}

Design ThreeWayWithPadDesign() { return ResistiveDesign(ThreeWayWithPadCells(), {8.0L, 8.0L, 6.0L}); }

// The same with every driver a model with both networks across it: the
// terminations are no longer constants but small networks of their own.
Design ThreeWayWithPadModelledDesign()
{
    const DriverModel models[] = {{6.2L, 0.9L, Resonance{38.0L, 3.1L, 0.42L}},
                                  {6.4L, 0.35L, Resonance{95.0L, 4.0L, 0.6L}},
                                  {4.8L, 0.05L, Resonance{900.0L, 2.2L, 1.1L}}};
    std::array<std::optional<ModelledDriver>, 3> drivers;
    for (std::size_t d = 0; d < 3; ++d)
        drivers[d] = ModelledDriver{models[d], CompensationFor(models[d], {})};
    return ModelledDesign(ThreeWayWithPadCells(), {8.0L, 8.0L, 6.0L}, drivers);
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

void BM_StandardValuesOfAllCells(benchmark::State& state)
{
    const auto cells = ThreeWayWithPadCells();
    for (auto _ : state)
        benchmark::DoNotOptimize(StandardValues(cells, ESeries::E12));
}
BENCHMARK(BM_StandardValuesOfAllCells)->Unit(benchmark::kMicrosecond);

void BM_StandardValuesOfAllCellsE192(benchmark::State& state)
{
    const auto cells = ThreeWayWithPadCells();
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

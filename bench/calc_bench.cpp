// Conversions beside the C library's, and one whole calculation.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "number_text.h"
#include "procedure.h"
#include "sheet.h"
#include "three_way_request.h"

namespace {

using namespace crossover;

const std::vector<std::string> kEntryTexts = {"8", "6", "4.7", "3000", "500", "4000", "2500.5", "16", "0.5", "1e3"};

const std::vector<long double> kResultValues = {
    0.424413181578388L, 8.84194128288307L, 0.848826363156775L, 3.31572798108115L, 17.6838825657661L,
    53.0516476972984L,  1000.0L,           0.0001L,            1.5e300L,          3.99050213098182L,
};

void BM_TextToNumber(benchmark::State& state)
{
    SetDecimalSeparator('.');
    for (auto _ : state)
        for (const std::string& text : kEntryTexts)
            benchmark::DoNotOptimize(TextToNumber(text));
    state.SetItemsProcessed(state.iterations() * kEntryTexts.size());
}
BENCHMARK(BM_TextToNumber);

void BM_Strtold(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : kEntryTexts)
            benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * kEntryTexts.size());
}
BENCHMARK(BM_Strtold);

void BM_NumberToText(benchmark::State& state)
{
    SetDecimalSeparator('.');
    for (auto _ : state)
        for (const long double value : kResultValues)
            benchmark::DoNotOptimize(NumberToText(value));
    state.SetItemsProcessed(state.iterations() * kResultValues.size());
}
BENCHMARK(BM_NumberToText);

void BM_Snprintf(benchmark::State& state)
{
    char buffer[64];
    for (auto _ : state)
        for (const long double value : kResultValues) {
            std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
            benchmark::DoNotOptimize(buffer);
        }
    state.SetItemsProcessed(state.iterations() * kResultValues.size());
}
BENCHMARK(BM_Snprintf);

class SilentHost : public CalculationHost {
public:
    void ShowNotice(const std::string&) override {}
    void ShowResults() override {}
};

void BM_ThreeWayWithPad(benchmark::State& state)
{
    SetDecimalSeparator('.');
    const CalculationRequest request = ThreeWayWithPadRequest();
    TextSheet sheet;
    SilentHost host;
    for (auto _ : state) {
        CalculateCrossover(request, sheet, host);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThreeWayWithPad);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

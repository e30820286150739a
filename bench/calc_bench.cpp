// Conversions beside the C library's, each under two states of the caller's
// x87 flags, and one whole calculation.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "floating_point_unit.h"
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

// The caller's x87 status flags when a conversion is called. Most programs have
// inexact raised, by any earlier arithmetic; the core keeps a caller's inexact
// and clears only what it raised itself, so the two states cost differently.
struct CallerFlags {
    const char* name;
    std::uint16_t flags;
};

const CallerFlags kClearFlags{"caller: clear flags", 0};
const CallerFlags kInexactRaised{"caller: inexact already raised", 0x20};

// Loads the caller's flags, runs the timed loop and says what it measured. The
// core's conversions hand the flags back, so every call sees them; a C library
// function that raises a flag itself sees them only on its first call, and the
// label says so.
template <typename Loop>
void UnderCallerFlags(benchmark::State& state, const CallerFlags& caller, Loop&& loop)
{
    asm volatile("fnclex" ::: "memory");
    if (caller.flags != 0)
        fp::SetX87FlagsAndControl(caller.flags, fp::kX87Control);
    loop();
    const std::uint16_t left = fp::X87Status() & fp::kFlags;
    asm volatile("fnclex" ::: "memory");
    std::string label = caller.name;
    if (left != caller.flags)
        label += left == 0x20 ? ", then inexact raised by itself" : ", then flags raised by itself";
    state.SetLabel(label);
}

void BM_TextToNumber(benchmark::State& state, const CallerFlags& caller)
{
    SetDecimalSeparator('.');
    UnderCallerFlags(state, caller, [&] {
        for (auto _ : state)
            for (const std::string& text : kEntryTexts)
                benchmark::DoNotOptimize(TextToNumber(text));
    });
    state.SetItemsProcessed(state.iterations() * kEntryTexts.size());
}

void BM_Strtold(benchmark::State& state, const CallerFlags& caller)
{
    UnderCallerFlags(state, caller, [&] {
        for (auto _ : state)
            for (const std::string& text : kEntryTexts)
                benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    });
    state.SetItemsProcessed(state.iterations() * kEntryTexts.size());
}

void BM_NumberToText(benchmark::State& state, const CallerFlags& caller)
{
    SetDecimalSeparator('.');
    UnderCallerFlags(state, caller, [&] {
        for (auto _ : state)
            for (const long double value : kResultValues)
                benchmark::DoNotOptimize(NumberToText(value));
    });
    state.SetItemsProcessed(state.iterations() * kResultValues.size());
}

// The reference for NumberToText: the same 15 significant digits from the C library.
void BM_Snprintf(benchmark::State& state, const CallerFlags& caller)
{
    char buffer[64];
    UnderCallerFlags(state, caller, [&] {
        for (auto _ : state)
            for (const long double value : kResultValues) {
                std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
                benchmark::DoNotOptimize(buffer);
            }
    });
    state.SetItemsProcessed(state.iterations() * kResultValues.size());
}

BENCHMARK_CAPTURE(BM_TextToNumber, clear_flags, kClearFlags);
BENCHMARK_CAPTURE(BM_TextToNumber, inexact_raised, kInexactRaised);
BENCHMARK_CAPTURE(BM_Strtold, clear_flags, kClearFlags);
BENCHMARK_CAPTURE(BM_Strtold, inexact_raised, kInexactRaised);
BENCHMARK_CAPTURE(BM_NumberToText, clear_flags, kClearFlags);
BENCHMARK_CAPTURE(BM_NumberToText, inexact_raised, kInexactRaised);
BENCHMARK_CAPTURE(BM_Snprintf, clear_flags, kClearFlags);
BENCHMARK_CAPTURE(BM_Snprintf, inexact_raised, kInexactRaised);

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

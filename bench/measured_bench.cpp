// Reading measurement files and the minimum phase of one, at 10,000 rows.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "measured_file.h"
#include "measured_grid.h"
#include "minimum_phase.h"
#include "response.h"

namespace {

using namespace crossover::analysis;

constexpr int kRows = 10000;

// A woofer-like level and phase from 10 Hz to 40 kHz, as a measurement program
// writes them: a header, then rows with six or more significant digits.
std::string MeasurementText(bool phase)
{
    std::string text = "* made for the benchmark\nFreq(Hz) SPL(dB) Phase(deg)\n";
    char row[96];
    for (int i = 0; i < kRows; ++i) {
        const double f = 10 * std::pow(4000.0, i / (kRows - 1.0));
        const double level = 88 - 10 * std::log10(1 + std::pow(40 / f, 4)) - 10 * std::log10(1 + std::pow(f / 3000, 4));
        const double deg = std::remainder(180 - 2 * std::atan(f / 40) * 57.29577951308232 - f * 0.036, 360.0);
        if (phase)
            std::snprintf(row, sizeof row, "%.6f\t%.4f\t%.3f\n", f, level, deg);
        else
            std::snprintf(row, sizeof row, "%.6f\t%.4f\n", f, level);
        text += row;
    }
    return text;
}

std::filesystem::path WriteFile(const char* name, const std::string& text)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void BM_ReadPressureFile10000Rows(benchmark::State& state)
{
    const std::filesystem::path path = WriteFile("measured-bench.frd", MeasurementText(true));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadMeasurement(path, MeasurementKind::Pressure));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadPressureFile10000Rows)->Unit(benchmark::kMicrosecond);

// The same text already in memory: the reader's own share.
void BM_ParsePressureText10000Rows(benchmark::State& state)
{
    const std::string text = MeasurementText(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseMeasurement(text, MeasurementKind::Pressure, "bench"));
}
BENCHMARK(BM_ParsePressureText10000Rows)->Unit(benchmark::kMicrosecond);

void BM_MinimumPhase10000Rows(benchmark::State& state)
{
    const Measurement m = ParseMeasurement(MeasurementText(false), MeasurementKind::Pressure, "bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(MinimumPhaseDeg(m.hertz, m.magnitude));
}
BENCHMARK(BM_MinimumPhase10000Rows)->Unit(benchmark::kMicrosecond);

// Everything a file without phase costs before the analysis: reading, minimum
// phase and the default grid.
void BM_ReadAndMapPressureFileWithoutPhase10000Rows(benchmark::State& state)
{
    const std::filesystem::path path = WriteFile("measured-bench-no-phase.frd", MeasurementText(false));
    const std::vector<long double> grid = LogGrid(10.0L, 40000.0L, 96);
    for (auto _ : state)
        benchmark::DoNotOptimize(OntoGrid(ReadMeasurement(path, MeasurementKind::Pressure), grid));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadAndMapPressureFileWithoutPhase10000Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

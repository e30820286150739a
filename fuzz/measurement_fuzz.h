// A measurement reader on arbitrary bytes: either an error that names the file
// and a line of it, or rows that keep every promise of the reader, and that map
// onto a grid as finite numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "measured_file.h"
#include "measured_grid.h"

namespace {

void Require(bool holds, const char* property)
{
    if (!holds)
        __builtin_trap(), (void)property;
}

int FuzzMeasurement(const std::uint8_t* data, std::size_t size, crossover::analysis::MeasurementKind kind)
{
    using namespace crossover::analysis;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Measurement m;
    try {
        m = ParseMeasurement(text, kind, "fuzz");
    } catch (const EMeasurementFile& e) {
        Require(e.Message().starts_with("fuzz"), "an error names the file");
        Require(e.Line() <= size + 1, "an error names a line of the file");
        return 0;
    }
    // Any other exception escapes and fails the run.
    const std::size_t rows = m.hertz.size();
    Require(rows >= 2 && m.magnitude.size() == rows, "at least two whole rows");
    Require(m.phaseDeg.size() == rows || (m.phaseDeg.empty() && kind == MeasurementKind::Pressure),
            "a phase for every row, or for none of a pressure file");
    for (std::size_t i = 0; i < rows; ++i) {
        Require(std::isfinite(m.hertz[i]) && m.hertz[i] > 0, "frequencies finite and above 0");
        Require(i == 0 || m.hertz[i] > m.hertz[i - 1], "frequencies rising");
        Require(std::isfinite(m.magnitude[i]), "magnitudes finite");
        Require(kind == MeasurementKind::Pressure || m.magnitude[i] > 0, "impedances above 0");
        Require(m.phaseDeg.empty() || std::isfinite(m.phaseDeg[i]), "phases finite");
    }

    // Files of plausible numbers give finite values everywhere on the grid.
    bool plausible = true;
    for (std::size_t i = 0; i < rows; ++i)
        plausible = plausible && m.hertz[i] >= 1e-3L && m.hertz[i] <= 1e9L && std::fabs(m.magnitude[i]) <= 1e6L
                    && (m.phaseDeg.empty() || std::fabs(m.phaseDeg[i]) <= 1e6L)
                    && (i == 0 || m.hertz[i] >= m.hertz[i - 1] * (1 + 1e-9L));
    const std::vector<long double> grid{1, 10, 100, 1000, 10000, 100000};
    const GridMeasurement g = OntoGrid(m, grid);
    Require(g.levelDb.size() == grid.size() && g.phaseDeg.size() == grid.size() && g.extrapolated.size() == grid.size(),
            "one value per grid point");
    for (std::size_t i = 0; i < grid.size(); ++i) {
        Require(g.extrapolated[i] == (grid[i] < m.hertz.front() || grid[i] > m.hertz.back()),
                "extrapolated exactly outside the measured range");
        if (plausible)
            Require(std::isfinite(g.levelDb[i]) && std::isfinite(g.phaseDeg[i]), "plausible files map finitely");
    }
    return 0;
}

}  // namespace

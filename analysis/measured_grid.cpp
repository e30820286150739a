#include "measured_grid.h"

#include <cmath>
#include <numbers>

#include "floating_point_scope.h"
#include "measured_interpolation.h"
#include "minimum_phase.h"

namespace crossover::analysis {

std::vector<Complex> GridMeasurement::Values() const
{
    const FloatingPointScope scope;
    const long double radianPerDeg = std::numbers::pi_v<long double> / 180;
    std::vector<Complex> out(levelDb.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::polar(std::pow(10.0L, levelDb[i] / 20), phaseDeg[i] * radianPerDeg);
    return out;
}

GridMeasurement OntoGrid(const Measurement& measurement, std::span<const long double> frequencies)
{
    const FloatingPointScope scope;
    const std::size_t rows = measurement.hertz.size();
    std::vector<long double> logHertz(rows), levelDb(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        logHertz[i] = std::log(measurement.hertz[i]);
        levelDb[i] = measurement.kind == MeasurementKind::Impedance ? 20 * std::log10(measurement.magnitude[i])
                                                                    : measurement.magnitude[i];
    }
    GridMeasurement out;
    out.phaseComputed = !measurement.HasPhase();
    const std::vector<long double> phaseDeg = out.phaseComputed ? MinimumPhaseDeg(measurement.hertz, levelDb)
                                                                : detail::Unwrapped(measurement.phaseDeg);
    const detail::LogFrequencyLine level(logHertz, levelDb);
    const detail::LogFrequencyLine phase(logHertz, phaseDeg);
    out.levelDb.reserve(frequencies.size());
    out.phaseDeg.reserve(frequencies.size());
    out.extrapolated.reserve(frequencies.size());
    for (const long double f : frequencies) {
        const long double at = std::log(f);
        const bool inside = level.Inside(at);
        out.levelDb.push_back(level.At(at));
        out.phaseDeg.push_back(inside ? phase.At(at) : at < logHertz.front() ? phaseDeg.front() : phaseDeg.back());
        out.extrapolated.push_back(!inside);
    }
    return out;
}

}  // namespace crossover::analysis

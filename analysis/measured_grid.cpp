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
    // 10^(dB/20) as an exponential, which costs a tenth of the extended pow; and
    // the phase within half a turn first (exact), so the sine reduces a small angle.
    const long double nepersPerDb = std::numbers::ln10_v<long double> / 20;
    std::vector<Complex> out(levelDb.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::polar(std::exp(levelDb[i] * nepersPerDb), std::remainder(phaseDeg[i], 360.0L) * radianPerDeg);
    return out;
}

GridMeasurement OntoGrid(const Measurement& measurement, std::span<const long double> frequencies)
{
    const FloatingPointScope scope;
    std::vector<long double> at(frequencies.size());
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = std::log(frequencies[i]);
    return OntoLogGrid(measurement, at);
}

GridMeasurement OntoLogGrid(const Measurement& measurement, std::span<const long double> at)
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
    const std::vector<long double> phaseDeg = out.phaseComputed ? MinimumPhaseDegAtLogs(logHertz, levelDb)
                                                                : detail::Unwrapped(measurement.phaseDeg);
    const detail::LogFrequencyLine level(logHertz, levelDb);
    const detail::LogFrequencyLine phase(logHertz, phaseDeg);
    out.levelDb = level.AtEach(at);
    out.phaseDeg = phase.AtEach(at);
    out.extrapolated.resize(at.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        out.extrapolated[i] = !level.Inside(at[i]);
        if (out.extrapolated[i])
            out.phaseDeg[i] = at[i] < logHertz.front() ? phaseDeg.front() : phaseDeg.back();
    }
    return out;
}

}  // namespace crossover::analysis

#include "minimum_phase.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include <unsupported/Eigen/FFT>

#include "floating_point_scope.h"
#include "measured_interpolation.h"

namespace crossover::analysis {
namespace {

// With u the natural logarithm of frequency and A(u) the natural logarithm of
// the magnitude, the minimum phase is
//     φ(u) = ∫ A'(v) K(u − v) dv,   K(x) = ln coth(|x|/2) / π,
// the Hilbert transform of A written for a logarithmic axis. A is taken as
// linear between the points of a uniform grid, so each grid interval adds its
// slope times the exact integral of K across it, and the two asymptotes beyond
// the ends add their slopes times the integral of K's tails.

constexpr double kPi = std::numbers::pi;

// Σ over odd k of z^k / k², Legendre's chi function, for 0 <= z < 1.
double Chi2(double z)
{
    double sum = 0;
    const double z2 = z * z;
    double power = z;
    for (int k = 1; power > 1e-18 * sum || k == 1; k += 2, power *= z2)
        sum += power / (static_cast<double>(k) * k);
    return sum;
}

// ∫ from x to ∞ of K, for x >= 0: (2/π) χ2(e^−x). Near 0 the series converges
// slowly, and Landen's identity χ2(e^−x) = π²/8 + (x/2) ln tanh(x/2) − χ2(tanh(x/2))
// turns it into a fast one.
double Tail(double x)
{
    if (x == 0)
        return kPi / 4;
    if (x > 0.9)
        return 2 / kPi * Chi2(std::exp(-x));
    const double t = std::tanh(x / 2);
    return 2 / kPi * (kPi * kPi / 8 + x / 2 * std::log(t) - Chi2(t));
}

// The smallest size at or above n with no prime factor beyond 5, which the FFT does fastest.
std::size_t FftSize(std::size_t n)
{
    for (std::size_t size = std::max<std::size_t>(n, 2);; ++size) {
        std::size_t rest = size;
        for (const std::size_t p : {2, 3, 5})
            while (rest % p == 0)
                rest /= p;
        if (rest == 1)
            return size;
    }
}

// As dense as the measurement's rows, but at least 48 and at most 192 points
// an octave: the phase cannot show detail finer than its grid, and a crossover
// needs none finer than 1/192 octave, while a file of linearly spaced rows would
// otherwise ask for thousands of points an octave at its top.
std::size_t UniformPoints(std::size_t rows, long double logSpan)
{
    const long double octaves = logSpan / std::numbers::ln2_v<long double>;
    const long double fewest = std::ceil(octaves * 48) + 1;
    const long double most = std::fmin(std::ceil(octaves * 192) + 1, 1 << 16);
    return static_cast<std::size_t>(std::clamp(static_cast<long double>(rows), std::fmin(fewest, most), most));
}

}  // namespace

std::vector<long double> MinimumPhaseDeg(std::span<const long double> hertz, std::span<const long double> levelDb)
{
    const FloatingPointScope scope;
    std::vector<long double> logHertz(hertz.size());
    for (std::size_t i = 0; i < logHertz.size(); ++i)
        logHertz[i] = std::log(hertz[i]);
    return MinimumPhaseDegAtLogs(logHertz, levelDb);
}

std::vector<long double> MinimumPhaseDegAtLogs(std::span<const long double> logHertz,
                                               std::span<const long double> levelDb)
{
    const FloatingPointScope scope;
    const std::size_t rows = logHertz.size();
    std::vector<long double> nepers(rows);
    const long double neperPerDb = std::numbers::ln10_v<long double> / 20;
    for (std::size_t i = 0; i < rows; ++i)
        nepers[i] = levelDb[i] * neperPerDb;
    const detail::LogFrequencyLine level(logHertz, nepers);

    const long double start = logHertz.front();
    const long double span = logHertz.back() - start;
    // Frequencies whose logarithms are all equal: a level without a slope has no phase.
    if (!(span > 0))
        return std::vector<long double>(rows, 0.0L);
    const std::size_t m = UniformPoints(rows, span);
    const long double step = span / static_cast<long double>(m - 1);
    const double h = static_cast<double>(step);

    std::vector<long double> uniformLog(m);
    for (std::size_t i = 0; i < m; ++i)
        uniformLog[i] = start + step * static_cast<long double>(i);
    uniformLog.back() = logHertz.back();
    const std::vector<long double> uniformLevel = level.AtEach(uniformLog);

    // The slope across each interval of the uniform grid.
    const std::size_t size = FftSize(2 * m - 2);
    std::vector<double> slopes(size, 0.0);
    for (std::size_t j = 0; j + 1 < m; ++j)
        slopes[j] = static_cast<double>((uniformLevel[j + 1] - uniformLevel[j]) / step);

    // tails[n] = ∫ from n·h to ∞ of K. The interval from v to v + h lies at
    // offsets i − j between (i − j − 1)·h and (i − j)·h from point i, and K is even,
    // so its weight is tails[|i − j − 1|] − tails[|i − j|] taken the right way round.
    std::vector<double> tails(m + 1);
    for (std::size_t n = 0; n <= m; ++n)
        tails[n] = Tail(h * static_cast<double>(n));
    std::vector<double> weights(size, 0.0);
    for (std::size_t offset = 1; offset < m; ++offset) {
        // Offsets 1 and 0 hold the intervals next to point i, above and below it.
        weights[offset] = tails[offset - 1] - tails[offset];
        weights[offset == 1 ? 0 : size - offset + 1] = weights[offset];
    }

    Eigen::FFT<double> fft;
    fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    std::vector<std::complex<double>> slopeSpectrum, weightSpectrum;
    fft.fwd(slopeSpectrum, slopes);
    fft.fwd(weightSpectrum, weights);
    for (std::size_t k = 0; k < slopeSpectrum.size(); ++k)
        slopeSpectrum[k] *= weightSpectrum[k];
    std::vector<double> phase;
    fft.inv(phase, slopeSpectrum);

    std::vector<long double> uniformDeg(m);
    const long double degPerRadian = 180 / std::numbers::pi_v<long double>;
    for (std::size_t i = 0; i < m; ++i) {
        const long double asymptotes = level.LowSlope() * tails[i]
                                       + level.HighSlope() * tails[m - 1 - i];
        uniformDeg[i] = (static_cast<long double>(phase[i]) + asymptotes) * degPerRadian;
    }

    return detail::LogFrequencyLine(uniformLog, uniformDeg).AtEach(logHertz);
}

}  // namespace crossover::analysis

#include "step_response.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <unsupported/Eigen/FFT>

#include "floating_point_scope.h"

namespace crossover::analysis {
namespace {

constexpr double kPascalsPerUnit = 20e-6;  // an SPL trace's unit: 0 dB SPL

// Where the electrical networks are read for their 0 Hz limit, in grid steps:
// far enough below every corner that the value is the limit to its printed digits.
constexpr long double kLimitFraction = 1e-6L;

// 1 within the rows of the file, a half-Hann fade over the octave beyond each
// end, 0 further out; the marks say which grid points lie outside the rows.
std::vector<double> Taper(std::span<const long double> frequencies, const std::vector<bool>& extrapolated)
{
    std::vector<double> weights(frequencies.size(), 0.0);
    std::size_t low = 0;
    while (low < extrapolated.size() && extrapolated[low])
        ++low;
    if (low == extrapolated.size())
        return weights;
    std::size_t high = extrapolated.size() - 1;
    while (extrapolated[high])
        --high;
    const double lowHz = static_cast<double>(frequencies[low]), highHz = static_cast<double>(frequencies[high]);
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        const double f = static_cast<double>(frequencies[k]);
        const double octaves = f < lowHz ? std::log2(lowHz / f) : f > highHz ? std::log2(f / highHz) : 0.0;
        const double fade = std::cos(std::numbers::pi / 2 * octaves);
        weights[k] = octaves < 1 ? fade * fade : 0.0;
    }
    return weights;
}

// The spectrum of a trace, each value weighted where weights are given; a value
// weighted to nothing is 0 even where it could not be computed.
std::vector<std::complex<double>> Spectrum(const Trace& trace, const std::vector<double>* weights, double scale)
{
    std::vector<std::complex<double>> spectrum(trace.values.size());
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        const double weight = weights ? (*weights)[k] : 1.0;
        const Complex value = trace.values[k];
        spectrum[k] = weight == 0 ? std::complex<double>{}
                                  : std::complex<double>(static_cast<double>(value.real()),
                                                         static_cast<double>(value.imag())) * (weight * scale);
    }
    return spectrum;
}

}  // namespace

std::vector<double> StepOfSpectrum(std::span<const std::complex<double>> halfSpectrum)
{
    const FloatingPointScope scope;
    const std::size_t points = 2 * (halfSpectrum.size() - 1);
    std::vector<std::complex<double>> spectrum(halfSpectrum.begin(), halfSpectrum.end());
    spectrum.front().imag(0);
    spectrum.back().imag(0);
    for (const std::complex<double> bin : spectrum)
        if (!std::isfinite(bin.real()) || !std::isfinite(bin.imag()))
            return std::vector<double>(points, std::numeric_limits<double>::quiet_NaN());
    Eigen::FFT<double> fft;
    fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    std::vector<double> impulse;
    fft.inv(impulse, spectrum);
    std::rotate(impulse.begin(), impulse.begin() + static_cast<std::ptrdiff_t>(points / 2), impulse.end());
    double sum = 0;
    for (double& sample : impulse) {
        sum += sample;
        sample = sum;
    }
    return impulse;
}

long double StepResponse::TimeMs(std::size_t sample) const
{
    return (static_cast<long double>(sample) - static_cast<long double>(points / 2) + 0.5L) * 1000 / sampleRateHz;
}

StepResponse AnalyseStep(const Design& design, const std::optional<Inversion>& inversion, const StepRequest& request)
{
    const FloatingPointScope scope;
    const std::size_t half = request.points / 2;
    const long double binHz = request.sampleRateHz / static_cast<long double>(request.points);
    std::vector<long double> frequencies(half + 1);
    frequencies[0] = binHz * kLimitFraction;
    for (std::size_t k = 1; k <= half; ++k)
        frequencies[k] = binHz * static_cast<long double>(k);
    const Response response = AnalyseResponse(design, frequencies, inversion);

    StepResponse out{request.sampleRateHz, request.points, {}, false};
    ByDriver<std::vector<double>> weights;
    for (const MeasuredDriverResponse& measured : response.measured)
        if (!measured.pressureExtrapolated.empty()) {
            weights[measured.driver] = Taper(frequencies, measured.pressureExtrapolated);
            out.tapered = true;
        }

    for (const PageResponse& page : response.pages) {
        PageStep step{page.page, page.alignment, {}, StepOfSpectrum(Spectrum(page.sum, nullptr, 1)), {}};
        // The SPL sum of the faded sections, so that each file's range fades its own driver.
        std::vector<std::complex<double>> splSum(half + 1);
        for (const SectionResponse& section : page.sections) {
            std::vector<std::complex<double>> spl;
            if (section.spl) {
                spl = Spectrum(*section.spl, &weights[section.driver], kPascalsPerUnit);
                for (std::size_t k = 0; k <= half; ++k)
                    splSum[k] += spl[k];
            }
            if (request.sections)
                step.sections.push_back({section.section, section.driver, StepOfSpectrum(Spectrum(section.gain, nullptr, 1)),
                                         spl.empty() ? std::vector<double>{} : StepOfSpectrum(spl)});
        }
        if (page.splSum)
            step.splSum = StepOfSpectrum(splSum);
        out.pages.push_back(std::move(step));
    }
    return out;
}

}  // namespace crossover::analysis

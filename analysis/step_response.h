#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "design.h"
#include "response.h"

namespace crossover::analysis {

// How the step is sampled: `points` samples at `sampleRateHz`, which the
// response is evaluated for at every multiple of sampleRateHz / points up to
// half the rate. Precondition: points a power of two from 64 to 2^20, the rate above 0.
struct StepRequest {
    long double sampleRateHz = 48000;
    std::size_t points = 4096;
    bool sections = false;  // each section's step too, not only the sums'
};

// A step as time samples, one every 1 / sampleRateHz, the record centred on the
// step's start (StepResponse::TimeMs); empty where the trace does not exist, and
// all NaN where the response could not be computed at some frequency of the grid.
struct SectionStep {
    FilterSection section;
    Driver driver;
    std::vector<double> gain;  // the driver's voltage for a 1 V step of the amplifier
    std::vector<double> spl;   // its pressure in pascals, with a pressure file
};

struct PageStep {
    SlopePage page;  // Attenuation, which is no slope page, when `alignment` is set
    std::optional<AlignmentChoice> alignment;
    std::vector<SectionStep> sections;  // only when asked for
    std::vector<double> sum;            // electrical, of the drivers' voltages
    std::vector<double> splSum;         // in pascals, when every section has a pressure file
};

struct StepResponse {
    long double sampleRateHz;
    std::size_t points;
    std::vector<PageStep> pages;
    // A measured pressure was faded out beyond its file's range (see AnalyseStep).
    bool tapered = false;

    // The time of a sample in ms: points / 2 samples before the step's start,
    // the rest from it on, each at the end of its interval (StepOfSpectrum).
    long double TimeMs(std::size_t sample) const;
};

// The step responses of the design's pages: the response on the uniform grid
// (AnalyseResponse, with its minimum phase and offsets for measured data), an
// inverse real FFT to the impulse response and its running sum.
//
// The electrical networks are defined down to 0 Hz: the 0 Hz bin is their limit,
// read a millionth of the grid's step above 0. A measured pressure is not: outside
// the rows of its file it is faded with a half-Hann taper over the octave beyond
// each end (on log frequency) and 0 further out, so 0 at 0 Hz, as measurement
// programs treat data that does not reach 0 Hz. The bin at half the rate keeps
// only its real part, which a real signal's spectrum has there.
StepResponse AnalyseStep(const Design& design, const std::optional<Inversion>& inversion, const StepRequest& request);

// The step of a real system from its spectrum at k·rate/points, k = 0 … points/2:
// the inverse real FFT gives the impulse response band-limited to half the rate,
// whose ringing reaches before 0 and would wrap to the record's end; so the
// record is read as centred on 0 (its second half before the first) and summed
// from its start. Each sample of the sum covers its whole interval, so it is the
// step at the interval's end: sample n at (n − points/2 + 1/2) / rate. The first
// and last bins' imaginary parts are ignored. All NaN when a bin is not finite.
// Precondition: at least 2 bins, points / 2 + 1 of them.
std::vector<double> StepOfSpectrum(std::span<const std::complex<double>> halfSpectrum);

}  // namespace crossover::analysis

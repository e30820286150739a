#pragma once

#include <algorithm>
#include <array>
#include <complex>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "design.h"
#include "driver_model.h"
#include "ladders.h"
#include "sheet.h"
#include "termination.h"

namespace crossover::analysis {

// Which drivers are connected with inverted polarity in the acoustic sum, by Driver.
using Inversion = ByDriver<bool>;

// Second order inverts the tweeter of a two-way or the midrange of a three-way
// system, which makes the sum flat; first and third order keep every driver in phase.
Inversion DefaultInversion(SlopePage page, bool threeWay);

// Log-spaced from `from` to `to`, both included, at least pointsPerDecade per decade.
// Precondition: 0 < from < to, pointsPerDecade >= 1.
std::size_t LogGridSize(long double from, long double to, int pointsPerDecade);
std::vector<long double> LogGrid(long double from, long double to, int pointsPerDecade);

// A complex quantity at each frequency of the grid: a voltage gain or an
// impedance in ohms. Level, phase and magnitude are read from it on demand, so
// the analysis itself stays a matter of complex arithmetic.
struct Trace {
    std::span<const Complex> values;
    // The block of the Response the values lie in, shared so that a page copied
    // out of a Response stays valid after the Response is gone.
    std::shared_ptr<const Complex[]> block;
    // The group delay at each frequency in milliseconds, when the analysis was
    // asked for it (Delays::With); empty otherwise. In double, the precision the
    // derivatives it comes from are carried in, and in a block of their own.
    std::span<const double> delaysMs = {};
    std::shared_ptr<const double[]> delayBlock = nullptr;

    std::vector<long double> LevelsDb() const;    // 20 log10 |value|
    std::vector<long double> PhasesDeg() const;   // (-180, 180]
    std::vector<long double> Magnitudes() const;  // |value|
    // delaysMs (see GroupDelayMs), all missing (NaN) without them.
    std::vector<long double> GroupDelaysMs() const;

    // The values from first on, count of them or as many as there are: a writer
    // that streams a long trace reads it a piece at a time.
    Trace Slice(std::size_t first, std::size_t count) const
    {
        const std::size_t n = std::min(count, values.size() - first);
        return {values.subspan(first, n), block, delaysMs.empty() ? delaysMs : delaysMs.subspan(first, n), delayBlock};
    }
};

// -d phase / d omega = -Im(slope / value) in milliseconds, of a value and its
// derivative with respect to omega: the derivative of the continuous phase, never
// a difference of wrapped angles. NaN at an exact null, where the value is missing
// and where the delay is beyond the range it is carried in.
double GroupDelayMs(Complex value, std::complex<double> slope);

struct SectionResponse {
    FilterSection section;
    Driver driver;
    bool inverted;
    bool padded;           // the tweeter pad sits between the section and its driver
    Trace gain;   // voltage at the driver over the amplifier's voltage
    Trace input;  // the impedance the section shows the amplifier, in ohms
    // With the driver's pressure measured: the gain times that pressure, its
    // polarity and the delay of its offset, in units of 20 µPa (a level in dB SPL).
    std::optional<Trace> spl;
};

struct PageResponse {
    SlopePage page;  // Attenuation, which is no slope page, when `alignment` is set
    std::vector<SectionResponse> sections;
    Trace sum;            // the drivers' outputs added, ideal and coincident
    Trace load;           // the sections in parallel
    long double minimumLoadOhms;
    long double minimumLoadHz;
    // The alignment page's sides, named by AlignmentPageName; empty for a slope page.
    std::optional<AlignmentChoice> alignment = std::nullopt;
    std::optional<Trace> splSum;  // the sections' spl added, when every section has one
};

// What a modelled driver shows the section that drives it.
struct DriverImpedanceResponse {
    Driver driver;
    Trace own;          // the driver alone, in ohms
    Trace compensated;  // with its networks across it
};

// Where a measured driver's files were read outside their range, per grid point.
struct MeasuredDriverResponse {
    Driver driver;
    std::vector<bool> impedanceExtrapolated;  // empty without an impedance file
    std::vector<bool> pressureExtrapolated;   // empty without a pressure file
    bool pressurePhaseComputed = false;       // the pressure file had no phase: minimum phase
};

// Whether an analysis also gives each gain's, sum's and SPL's group delay.
enum class Delays { Without, With };

struct Response {
    std::vector<long double> frequencies;  // Hz
    // The slope pages with at least one complete section, then the design's alignment page.
    std::vector<PageResponse> pages;
    std::vector<DriverImpedanceResponse> drivers;  // the modelled ones, woofer first
    std::vector<MeasuredDriverResponse> measured;  // woofer first

private:
    friend void AnalyseResponse(const Design&, std::span<const long double>, const std::optional<Inversion>&,
                                Response&, Delays);
    // Every trace's values, one after another: one allocation for the whole
    // analysis, which a refill reuses when no copy shares it.
    std::shared_ptr<Complex[]> block_;
    std::size_t blockSize_ = 0;  // in values
    std::shared_ptr<double[]> delayBlock_;  // every trace's delays, the same way
    std::size_t delayBlockSize_ = 0;
    // One page's derivatives, which the delays come from; every page and a refill reuse them.
    std::vector<std::complex<double>> pageSlopes_;
};

// The networks of the design at each frequency, with the amplifier an ideal
// voltage source. Without an inversion each page takes its default, the
// alignment page its AlignmentPage::defaultInversion.
//
// With Delays::With every section's gain, every sum and every SPL trace has its
// group delays, from derivatives that are exact for the networks: each ladder's
// is carried through a cascade of its own in double (forward differentiation),
// in extended precision where double's range cannot hold the ladder, and a sum's
// is the sum of its terms'. The values are those of Delays::Without. What has no
// formula is differentiated on the grid: a modelled or measured load and a
// measured pressure, by a central difference of their complex values (one-sided
// at the grid's ends); an offset's delay is added exactly.
Response AnalyseResponse(const Design& design, std::span<const long double> frequencies,
                         const std::optional<Inversion>& inversion = std::nullopt, Delays delays = Delays::Without);

// The same into an existing result, reusing its memory: for a caller that
// analyses again on every change. Traces copied out of it earlier keep their values.
void AnalyseResponse(const Design& design, std::span<const long double> frequencies,
                     const std::optional<Inversion>& inversion, Response& result, Delays delays = Delays::Without);

}  // namespace crossover::analysis

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "design.h"
#include "errors.h"
#include "response.h"

namespace crossover::analysis {

// How far each kind of part may be from its value, in percent; an absent one
// is exact. The parts of the networks across a modelled driver count like the
// cells; a coil's series resistance and the drivers themselves stay as they are.
struct Tolerances {
    std::optional<long double> inductorPercent;
    std::optional<long double> capacitorPercent;
    std::optional<long double> resistorPercent;
};

struct ToleranceRequest {
    Tolerances tolerances;
    std::size_t samples = 1000;
    std::uint64_t seed = 1;
    unsigned threads = 0;  // 0: every core; the results do not depend on it
};

// The spread of one trace over the samples: at each frequency the sample whose
// magnitude has the rank of the 2.5 % and of the 97.5 % percentile. The
// percentile p of N samples is the one of rank ⌈p·N/100⌉ (at least 1) by
// magnitude, the lower sample number first among equal magnitudes, so both
// bounds are values some built network takes. Read their levels and magnitudes;
// their phases belong to those samples, not to a percentile of phase.
// Where some sample cannot be computed, both bounds are NaN, the response's
// missing value: the samples then have no order.
struct Band {
    Trace low;
    Trace high;
};

struct SectionBand {
    FilterSection section;
    Driver driver;
    Band gain;
    Band input;
};

struct PageBand {
    SlopePage page;  // Attenuation, which is no slope page, when `alignment` is set
    std::optional<AlignmentChoice> alignment;  // as in PageResponse
    std::vector<SectionBand> sections;
    Band sum;
    Band load;
};

struct DriverBand {
    Driver driver;
    Band compensated;
};

// Pages and sections in the order of AnalyseResponse for the same design and
// inversion; one DriverBand per modelled driver, woofer first.
struct ToleranceBands {
    std::vector<long double> frequencies;
    std::vector<PageBand> pages;
    std::vector<DriverBand> drivers;
};

// A Monte Carlo analysis: each sample draws every part's value uniformly from
// value · [1 − t, 1 + t) with t its tolerance over 100, and the bands gather
// the samples' responses. Sample s draws part j from its own stream, so the
// bands depend only on the seed and the number of samples: the stream of
// sample s is SplitMix64 seeded with the (s+1)-th output of SplitMix64 seeded
// with `seed`; its (j+1)-th output x gives u = ⌊x / 2¹¹⌋ / 2⁵³ and the factor
// 1 + t·(2u − 1). Part j counts the 26 cells in the cell table's order, then the
// network parts of the woofer, midrange and tweeter in their order, then the
// alignment page's parts, section by section from the plus terminal.
// A caller that no longer wants the bands, a window whose design has changed,
// sets `stop`: the analysis then ends within one frequency point of each thread
// and throws EToleranceStopped.
// Precondition: samples >= 1, every tolerance in [0, 100).
ToleranceBands AnalyseTolerances(const Design& design, std::span<const long double> frequencies,
                                 const std::optional<Inversion>& inversion, const ToleranceRequest& request,
                                 const std::atomic<bool>* stop = nullptr);

class EToleranceStopped : public Exception {
public:
    EToleranceStopped() : Exception("the tolerance analysis was stopped") {}
};

}  // namespace crossover::analysis

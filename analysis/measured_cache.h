#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "measured_file.h"
#include "termination.h"

namespace crossover::analysis {

// A measurement as an analysis uses it on one grid: the complex value at each
// point, with the delay of the driver's offset already applied.
struct MappedMeasurement {
    std::vector<Complex> values;
    std::vector<bool> extrapolated;
    bool phaseComputed = false;
};

// The last few mappings of a driver's files, so that analysing the same files on
// the same grid again costs no logarithm, exponential or sine. An entry is found
// only for equal rows, grid and delay, so a changed or reloaded file is never
// answered from an old mapping. Safe to use from several threads.
class MappedMeasurements {
public:
    std::shared_ptr<const MappedMeasurement> Find(const Measurement& measurement,
                                                  std::span<const long double> frequencies,
                                                  long double delaySeconds) const;
    void Keep(const Measurement& measurement, std::span<const long double> frequencies, long double delaySeconds,
              std::shared_ptr<const MappedMeasurement> mapped);

private:
    struct Entry {
        Measurement measurement;
        std::vector<long double> frequencies;
        long double delaySeconds;
        std::shared_ptr<const MappedMeasurement> mapped;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // the newest last
};

}  // namespace crossover::analysis

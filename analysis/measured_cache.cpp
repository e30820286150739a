#include "measured_cache.h"

#include <algorithm>
#include <cmath>

namespace crossover::analysis {
namespace {

// A pressure and an impedance file, each on two grids (the plot's and an export's).
constexpr std::size_t kEntries = 4;

// Equal down to the sign of a zero, which reaches the sign of an imaginary part.
bool Same(std::span<const long double> a, std::span<const long double> b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](long double x, long double y) {
        return x == y && std::signbit(x) == std::signbit(y);
    });
}

bool Same(const Measurement& a, const Measurement& b)
{
    return a.kind == b.kind && Same(a.hertz, b.hertz) && Same(a.magnitude, b.magnitude)
           && Same(a.phaseDeg, b.phaseDeg);
}

}  // namespace

std::shared_ptr<const MappedMeasurement> MappedMeasurements::Find(const Measurement& measurement,
                                                                  std::span<const long double> frequencies,
                                                                  long double delaySeconds) const
{
    const std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_)
        if (entry.delaySeconds == delaySeconds && std::signbit(entry.delaySeconds) == std::signbit(delaySeconds)
            && Same(entry.frequencies, frequencies) && Same(entry.measurement, measurement))
            return entry.mapped;
    return nullptr;
}

void MappedMeasurements::Keep(const Measurement& measurement, std::span<const long double> frequencies,
                              long double delaySeconds, std::shared_ptr<const MappedMeasurement> mapped)
{
    Entry entry{measurement, {frequencies.begin(), frequencies.end()}, delaySeconds, std::move(mapped)};
    const std::lock_guard lock(mutex_);
    if (entries_.size() == kEntries)
        entries_.erase(entries_.begin());
    entries_.push_back(std::move(entry));
}

}  // namespace crossover::analysis

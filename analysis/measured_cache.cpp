#include "measured_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace crossover::analysis {
namespace {

// A pressure and an impedance file, each on two grids (the plot's and an export's).
constexpr std::size_t kEntries = 4;

static_assert(std::numeric_limits<long double>::digits == 64, "the x87 extended format: 64 bits of significand, then sign and exponent");

// The same bits, so the same value down to the sign of a zero, which reaches the
// sign of an imaginary part. Compared as integers: every lookup compares every row.
bool Same(std::span<const long double> a, std::span<const long double> b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t significand[2];
        std::uint16_t signAndExponent[2];
        std::memcpy(&significand[0], &a[i], sizeof(std::uint64_t));
        std::memcpy(&significand[1], &b[i], sizeof(std::uint64_t));
        std::memcpy(&signAndExponent[0], reinterpret_cast<const char*>(&a[i]) + 8, sizeof(std::uint16_t));
        std::memcpy(&signAndExponent[1], reinterpret_cast<const char*>(&b[i]) + 8, sizeof(std::uint16_t));
        if (significand[0] != significand[1] || signAndExponent[0] != signAndExponent[1])
            return false;
    }
    return true;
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
        if (Same({&entry.delaySeconds, 1}, {&delaySeconds, 1}) && Same(entry.frequencies, frequencies) && Same(entry.measurement, measurement))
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

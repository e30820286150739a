#pragma once

#include <array>
#include <cstddef>

namespace crossover::analysis {

enum class Driver { Woofer, Midrange, Tweeter };

// Woofer first, the order of every listing and file.
inline constexpr std::array<Driver, 3> kDrivers{Driver::Woofer, Driver::Midrange, Driver::Tweeter};

// One value per driver, indexed by the driver itself.
template <typename T>
struct ByDriver {
    std::array<T, 3> values{};

    constexpr T& operator[](Driver driver) { return values[static_cast<std::size_t>(driver)]; }
    constexpr const T& operator[](Driver driver) const { return values[static_cast<std::size_t>(driver)]; }
    bool operator==(const ByDriver&) const = default;
};

}  // namespace crossover::analysis

#include "coil.h"

#include <cmath>
#include <numbers>

#include "floating_point_scope.h"

namespace crossover::analysis {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kBrooksHenriesPerMetre = 2.5491e-6L;  // L / (c · N²)
constexpr long double kCopperKgPerM3 = 8890.0L;
constexpr long double kCopperOhmMetre = 1.7241e-8L;

}  // namespace

std::optional<Winding> BrooksWinding(long double millihenries, long double wireMm)
{
    const FloatingPointScope scope;
    const long double henries = millihenries / 1000.0L;
    const long double copper = wireMm / 1000.0L;
    const long double pitch = (wireMm + kEnamelAllowanceMm) / 1000.0L;
    // Square packing puts N = c² / pitch² turns in the winding, so
    // L = k · c⁵ / pitch⁴ fixes c; the turns are then made whole, and c follows
    // from them so that the inductance stays as asked.
    const long double side = std::pow(henries * pitch * pitch * pitch * pitch / kBrooksHenriesPerMetre, 0.2L);
    const long double turns = std::nearbyint(side * side / (pitch * pitch));
    if (turns < 1)
        return std::nullopt;
    const long double c = henries / (kBrooksHenriesPerMetre * turns * turns);
    const long double length = turns * 2 * kPi * 1.5L * c;
    const long double area = kPi * copper * copper / 4;
    return Winding{turns,
                   length,
                   kCopperKgPerM3 * area * length * 1000.0L,
                   2 * c * 1000.0L,
                   4 * c * 1000.0L,
                   c * 1000.0L,
                   kCopperOhmMetre * length / area};
}

namespace {

long double Estimated(const CoilResistance& coils, long double millihenries)
{
    if (!coils.wireMm)
        return 0.0L;
    const std::optional<Winding> winding = BrooksWinding(millihenries, *coils.wireMm);
    return winding ? winding->resistanceOhms : 0.0L;
}

}  // namespace

long double SeriesResistance(const CoilResistance& coils, ResultCell cell, long double millihenries)
{
    if (const auto& measured = coils.measured[static_cast<std::size_t>(cell)])
        return *measured;
    return Estimated(coils, millihenries);
}

long double SeriesResistance(const CoilResistance& coils, const std::string& alignmentPart, long double millihenries)
{
    if (const auto measured = coils.alignmentMeasured.find(alignmentPart); measured != coils.alignmentMeasured.end())
        return measured->second;
    return Estimated(coils, millihenries);
}

}  // namespace crossover::analysis

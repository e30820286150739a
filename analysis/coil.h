#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "sheet.h"

namespace crossover::analysis {

// An air-core coil of Brooks proportions: a winding of square cross-section
// c × c on a former of diameter 2c, so the outer diameter is 4c, the height c
// and the mean radius 1.5c. For a given length of wire no air-core shape has
// more inductance; L = 2.5491 µH/m · c · N² (Grover's constant for the shape).
//
// The wire is annealed copper: 8.89 g/cm³ and 0.017241 Ω·mm²/m at 20 °C
// (IEC 60028). The enamel adds 0.06 mm to the copper diameter (grade 1 on the
// 0.5–1.5 mm wire of crossover coils), and the turns lie in square packing,
// each in a square of the enamelled diameter: what a hand-wound coil reaches.
struct Winding {
    long double turns;  // a whole number
    long double wireLengthM;
    long double copperMassG;
    long double innerDiameterMm;  // the former's, 2c
    long double outerDiameterMm;  // 4c
    long double heightMm;         // c, along the axis
    long double resistanceOhms;   // DCR at 20 °C
};

inline constexpr long double kEnamelAllowanceMm = 0.06L;

// The coil of that inductance wound with copper wire of that diameter, with
// whole turns: the shape is scaled so the turns give the inductance exactly.
// Empty when not even one turn fits, an inductance far below any crossover's.
// Precondition: both are finite and greater than zero.
std::optional<Winding> BrooksWinding(long double millihenries, long double wireMm);

// How the analysis gives each inductor cell its resistance in series.
struct CoilResistance {
    std::optional<long double> wireMm;  // estimate every inductor as a Brooks coil of this wire
    // Measured DCRs in ohms by cell, overriding the estimate; only inductor cells count.
    std::array<std::optional<long double>, kCellCount> measured;
    // The same for the alignment page's coils, by their AlignmentPartId ("LR4-LP-L1").
    std::map<std::string, long double> alignmentMeasured = {};
};

// The series resistance of the inductor cell of that value in ohms: the
// measured one, else the estimate, else 0 (an ideal coil, as without a wire, or
// where no turn fits).
long double SeriesResistance(const CoilResistance& coils, ResultCell cell, long double millihenries);
// The same for an alignment coil of that AlignmentPartId.
long double SeriesResistance(const CoilResistance& coils, const std::string& alignmentPart, long double millihenries);

}  // namespace crossover::analysis

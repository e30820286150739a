#include "alignment_polarity.h"

#include <cmath>
#include <vector>

#include "alignment_synthesis.h"
#include "cascade.h"
#include "response.h"

namespace crossover::analysis::detail {
namespace {

// Ties within this many dB keep the high-pass in phase: the third-order
// Butterworth sum, flat either way, differs only in its rounding.
constexpr long double kTieDb = 1e-9L;

std::vector<Part> Prototype(Alignment alignment, bool highPass)
{
    std::vector<Part> parts;
    const std::vector<long double> values = LowPassPrototype(TargetPolynomial(alignment));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Placement placement = i % 2 == 0 ? Placement::Series : Placement::Shunt;
        const bool inductor = (i % 2 == 0) != highPass;
        const long double value = highPass ? 1 / values[i] : values[i];
        parts.push_back({placement, inductor ? PartKind::Inductor : PartKind::Capacitor, value, 1 / value});
    }
    return parts;
}

long double SpreadDb(const std::vector<Part>& lowPass, const std::vector<Part>& highPass, bool inverted,
                     const std::vector<long double>& grid)
{
    long double highest = -INFINITY, lowest = INFINITY;
    for (const long double omega : grid) {
        const Complex low = Cascade(lowPass, 1.0L, omega, 1 / omega).gain;
        const Complex high = Cascade(highPass, 1.0L, omega, 1 / omega).gain;
        const long double level = 10 * std::log10(std::norm(inverted ? low - high : low + high));
        highest = std::fmax(highest, level);
        lowest = std::fmin(lowest, level);
    }
    return highest - lowest;
}

}  // namespace

bool HighPassInverted(AlignmentChoice choice)
{
    // At 1 rad/s into 1 ohm: the targets, and so the sum, do not depend on the
    // frequency or the loads.
    const std::vector<long double> grid = LogGrid(0.25L, 4.0L, 96);
    const std::vector<Part> lowPass = Prototype(choice.lowPass, false);
    const std::vector<Part> highPass = Prototype(choice.highPass, true);
    return SpreadDb(lowPass, highPass, true, grid) < SpreadDb(lowPass, highPass, false, grid) - kTieDb;
}

ByDriver<bool> DefaultInversion(AlignmentChoice choice, bool threeWay)
{
    const bool inverted = HighPassInverted(choice);
    ByDriver<bool> inversion{};
    if (threeWay) {
        inversion[Driver::Midrange] = inverted;
        // The upper crossover has the same two sides, so the tweeter takes the
        // same choice against the midrange's polarity.
        inversion[Driver::Tweeter] = inversion[Driver::Midrange] != inverted;
    } else {
        inversion[Driver::Tweeter] = inverted;
    }
    return inversion;
}

}  // namespace crossover::analysis::detail

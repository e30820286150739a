// The percentile pick against an independent one: every sample's network
// analysed on its own, the samples sorted by magnitude and then by number.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "response.h"
#include "tolerance.h"
#include "tolerance_draw.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

TEST(TolerancePick, BoundsAreTheSamplesOfTheirRankBySortingEverySample)
{
    // The inductors alone at 5 %: cell j of sample s takes the (j+1)-th output of its stream.
    const Design design = DesignOf(TwoWayRequest("8", "6", "3000"));
    const std::vector<long double> at{300.0L, 2500.0L, 3000.0L, 9000.0L};
    const std::size_t samples = 200;
    const std::uint64_t seed = 11;
    std::vector<Response> drawn;
    for (std::size_t s = 0; s < samples; ++s) {
        Design sample = design;
        for (const CellInfo& info : CellTable()) {
            auto& value = sample.cells[static_cast<std::size_t>(info.cell)];
            if (value && info.unit == "mH")
                *value *= DrawnFactor(seed, s, static_cast<std::size_t>(info.cell), 0.05L);
        }
        drawn.push_back(AnalyseResponse(sample, at));
    }
    const ToleranceBands bands = AnalyseTolerances(design, at, std::nullopt, {{5.0L, {}, {}}, samples, seed, 2});
    // ⌈2.5 % of 200⌉ = 5 and ⌈97.5 % of 200⌉ = 195, counted from 1.
    for (std::size_t p = 0; p < bands.pages.size(); ++p)
        for (std::size_t k = 0; k < at.size(); ++k) {
            const auto check = [&](const Band& band, auto traceOf) {
                std::vector<std::size_t> order(samples);
                std::iota(order.begin(), order.end(), 0);
                const auto norm = [&](std::size_t s) { return std::norm(traceOf(drawn[s]).values[k]); };
                std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return norm(a) < norm(b); });
                EXPECT_EQ(band.low.values[k], traceOf(drawn[order[4]]).values[k]) << p << " " << k;
                EXPECT_EQ(band.high.values[k], traceOf(drawn[order[194]]).values[k]) << p << " " << k;
            };
            check(bands.pages[p].sections[0].gain, [&](const Response& r) -> const Trace& { return r.pages[p].sections[0].gain; });
            check(bands.pages[p].sections[1].input, [&](const Response& r) -> const Trace& { return r.pages[p].sections[1].input; });
            check(bands.pages[p].sum, [&](const Response& r) -> const Trace& { return r.pages[p].sum; });
            check(bands.pages[p].load, [&](const Response& r) -> const Trace& { return r.pages[p].load; });
        }
}

}  // namespace

#include "ladders.h"

namespace crossover::analysis {
namespace {

using enum Placement;
using enum ResultCell;
using enum SlopePage;
using enum FilterSection;
using enum Driver;

constexpr LadderElement kLowPass6[] = {{Series, LP6_L1}};
constexpr LadderElement kBandPass6[] = {{Series, BP6_L2}, {Series, BP6_C1}};
constexpr LadderElement kHighPass6[] = {{Series, HP6_C2}};
constexpr LadderElement kLowPass12[] = {{Series, LP12_L1}, {Shunt, LP12_C1}};
constexpr LadderElement kBandPass12[] = {{Series, BP12_L2}, {Shunt, BP12_C2}, {Series, BP12_C3}, {Shunt, BP12_L3}};
constexpr LadderElement kHighPass12[] = {{Series, HP12_C4}, {Shunt, HP12_L4}};
constexpr LadderElement kLowPass18[] = {{Series, LP18_L1}, {Shunt, LP18_C1}, {Series, LP18_L2}};
constexpr LadderElement kBandPass18[] = {{Series, BP18_L3}, {Shunt, BP18_C2}, {Series, BP18_L4},
                                         {Series, BP18_C3}, {Shunt, BP18_L5}, {Series, BP18_C4}};
constexpr LadderElement kHighPass18[] = {{Series, HP18_C5}, {Shunt, HP18_L6}, {Series, HP18_C6}};
constexpr LadderElement kPad[] = {{Series, PAD_R1}, {Shunt, PAD_R2}};

constexpr Ladder kLadders[] = {
    {Slope6dB, LowPass, Woofer, kLowPass6},     {Slope6dB, BandPass, Midrange, kBandPass6},
    {Slope6dB, HighPass, Tweeter, kHighPass6},  {Slope12dB, LowPass, Woofer, kLowPass12},
    {Slope12dB, BandPass, Midrange, kBandPass12}, {Slope12dB, HighPass, Tweeter, kHighPass12},
    {Slope18dB, LowPass, Woofer, kLowPass18},   {Slope18dB, BandPass, Midrange, kBandPass18},
    {Slope18dB, HighPass, Tweeter, kHighPass18},
};

}  // namespace

std::span<const Ladder> SlopeLadders() { return kLadders; }

std::span<const LadderElement> PadLadder() { return kPad; }

}  // namespace crossover::analysis

#pragma once

#include "extended.h"
#include "sheet.h"

namespace crossover {

// The stored multiples of π: each the extended value nearest to the true multiple.
inline constexpr Ext kPi = 0xC90FDAA22168C235p-62L;
inline constexpr Ext kTwoPi = 0xC90FDAA22168C235p-61L;
inline constexpr Ext kThreePi = 0x96CBE3F9990E91A8p-60L;
inline constexpr Ext kFourPi = 0xC90FDAA22168C235p-60L;
inline constexpr Ext kEightPi = 0xC90FDAA22168C235p-59L;

// The twelve element formulas: a filter component from an impedance Z (ohms)
// and a section frequency F (hertz). Inductors in mH, capacitors in µF.
enum class Element {
    FirstLowSeriesInductor,
    FirstHighSeriesCapacitor,
    SecondLowSeriesInductor,
    SecondLowShuntCapacitor,
    SecondHighSeriesCapacitor,
    SecondHighShuntInductor,
    ThirdLowAmplifierInductor,
    ThirdLowShuntCapacitor,
    ThirdLowDriverInductor,
    ThirdHighAmplifierCapacitor,
    ThirdHighShuntInductor,
    ThirdHighDriverCapacitor,
};

Ext ElementValue(Element element, Ext Z, Ext F);

// Both write the 24 filter cells one by one, each as soon as its value is known.
// Like every Ext calculation they run inside a FloatingPointScope.
void ComputeTwoWay(Ext Zw, Ext Zt, Ext f, ResultSheet& sheet);
void ComputeThreeWay(Ext Zw, Ext Zm, Ext Zt, Ext fL, Ext fH, ResultSheet& sheet);

struct BandPassFrequencies {
    Ext lower;  // fBL, tunes the high-pass half
    Ext upper;  // fBH, tunes the low-pass half
};
BandPassFrequencies ComputeBandPassFrequencies(Ext fL, Ext fH);

}  // namespace crossover

#include "formulas.h"

#include <span>
#include <string>

#include "number_text.h"

namespace crossover {
namespace {

enum class Driver { Woofer, Midrange, Tweeter };

// Which frequency tunes a step in a three-way system; a two-way system tunes
// every low-pass and high-pass step to its one frequency.
enum class Tuning { Lower, Upper, BandLower, BandUpper };

struct Step {
    ResultCell cell;
    Element element;
    Driver driver;
    Tuning tuning;
};

using enum Element;
using enum Driver;
using enum Tuning;
using enum ResultCell;

// The write order. Two steps break the label order on purpose: 12dB-HP-L4
// before 12dB-HP-C4, and 18dB-LP-L2 before 18dB-LP-L1.
constexpr Step kSteps[] = {
    {LP6_L1, FirstLowSeriesInductor, Woofer, Lower},
    {BP6_L2, FirstLowSeriesInductor, Midrange, Upper},
    {BP6_C1, FirstHighSeriesCapacitor, Midrange, Lower},
    {HP6_C2, FirstHighSeriesCapacitor, Tweeter, Upper},
    {LP12_L1, SecondLowSeriesInductor, Woofer, Lower},
    {LP12_C1, SecondLowShuntCapacitor, Woofer, Lower},
    {BP12_L2, SecondLowSeriesInductor, Midrange, BandUpper},
    {BP12_C2, SecondLowShuntCapacitor, Midrange, BandUpper},
    {BP12_C3, SecondHighSeriesCapacitor, Midrange, BandLower},
    {BP12_L3, SecondHighShuntInductor, Midrange, BandLower},
    {HP12_L4, SecondHighShuntInductor, Tweeter, Upper},
    {HP12_C4, SecondHighSeriesCapacitor, Tweeter, Upper},
    {LP18_L2, ThirdLowDriverInductor, Woofer, Lower},
    {LP18_L1, ThirdLowAmplifierInductor, Woofer, Lower},
    {LP18_C1, ThirdLowShuntCapacitor, Woofer, Lower},
    {BP18_L3, ThirdLowAmplifierInductor, Midrange, BandUpper},
    {BP18_C2, ThirdLowShuntCapacitor, Midrange, BandUpper},
    {BP18_L4, ThirdLowDriverInductor, Midrange, BandUpper},
    {BP18_C3, ThirdHighAmplifierCapacitor, Midrange, BandLower},
    {BP18_L5, ThirdHighShuntInductor, Midrange, BandLower},
    {BP18_C4, ThirdHighDriverCapacitor, Midrange, BandLower},
    {HP18_C5, ThirdHighAmplifierCapacitor, Tweeter, Upper},
    {HP18_L6, ThirdHighShuntInductor, Tweeter, Upper},
    {HP18_C6, ThirdHighDriverCapacitor, Tweeter, Upper},
};

// The first-order page uses fL and fH themselves; fBL and fBH are computed only
// after it, so a fault there leaves the first four cells written.
constexpr std::size_t kFirstOrderSteps = 4;

struct Inputs {
    Ext impedance[3];  // by Driver
    Ext frequency[4];  // by Tuning
};

void WriteStep(const Step& step, const Inputs& inputs, ResultSheet& sheet, std::string& text)
{
    const Ext Z = inputs.impedance[static_cast<int>(step.driver)];
    const Ext F = inputs.frequency[static_cast<int>(step.tuning)];
    const long double value = ElementValue(step.element, Z, F).Value();
    detail::WriteNumber(value, text);
    sheet.SetValue(step.cell, value);
    sheet.SetCell(step.cell, text);
}

}  // namespace

Ext ElementValue(Element element, Ext Z, Ext F)
{
    // The groupings are part of the result: another order can change the last bit.
    switch (element) {
    case FirstLowSeriesInductor: return (Z * 1000) / (kTwoPi * F);
    case FirstHighSeriesCapacitor: return Ext(1000000) / ((kTwoPi * F) * Z);
    case SecondLowSeriesInductor: return (Z * 1000) / (kPi * F);
    case SecondLowShuntCapacitor: return Ext(1000000) / ((kFourPi * F) * Z);
    case SecondHighSeriesCapacitor: return Ext(1000000) / ((kFourPi * F) * Z);
    case SecondHighShuntInductor: return (Z * 1000) / (kPi * F);
    case ThirdLowAmplifierInductor: return ((Z * 3) * 1000) / (kFourPi * F);
    case ThirdLowShuntCapacitor: return Ext(2000000) / ((kThreePi * F) * Z);
    case ThirdLowDriverInductor: return (Z * 1000) / (kFourPi * F);
    case ThirdHighAmplifierCapacitor: return Ext(1000000) / ((kThreePi * F) * Z);
    case ThirdHighShuntInductor: return ((Z * 3) * 1000) / (kEightPi * F);
    case ThirdHighDriverCapacitor: return Ext(1000000) / ((kPi * F) * Z);
    }
    return Ext();
}

BandPassFrequencies ComputeBandPassFrequencies(Ext fL, Ext fH)
{
    const Ext d = fH - fL;
    const Ext lower = Sqrt(fH / d) * fL;
    const Ext upper = ((fH - fL) / fL) * lower;
    return {lower, upper};
}

void ComputeTwoWay(Ext Zw, Ext Zt, Ext f, ResultSheet& sheet)
{
    const Inputs inputs{{Zw, Ext(), Zt}, {f, f, f, f}};
    const std::string placeholder(kTwoWayPlaceholder);
    std::string text;
    for (const Step& step : kSteps) {
        if (step.driver == Midrange)
            sheet.SetCell(step.cell, placeholder);
        else
            WriteStep(step, inputs, sheet, text);
    }
}

void ComputeThreeWay(Ext Zw, Ext Zm, Ext Zt, Ext fL, Ext fH, ResultSheet& sheet)
{
    Inputs inputs{{Zw, Zm, Zt}, {fL, fH, Ext(), Ext()}};
    const std::span steps(kSteps);
    std::string text;
    for (const Step& step : steps.first(kFirstOrderSteps))
        WriteStep(step, inputs, sheet, text);
    const BandPassFrequencies band = ComputeBandPassFrequencies(fL, fH);
    inputs.frequency[static_cast<int>(BandLower)] = band.lower;
    inputs.frequency[static_cast<int>(BandUpper)] = band.upper;
    for (const Step& step : steps.subspan(kFirstOrderSteps))
        WriteStep(step, inputs, sheet, text);
}

}  // namespace crossover

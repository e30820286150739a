#pragma once

#include "procedure.h"

// The heaviest calculation the program does: three-way with the pad, so that
// every one of the 26 cells holds a number.
inline crossover::CalculationRequest ThreeWayWithPadRequest()
{
    crossover::CalculationRequest request;
    request.Band = crossover::BandChoice::ThreeWay;
    request.AttenuationWanted = true;
    request.AttenuationText = "6";
    request.LowerFrequencyText = "500";
    request.UpperFrequencyText = "4000";
    request.WooferImpedanceText = "8";
    request.MidrangeImpedanceText = "8";
    request.TweeterImpedanceText = "6";
    return request;
}

#pragma once

#include "extended.h"

namespace crossover {

struct AttenuationPad {
    Ext R1;  // in series with the tweeter, ohms
    Ext R2;  // across the tweeter, ohms
};

// The pad that lowers a tweeter of impedance Zt by A decibels while the
// crossover still sees Zt. Writes nothing; runs inside a FloatingPointScope.
AttenuationPad ComputeAttenuationPad(Ext Zt, Ext A);

// 10 to the power e the way the platform's extended power function does it:
// binary exponentiation for a whole e, exp(e × ln 10) for any other.
Ext PowerOfTen(Ext e);

}  // namespace crossover

#include "pad.h"

#include <cmath>

namespace crossover {
namespace {

// ln 10, the extended value nearest to it.
constexpr Ext kLn10 = 2.302585092994045684017991454684364208L;

Ext WholePowerOfTen(unsigned long n)
{
    Ext product = 1;
    Ext running = 10;
    for (;;) {
        if (n & 1)
            product = product * running;
        n >>= 1;
        // No squaring after the highest set bit: it could overflow for nothing.
        if (n == 0)
            return product;
        running = running * running;
    }
}

}  // namespace

Ext PowerOfTen(Ext e)
{
    const long double value = e.Value();
    if (value == 0)
        return 1;
    if (std::trunc(value) == value && std::fabs(value) <= 2147483647.0L) {
        const long whole = static_cast<long>(value);
        if (whole < 0)
            return Ext(1) / WholePowerOfTen(static_cast<unsigned long>(-whole));
        return WholePowerOfTen(static_cast<unsigned long>(whole));
    }
    return Exp(e * kLn10);
}

AttenuationPad ComputeAttenuationPad(Ext Zt, Ext A)
{
    const Ext e = (-A) / 20;
    const Ext k = PowerOfTen(e);
    const Ext d = Ext(1) - k;
    const Ext T = Zt / d;
    const Ext R2 = k * T;
    const Ext a = Ext(1) / R2;
    const Ext b = Ext(1) / Zt;
    const Ext s = a + b;
    const Ext p = Ext(1) / s;
    const Ext R1 = Zt - p;
    return {R1, R2};
}

}  // namespace crossover

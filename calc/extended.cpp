#include "extended.h"

#include <cmath>

#include "errors.h"

namespace crossover {

Ext Sqrt(Ext x)
{
    return detail::Checked(std::sqrt(detail::Pin(x.Value())));
}

Ext Exp(Ext x)
{
    return detail::Checked(std::exp(detail::Pin(x.Value())));
}

namespace detail {

void RaiseFault(int flags)
{
    // Later calculations must start from clean flags, whatever catches this.
    ClearStatusFlags();
    if (flags & FE_INVALID)
        throw EInvalidOp();
    if (flags & FE_DIVBYZERO)
        throw EZeroDivide();
    throw EOverflow();
}

}  // namespace detail
}  // namespace crossover

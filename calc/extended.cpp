#include "extended.h"

#include <cmath>
#include <fpu_control.h>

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

void InitialiseFloatingPoint()
{
    fpu_control_t word = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM
                         | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(word);
    std::fesetround(FE_TONEAREST);
    ClearStatusFlags();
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

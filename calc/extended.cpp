#include "extended.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "errors.h"
#include "floating_point_unit.h"

namespace crossover {

Ext Sqrt(Ext x)
{
    return detail::Checked(std::sqrt(detail::Pin(x.Value())));
}

Ext Exp(Ext x)
{
    return detail::Checked(std::exp(detail::Pin(x.Value())));
}

namespace {

// The x87 status flags, read and cleared directly: glibc's feclearexcept saves
// and reloads the whole floating-point environment, and even fnclex costs more
// than the test that usually makes it unnecessary. The denormal flag counts too.
void ClearStatusFlags()
{
    if (fp::X87Status() & fp::kFlags)
        asm volatile("fnclex" ::: "memory");
    if (const std::uint32_t mxcsr = fp::Mxcsr(); mxcsr & fp::kFlags)
        fp::SetMxcsr(mxcsr & ~fp::kFlags);
}

}  // namespace

namespace detail {

void RaiseFault()
{
    const unsigned flags = fp::X87Status();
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

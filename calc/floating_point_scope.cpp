#include "floating_point_scope.h"

#include "floating_point_unit.h"

namespace crossover {

FloatingPointScope::FloatingPointScope()
{
    const fp::X87Setting caller = fp::EnterX87();
    control_ = caller.control;
    status_ = caller.status;
    mxcsr_ = fp::Mxcsr();
    // The SSE flags are left alone: the calculation reads only the x87 ones,
    // and the caller's MXCSR is loaded back whole at the end.
    if ((mxcsr_ & ~fp::kFlags) != fp::kMxcsrControl)
        fp::SetMxcsr(fp::kMxcsrControl | (mxcsr_ & fp::kFlags));
}

FloatingPointScope::~FloatingPointScope()
{
    fp::LeaveX87({control_, status_});
    if (fp::Mxcsr() != mxcsr_)
        fp::SetMxcsr(mxcsr_);
}

void FloatingPointScope::TakeSettingBack()
{
    if (fp::X87Status() & fp::kFaultFlags)
        asm volatile("fnclex" ::: "memory");
    if (fp::X87Control() != fp::kX87Control)
        fp::SetX87Control(fp::kX87Control);
}

}  // namespace crossover

#include "floating_point.h"

#include <fpu_control.h>

namespace crossover::analysis {
namespace {

constexpr unsigned short kX87Setting = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM
                                       | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
// Every fault masked, round to nearest, denormals kept (no flush to zero).
constexpr unsigned int kMxcsrSetting = 0x1F80;
constexpr unsigned int kMxcsrFlags = 0x3F;

// How many scopes are open on this thread.
thread_local int openScopes = 0;

}  // namespace

AnalysisFloatingPoint::AnalysisFloatingPoint()
{
    if (openScopes++ > 0)
        return;
    asm volatile("fnstcw %0" : "=m"(x87Control_));
    asm volatile("stmxcsr %0" : "=m"(mxcsr_));
    const unsigned short x87 = kX87Setting;
    const unsigned int mxcsr = kMxcsrSetting;
    asm volatile("fnclex\n\tfldcw %0" ::"m"(x87) : "memory");
    asm volatile("ldmxcsr %0" ::"m"(mxcsr) : "memory");
}

AnalysisFloatingPoint::~AnalysisFloatingPoint()
{
    if (--openScopes > 0)
        return;
    // The caller's flags were saved with its MXCSR; none of ours may reach it.
    const unsigned int mxcsr = mxcsr_ & ~kMxcsrFlags;
    asm volatile("fnclex\n\tfldcw %0" ::"m"(x87Control_) : "memory");
    asm volatile("ldmxcsr %0" ::"m"(mxcsr) : "memory");
}

}  // namespace crossover::analysis

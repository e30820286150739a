#pragma once

#include <cfloat>
#include <cstdint>

namespace crossover {

// Every result depends on the x87 80-bit format; a build where long double is
// anything else must not compile, rather than print nonsense.
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "long double must be the x87 80-bit extended format");

namespace fp {

// Every fault masked, 64-bit significand, round to nearest (the x87 reset value).
inline constexpr std::uint16_t kX87Control = 0x037F;
// Every fault masked, round to nearest, denormals neither flushed nor zeroed.
inline constexpr std::uint32_t kMxcsrControl = 0x1F80;
// Invalid, denormal, zero-divide, overflow, underflow, inexact. FE_ALL_EXCEPT
// leaves the x87 denormal flag out, so it is not used here.
inline constexpr std::uint32_t kFlags = 0x3F;
// Invalid, zero-divide and overflow: the flags that name a fault. The
// calculation never leaves one of them set without raising its error.
inline constexpr std::uint32_t kFaultFlags = 0x0D;

inline std::uint16_t X87Control()
{
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
}

inline void SetX87Control(std::uint16_t control) { asm volatile("fldcw %0" ::"m"(control) : "memory"); }

inline std::uint16_t X87Status()
{
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=am"(status));
    return status;
}

inline std::uint32_t Mxcsr()
{
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    return mxcsr;
}

inline void SetMxcsr(std::uint32_t mxcsr) { asm volatile("ldmxcsr %0" ::"m"(mxcsr) : "memory"); }

// The x87 status flags can only be set by loading the whole environment; the
// control word goes in with them, so no unmasked flag is ever pending under
// the wrong setting.
inline void SetX87FlagsAndControl(std::uint16_t status, std::uint16_t control)
{
    struct {
        std::uint32_t control, status, rest[5];
    } environment;
    asm volatile("fnstenv %0" : "=m"(environment));
    environment.control = (environment.control & 0xFFFF0000u) | control;
    // Flags, stack fault, error summary and busy bit as they were; the stack top stays.
    environment.status = (environment.status & ~0x80FFu) | (status & 0x80FFu);
    asm volatile("fldenv %0" ::"m"(environment) : "memory");
}

}  // namespace fp

// Runs a calculation under its own floating-point setting, whatever the caller's
// is: on entry the caller's x87 control word, MXCSR and status flags are saved,
// and the calculation gets round to nearest, a 64-bit significand, every fault
// masked and clear flags; on leaving, however it leaves, the calculation's flags
// are dropped and the caller gets back exactly what it had. Costs a few register
// reads when the caller already uses this setting, and clearing the flags when
// the calculation raised one the caller had not.
class FloatingPointScope {
public:
    FloatingPointScope() { Enter(); }
    ~FloatingPointScope() { Leave(); }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

    // Runs the caller's own code (a sheet or host callback) inside the scope and
    // then takes the setting back: a fault flag it left would name the next fault
    // of the calculation, and a control word it changed would reach the
    // arithmetic. Both are only read unless the callback touched them; clearing
    // every callback's flags would cost more than the calculation's formulas.
    template <typename Callback>
    void RunCallerCode(Callback&& callback)
    {
        callback();
        if (fp::X87Status() & fp::kFaultFlags)
            asm volatile("fnclex" ::: "memory");
        if (fp::X87Control() != fp::kX87Control)
            fp::SetX87Control(fp::kX87Control);
    }

private:
    void Enter()
    {
        control_ = fp::X87Control();
        status_ = fp::X87Status();
        mxcsr_ = fp::Mxcsr();
        // No-wait instructions only until the flags are clear: a caller's pending
        // unmasked fault must not go off in here.
        if (status_ & (fp::kFlags | 0x80))
            asm volatile("fnclex" ::: "memory");
        if (control_ != fp::kX87Control)
            fp::SetX87Control(fp::kX87Control);
        // The SSE flags are left alone: the calculation reads only the x87 ones,
        // and the caller's MXCSR is loaded back whole at the end.
        if ((mxcsr_ & ~fp::kFlags) != fp::kMxcsrControl)
            fp::SetMxcsr(fp::kMxcsrControl | (mxcsr_ & fp::kFlags));
    }

    void Leave()
    {
        const std::uint16_t status = fp::X87Status();
        if ((status ^ status_) & (fp::kFlags | 0x80)) {
            if (status_ & (fp::kFlags | 0x80)) {
                fp::SetX87FlagsAndControl(status_, control_);
            } else {
                asm volatile("fnclex" ::: "memory");
                if (control_ != fp::kX87Control)
                    fp::SetX87Control(control_);
            }
        } else if (control_ != fp::kX87Control) {
            fp::SetX87Control(control_);
        }
        if (fp::Mxcsr() != mxcsr_)
            fp::SetMxcsr(mxcsr_);
    }

    std::uint16_t control_;
    std::uint16_t status_;
    std::uint32_t mxcsr_;
};

}  // namespace crossover

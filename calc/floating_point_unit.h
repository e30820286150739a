#pragma once

// The floating-point unit's registers, read and loaded by single instructions:
// for the core's own files and the tests, not for its public headers, since
// every file that includes this gets the inline assembly.

#include <cstdint>

namespace crossover::fp {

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

// The flags and the error summary, which says that an unmasked one is pending.
inline constexpr std::uint32_t kFlagsAndSummary = kFlags | 0x80;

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

// The caller's x87 control word and status, saved on entry to the core.
struct X87Setting {
    std::uint16_t control;
    std::uint16_t status;
};

// Gives the core round to nearest, a 64-bit significand and every fault masked.
// Only a fault flag or the error summary is cleared: the core reads nothing
// else, and a caller's inexact, underflow or denormal flag may stay, so a
// caller that has one (most have inexact) pays no clearing here and none on
// leaving unless the work raises a flag the caller did not have.
inline X87Setting EnterX87()
{
    const X87Setting caller{X87Control(), X87Status()};
    // No-wait instructions only until the flags are clear: a caller's pending
    // unmasked fault must not go off in here.
    if (caller.status & (kFaultFlags | 0x80))
        asm volatile("fnclex" ::: "memory");
    if (caller.control != kX87Control)
        SetX87Control(kX87Control);
    return caller;
}

// Flags are sticky, so the status differs from the caller's only where the work
// raised a new flag or a fault's error cleared them all.
inline void LeaveX87(X87Setting caller)
{
    const std::uint16_t status = X87Status();
    if ((status ^ caller.status) & kFlagsAndSummary) {
        if (caller.status & kFlagsAndSummary) {
            SetX87FlagsAndControl(caller.status, caller.control);
        } else {
            asm volatile("fnclex" ::: "memory");
            if (caller.control != kX87Control)
                SetX87Control(caller.control);
        }
    } else if (caller.control != kX87Control) {
        SetX87Control(caller.control);
    }
}

// For work on the x87 unit alone, such as the conversions: their code has no
// SSE arithmetic (no float or double, only long double and integers), so the
// caller's MXCSR can neither change their results nor be changed by them.
class X87Scope {
public:
    X87Scope() : caller_(EnterX87()) {}
    ~X87Scope() { LeaveX87(caller_); }
    X87Scope(const X87Scope&) = delete;
    X87Scope& operator=(const X87Scope&) = delete;

private:
    X87Setting caller_;
};

}  // namespace crossover::fp

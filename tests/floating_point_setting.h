#pragma once

#include <cstdint>

#include "floating_point_unit.h"

// A caller's floating-point setting: the x87 control word, MXCSR, and the
// status flags already raised when the core is called.
struct CallerSetting {
    const char* name;
    std::uint16_t x87Control = crossover::fp::kX87Control;
    std::uint32_t mxcsr = crossover::fp::kMxcsrControl;
    std::uint16_t x87Flags = 0;  // only flags whose faults the setting masks
};

inline std::uint16_t X87Flags() { return crossover::fp::X87Status() & crossover::fp::kFlags; }

struct ObservedSetting {
    std::uint16_t x87Control;
    std::uint32_t mxcsr;  // SSE flags included
    std::uint16_t x87Flags;

    bool operator==(const ObservedSetting&) const = default;
};

inline ObservedSetting Observe() { return {crossover::fp::X87Control(), crossover::fp::Mxcsr(), X87Flags()}; }

// The setting as the caller had it just before the work, and as the work left it.
struct SettingChange {
    ObservedSetting before, after;
};

// Back to the process's own setting with no flag set. The flags go first, so an
// unmasked one is never pending while the masks change.
inline void RestoreDefaultSetting()
{
    asm volatile("fnclex" ::: "memory");
    crossover::fp::SetX87Control(crossover::fp::kX87Control);
    crossover::fp::SetMxcsr(crossover::fp::kMxcsrControl);
}


// Runs work under the caller's setting and reports the setting it left behind
// (read back, since the x87 unit sets a reserved bit of the control word itself).
// Nothing between the loads and the reads does any arithmetic of its own.
template <typename Work>
SettingChange RunUnder(const CallerSetting& setting, Work&& work)
{
    RestoreDefaultSetting();
    crossover::fp::SetMxcsr(setting.mxcsr);
    crossover::fp::SetX87FlagsAndControl(setting.x87Flags, setting.x87Control);
    const ObservedSetting before = Observe();
    work();
    const ObservedSetting after = Observe();
    RestoreDefaultSetting();
    return {before, after};
}

#pragma once

#include <cfloat>
#include <cstdint>

namespace crossover {

// Every result depends on the x87 80-bit format; a build where long double is
// anything else must not compile, rather than print nonsense.
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "long double must be the x87 80-bit extended format");

// Runs a calculation under its own floating-point setting, whatever the caller's
// is: the calculation gets round to nearest, a 64-bit significand, every fault
// masked and no fault flag raised; on leaving, however it leaves, the caller
// gets back exactly the x87 control word, MXCSR and status flags it had. Costs
// a few register reads when the caller already uses this setting, and clearing
// the flags when the calculation raised one the caller had not.
//
// Entering and leaving are out of line, so that this header, which the
// analysis's public headers include, brings no inline assembly with it; a
// scope is taken once per public call, where a call costs nothing beside it.
class FloatingPointScope {
public:
    FloatingPointScope();
    ~FloatingPointScope();
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

    // Runs the caller's own code (a sheet or host callback) inside the scope and
    // then takes the setting back: a fault flag it left would name the next fault
    // of the calculation, and a control word it changed would reach the
    // arithmetic.
    template <typename Callback>
    void RunCallerCode(Callback&& callback)
    {
        callback();
        TakeSettingBack();
    }

private:
    // Both are only read unless the callback touched them; clearing every
    // callback's flags would cost more than the calculation's formulas.
    void TakeSettingBack();

    std::uint16_t control_;
    std::uint16_t status_;
    std::uint32_t mxcsr_;
};

}  // namespace crossover

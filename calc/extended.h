#pragma once

#include <cfenv>
#include <compare>

namespace crossover {

// An extended-precision (80-bit x87) number whose every operation is checked:
// the result is rounded to nearest, ties to even, and an invalid operation, a
// division by zero or an overflow raises EInvalidOp, EZeroDivide or EOverflow
// before the result can be used. Underflow and inexact results stay silent.
//
// The faults are found from the status flags, so the fault flags must be clear
// when an operation starts; FaultScope sees to that, and every fault that is
// raised clears them again.
class Ext {
public:
    constexpr Ext(long double value = 0.0L) : value_(value) {}
    constexpr long double Value() const { return value_; }

    friend Ext operator+(Ext a, Ext b);
    friend Ext operator-(Ext a, Ext b);
    friend Ext operator*(Ext a, Ext b);
    friend Ext operator/(Ext a, Ext b);
    friend constexpr Ext operator-(Ext a) { return Ext(-a.value_); }

    friend constexpr bool operator==(Ext a, Ext b) { return a.value_ == b.value_; }
    friend constexpr auto operator<=>(Ext a, Ext b) { return a.value_ <=> b.value_; }

private:
    long double value_;
};

Ext Sqrt(Ext x);
Ext Exp(Ext x);

// Clears the status flags on entry and on exit, so no flag of a calculation
// outlives it and no flag of the caller is mistaken for a fault.
class FaultScope {
public:
    FaultScope() { std::feclearexcept(FE_ALL_EXCEPT); }
    ~FaultScope() { std::feclearexcept(FE_ALL_EXCEPT); }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
};

// Loads the program's floating-point setting: 64-bit significand, round to
// nearest, every fault masked (they are detected from the flags), flags clear.
void InitialiseFloatingPoint();

namespace detail {

// An empty barrier the compiler may not move an operation or the flag test across.
inline long double Pin(long double x)
{
    asm volatile("" : "+t"(x)::"memory");
    return x;
}

[[noreturn]] void RaiseFault(int flags);

inline Ext Checked(long double result)
{
    result = Pin(result);
    if (const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) [[unlikely]]
        RaiseFault(flags);
    return Ext(result);
}

}  // namespace detail

inline Ext operator+(Ext a, Ext b) { return detail::Checked(detail::Pin(a.value_) + detail::Pin(b.value_)); }
inline Ext operator-(Ext a, Ext b) { return detail::Checked(detail::Pin(a.value_) - detail::Pin(b.value_)); }
inline Ext operator*(Ext a, Ext b) { return detail::Checked(detail::Pin(a.value_) * detail::Pin(b.value_)); }
inline Ext operator/(Ext a, Ext b) { return detail::Checked(detail::Pin(a.value_) / detail::Pin(b.value_)); }

}  // namespace crossover

#pragma once

#include <cfenv>
#include <cfloat>
#include <compare>

#include "floating_point_scope.h"

namespace crossover {

// An extended-precision (80-bit x87) number whose every operation is checked:
// the result is rounded to nearest, ties to even, and an invalid operation, a
// division by zero or an overflow raises EInvalidOp, EZeroDivide or EOverflow
// before the result can be used. Underflow and inexact results stay silent.
//
// The status flags name the fault, so every calculation runs inside a
// FloatingPointScope, which also gives it round to nearest whatever the caller
// chose; every fault that is raised clears the flags.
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

namespace detail {

// An empty barrier: volatile asm keeps its order with the flag test, and the
// operation between two of them cannot move out.
inline long double Pin(long double x)
{
    asm volatile("" : "+t"(x));
    return x;
}

inline constexpr long double kLargest = LDBL_MAX;

// Raises the error the status flags name. Extended arithmetic runs on the x87
// unit alone, so its status word holds every fault an Ext operation can raise;
// inside a FloatingPointScope it holds no other fault flag.
[[noreturn]] void RaiseFault();

// With every fault masked, an operation on finite operands that faults always
// delivers an infinity or a NaN, so only a non-finite result needs the flags,
// which then name the fault. Reading them after every operation cost more
// than the operation itself.
inline Ext Checked(long double result)
{
    result = Pin(result);
    if (!(__builtin_fabsl(result) <= kLargest)) [[unlikely]]
        RaiseFault();
    return Ext(result);
}

}  // namespace detail

inline Ext operator+(Ext a, Ext b) { return detail::Checked(detail::Pin(a.value_) + detail::Pin(b.value_)); }
inline Ext operator-(Ext a, Ext b) { return detail::Checked(detail::Pin(a.value_) - detail::Pin(b.value_)); }
inline Ext operator*(Ext a, Ext b) { return detail::Checked(detail::Pin(a.value_) * detail::Pin(b.value_)); }
inline Ext operator/(Ext a, Ext b) { return detail::Checked(detail::Pin(a.value_) / detail::Pin(b.value_)); }

}  // namespace crossover

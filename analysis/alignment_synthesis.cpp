#include "alignment_synthesis.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace crossover::analysis::detail {
namespace {

using Polynomial = std::vector<long double>;  // lowest power first

Polynomial Product(const Polynomial& a, const Polynomial& b)
{
    Polynomial product(a.size() + b.size() - 1, 0.0L);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            product[i + j] += a[i] * b[j];
    return product;
}

// The coefficients of the Butterworth polynomial in closed form: with
// g = π / 2n, a(k) = a(k-1) cos((k-1)g) / sin(kg), a(0) = 1.
Polynomial Butterworth(int order)
{
    const long double g = std::numbers::pi_v<long double> / (2 * order);
    Polynomial a{1.0L};
    for (int k = 1; k <= order; ++k)
        a.push_back(a.back() * std::cos((k - 1) * g) / std::sin(k * g));
    return a;
}

long double Factorial(int n) { return n <= 1 ? 1.0L : n * Factorial(n - 1); }

// The reverse Bessel polynomial, (2n-k)! / (2^(n-k) k! (n-k)!) for s^k, divided
// by its constant term: whole numbers below 2^64, so every coefficient is the
// nearest extended value to its true one.
Polynomial BesselByDelay(int order)
{
    Polynomial a;
    for (int k = 0; k <= order; ++k)
        a.push_back(Factorial(2 * order - k) /
                    (std::ldexp(1.0L, order - k) * Factorial(k) * Factorial(order - k)));
    const long double constant = a.front();
    for (long double& c : a)
        c /= constant;
    return a;
}

// |D(jω)|².
long double SquaredMagnitude(const Polynomial& d, long double omega)
{
    // Horner's scheme in the complex variable jω, kept as real and imaginary parts.
    long double re = 0, im = 0;
    for (auto c = d.rbegin(); c != d.rend(); ++c) {
        const long double nextRe = -im * omega + *c;
        im = re * omega;
        re = nextRe;
    }
    return re * re + im * im;
}

// The Bessel polynomial scaled in frequency so that |D(j)|² = 2. Its magnitude
// rises monotonically with frequency, so the half-power frequency is bisected
// until no extended number lies between the ends.
Polynomial Bessel(int order)
{
    Polynomial d = BesselByDelay(order);
    long double below = 0, above = 1;
    while (SquaredMagnitude(d, above) < 2)
        above *= 2;
    for (;;) {
        const long double middle = below + (above - below) / 2;
        if (middle <= below || middle >= above)
            break;
        (SquaredMagnitude(d, middle) < 2 ? below : above) = middle;
    }
    const long double halfPower =
        2 - SquaredMagnitude(d, below) <= SquaredMagnitude(d, above) - 2 ? below : above;
    long double power = 1;
    for (long double& c : d) {
        c *= power;
        power *= halfPower;
    }
    return d;
}

}  // namespace

Polynomial TargetPolynomial(Alignment alignment)
{
    switch (alignment) {
    case Alignment::BW1: return Butterworth(1);
    case Alignment::BW2: return Butterworth(2);
    case Alignment::BW3: return Butterworth(3);
    case Alignment::BW4: return Butterworth(4);
    // The square of the Butterworth polynomial of half the order: -6 dB at the crossover.
    case Alignment::LR2: return Product(Butterworth(1), Butterworth(1));
    case Alignment::LR4: return Product(Butterworth(2), Butterworth(2));
    case Alignment::BES2: return Bessel(2);
    case Alignment::BES3: return Bessel(3);
    case Alignment::BES4: break;
    }
    return Bessel(4);
}

// With the source shorted, the ladder's admittance seen from its 1-ohm load is
// m(s) / n(s), the even over the odd part of D, since the transfer is then
// 1 / (m + n). Its continued fraction at infinity (Euclid's algorithm on the two
// parts, one leading coefficient at a time) gives the elements from the load
// back to the source: the quotient of the leading coefficients is the next
// shunt capacitor or series inductor, and the remainder carries on.
std::vector<long double> LowPassPrototype(std::span<const long double> polynomial)
{
    Polynomial even(polynomial.size(), 0.0L), odd(polynomial.size(), 0.0L);
    for (std::size_t k = 0; k < polynomial.size(); ++k)
        (k % 2 == 0 ? even : odd)[k] = polynomial[k];
    std::size_t degree = polynomial.size() - 1;
    Polynomial* higher = degree % 2 == 0 ? &even : &odd;
    Polynomial* lower = degree % 2 == 0 ? &odd : &even;

    std::vector<long double> fromLoad;
    for (; degree > 0; --degree) {
        const long double element = (*higher)[degree] / (*lower)[degree - 1];
        fromLoad.push_back(element);
        // higher -= element · s · lower; its leading term goes exactly.
        (*higher)[degree] = 0;
        for (std::size_t k = 1; k < degree; ++k)
            (*higher)[k] -= element * (*lower)[k - 1];
        std::swap(higher, lower);
    }
    return {fromLoad.rbegin(), fromLoad.rend()};
}

}  // namespace crossover::analysis::detail

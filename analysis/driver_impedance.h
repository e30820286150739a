#pragma once

// The driver model and its networks as the analysis evaluates them at each
// frequency: values in henries, farads and siemens, so a sweep multiplies
// where it would divide. Used inside the library's public entries.

#include <span>

#include "driver_model.h"

namespace crossover::analysis::detail {

class OwnImpedance {
public:
    explicit OwnImpedance(const DriverModel& model);
    Complex At(long double omega, long double perOmega) const;  // perOmega is 1 / omega

private:
    long double re_;
    long double inductance_;
    bool motional_ = false;
    long double conductance_ = 0;    // 1 / Rm
    long double capacitance_ = 0;    // Cm
    long double perInductance_ = 0;  // 1 / Lm
};

// Resistors, inductors and capacitors in series.
class SeriesString {
public:
    explicit SeriesString(const CompensationNetwork& network);
    Complex At(long double omega, long double perOmega) const;

private:
    long double resistance_ = 0;
    long double inductance_ = 0;
    long double elastance_ = 0;  // the sum of 1 / C
};

// The driver with the networks in parallel across it.
Complex Compensated(const OwnImpedance& driver, std::span<const SeriesString> networks, long double omega,
                    long double perOmega);
// The same from the driver's own impedance at omega, for a caller that has it already.
Complex Compensated(Complex own, std::span<const SeriesString> networks, long double omega, long double perOmega);

}  // namespace crossover::analysis::detail

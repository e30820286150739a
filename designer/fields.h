#pragma once

#include <optional>
#include <string>

#include "drivers.h"

namespace crossover::designer {

// The entries a message can stand beside. The driver parameters exist once per driver.
enum class Field {
    Woofer, Midrange, Tweeter, Base, Lower, Upper, Attenuation,
    Re, Le, Fs, Qms, Qes,
    From, To, PointsPerDecade,
    Wire, ToleranceL, ToleranceC, ToleranceR,
    Power, Voltage, Samples, Seed,
    Zma, Frd, Offset,
};

struct FieldRef {
    Field field;
    analysis::Driver driver = analysis::Driver::Woofer;  // for Re to Qes, Zma, Frd and Offset only

    bool operator==(const FieldRef&) const = default;
};

// What stopped or marred a calculation. Without a field it concerns the whole
// design, like a floating-point fault of the formulas.
struct Problem {
    std::optional<FieldRef> where;
    std::string text;
};

}  // namespace crossover::designer

#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "termination.h"
#include "units.h"

namespace crossover::analysis {

// The driver's one mechanical resonance as a data sheet gives it.
struct Resonance {
    long double hertz;  // Fs
    long double qms;
    long double qes;
};

// A driver by its small-signal data-sheet parameters: Re + s·Le, and across the
// resonance the motional part, a parallel RLC with Rm = Re·Qms/Qes,
// Lm = Re/(ωs·Qes), Cm = Qes/(ωs·Re). No box, no baffle.
struct DriverModel {
    long double re;  // ohms
    long double le;  // millihenries; 0 for a driver without voice-coil inductance
    std::optional<Resonance> resonance;
};

enum class Network { Zobel, Notch };

// A part in the program's units, as the result cells write them.
struct CompensationPart {
    std::string_view label;  // "Rz", "Cz", "Rc", "Lc", "Cc"
    Unit unit;
    long double value;
};

// A network across the driver's terminals: its parts in series.
struct CompensationNetwork {
    Network network;
    std::vector<CompensationPart> parts;
};

// Which networks are wanted, where the model allows them.
struct NetworkChoice {
    bool zobel = true;
    bool notch = true;
};

// The Zobel network (Rz = Re, Cz = Le/Re²) cancels the voice-coil inductance
// and needs Le > 0; the notch (Rc = Re + Re·Qes/Qms, Lc = Qes·Re/ωs,
// Cc = 1/(ωs·Re·Qes)) cancels the resonance and needs it. Each is exact on its
// own: across a driver that has only what it cancels, the pair reads Re.
std::vector<CompensationNetwork> CompensationFor(const DriverModel& model, NetworkChoice choice);

// Whether every parameter, every element of the model and of its networks, and
// their reciprocals, are finite numbers greater than zero (Le may be 0), so the
// analysis can neither overflow nor divide by zero on them. Any real driver is.
bool Representable(const DriverModel& model);

// The driver's own impedance in ohms.
Termination DriverImpedance(const DriverModel& model);

// The driver with the networks across its terminals. Precondition: every part
// value is finite and greater than zero.
Termination CompensatedDriver(const DriverModel& model, std::span<const CompensationNetwork> compensation);

}  // namespace crossover::analysis

#pragma once

#include "design_settings.h"

// A two-way 8/6 Ω system at 3 kHz with its woofer modelled by Re and Le.
inline crossover::design::DesignSettings ModelledTwoWay()
{
    crossover::design::DesignSettings design;
    design.woofer = "8";
    design.tweeter = "6";
    design.base = "3000";
    design.drivers[0] = crossover::design::DriverSettings{};
    design.drivers[0]->re = "6.2";
    design.drivers[0]->le = "0.9";
    return design;
}

// The same woofer with its resonance and without its networks: its voice coil
// turns the textbook low-pass into a resonant circuit that misses the target,
// which is what an optimiser is for.
inline crossover::design::DesignSettings UncompensatedTwoWay()
{
    crossover::design::DesignSettings design = ModelledTwoWay();
    design.drivers[0]->fs = "38";
    design.drivers[0]->qms = "3.1";
    design.drivers[0]->qes = "0.42";
    design.compensation = {false, false};
    return design;
}

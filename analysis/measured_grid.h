#pragma once

#include <span>
#include <vector>

#include "measured_file.h"
#include "termination.h"

namespace crossover::analysis {

// A measurement read at each frequency of an analysis grid.
struct GridMeasurement {
    std::vector<long double> levelDb;   // dB SPL, or for an impedance 20 log10 of its ohms
    std::vector<long double> phaseDeg;  // unwrapped, so it may run beyond ±180
    std::vector<bool> extrapolated;     // the point lies outside the measured range
    bool phaseComputed = false;         // the file had no phase; this is the minimum phase

    // The complex value at each point: the pressure in units of 20 µPa, or the impedance in ohms.
    std::vector<Complex> Values() const;
};

// Level in dB and unwrapped phase, interpolated linearly on log frequency.
// Outside the measured range the level continues along the slope of the third
// of an octave next to that end, the phase holds its value at the end, and the
// points are marked extrapolated. A file without phase gets the minimum phase
// of its level, extrapolated the same way.
// Precondition: the measurement is one ReadMeasurement returns; every frequency is above 0.
GridMeasurement OntoGrid(const Measurement& measurement, std::span<const long double> frequencies);

// The same on a grid given by the natural logarithms of its frequencies, which
// several files mapped onto one grid then share.
GridMeasurement OntoLogGrid(const Measurement& measurement, std::span<const long double> logFrequencies);

}  // namespace crossover::analysis

#pragma once

// Reading a measurement between and beyond its rows, on a logarithmic frequency
// axis: shared by the mapping onto a grid and by the minimum phase, so that the
// phase is computed from the very magnitude the grid shows.

#include <span>
#include <vector>

namespace crossover::analysis::detail {

// Values at rising natural logarithms of frequency, at least two. Between rows a
// value is interpolated linearly; beyond the ends it continues along the slope
// of the third of an octave next to that end (the whole range if narrower).
class LogFrequencyLine {
public:
    LogFrequencyLine(std::span<const long double> logHertz, std::span<const long double> values);

    long double At(long double logHertz) const;
    // The same at many points: rising ones are read in one walk along the rows.
    std::vector<long double> AtEach(std::span<const long double> logHertz) const;
    bool Inside(long double logHertz) const { return logHertz >= x_.front() && logHertz <= x_.back(); }
    long double LowSlope() const { return lowSlope_; }  // value per unit of log frequency
    long double HighSlope() const { return highSlope_; }

private:
    long double Between(long double logHertz) const;
    long double Beyond(long double logHertz) const;
    long double Across(std::size_t above, long double logHertz) const;

    std::span<const long double> x_;
    std::span<const long double> y_;
    long double lowSlope_ = 0;
    long double highSlope_ = 0;
};

// Phases in degrees with every step between neighbours brought within ±180°.
std::vector<long double> Unwrapped(std::span<const long double> phaseDeg);

}  // namespace crossover::analysis::detail

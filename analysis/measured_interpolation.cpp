#include "measured_interpolation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace crossover::analysis::detail {
namespace {

const long double kThirdOctave = std::numbers::ln2_v<long double> / 3;

}  // namespace

LogFrequencyLine::LogFrequencyLine(std::span<const long double> logHertz, std::span<const long double> values)
    : x_(logHertz), y_(values)
{
    const long double lowEnd = std::fmin(x_.front() + kThirdOctave, x_.back());
    const long double highEnd = std::fmax(x_.back() - kThirdOctave, x_.front());
    // Frequencies so close that their logarithms are equal have no slope to continue.
    if (x_.back() > x_.front()) {
        lowSlope_ = (Between(lowEnd) - y_.front()) / (lowEnd - x_.front());
        highSlope_ = (y_.back() - Between(highEnd)) / (x_.back() - highEnd);
    }
}

long double LogFrequencyLine::Between(long double logHertz) const
{
    const std::size_t above = static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.end(), logHertz) - x_.begin());
    if (above == 0)
        return y_.front();
    if (above == x_.size())
        return y_.back();
    return Across(above, logHertz);
}

// Between rows above − 1 and above.
long double LogFrequencyLine::Across(std::size_t above, long double logHertz) const
{
    const std::size_t below = above - 1;
    const long double t = (logHertz - x_[below]) / (x_[above] - x_[below]);
    return y_[below] + t * (y_[above] - y_[below]);
}

long double LogFrequencyLine::Beyond(long double logHertz) const
{
    return logHertz < x_.front() ? y_.front() + lowSlope_ * (logHertz - x_.front())
                                 : y_.back() + highSlope_ * (logHertz - x_.back());
}

long double LogFrequencyLine::At(long double logHertz) const
{
    return Inside(logHertz) ? Between(logHertz) : Beyond(logHertz);
}

std::vector<long double> LogFrequencyLine::AtEach(std::span<const long double> logHertz) const
{
    std::vector<long double> out;
    out.reserve(logHertz.size());
    std::size_t above = 1;
    for (const long double at : logHertz) {
        if (!Inside(at)) {
            out.push_back(Beyond(at));
            continue;
        }
        if (above > 1 && at < x_[above - 1])
            above = 1;
        while (above + 1 < x_.size() && x_[above] <= at)
            ++above;
        out.push_back(Across(above, at));
    }
    return out;
}

std::vector<long double> Unwrapped(std::span<const long double> phaseDeg)
{
    std::vector<long double> out(phaseDeg.begin(), phaseDeg.end());
    long double turns = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Only a step beyond half a turn has a whole turn to take away; most steps have none.
        const long double step = phaseDeg[i] - phaseDeg[i - 1];
        if (std::fabs(step) > 180)
            turns -= std::nearbyint(step / 360);
        out[i] = phaseDeg[i] + 360 * turns;
    }
    return out;
}

}  // namespace crossover::analysis::detail

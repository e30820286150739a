#include "standard_values.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "floating_point_scope.h"
#include "powers_of_ten.h"
#include "separator.h"

namespace crossover::analysis {
namespace {

// E24 and coarser are not rounded powers of 10^(1/n) (2.7, 3.3, 4.7, 8.2 …), and
// E192 has 920 where the power gives 919: the tables are the published ones.
constexpr short kE6[] = {10, 15, 22, 33, 47, 68};
constexpr short kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr short kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                          33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr short kE48[] = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169, 178, 187, 196, 205,
                          215, 226, 237, 249, 261, 274, 287, 301, 316, 332, 348, 365, 383, 402, 422, 442,
                          464, 487, 511, 536, 562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
constexpr short kE96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
                          147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
                          215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
                          316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
                          464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
                          681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
constexpr short kE192[] = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

struct SeriesInfo {
    ESeries series;
    std::string_view name;
    std::span<const short> members;
};

constexpr SeriesInfo kSeries[] = {
    {ESeries::E6, "E6", kE6},       {ESeries::E12, "E12", kE12}, {ESeries::E24, "E24", kE24},
    {ESeries::E48, "E48", kE48},    {ESeries::E96, "E96", kE96}, {ESeries::E192, "E192", kE192},
};

const SeriesInfo& InfoOf(ESeries series) { return kSeries[static_cast<std::size_t>(series)]; }

// Members are whole numbers scaled by 10 or 100, so one decade runs from the
// first member to ten times it.
int DecadeStart(std::span<const short> members) { return members.front(); }

// The geometric means of each member and the next one (the next decade's first
// after the last), in units of the decade's first member and rounded to extended:
// a value at or above a boundary goes up. Made on first use, inside the caller's
// floating-point scope, so they are the same whatever the caller's setting.
const std::vector<long double>& Boundaries(ESeries series)
{
    static const auto tables = [] {
        std::array<std::vector<long double>, std::size(kSeries)> made;
        for (const SeriesInfo& info : kSeries) {
            const std::span<const short> members = info.members;
            const int start = DecadeStart(members);
            for (std::size_t i = 0; i < members.size(); ++i) {
                const long double next = i + 1 < members.size() ? members[i + 1] : 10 * start;
                made[static_cast<std::size_t>(info.series)].push_back(
                    std::sqrt(static_cast<long double>(members[i]) * next) / start);
            }
        }
        return made;
    }();
    return tables[static_cast<std::size_t>(series)];
}

// The text of digits × 10^exponent, exactly, without trailing zeros after the separator.
std::string DecimalText(long long digits, int exponent)
{
    std::string text = std::to_string(digits);
    if (exponent >= 0)
        return text + std::string(static_cast<std::size_t>(exponent), '0');
    const std::size_t fraction = static_cast<std::size_t>(-exponent);
    if (text.size() <= fraction)
        text.insert(0, fraction - text.size() + 1, '0');
    text.insert(text.size() - fraction, 1, DecimalSeparator());
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == DecimalSeparator())
        text.pop_back();
    return text;
}

StandardValue Nearest(long double x, ESeries series)
{
    const std::span<const short> members = InfoOf(series).members;
    const int start = DecadeStart(members);  // 10 or 100
    const int digits = start == 10 ? 2 : 3;

    // x = m × 10^decade with m in [1, 10); the logarithm only guesses the decade.
    int decade = static_cast<int>(std::floor(std::log10(x)));
    long double m = ScaleByPowerOfTen(x, -decade);
    while (m >= 10.0L) {
        ++decade;
        m = ScaleByPowerOfTen(x, -decade);
    }
    while (m < 1.0L) {
        --decade;
        m = ScaleByPowerOfTen(x, -decade);
    }

    // The number of boundaries at or below m is the index of the nearest member.
    const std::vector<long double>& boundaries = Boundaries(series);
    const std::size_t low =
        static_cast<std::size_t>(std::upper_bound(boundaries.begin(), boundaries.end(), m) - boundaries.begin());
    const long long member = low < members.size() ? members[low] : 10LL * start;
    const int exponent = decade - (digits - 1);
    const long double value = ScaleByPowerOfTen(static_cast<long double>(member), exponent);
    return {value, DecimalText(member, exponent), (value - x) / x * 100.0L};
}

}  // namespace

std::optional<ESeries> SeriesByName(std::string_view name)
{
    for (const SeriesInfo& info : kSeries) {
        if (name.size() == info.name.size() && (name[0] == 'E' || name[0] == 'e')
            && name.substr(1) == info.name.substr(1))
            return info.series;
    }
    return std::nullopt;
}

std::string_view SeriesName(ESeries series) { return InfoOf(series).name; }

std::span<const short> SeriesMembers(ESeries series) { return InfoOf(series).members; }

StandardValue NearestStandardValue(long double x, ESeries series)
{
    const FloatingPointScope scope;
    return Nearest(x, series);
}

std::array<std::optional<StandardValue>, kCellCount> StandardValues(
    const std::array<std::optional<long double>, kCellCount>& cells, ESeries series)
{
    const FloatingPointScope scope;
    std::array<std::optional<StandardValue>, kCellCount> values;
    for (std::size_t i = 0; i < kCellCount; ++i)
        if (cells[i])
            values[i] = Nearest(*cells[i], series);
    return values;
}

}  // namespace crossover::analysis

#include "plot_elements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace crossover::plot {

namespace {

std::string WithSeparator(std::string text, char separator)
{
    if (const auto point = text.find('.'); point != std::string::npos)
        text[point] = separator;
    return text;
}

// "1e+09" as "1e9": the sign and the zeros only widen a tick label.
std::string CompactExponent(std::string text)
{
    const auto e = text.find('e');
    if (e == std::string::npos)
        return text;
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent[0] == '-';
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    return text.substr(0, e + 1) + (negative ? "-" : "") + exponent;
}

constexpr double kTickSize = 10;
constexpr double kLabelGap = 8;  // the least space between two tick labels

// A round frequency: n hundredths of 10^k, so that sets of ticks can be compared exactly.
struct Mark {
    int k, n;
    long double frequency;
    bool operator<(const Mark& other) const { return k != other.k ? k < other.k : n < other.n; }
    bool operator==(const Mark& other) const { return k == other.k && n == other.n; }
};

std::vector<Mark> Marks(long double low, long double high, const std::vector<int>& mantissas, int every)
{
    std::vector<Mark> marks;
    for (int k = static_cast<int>(std::floor(low)); k <= static_cast<int>(std::ceil(high)); ++k) {
        if (((k % every) + every) % every != 0)
            continue;
        const long double power = std::pow(10.0L, k);
        // Every mark of a decade wholly inside the range is shown; only the ends need a logarithm.
        const bool inside = k >= low && k + 1 <= high;
        for (const int n : mantissas) {
            const long double f = (static_cast<long double>(n) / 100) * power;
            if (inside) {
                marks.push_back({k, n, f});
                continue;
            }
            const long double position = std::log10(f);
            if (position >= low - 1e-9L && position <= high + 1e-9L)
                marks.push_back({k, n, f});
        }
    }
    return marks;
}

std::vector<int> Stepped(int step)
{
    std::vector<int> mantissas;
    for (int n = 100; n < 1000; n += step)
        mantissas.push_back(n);
    return mantissas;
}

}  // namespace

std::string Short(long double x, char separator, int digits)
{
    // to_chars, not printf: a Qt program runs under the user's LC_NUMERIC.
    char text[48];
    const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, digits).ptr;
    return WithSeparator(std::string(text, end), separator);
}

std::string HertzText(long double f, char separator)
{
    if (f >= 1e6L)
        return Short(f / 1e6L, separator) + " MHz";
    if (f >= 1000)
        return Short(f / 1000, separator) + " kHz";
    return Short(f, separator) + " Hz";
}

std::string TickText(long double f, char separator)
{
    if (f >= 1e9L || f < 1e-3L)
        return CompactExponent(Short(f, separator));
    if (f >= 1e6L)
        return Short(f / 1e6L, separator) + "M";
    if (f >= 1000)
        return Short(f / 1000, separator) + "k";
    return Short(f, separator);
}

std::string LowerBoundText(long double x, char separator)
{
    if (!std::isfinite(x) || x <= 0)
        return Short(x, separator);
    // Eighteen digits first, so that the binary neighbour of a decimal value is not cut below it.
    char text[64] = {};
    std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific, 17);
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // A whole number keeps its every digit rather than turn into an exponent.
    const int kept = std::clamp(exponent + 1, 4, 18);
    const std::string digits = std::string(1, text[0]) + std::string(text + 2, text + 1 + kept);
    const long double cut = std::strtold(digits.c_str(), nullptr) * std::pow(10.0L, exponent - (kept - 1));
    return Short(cut, separator, kept);
}

double TextWidth(std::string_view utf8, double size)
{
    const auto characters = std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return 0.55 * size * static_cast<double>(characters);
}

FrequencyAxis::FrequencyAxis(long double from, long double to)
    : from_(from), to_(to), low_(std::log10(from)), high_(std::log10(to))
{
}

double FrequencyAxis::X(const Box& box, long double f) const { return XOfLog(box, std::log10(f)); }

double FrequencyAxis::XOfLog(const Box& box, long double log10f) const
{
    return box.left + static_cast<double>((log10f - low_) / (high_ - low_)) * (box.right - box.left);
}

long double FrequencyAxis::FrequencyAt(const Box& box, double x) const
{
    return std::pow(10.0L, low_ + (high_ - low_) * static_cast<long double>((x - box.left) / (box.right - box.left)));
}

double FrequencyAxis::DecadeWidth(const Box& box) const
{
    return (box.right - box.left) / static_cast<double>(high_ - low_);
}

std::vector<Tick> FrequencyAxis::Ticks(const Box& box, char separator, double labelSize) const
{
    const auto fits = [&](const std::vector<Mark>& marks) {
        for (std::size_t i = 1; i < marks.size(); ++i) {
            const long double a = marks[i - 1].frequency, b = marks[i].frequency;
            const double room = (TextWidth(TickText(a, separator), labelSize)
                                 + TextWidth(TickText(b, separator), labelSize)) / 2 + kLabelGap * labelSize / kTickSize;
            if (X(box, b) - X(box, a) < room)
                return false;
        }
        return true;
    };

    // The sets from the coarsest to the finest, as mantissas and a decade step;
    // a set's marks are made only when the coarser one fits, since the finest
    // sets of a wide range run to thousands.
    std::vector<std::pair<std::vector<int>, int>> sets;
    const int decades = static_cast<int>(std::ceil(high_) - std::floor(low_));
    std::vector<int> everies{1};
    for (int scale = 1; everies.back() < decades; scale *= 10)
        for (const int m : {2, 5, 10})
            everies.push_back(m * scale);
    for (auto every = everies.rbegin(); every != everies.rend(); ++every)
        sets.push_back({{100}, *every});
    sets.push_back({{100, 200, 500}, 1});
    for (const int step : {100, 50, 20, 10, 5, 2, 1})
        sets.push_back({Stepped(step), 1});

    std::size_t chosen = 0;
    std::vector<Mark> labelled = Marks(low_, high_, sets[0].first, sets[0].second);
    while (chosen + 1 < sets.size()) {
        std::vector<Mark> finer = Marks(low_, high_, sets[chosen + 1].first, sets[chosen + 1].second);
        if (!fits(finer))
            break;
        labelled = std::move(finer);
        ++chosen;
    }

    std::vector<Mark> lines = Marks(low_, high_, DecadeWidth(box) >= 12 ? std::vector<int>{100, 200, 500} : std::vector<int>{100}, 1);
    lines.insert(lines.end(), labelled.begin(), labelled.end());
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

    std::vector<Tick> ticks;
    for (const Mark& mark : lines) {
        const bool hasLabel = std::binary_search(labelled.begin(), labelled.end(), mark);
        ticks.push_back({mark.frequency, mark.n == 100, hasLabel, hasLabel ? TickText(mark.frequency, separator) : std::string()});
    }
    return ticks;
}

}  // namespace crossover::plot

#pragma once

// The drawing vocabulary of the response plot: SVG elements at a tenth of a
// pixel, number labels with the program's decimal separator, and the
// logarithmic frequency axis.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plot {

struct Box {
    double left, top, right, bottom;
};

std::string Fixed(double x);

// A short number for a label, with the program's decimal separator.
std::string Short(long double x, int digits = 3);
std::string HertzText(long double f);  // "3 kHz"
std::string TickText(long double f);   // "3k"

std::string Escaped(std::string_view text);
std::string Text(double x, double y, std::string_view text, const std::string& attributes = "");
std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes);

class FrequencyAxis {
public:
    FrequencyAxis(long double from, long double to) : low_(std::log10(from)), high_(std::log10(to)) {}
    double X(const Box& box, long double f) const
    {
        return box.left + static_cast<double>((std::log10(f) - low_) / (high_ - low_)) * (box.right - box.left);
    }
    long double From() const { return std::pow(10.0L, low_); }
    long double To() const { return std::pow(10.0L, high_); }
    double DecadeWidth(const Box& box) const { return (box.right - box.left) / static_cast<double>(high_ - low_); }

    // Grid lines at every decade and at its 2 and 5, labels where they fit.
    std::string Draw(const Box& box) const;

private:
    long double low_, high_;
};

template <typename ToY>
std::string Curve(const FrequencyAxis& axis, const Box& box, const std::vector<long double>& frequencies,
                  const std::vector<long double>& values, ToY toY, const std::string& attributes)
{
    std::string d;
    d.reserve(frequencies.size() * 14);
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        d += (i == 0 ? "M" : "L") + Fixed(axis.X(box, frequencies[i])) + " " + Fixed(toY(values[i]));
    return "<path d=\"" + d + "\" fill=\"none\" stroke-linejoin=\"round\" " + attributes + "/>\n";
}

}  // namespace plot

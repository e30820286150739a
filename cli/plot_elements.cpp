#include "plot_elements.h"

#include <cstdio>

#include "report.h"
#include "separator.h"

namespace plot {

std::string Fixed(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", x);
    return text;
}

std::string Short(long double x, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*Lg", digits, x);
    return WithSeparator(text, crossover::DecimalSeparator());
}

std::string HertzText(long double f)
{
    if (f >= 1e6L)
        return Short(f / 1e6L) + " MHz";
    if (f >= 1000)
        return Short(f / 1000) + " kHz";
    return Short(f) + " Hz";
}

std::string TickText(long double f)
{
    if (f >= 1e6L)
        return Short(f / 1e6L) + "M";
    if (f >= 1000)
        return Short(f / 1000) + "k";
    return Short(f);
}

std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Text(double x, double y, std::string_view text, const std::string& attributes)
{
    return "<text x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) + "\"" + (attributes.empty() ? "" : " " + attributes) + ">"
           + Escaped(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes)
{
    return "<line x1=\"" + Fixed(x1) + "\" y1=\"" + Fixed(y1) + "\" x2=\"" + Fixed(x2) + "\" y2=\"" + Fixed(y2) + "\" "
           + attributes + "/>\n";
}

std::string FrequencyAxis::Draw(const Box& box) const
{
    std::string out;
    const double decade = DecadeWidth(box);
    const int every = decade >= 32 ? 1 : static_cast<int>(std::ceil(32 / decade));
    for (int k = static_cast<int>(std::floor(low_)); k <= static_cast<int>(std::ceil(high_)); ++k) {
        for (const int step : {1, 2, 5}) {
            const long double f = step * std::pow(10.0L, k);
            const long double position = std::log10(f);
            if (position < low_ - 1e-9L || position > high_ + 1e-9L)
                continue;
            const double x = X(box, f);
            const bool major = step == 1;
            if (decade < 12 && !major)
                continue;
            out += Line(x, box.top, x, box.bottom,
                        major ? "stroke=\"#b4b4b4\" stroke-width=\"0.9\"" : "stroke=\"#e2e2e2\" stroke-width=\"0.8\"");
            const bool labelled = major ? (k % every == 0) : decade >= 110;
            if (labelled)
                out += Text(x, box.bottom + 14, TickText(f), "text-anchor=\"middle\" font-size=\"10\" fill=\"#333\"");
        }
    }
    out += Text((box.left + box.right) / 2, box.bottom + 30, "Frekvencia [Hz]",
                "text-anchor=\"middle\" font-size=\"11\" fill=\"#333\"");
    return out;
}

}  // namespace plot

#pragma once

// The plot's vocabulary apart from any surface: number labels with the
// program's decimal separator, and the logarithmic frequency axis.
#include <string>
#include <string_view>
#include <vector>

#include "painter.h"

namespace crossover::plot {

// The curves' colours on every plot: each driver's, woofer first, and the sums'.
inline constexpr const char* kDriverColours[3] = {"#1f5fa8", "#2e8b3a", "#c8312b"};
inline constexpr const char* kSumColour = "#111111";
// A reference design's: lighter shades of the same, long-dashed; a measurement laid over the sums.
inline constexpr const char* kReferenceDriverColours[3] = {"#8fb3dc", "#93c99b", "#e69a96"};
inline constexpr const char* kReferenceColour = "#8a8a8a";
inline const std::vector<double> kReferenceDash{10, 3, 2, 3};
inline constexpr const char* kOverlayColour = "#e08a00";

// A short number for a label.
std::string Short(long double x, char separator, int digits = 3);
std::string HertzText(long double f, char separator);  // "3 kHz"
std::string TickText(long double f, char separator);   // "3k", "1e12"
// Four significant digits (more for a larger whole number), cut towards zero: a minimum of 3.9968 reads
// "3.996", never a round "4" that it does not reach.
std::string LowerBoundText(long double x, char separator);

// The width of a text of the plot's sans-serif font, estimated, so that the
// layout can keep labels apart on every surface alike.
double TextWidth(std::string_view utf8, double size);

struct Tick {
    long double frequency;
    bool major;    // a decade
    bool labelled;
    std::string label;
};

class FrequencyAxis {
public:
    FrequencyAxis(long double from, long double to);
    double X(const Box& box, long double f) const;
    // The same from log10(f), which a caller drawing many curves on one grid takes once.
    double XOfLog(const Box& box, long double log10f) const;
    long double FrequencyAt(const Box& box, double x) const;
    long double From() const { return from_; }
    long double To() const { return to_; }
    long double LogFrom() const { return low_; }  // log10 of From()
    double DecadeWidth(const Box& box) const;

    // Grid lines at every decade, and at its 2 and 5 where there is room; labels
    // on the finest set of round frequencies whose labels stay apart, down to
    // steps of a hundredth of a decade's start for a narrow range.
    std::vector<Tick> Ticks(const Box& box, char separator, double labelSize = 10) const;

private:
    long double from_, to_, low_, high_;
};

}  // namespace crossover::plot

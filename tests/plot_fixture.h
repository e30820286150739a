#pragma once

// Responses made up point by point, so that a plot test can put a spike, a gap
// or an exact null exactly where it wants; and a painter that keeps what it is asked to draw.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "painter.h"
#include "plot_layout.h"
#include "response.h"

namespace plot_fixture {

using crossover::analysis::Complex;
using crossover::plot::Point;

inline crossover::analysis::Trace MakeTrace(const std::vector<Complex>& values)
{
    std::shared_ptr<Complex[]> block(new Complex[values.size()]);
    std::copy(values.begin(), values.end(), block.get());
    return {std::span<const Complex>(block.get(), values.size()), block};
}

// n points from 10 Hz to 40 kHz, log-spaced.
inline std::vector<long double> Grid(std::size_t n)
{
    std::vector<long double> f(n);
    for (std::size_t i = 0; i < n; ++i)
        f[i] = 10 * std::pow(4000.0L, static_cast<long double>(i) / static_cast<long double>(n - 1));
    return f;
}

// One 12 dB page: a woofer low-pass section whose gain is given, the sum the same, and a load.
inline crossover::analysis::Response OnePage(std::vector<long double> f, const std::vector<Complex>& gain,
                                             const std::vector<Complex>& load, long double minimumOhms = 8,
                                             long double minimumHz = 1000, bool padded = false)
{
    using namespace crossover::analysis;
    Response response;
    response.frequencies = std::move(f);
    const Trace gainTrace = MakeTrace(gain);
    SectionResponse section{crossover::FilterSection::LowPass, Driver::Woofer, false, padded, gainTrace, gainTrace, std::nullopt};
    response.pages.push_back({crossover::SlopePage::Slope12dB, {section}, gainTrace, MakeTrace(load), minimumOhms,
                              minimumHz, std::nullopt, std::nullopt});
    return response;
}

inline crossover::plot::PlotInput InputOf(const crossover::analysis::Response& exact)
{
    crossover::plot::PlotInput input;
    input.exact = &exact;
    input.driverCaptions = {"Hlbokotónový", "Stredotónový", "Vysokotónový"};
    input.impedance = {8, 0, 6};
    input.crossovers = {3000};
    return input;
}

struct RecordedCurve {
    crossover::plot::Runs runs;
    std::string colour;
    bool dashed;
    std::size_t Points() const
    {
        std::size_t n = 0;
        for (const auto& run : runs)
            n += run.size();
        return n;
    }
};

struct RecordedText {
    Point at;
    std::string text;
    crossover::plot::TextStyle style;
};

class RecordingPainter : public crossover::plot::Painter {
public:
    void Begin(double w, double h) override { width = w, height = h; }
    void Line(Point, Point, const crossover::plot::Pen& pen) override { lines.push_back(pen.colour); }
    void Curve(const crossover::plot::Runs& runs, const crossover::plot::Pen& pen) override
    {
        curves.push_back({runs, pen.colour, !pen.dash.empty()});
    }
    void Frame(const crossover::plot::Box&, const crossover::plot::Pen&) override {}
    void Area(const crossover::plot::Runs& outlines, const std::string& colour, double) override
    {
        areas.push_back({outlines, colour, false});
    }
    void Dot(Point centre, double, const std::string&, bool filled) override { dots.push_back({centre, filled}); }
    void Text(Point at, std::string_view text, const crossover::plot::TextStyle& style) override
    {
        texts.push_back({at, std::string(text), style});
    }
    void PushClip(const crossover::plot::Box&) override { ++depth; }
    void PopClip() override { --depth; }

    std::vector<RecordedCurve> Curves(const std::string& colour) const
    {
        std::vector<RecordedCurve> found;
        std::copy_if(curves.begin(), curves.end(), std::back_inserter(found),
                     [&](const RecordedCurve& c) { return c.colour == colour; });
        return found;
    }
    // The texts that contain a part.
    std::vector<RecordedText> Texts(const std::string& part) const
    {
        std::vector<RecordedText> found;
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(found),
                     [&](const RecordedText& t) { return t.text.find(part) != std::string::npos; });
        return found;
    }

    std::vector<RecordedText> ExactTexts(const std::string& text) const
    {
        std::vector<RecordedText> found;
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(found),
                     [&](const RecordedText& t) { return t.text == text; });
        return found;
    }

    double width = 0, height = 0;
    int depth = 0;
    std::vector<std::string> lines;
    std::vector<RecordedCurve> curves;
    std::vector<RecordedCurve> areas;  // filled outlines, never dashed
    std::vector<std::pair<Point, bool>> dots;
    std::vector<RecordedText> texts;
};

inline const char* const kWooferColour = "#1f5fa8";
inline const char* const kSumColour = "#111111";
inline const char* const kLoadColour = "#7b3294";

}  // namespace plot_fixture

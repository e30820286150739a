// The step responses as a plot: a panel per page, electrical and, with the
// drivers' pressures, acoustic, over the time in which the curves settle.
#include <algorithm>
#include <cmath>
#include <limits>

#include "alignment.h"
#include "plot_elements.h"
#include "response_files.h"
#include "step_files.h"
#include "svg_painter.h"

namespace crossover::report {

namespace {

using crossover::analysis::PageStep;
using crossover::analysis::SectionStep;
using crossover::analysis::StepResponse;
using namespace crossover::plot;

constexpr double kWidth = 980, kLeft = 80, kRight = 950, kPanelHeight = 210, kRowGap = 70, kTop = 90;
constexpr std::size_t kFewestShown = 16;

// The samples drawn, first and one past the last.
struct Shown {
    std::size_t first, end;
};

struct Curve {
    const std::vector<double>* values;
    std::string colour;
    double width;
    std::string caption;
    std::vector<double> dash = {};  // a reference's
};

struct PanelCurves {
    std::string title;
    std::vector<Curve> curves;
};

// From a tenth before the start to where every curve stays within 1 % of its
// peak about its final value, and half as long again: what happens, not the long rest.
Shown ShownSamples(const std::vector<PanelCurves>& panels, std::size_t points)
{
    const std::size_t start = points / 2;
    std::size_t settled = start;
    for (const PanelCurves& panel : panels)
        for (const Curve& curve : panel.curves) {
            const std::vector<double>& v = *curve.values;
            double peak = 0;
            for (const double x : v)
                peak = std::isfinite(x) ? std::max(peak, std::fabs(x)) : peak;
            for (std::size_t n = v.size(); n-- > 0;)
                if (std::fabs(v[n] - v.back()) > 0.01 * peak) {
                    settled = std::max(settled, n + 1);
                    break;
                }
        }
    const std::size_t after = std::max((settled - start) * 3 / 2, kFewestShown);
    return {start - std::min(start, std::max(after / 10, std::size_t{2})), std::min(points, start + after)};
}

// Round steps of 1, 2 or 5 times a power of ten, about `count` of them over the span.
double TickStep(double span, int count)
{
    const double raw = span / count, decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw)
            return m * decade;
    return 10 * decade;
}

void DrawPanel(Painter& painter, const PanelCurves& panel, const StepResponse& step, Shown shown, double top,
               char separator)
{
    const Box box{kLeft, top, kRight, top + kPanelHeight};
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const Curve& curve : panel.curves)
        for (std::size_t n = shown.first; n < shown.end; ++n)
            if (std::isfinite((*curve.values)[n])) {
                low = std::min(low, (*curve.values)[n]);
                high = std::max(high, (*curve.values)[n]);
            }
    painter.Text({kLeft, top - 10}, panel.title, {14, "", true});
    painter.Frame(box, {"#333", 1});
    if (!(low <= high)) {
        painter.Text({(kLeft + kRight) / 2, top + kPanelHeight / 2}, "Nedá sa vypočítať.", {14, "#c00000", false, Anchor::Middle});
        return;
    }
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    const double margin = std::max(high - low, 1e-12) * 0.08;
    low -= margin;
    high += margin;
    const double startMs = static_cast<double>(step.TimeMs(shown.first));
    const double endMs = static_cast<double>(step.TimeMs(shown.end - 1));
    const auto x = [&](double ms) { return kLeft + (kRight - kLeft) * (ms - startMs) / (endMs - startMs); };
    const auto y = [&](double v) { return box.bottom - (box.bottom - box.top) * (v - low) / (high - low); };

    const double timeStep = TickStep(endMs - startMs, 8);
    for (double ms = std::ceil(startMs / timeStep) * timeStep; ms <= endMs; ms += timeStep) {
        const bool zero = std::fabs(ms) < timeStep * 1e-6;
        painter.Line({x(ms), box.top}, {x(ms), box.bottom}, zero ? Pen{"#999", 1} : Pen{"#e2e2e2", 0.8});
        painter.Text({x(ms), box.bottom + 16}, Short(zero ? 0 : ms, separator, 4), {12, "#333", false, Anchor::Middle});
    }
    const double valueStep = TickStep(high - low, 5);
    for (double v = std::ceil(low / valueStep) * valueStep; v <= high; v += valueStep) {
        const bool zero = std::fabs(v) < valueStep * 1e-6;
        painter.Line({box.left, y(v)}, {box.right, y(v)}, zero ? Pen{"#999", 1} : Pen{"#e2e2e2", 0.8});
        painter.Text({box.left - 6, y(v) + 4}, Short(zero ? 0 : v, separator, 3), {12, "#333", false, Anchor::End});
    }
    painter.Text({kRight, box.bottom + 34}, "čas (ms)", {12, "#333", false, Anchor::End});

    painter.PushClip(box);
    for (const Curve& curve : panel.curves) {
        Runs runs(1);
        for (std::size_t n = shown.first; n < shown.end; ++n) {
            const double v = (*curve.values)[n];
            if (std::isfinite(v))
                runs.back().push_back({x(static_cast<double>(step.TimeMs(n))), y(v)});
            else if (!runs.back().empty())
                runs.emplace_back();
        }
        painter.Curve(runs, {curve.colour, curve.width, curve.dash});
    }
    painter.PopClip();
    double legend = kLeft + 10;
    for (const Curve& curve : panel.curves) {
        painter.Line({legend, top + 16}, {legend + 22, top + 16}, {curve.colour, curve.width, curve.dash});
        painter.Text({legend + 28, top + 20}, curve.caption, {12, "", false, Anchor::Start, true});
        legend += 40 + TextWidth(curve.caption, 12);
    }
}

std::string Caption(const PageStep& page)
{
    return page.alignment ? crossover::analysis::AlignmentPageName(*page.alignment)
                          : std::string(crossover::PageCaption(page.page));
}

// The reference's page of the same kind, if it has one.
const PageStep* MatchingPage(const StepResponse* reference, const PageStep& page)
{
    if (reference)
        for (const PageStep& other : reference->pages)
            if (other.page == page.page && other.alignment == page.alignment)
                return &other;
    return nullptr;
}

}  // namespace

std::string StepSvg(const StepResponse& step, char separator, const StepResponse* reference)
{
    std::vector<PanelCurves> panels;
    for (const PageStep& page : step.pages) {
        const PageStep* other = MatchingPage(reference, page);
        PanelCurves electrical{Caption(page) + " — elektricky, napätie pri skoku 1 V (V)", {}};
        PanelCurves acoustic{Caption(page) + " — akusticky (Pa)", {}};
        for (const SectionStep& section : page.sections) {
            const std::string colour = kDriverColours[static_cast<std::size_t>(section.driver)];
            electrical.curves.push_back({&section.gain, colour, 1.4, std::string(DriverCaption(section.driver))});
            if (!section.spl.empty())
                acoustic.curves.push_back({&section.spl, colour, 1.4, std::string(DriverCaption(section.driver))});
        }
        electrical.curves.push_back({&page.sum, kSumColour, 2.2, "Súčet"});
        if (other)
            electrical.curves.push_back({&other->sum, kReferenceColour, 2, "Porovnanie", kReferenceDash});
        panels.push_back(std::move(electrical));
        if (!page.splSum.empty()) {
            acoustic.curves.push_back({&page.splSum, kSumColour, 2.2, "Súčet SPL"});
            if (other && !other->splSum.empty())
                acoustic.curves.push_back({&other->splSum, kReferenceColour, 2, "Porovnanie", kReferenceDash});
            panels.push_back(std::move(acoustic));
        }
    }
    const Shown shown = ShownSamples(panels, step.points);
    SvgPainter painter;
    painter.Begin(kWidth, kTop + static_cast<double>(panels.size()) * (kPanelHeight + kRowGap));
    painter.Text({kWidth / 2, 30}, "Skoková odozva výhybky", {19, "", true, Anchor::Middle});
    painter.Text({kWidth / 2, 54},
                 "Vzorkovanie " + Short(step.sampleRateHz, separator, 6) + " Hz, " + std::to_string(step.points)
                     + " bodov inverznej FFT" + (step.tapered ? "; merania mimo rozsahu doznievajú cez oktávu." : "."),
                 {13, "#333", false, Anchor::Middle});
    for (std::size_t p = 0; p < panels.size(); ++p)
        DrawPanel(painter, panels[p], step, shown, kTop + 20 + static_cast<double>(p) * (kPanelHeight + kRowGap),
                  separator);
    return painter.Finish();
}

}  // namespace crossover::report

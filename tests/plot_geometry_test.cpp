// Every page alone with every choice of panels, at the sizes a window gives it:
// no text runs off the plot, into another text or across a panel it does not
// belong to. Text boxes are estimated as the layout estimates them.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "curve_recorder.h"
#include "evaluation.h"
#include "plot_fixture.h"
#include "response_plot.h"

namespace {

using crossover::plot::Anchor;
using crossover::plot::PanelKind;
using crossover::plot::PlotLayout;
using crossover::plot::PlotView;
using plot_fixture::RecordedText;
using plot_fixture::RecordingPainter;

struct TextBox {
    double left, top, right, bottom;
};

// Ascent and descent as parts of the size; bold a tenth wider, as the layout reckons.
TextBox BoxOf(const RecordedText& text)
{
    const double size = text.style.size;
    const double width = crossover::plot::TextWidth(text.text, size) * (text.style.bold ? 1.1 : 1);
    const double start = text.style.anchor == Anchor::Start ? 0 : text.style.anchor == Anchor::Middle ? -width / 2 : -width;
    if (text.style.rotation == -90)
        return {text.at.x - 0.75 * size, text.at.y - start - width, text.at.x + 0.25 * size, text.at.y - start};
    return {text.at.x + start, text.at.y - 0.75 * size, text.at.x + start + width, text.at.y + 0.25 * size};
}

bool Meet(const TextBox& a, const TextBox& b)
{
    // Half a pixel of slack: boxes that touch are apart.
    return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
}

bool Inside(const TextBox& a, const crossover::plot::Box& b)
{
    return a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
}

// Three-way, modelled woofer with its networks, a pad, E12 parts and an alignment page;
// crossovers close enough for the 18 dB page's load to fall below the amplifier's limit.
struct Analysed {
    crossover::engine::ResponseReport report;
    crossover::analysis::StepResponse step;
};

Analysed Report(const char* upper)
{
    crossover::design::DesignSettings settings;
    settings.bands = crossover::design::Bands::ThreeWay;
    settings.woofer = "8";
    settings.midrange = "8";
    settings.tweeter = "6";
    settings.lower = "500";
    settings.upper = upper;
    settings.attenuation = "6";
    settings.drivers[0] = crossover::design::DriverSettings{"6.2", "0.9", "38", "3.1", "0.42", {}, {}, {}};
    settings.series = crossover::analysis::ESeries::E12;
    settings.alignment = crossover::design::AlignmentSettings{"LR4", "BW3"};
    crossover::engine::MeasurementStore store;
    crossover::engine::Evaluation evaluation = crossover::engine::Evaluate(
        settings, {{"", true}, crossover::engine::BandDrawing::Now, crossover::analysis::Delays::With}, store);
    EXPECT_TRUE(evaluation.Analysed());
    crossover::analysis::StepResponse step =
        crossover::analysis::AnalyseStep(*evaluation.design, evaluation.inputs.grid.inversion, {});
    return {std::move(*evaluation.report), std::move(step)};
}

bool IsCrossoverLabel(const RecordedText& text)
{
    return text.text.starts_with("f = ") || text.text.starts_with("fL = ") || text.text.starts_with("fH = ");
}

// A crossover's label in a level panel lies where no curve runs through it.
void ExpectCrossoversClearOfTheCurves(const PlotLayout& layout, const RecordingPainter& painter, const std::string& what)
{
    for (const RecordedText& text : painter.texts) {
        if (!IsCrossoverLabel(text))
            continue;
        const bool inLevel = std::any_of(layout.Panels().begin(), layout.Panels().end(), [&](const auto& panel) {
            return panel.kind == PanelKind::Level && text.at.x >= panel.box.left && text.at.x <= panel.box.right
                   && text.at.y >= panel.box.top && text.at.y <= panel.box.bottom;
        });
        if (!inLevel)
            continue;
        const TextBox b = BoxOf(text);
        const crossover::plot::Box box{b.left, b.top, b.right, b.bottom};
        for (const auto& curve : painter.curves) {
            bool crosses = false;
            for (const auto& run : curve.runs)
                for (std::size_t i = 1; i < run.size(); ++i)
                    crosses = crosses || crossover::plot::SegmentCrosses(run[i - 1], run[i], box);
            EXPECT_FALSE(crosses) << what << ": " << text.text << " over a curve of " << curve.colour;
        }
    }
}

// Every text inside the plot, clear of every other text and of the panels it does not belong to;
// unless crowded, each crossover's label clear of the curves too.
void ExpectTidy(const PlotLayout& layout, const RecordingPainter& painter, const std::string& what,
                bool crowded = false)
{
    const crossover::plot::Box plot{0, 0, layout.Width(), layout.Height()};
    std::vector<TextBox> boxes;
    for (const RecordedText& text : painter.texts) {
        const TextBox box = BoxOf(text);
        EXPECT_TRUE(Inside(box, plot)) << what << ": cut: " << text.text;
        for (const auto& panel : layout.Panels()) {
            const crossover::plot::Box& b = panel.box;
            const bool anchored = text.at.x >= b.left && text.at.x <= b.right && text.at.y >= b.top
                                  && text.at.y <= b.bottom;
            // A note over the curves is haloed and stays in its panel; the rest keep out.
            if (text.style.halo && anchored)
                EXPECT_TRUE(Inside(box, b)) << what << ": out of its panel: " << text.text;
            else
                EXPECT_FALSE(Meet(box, {b.left, b.top, b.right, b.bottom}))
                    << what << ": over panel " << static_cast<int>(panel.kind) << ": " << text.text;
        }
        for (std::size_t j = 0; j < boxes.size(); ++j)
            EXPECT_FALSE(Meet(box, boxes[j])) << what << ": " << text.text << " over " << painter.texts[j].text;
        boxes.push_back(box);
    }
    if (!crowded)
        ExpectCrossoversClearOfTheCurves(layout, painter, what);
}

TEST(OnePageGeometry, NoTextIsCutOverlapsAnotherOrCrossesAPanel)
{
    for (const char* upper : {"4000", "700"}) {
        const Analysed analysed = Report(upper);
        const crossover::engine::ResponseReport& report = analysed.report;
        crossover::plot::PlotInput input = crossover::report::ResponsePlotInput(report);
        input.step = &analysed.step;
        bool warned = false;
        for (std::size_t page = 0; page < report.exact.pages.size(); ++page)
            for (unsigned panels = 1; panels < 1u << crossover::plot::kPanelKinds; ++panels)
                for (const auto& fit : {std::optional<crossover::plot::Size>{},
                                        std::optional<crossover::plot::Size>{{900, 430}},
                                        std::optional<crossover::plot::Size>{{1500, 800}}}) {
                    PlotView view;
                    view.page = page;
                    view.fit = fit;
                    for (std::size_t k = 0; k < crossover::plot::kPanelKinds; ++k)
                        view.panels[k] = (panels >> k & 1) != 0;
                    const PlotLayout layout(input, view);
                    RecordingPainter painter;
                    layout.Draw(painter);
                    const std::string what = std::string(upper) + " page " + std::to_string(page) + " panels "
                                             + std::to_string(panels) + (fit ? " fitted " + std::to_string(fit->width) : "");
                    for (const RecordedText& text : painter.texts)
                        warned = warned || text.text.starts_with("Pozor");
                    ExpectTidy(layout, painter, what);
                }
        EXPECT_EQ(warned, std::string(upper) == "700");
    }
}

// Laid out for a window's 12 px text: drawn at the window's pixels, every page alone and all
// of them, every choice of panels, no text under 12 px, none cut, over another or a panel.
TEST(ReadableGeometry, EveryTextAtLeastTheWindowsAndTidy)
{
    constexpr double kWindowText = 12;
    for (const char* upper : {"4000", "700"}) {
        const Analysed analysed = Report(upper);
        const crossover::engine::ResponseReport& report = analysed.report;
        crossover::plot::PlotInput input = crossover::report::ResponsePlotInput(report);
        input.step = &analysed.step;
        bool warned = false;
        std::vector<std::optional<std::size_t>> pages{std::nullopt};
        for (std::size_t page = 0; page < report.exact.pages.size(); ++page)
            pages.push_back(page);
        for (const auto& page : pages)
            for (unsigned panels = 1; panels < 1u << crossover::plot::kPanelKinds; ++panels)
                for (const crossover::plot::Size fit : {crossover::plot::Size{727, 340}, crossover::plot::Size{1000, 600}}) {
                    PlotView view;
                    view.page = page;
                    view.fit = fit;
                    view.minimumTextPx = kWindowText;
                    for (std::size_t k = 0; k < crossover::plot::kPanelKinds; ++k)
                        view.panels[k] = (panels >> k & 1) != 0;
                    const PlotLayout layout(input, view);
                    RecordingPainter painter;
                    layout.Draw(painter);
                    const std::string what = std::string(upper) + (page ? " page " + std::to_string(*page) : " all pages")
                                             + " panels " + std::to_string(panels) + " at " + std::to_string(fit.width);
                    // One pixel of the layout is one of the window's: as wide, and no lower.
                    EXPECT_EQ(layout.Width(), fit.width) << what;
                    EXPECT_GE(layout.Height(), fit.height - 1e-6) << what;
                    for (const auto& panel : layout.Panels())
                        EXPECT_GE(panel.box.bottom - panel.box.top, 100 - 1e-9) << what;
                    for (const RecordedText& text : painter.texts) {
                        warned = warned || text.text.starts_with("Pozor");
                        EXPECT_GE(text.style.size, kWindowText - 1e-9) << what << ": " << text.text;
                        // The lowest loads stand under their panel, off the curves, on every page.
                        if (text.text.find("min. ") != std::string::npos) {
                            for (const auto& panel : layout.Panels()) {
                                EXPECT_FALSE(text.at.x > panel.box.left && text.at.x <= panel.box.right
                                             && text.at.y > panel.box.top && text.at.y < panel.box.bottom)
                                    << what << ": " << text.text;
                            }
                        }
                    }
                    // Four pages' slopes in 727 px leave some label no clear place.
                    ExpectTidy(layout, painter, what, !page && fit.width < 800);
                }
        EXPECT_EQ(warned, std::string(upper) == "700");
        // The notes the plot leaves to the window are there to give.
        PlotView view;
        view.fit = crossover::plot::Size{727, 340};
        view.minimumTextPx = kWindowText;
        EXPECT_FALSE(PlotLayout(input, view).Notes().empty());
    }
}

}  // namespace

#include <cmath>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "curve_recorder.h"
#include "plot_fixture.h"
#include "plot_layout.h"
#include "svg_painter.h"

using namespace plot_fixture;
using crossover::plot::Box;
using crossover::plot::FrequencyAxis;
using crossover::plot::PanelKind;
using crossover::plot::PlotInput;
using crossover::plot::PlotLayout;
using crossover::plot::PlotView;

namespace {

const long double kNaN = std::numeric_limits<long double>::quiet_NaN();
const long double kInf = std::numeric_limits<long double>::infinity();

const crossover::plot::Panel& PanelOf(const PlotLayout& layout, PanelKind kind)
{
    for (const auto& panel : layout.Panels())
        if (panel.kind == kind)
            return panel;
    throw std::logic_error("no such panel");
}

RecordingPainter Drawn(const PlotInput& input, const PlotView& view = {})
{
    RecordingPainter painter;
    PlotLayout(input, view).Draw(painter);
    return painter;
}

std::vector<Complex> Constant(std::size_t n, Complex value) { return std::vector<Complex>(n, value); }

}  // namespace

TEST(PlotCurves, AMillionPointsKeepEveryExtremeInAFewThousandVertices)
{
    const std::size_t n = 1000000;
    std::vector<Complex> gain = Constant(n, 0.5L);
    gain[543210] = 1.4L;  // one point at +2.92 dB, the spike a pixel must still show
    gain[543211] = 0.01L;  // and its neighbour at -40 dB
    const auto response = OnePage(Grid(n), gain, Constant(n, 8));
    const PlotInput input = InputOf(response);
    const PlotLayout layout(input);
    const auto& level = PanelOf(layout, PanelKind::Level);

    const RecordingPainter painter = Drawn(input);
    const auto woofer = painter.Curves(kWooferColour);
    ASSERT_EQ(woofer.size(), 1u);
    EXPECT_LE(woofer[0].Points(), 4 * 580u);
    double top = 1e9, bottom = -1e9;
    for (const auto& run : woofer[0].runs)
        for (const Point& p : run)
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    EXPECT_DOUBLE_EQ(top, level.Y(20 * std::log10(1.4L)));
    EXPECT_DOUBLE_EQ(bottom, level.Y(-40));

    const std::string svg = crossover::plot::PlotSvg(input);
    EXPECT_LT(svg.size(), 3'000'000u);
}

TEST(PlotCurves, AValueThatIsNotFiniteBreaksTheCurveAndAnExactNullLiesBelowTheFloor)
{
    const std::size_t n = 200;
    std::vector<Complex> gain = Constant(n, 1);
    gain[50] = Complex(kNaN, 0);
    gain[120] = Complex(kInf, 1);
    std::vector<Complex> load = Constant(n, 8);
    load[10] = Complex(1, kNaN);
    auto response = OnePage(Grid(n), gain, load);
    std::vector<Complex> sum = Constant(n, 1);
    sum[80] = 0;  // an exact null: a level of -inf, drawn at the floor
    response.pages[0].sum = MakeTrace(sum);
    const PlotInput input = InputOf(response);
    const crossover::plot::Panel level = PanelOf(PlotLayout(input), PanelKind::Level);

    const RecordingPainter painter = Drawn(input);
    const auto woofer = painter.Curves(kWooferColour);
    ASSERT_EQ(woofer.size(), 1u);
    ASSERT_EQ(woofer[0].runs.size(), 3u);
    EXPECT_EQ(woofer[0].Points(), n - 2);
    for (const auto& run : woofer[0].runs)
        for (const Point& p : run)
            EXPECT_DOUBLE_EQ(p.y, level.Y(0));

    const auto sums = painter.Curves(kSumColour);
    ASSERT_EQ(sums.size(), 1u);
    ASSERT_EQ(sums[0].runs.size(), 1u);
    EXPECT_GT(sums[0].runs[0][80].y, level.box.bottom);
    EXPECT_EQ(painter.Curves(kLoadColour).at(0).runs.size(), 2u);
}

TEST(PlotLevels, ThePanelRisesToTheHighestLevelAndMarksWhatLiesAboveItsCeiling)
{
    const std::size_t n = 100;
    struct Case {
        long double peakDb;
        double top;
        bool marked;
    } const cases[] = {{3, 6, false}, {12.5, 15, false}, {59, 60, false}, {75, 60, true}};
    for (const Case& c : cases) {
        std::vector<Complex> gain = Constant(n, 0.5L);
        gain[40] = std::pow(10.0L, c.peakDb / 20);
        const auto response = OnePage(Grid(n), gain, Constant(n, 8));
        const PlotInput input = InputOf(response);
        EXPECT_EQ(PanelOf(PlotLayout(input), PanelKind::Level).topValue, c.top) << c.peakDb;
        const RecordingPainter painter = Drawn(input);
        EXPECT_EQ(painter.ExactTexts("+" + crossover::plot::Short(c.top, '.')).size(), 1u) << c.peakDb;
        EXPECT_EQ(painter.Texts("orezané nad +60 dB").size(), c.marked ? 1u : 0u) << c.peakDb;
    }
}

// The load's scale tops out at three times the largest nominal impedance, here 8 ohms, rounded up to
// its step: 20 ohms is 4 steps of 5 and tops at 25, 24 tops at 25 too, a flat 8 is 4 steps of 2 and tops at 10.
TEST(PlotLoads, APanelMarksTheDrawnCurvesItsScaleCutsOff)
{
    const std::size_t n = 100;  // the spike's 285 Hz lies outside the zoomed range
    struct Case {
        long double loadPeak, driverPeak;
        bool zoomed, loadShown, driverShown;
        const char* mark;  // none: nullptr
    } const cases[] = {
        {20, 0, false, true, true, nullptr},
        {30, 0, false, true, true, "orezané nad 25 Ω"},
        {30, 0, true, true, true, nullptr},
        {30, 0, false, false, true, nullptr},
        {8, 40, false, true, true, "orezané nad 10 Ω"},
        {8, 40, false, true, false, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<Complex> load = Constant(n, 8);
        load[40] = c.loadPeak;
        auto response = OnePage(Grid(n), Constant(n, 0.5L), load);
        if (c.driverPeak != 0) {
            std::vector<Complex> own = Constant(n, 6);
            own[40] = c.driverPeak;
            response.drivers.push_back({crossover::analysis::Driver::Woofer, MakeTrace(own), MakeTrace(own)});
        }
        PlotView view;
        if (c.zoomed)
            view.range = {{1000, 40000}};
        view.visible.load = c.loadShown;
        view.visible.driverOwn = c.driverShown;
        const PlotInput input = InputOf(response);
        const PlotLayout layout(input, view);
        RecordingPainter painter;
        layout.Draw(painter);
        const auto marks = painter.Texts("orezané");
        const std::string what = std::to_string(static_cast<double>(c.loadPeak)) + " "
                                 + std::to_string(static_cast<double>(c.driverPeak)) + " " + std::to_string(c.zoomed);
        if (c.mark == nullptr) {
            EXPECT_TRUE(marks.empty()) << what;
            continue;
        }
        ASSERT_EQ(marks.size(), 1u) << what;
        EXPECT_EQ(marks[0].text, c.mark);
        EXPECT_EQ(marks[0].style.colour, "#c00000");
        const Box& box = PanelOf(layout, PanelKind::Load).box;
        EXPECT_TRUE(marks[0].at.x > box.left && marks[0].at.x < box.right && marks[0].at.y > box.top
                    && marks[0].at.y < box.bottom);
    }
}

// The load's step is the least of 1, 2 or 5 times a power of ten that is at
// least a fifth of the peak, and the scale tops at the step above the peak: a
// peak of 10 ohms over the 8 ohm load is exactly five steps of 2 and tops at
// 12; just below it 9.9 tops at 10, just above it 10.1 takes steps of 5 to 15.
// A layout refers to its input, so it cannot be made from a temporary one.
static_assert(!std::is_constructible_v<PlotLayout, PlotInput&&>);
static_assert(!std::is_constructible_v<PlotLayout, PlotInput&&, const PlotView&>);
static_assert(std::is_constructible_v<PlotLayout, const PlotInput&>);

TEST(PlotLoads, TheScaleTopsAtTheStepAboveThePeak)
{
    const std::size_t n = 100;
    const struct {
        long double peak;
        double top;
    } cases[] = {{10, 12}, {9.9L, 10}, {10.1L, 15}, {20, 25}, {8, 10}, {24, 25}, {5, 6}};
    for (const auto& c : cases) {
        std::vector<Complex> load = Constant(n, c.peak < 8 ? c.peak : 8);
        load[40] = c.peak;
        const auto response = OnePage(Grid(n), Constant(n, 0.5L), load);
        const PlotInput input = InputOf(response);
        EXPECT_EQ(PanelOf(PlotLayout(input), PanelKind::Load).topValue, c.top) << static_cast<double>(c.peak);
    }
}

TEST(PlotLabels, AMinimumIsCutDownwardsSoThatItNeverReadsAsTheRoundNumberAboveIt)
{
    struct Case {
        long double value;
        const char* text;
    } const cases[] = {
        {3.9968L, "3.996"}, {4, "4"}, {0.20497L, "0.2049"}, {0.205L, "0.205"}, {1.7L, "1.7"},
        {5.4199L, "5.419"}, {12345.6L, "12345"}, {6.0L, "6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crossover::plot::LowerBoundText(c.value, '.'), c.text) << static_cast<double>(c.value);
    EXPECT_EQ(crossover::plot::LowerBoundText(3.9968L, ','), "3,996");
}

TEST(PlotLabels, BothMinimaAreShownAndALoadBelowTheLimitIsMarked)
{
    const std::size_t n = 100;
    const auto exact = OnePage(Grid(n), Constant(n, 0.5L), Constant(n, 8), 3.9968L, 548);
    const auto built = OnePage(Grid(n), Constant(n, 0.5L), Constant(n, 8), 4.2L, 600);
    PlotInput input = InputOf(exact);
    input.asBuilt = &built;
    input.seriesName = "E12";

    RecordingPainter painter = Drawn(input);
    ASSERT_EQ(painter.Texts("min. 3.996 Ω pri 548 Hz").size(), 1u);
    ASSERT_EQ(painter.Texts("E12: min. 4.2 Ω pri 600 Hz").size(), 1u);
    EXPECT_TRUE(painter.Texts("Pozor").empty());
    EXPECT_EQ(painter.dots.size(), 2u);

    input.loadLimitOhms = 4;
    painter = Drawn(input);
    ASSERT_EQ(painter.Texts("Pozor: pod 4 Ω!").size(), 1u);
    EXPECT_EQ(painter.Texts("min. 3.996 Ω")[0].style.colour, "#c00000");
    EXPECT_EQ(painter.Texts("E12: min. 4.2 Ω")[0].style.colour, "#333");

    const auto unknown = OnePage(Grid(n), Constant(n, 0.5L), Constant(n, 8), kNaN, 0);
    painter = Drawn(InputOf(unknown));
    EXPECT_EQ(painter.Texts("najmenšia záťaž sa nedá určiť").size(), 1u);
    EXPECT_TRUE(painter.Texts("nan").empty());
    EXPECT_TRUE(painter.dots.empty());
}

TEST(PlotDrivers, ADriverWithoutNetworksHasItsImpedanceDrawnOnce)
{
    const std::size_t n = 100;
    auto response = OnePage(Grid(n), Constant(n, 0.5L), Constant(n, 8));
    const auto impedance = MakeTrace(Constant(n, 6.2L));
    response.drivers.push_back({crossover::analysis::Driver::Woofer, impedance, impedance});
    PlotInput input = InputOf(response);
    input.drivers.push_back({crossover::analysis::Driver::Woofer, {6.2L, 0.9L, std::nullopt}, {}});
    EXPECT_EQ(Drawn(input).Curves(kWooferColour).size(), 2u);  // the section and the impedance

    input.drivers[0].networks.push_back({crossover::analysis::Network::Zobel, "Zobelov člen", {}});
    EXPECT_EQ(Drawn(input).Curves(kWooferColour).size(), 3u);
}

// The check that keeps a label off the curves: a segment meets a box when any part of it lies inside.
TEST(PlotLabels, ASegmentMeetsABoxWhereAnyPartOfItLiesInside)
{
    const crossover::plot::Box box{10, 10, 20, 20};
    struct Case {
        crossover::plot::Point a, b;
        bool meets;
    };
    for (const Case c : {Case{{0, 15}, {30, 15}, true},     // straight through
                         Case{{12, 12}, {13, 13}, true},    // wholly inside
                         Case{{0, 0}, {30, 30}, true},      // corner to corner
                         Case{{0, 19}, {9, 30}, false},     // past the lower left corner
                         Case{{15, 0}, {15, 9.9}, false},   // short of the top
                         Case{{21, 0}, {21, 30}, false},    // beside it
                         Case{{0, 25}, {25, 0}, true},      // across the upper left corner
                         Case{{20, 20}, {30, 30}, true}}) { // touching a corner
        EXPECT_EQ(crossover::plot::SegmentCrosses(c.a, c.b, box), c.meets)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
        EXPECT_EQ(crossover::plot::SegmentCrosses(c.b, c.a, box), c.meets);
    }
}

TEST(PlotLabels, CloseCrossoverLabelsStackAndTheTitleGivesThePad)
{
    const std::size_t n = 100;
    const auto response = OnePage(Grid(n), Constant(n, 0.5L), Constant(n, 8), 8, 1000, true);
    PlotInput input = InputOf(response);
    input.crossovers = {1000, 1300};
    input.attenuationDb = 6;
    const RecordingPainter painter = Drawn(input);
    const auto lower = painter.ExactTexts("fL = 1 kHz"), upper = painter.ExactTexts("fH = 1.3 kHz");
    ASSERT_EQ(lower.size(), 1u);
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_NE(lower[0].at.y, upper[0].at.y);
    EXPECT_EQ(painter.Texts("s útlmovým článkom 6 dB").size(), 1u);
}

TEST(PlotAxis, LabelsStayApartAndNarrowRangesGetRoundStepsBetweenTheirEnds)
{
    struct Case {
        long double from, to;
        double width;
        std::vector<std::string> some;  // labels that must be there
    } const cases[] = {
        {10, 40000, 578, {"10", "20", "50", "100", "1k", "2k", "5k", "20k"}},
        {10, 40000, 220, {"10", "100", "1k", "10k"}},
        {1, 1e100L, 578, {"1", "1e10", "1e50", "1e100"}},
        {1000, 2000, 578, {"1k", "1.1k", "1.5k", "1.9k", "2k"}},
        {0.001L, 0.0012L, 220, {"0.001"}},
    };
    for (const Case& c : cases) {
        const Box box{0, 0, c.width, 100};
        const FrequencyAxis axis(c.from, c.to);
        std::vector<std::pair<double, std::string>> labels;
        for (const auto& tick : axis.Ticks(box, '.'))
            if (tick.labelled)
                labels.push_back({axis.X(box, tick.frequency), tick.label});
        for (std::size_t i = 1; i < labels.size(); ++i)
            EXPECT_GE(labels[i].first - labels[i - 1].first,
                      (crossover::plot::TextWidth(labels[i].second, 10) + crossover::plot::TextWidth(labels[i - 1].second, 10)) / 2)
                << labels[i - 1].second << " " << labels[i].second;
        for (const std::string& label : c.some)
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const auto& l) { return l.second == label; }))
                << static_cast<double>(c.from) << " " << label;
    }
}

TEST(PlotView, TheRangeTheTracesAndThePhaseAreTheCallers)
{
    const std::size_t n = 400;
    const auto response = OnePage(Grid(n), Constant(n, Complex(0, 0.5L)), Constant(n, 8));
    const PlotInput input = InputOf(response);
    PlotView view;
    view.range = {{100, 1000}};
    view.panels[static_cast<std::size_t>(PanelKind::Phase)] = true;
    view.visible.sum = false;
    const PlotLayout layout(input, view);
    ASSERT_EQ(layout.Panels().size(), 3u);
    const auto& phase = PanelOf(layout, PanelKind::Phase);
    EXPECT_NEAR(static_cast<double>(phase.FrequencyAt(phase.box.left)), 100, 1e-9);
    EXPECT_NEAR(static_cast<double>(phase.FrequencyAt(phase.box.right)), 1000, 1e-9);
    EXPECT_NEAR(static_cast<double>(phase.FrequencyAt(phase.X(316.2L))), 316.2, 1e-9);
    EXPECT_NEAR(phase.ValueAt(phase.Y(90)), 90, 1e-9);
    EXPECT_EQ(layout.PanelAt({phase.box.left + 1, phase.box.top + 1}), &phase);
    EXPECT_EQ(layout.PanelAt({1, 1}), nullptr);

    RecordingPainter painter;
    layout.Draw(painter);
    EXPECT_TRUE(painter.Curves(kSumColour).empty());
    const auto woofer = painter.Curves(kWooferColour);
    ASSERT_EQ(woofer.size(), 2u);  // level and phase
    for (const Point& p : woofer[1].runs.at(0))
        EXPECT_DOUBLE_EQ(p.y, phase.Y(90));
    // Only the shown decade and a point beyond each end.
    EXPECT_LT(woofer[0].Points(), n / 3);
    EXPECT_EQ(painter.depth, 0);
    EXPECT_EQ(painter.height, layout.Height());
}

namespace {

// Every row of a fitted layout is the same page again.
crossover::analysis::Response Pages(std::size_t rows)
{
    const std::size_t n = 50;
    auto response = OnePage(Grid(n), Constant(n, 0.5L), Constant(n, 8));
    response.pages.resize(rows, response.pages.front());
    return response;
}

}  // namespace

// Pinned by hand: the rows start at 104, each 272 high with its level and load panels 184 high,
// 30 under the row's top; a phase panel adds 30 of labels and 120 of panel; 14 under the last row.
TEST(PlotFit, WithoutAFitTheLayoutKeepsItsOneSize)
{
    for (const bool phase : {false, true}) {
        const auto response = Pages(2);
        PlotView view;
        view.panels[static_cast<std::size_t>(PanelKind::Phase)] = phase;
        const PlotInput input = InputOf(response);
        const PlotLayout layout(input, view);
        EXPECT_EQ(layout.Width(), 980);
        EXPECT_EQ(layout.Height(), phase ? 104 + 2 * 422 + 14 : 104 + 2 * 272 + 14);
        const double second = phase ? 104 + 422 + 30 : 104 + 272 + 30;
        const auto& panels = layout.Panels();
        ASSERT_EQ(panels.size(), phase ? 6u : 4u);
        const std::vector<std::pair<PanelKind, Box>> expected =
            phase ? std::vector<std::pair<PanelKind, Box>>{{PanelKind::Level, {72, second, 650, second + 184}},
                                                           {PanelKind::Phase, {72, second + 214, 650, second + 334}},
                                                           {PanelKind::Load, {730, second, 950, second + 184}}}
                  : std::vector<std::pair<PanelKind, Box>>{{PanelKind::Level, {72, second, 650, second + 184}},
                                                           {PanelKind::Load, {730, second, 950, second + 184}}};
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const auto& panel = panels[expected.size() + k];
            EXPECT_EQ(panel.row, 1u);
            EXPECT_EQ(panel.kind, expected[k].first);
            const Box& box = panel.box;
            const Box& want = expected[k].second;
            EXPECT_TRUE(box.left == want.left && box.top == want.top && box.right == want.right
                        && box.bottom == want.bottom)
                << phase << " " << k << ": " << box.left << " " << box.top << " " << box.right << " " << box.bottom;
        }
    }
}

// Around the rows lie 104 above and 14 below; a row has 88 of labels (118 with a phase panel) and
// panels of 184 (304), which a fit keeps between half and twice that. Rows that fill the surface at
// one pixel to one where they can; a width for its aspect, never below 980.
TEST(PlotFit, AFittedLayoutTakesTheSurfacesAspectWithReadableRowsAndPanelsApart)
{
    struct Case {
        double width, height;  // the surface
        std::size_t rows;
        bool phase;
        double layoutWidth, layoutHeight;
        bool aspect;  // taken
    } const cases[] = {
        {1600, 500, 1, false, 1600, 500, true},                          // rows of 382
        {770, 440, 3, false, 658 * 1.75, 118 + 3 * 180, true},           // the shortest rows
        {2000, 200, 1, false, 2980, 298, true},                          // very flat: the shortest row
        {1200, 700, 3, true, 928 * 1200.0 / 700, 118 + 3 * 270, true},   // the shortest rows with phase
        {400, 1000, 1, false, 980, 118 + 456, false},                    // narrow: the tallest row
        {700, 1000, 3, false, 980, 1400, true},                          // narrow: 980 wide, rows of 427.3
    };
    for (const Case& c : cases) {
        const auto response = Pages(c.rows);
        PlotView view;
        view.panels[static_cast<std::size_t>(PanelKind::Phase)] = c.phase;
        view.fit = crossover::plot::Size{c.width, c.height};
        const PlotInput input = InputOf(response);
        const PlotLayout layout(input, view);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(layout.Width(), c.layoutWidth, 1e-9) << what;
        EXPECT_NEAR(layout.Height(), c.layoutHeight, 1e-9) << what;
        if (c.aspect) {
            EXPECT_NEAR(layout.Width() * c.height / layout.Height(), c.width, 1) << what;
        }
        const auto& panels = layout.Panels();
        ASSERT_EQ(panels.size(), c.rows * (c.phase ? 3 : 2)) << what;
        for (std::size_t i = 0; i < panels.size(); ++i) {
            const Box& a = panels[i].box;
            EXPECT_TRUE(a.left >= 0 && a.right <= layout.Width() && a.top >= 0 && a.bottom <= layout.Height()) << what;
            const double height = a.bottom - a.top, fixed = panels[i].kind == PanelKind::Phase ? 120 : 184;
            EXPECT_TRUE(height >= fixed / 2 - 1e-9 && height <= 2 * fixed + 1e-9) << what << " " << height;
            for (std::size_t j = 0; j < i; ++j) {
                const Box& b = panels[j].box;
                EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                    << what << " " << i << " " << j;
            }
        }
        RecordingPainter painter;
        layout.Draw(painter);
        EXPECT_EQ(painter.width, layout.Width());
        EXPECT_EQ(painter.height, layout.Height());
    }
}

TEST(PlotSvg, ACurveWithAGapIsOnePathOfTwoPiecesAndAClipIsDefinedOnce)
{
    crossover::plot::SvgPainter svg;
    svg.Begin(100, 50);
    svg.PushClip({1, 2, 30, 40});
    svg.Curve({{{1, 2}, {3, 4}}, {{5, 6}}}, {"#123", 1.5, {7, 4}, 0.9});
    svg.PopClip();
    svg.PushClip({1, 2, 30, 40});
    svg.PopClip();
    EXPECT_EQ(svg.Finish(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100.0\" height=\"50.0\" viewBox=\"0 0 100.0 50.0\" "
              "font-family=\"'Liberation Sans', 'DejaVu Sans', Arial, sans-serif\">\n"
              "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
              "<clipPath id=\"c0\"><rect x=\"1.0\" y=\"2.0\" width=\"29.0\" height=\"38.0\"/></clipPath>\n"
              "<g clip-path=\"url(#c0)\">\n"
              "<path d=\"M1.0 2.0L3.0 4.0M5.0 6.0\" fill=\"none\" stroke-linejoin=\"round\" stroke=\"#123\" "
              "stroke-width=\"1.5\" stroke-dasharray=\"7 4\" opacity=\"0.9\"/>\n"
              "</g>\n<g clip-path=\"url(#c0)\">\n</g>\n</svg>\n");
}

// The real analysis through the layout: the 12 dB page of 8/6 ohms at 3 kHz.
// Its resistive load never falls below the tweeter's 6 ohms' neighbourhood.
TEST(PlotSvg, ATwoWayAnalysisDrawsEveryPage)
{
    const auto design = DesignOf(TwoWayRequest("8", "6", "3000"));
    const auto response = crossover::analysis::AnalyseResponse(design, crossover::analysis::LogGrid(10, 40000, 96));
    PlotInput input = InputOf(response);
    input.loadLimitOhms = 3;
    const std::string svg = crossover::plot::PlotSvg(input);
    EXPECT_NE(svg.find("12 dB/okt."), std::string::npos);
    EXPECT_EQ(svg.find("Pozor"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    const PlotLayout layout(input);
    EXPECT_EQ(layout.Panels().size(), 2 * response.pages.size());
}

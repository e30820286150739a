#pragma once

// The response plot: one row per slope page, the levels on the left (and the
// phases under them on demand) and the amplifier's load on the right, labelled
// in the program's language. One layout for every surface: it draws through a
// Painter and tells a caller where each panel lies.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver_model.h"
#include "painter.h"
#include "plot_elements.h"
#include "response.h"
#include "step_response.h"
#include "tolerance.h"

namespace crossover::plot {

class CurveRecorder;

struct PlotNetwork {
    analysis::Network network;
    std::string caption;  // "Zobelov člen"
    std::vector<analysis::CompensationPart> parts;
};

// A driver given by a model, with the networks across it (none: uncompensated).
struct PlotDriver {
    analysis::Driver driver;
    analysis::DriverModel model;
    std::vector<PlotNetwork> networks;
};

// A driver given by its measurements: the files' names and the networks across
// its measured impedance. Where the grid lies outside the files the Response says.
struct PlotMeasured {
    analysis::Driver driver;
    std::string impedanceFile;  // empty without one
    std::string pressureFile;   // empty without one
    long double offsetMm = 0;
    std::vector<PlotNetwork> networks;
};

// A measurement of the finished loudspeaker laid over the sums.
struct PlotOverlay {
    const analysis::Trace* pressure = nullptr;  // a level in dB SPL on the exact response's grid
    const std::vector<bool>* extrapolated = nullptr;  // outside the file's rows
    std::string name;                           // the file
    std::vector<const analysis::Trace*> differences;  // by page, the measurement over the sum; empty unless asked
};

// What the plot shows. The responses are the caller's and must outlive the layout.
struct PlotInput {
    const analysis::Response* exact = nullptr;  // required, with at least one page
    const analysis::Response* asBuilt = nullptr;
    std::string seriesName;                     // of the standard values behind asBuilt
    std::array<std::string, 3> driverCaptions;  // by Driver: "Hlbokotónový" …
    std::array<long double, 3> impedance{};     // nominal, by Driver; 0 when absent
    std::vector<long double> crossovers;        // Hz
    std::optional<long double> attenuationDb;   // the tweeter pad's reduction
    // A load below this is marked as a danger to the amplifier.
    std::optional<long double> loadLimitOhms;
    std::vector<PlotDriver> drivers;            // the modelled ones
    // Shaded under the exact curves: the tolerance band of exact's design, with
    // a note that says how it was drawn.
    const analysis::ToleranceBands* bands = nullptr;
    std::string bandNote;
    std::vector<PlotMeasured> measured;         // the measured ones
    // The pages' step responses, in the pages' order, for the step panels; none leaves them empty.
    const analysis::StepResponse* step = nullptr;
    char decimalSeparator = '.';
    // Another design's exact response on the same grid, drawn beside each page of its kind.
    const analysis::Response* reference = nullptr;
    std::string referenceName;
    std::optional<PlotOverlay> overlay;
};

struct VisibleTraces {
    std::array<bool, 3> sections{true, true, true};  // each driver's section, by Driver
    bool sum = true;
    bool load = true;
    bool driverOwn = true;          // a modelled driver alone
    bool driverCompensated = true;  // with its networks across it
    bool exact = true;
    bool asBuilt = true;
};

enum class PanelKind { Level, Phase, Load, GroupDelay, Step };
constexpr std::size_t kPanelKinds = 5;

// Which panels a row shows, by PanelKind: the level, phase, group delay and
// step one under another, the amplifier's load beside them.
using ShownPanels = std::array<bool, kPanelKinds>;
constexpr ShownPanels kDefaultPanels{true, false, true, false, false};

struct PlotView {
    std::optional<std::pair<long double, long double>> range;  // Hz; the whole grid without it
    VisibleTraces visible;
    ShownPanels panels = kDefaultPanels;
    // The index of the one page shown, in the responses; every page without it.
    // One page is drawn for reading, as every page is laid out for a surface's text
    // (minimumTextPx): the lowest loads under the load panel, clear of the curves,
    // and the curves as built thinner and lighter than the exact ones.
    std::optional<std::size_t> page;
    // The surface the whole plot is to fill, in its pixels: the layout takes its
    // aspect, with rows kept to a readable height. Without it the plot has its one size.
    std::optional<Size> fit;
    // With a surface to fit: the height in pixels of the surface's own smallest text. The
    // plot is then laid out at the surface's pixels, no text of it smaller, and with room
    // for every text; it leaves the title and the notes to the surface, and grows taller
    // than the surface where its panels would be too low to read.
    std::optional<double> minimumTextPx;

    bool Shows(PanelKind kind) const { return panels[static_cast<std::size_t>(kind)]; }
};

// Where one panel lies and how its pixels map to frequency and value (dB,
// degrees, ohms or milliseconds, linear from bottom to top); a step panel's
// pixels map to time across, in `time`, and to volts or pascals up.
struct Panel {
    std::size_t row;  // the index of the page in the responses
    PanelKind kind;
    Box box;
    FrequencyAxis axis;
    double bottomValue, topValue;
    std::pair<double, double> time{0, 1};  // ms at the left and right edge of a step panel

    double XOfTime(double ms) const;
    double TimeAt(double x) const;

    double X(long double f) const;
    long double FrequencyAt(double x) const;
    double Y(long double value) const;
    double ValueAt(double y) const;
};

class PlotLayout {
public:
    explicit PlotLayout(const PlotInput& input, const PlotView& view = {});
    // The layout keeps a reference to its input, which a temporary would not outlive.
    PlotLayout(PlotInput&&, const PlotView& = {}) = delete;

    double Width() const { return width_; }
    double Height() const { return height_; }
    const std::vector<Panel>& Panels() const { return panels_; }
    // Whether the level panels show dB SPL rather than the electrical gain.
    bool Spl() const { return spl_; }
    // The pages drawn, by their index in the responses.
    const std::vector<std::size_t>& Rows() const { return rows_; }
    // The panel under a point, or none.
    const Panel* PanelAt(Point point) const;
    // What the plot says of its curves' assumptions, which a plot laid out for its text leaves undrawn.
    std::vector<std::string> Notes() const;

    void Draw(Painter& painter) const;
    // The same picture in two layers, the second drawn over the first: what the
    // scales, the page and the panels decide (legend, captions, grid and scales),
    // then the curves with what is placed on and beside them. A surface drawn at
    // every keystroke keeps the first while it stays the same.
    void DrawBackground(Painter& painter) const;
    void DrawForeground(Painter& painter) const;

private:
    const PlotInput& input_;
    PlotView view_;
    std::vector<std::string> notes_;
    std::vector<double> logFrequencies_;  // of the grid, for every curve alike
    double width_ = 0, height_ = 0, rowTop_ = 0, rowHeight_ = 0;
    double loadStep_ = 0;
    bool levelClipped_ = false;  // a level lies above the highest the panels show
    std::vector<bool> loadClipped_;  // by row: a curve drawn in the load panel runs above its top
    // Every page has its SPL sum: the level panels show dB SPL, not the electrical gain.
    bool spl_ = false;
    std::string splMissing_;  // why some pressures were measured but the SPL sum cannot be shown
    std::vector<Panel> panels_;
    // What is taken from the overlay's level to draw it: 0 on SPL panels, its median
    // on electrical ones, whose scale it would leave.
    long double overlayShift_ = 0;
    std::vector<std::size_t> rows_;
    double delayStep_ = 0;
    double stepStep_ = 0;
    // Laid out at the surface's pixels for its smallest text; text_ scales every text and the room it takes.
    bool readable_ = false;
    double text_ = 1;
    int legendLines_ = 1;

    double T(double units) const { return units * text_; }
    // How far apart a value scale's labels are kept: a plot of its one size keeps them all.
    double Apart() const { return readable_ ? T(13) : 0; }
    // The legend of a plot laid out for its text, its items in lines that wrap; the lines it takes.
    int DrawFlowingLegend(Painter* painter) const;

    // What the level and phase panels show of a section and of the sum: SPL where every page has it.
    const analysis::Trace& SectionLevel(const analysis::SectionResponse& section) const;
    const analysis::Trace& SumLevel(const analysis::PageResponse& page) const;
    // The group delay panels' bottom and top in ms, over the pages drawn; sets delayStep_.
    std::pair<double, double> DelayScale(long double from, long double to);
    void DrawLegend(Painter& painter) const;
    void DrawHead(Painter& painter) const;
    void DrawFoot(Painter& painter) const;
    std::vector<const Panel*> RowPanels(std::size_t row) const;
    void DrawRowBackground(Painter& painter, std::size_t row) const;
    void DrawRowForeground(Painter& painter, std::size_t row) const;
    void DrawLevelPanel(Painter& painter, const Panel& panel) const;
    void DrawPhasePanel(Painter& painter, const Panel& panel) const;
    void DrawLoadPanel(Painter& painter, const Panel& panel) const;
    void DrawDelayPanel(Painter& painter, const Panel& panel) const;
    void DrawStepPanel(Painter& painter, const Panel& panel) const;
    // The step of the sum a row's step panel draws: SPL where the levels are; none without one.
    const std::vector<double>* StepSum(std::size_t row) const;
    // The step panels' time span in ms and their value scale over the pages drawn.
    void StepScale(std::pair<double, double>& time, std::pair<double, double>& values);
    void DrawCurves(Painter& painter, std::size_t row, const std::vector<const Panel*>& panels) const;
    // The lines across every panel of the row, or their labels in the level panel.
    // Without curves the crossovers' lines, which lie under the curves; with the curves drawn, their labels.
    void DrawCrossovers(Painter& painter, const std::vector<const Panel*>& panels, const CurveRecorder* curves) const;
    Point CrossoverLabelPlace(const Panel& level, double lineX, double width, std::vector<Box>& placed,
                              const CurveRecorder& curves) const;
    // The lowest load and its limit, and what the panel's scale cuts off.
    void DrawLoadNotes(Painter& painter, const Panel& panel) const;
    // The pages whose lowest load the row tells, and whether each is as built; and the line that tells it.
    std::vector<std::pair<const analysis::PageResponse*, bool>> Minima(std::size_t row) const;
    std::string MinimumText(const analysis::PageResponse& page, bool built) const;
    // Whether a lowest load shown on the page lies below the limit.
    bool LoadBelowLimit(std::size_t row) const;
    // One page, or every page laid out for a window's text: the lowest loads under
    // the load panel, and the curves as built thinner and lighter than the exact ones.
    // The step of each section shown, by its driver, as the row's sum is drawn.
    std::vector<std::pair<analysis::Driver, const std::vector<double>*>> StepSections(std::size_t row) const;
    bool ForReading() const { return view_.page.has_value() || readable_; }
    // Each measured driver's colour, faint, where the grid lies outside its files.
    void DrawExtrapolated(Painter& painter, const std::vector<const Panel*>& panels) const;
    // The reference's page of the row's kind, dashed in lighter shades, and the overlay with its difference.
    void DrawComparison(Painter& painter, std::size_t row, const std::vector<const Panel*>& panels) const;
};

// What the curves as built are, in the legend and a readout alike: "ako postavené (E12)",
// the exact values rounded to the series' standard values.
std::string BuiltCaption(const std::string& seriesName);

// The plot as an SVG document.
std::string PlotSvg(const PlotInput& input, const PlotView& view = {});

}  // namespace crossover::plot

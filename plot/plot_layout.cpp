#include "plot_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>

#include "curve_recorder.h"
#include "floating_point_scope.h"
#include "sheet.h"
#include "svg_painter.h"

namespace crossover::plot {

namespace {

using analysis::Driver;
using analysis::PageResponse;
using analysis::Response;
using analysis::SectionResponse;

// The captions, legend and notes need this width; a plot that fills a surface grows from it.
constexpr double kWidth = 980;
constexpr double kRowTop = 104;
constexpr double kLegendLine = 18;  // a second legend line for the modelled drivers
constexpr double kNoteLine = 12;
// A row: the page's caption, the level panel, the phase panel on demand under
// the level panel's frequency labels, and the row's own labels under the last.
constexpr double kRowHead = 30;
constexpr double kLevelHeight = 184;
constexpr double kPhaseGap = 30;
constexpr double kPhaseHeight = 120;
constexpr double kDelayHeight = 120;
// The panels of a row's left column, top to bottom, each under the previous one's
// frequency labels; the load panel stands beside the first as tall as it.
struct ColumnPanel {
    PanelKind kind;
    double height;
};
constexpr ColumnPanel kColumn[] = {
    {PanelKind::Level, kLevelHeight},
    {PanelKind::Phase, kPhaseHeight},
    {PanelKind::GroupDelay, kDelayHeight},
    {PanelKind::Step, kDelayHeight}};
// The load panel under a step panel leaves room for the step's name of its time scale.
constexpr double kStepLabel = 16;
bool AfterStep(const std::vector<ColumnPanel>& column, std::size_t i)
{
    return i > 0 && column[i - 1].kind == PanelKind::Step;
}
// A step panel shows at least this many samples after the start.
constexpr std::size_t kFewestStepSamples = 16;
// One page: its lowest loads in lines under the load panel's frequency labels.
constexpr double kMinimaFoot = 44;
constexpr double kRowFoot = 58;
// Across: the level panel, the load panel's scale between them, the load panel.
constexpr double kPanelLeft = 72;
constexpr double kLevelRight = 650;
constexpr double kLoadLeft = 730;
constexpr double kLoadRight = 950;
// A plot laid out for its text, in pixels: the least width of the load panel beside the
// column and of the column beside it, and the least height of a panel.
constexpr double kReadableLoad = 220;
constexpr double kReadableColumn = 300;
constexpr double kReadablePanel = 110;
// A plot that fills a surface keeps its panels between half and twice their
// height in the fixed layout: lower, a curve's shape is lost; higher, the
// text around the panels grows past any use.
constexpr double kFitLowest = 0.5;
constexpr double kFitHighest = 2;
constexpr double kLevelBottom = -40;  // dB at the bottom edge
constexpr double kLevelTop = 6;       // at the top edge, unless a level rises above it
constexpr double kLevelCeiling = 60;  // the most the top edge rises to fit the levels
constexpr double kSplSpan = 50;       // dB from the bottom to the top edge of an SPL panel
constexpr double kSplTop = 100;       // the top edge of an SPL panel with no level to fit

const char* const kLoadColour = "#7b3294";
const char* const kWarningColour = "#c00000";
const char* const kLabelColour = "#333";
// A typographic minus: a hyphen is too short to read as a sign in print.
const char* const kMinus = "\u2212";

std::string Colour(Driver driver) { return kDriverColours[static_cast<std::size_t>(driver)]; }

Pen Dashed(Pen pen)
{
    pen.dash = {7, 4};
    pen.opacity = 0.9;
    return pen;
}

// As built beside exact on one page: dashed, thinner and lighter, told apart at a glance.
Pen BuiltPen(Pen pen)
{
    pen.dash = {6, 3};
    pen.width *= 0.7;
    pen.opacity = 0.7;
    return pen;
}

// Light enough that the curves over a band and bands over each other stay readable.
constexpr double kBandOpacity = 0.18;

// A driver's own impedance dotted, with its networks across it solid.
const std::vector<double> kOwnDash{1.5, 2.5};

TextStyle Style(double size, std::string colour = "", Anchor anchor = Anchor::Start)
{
    TextStyle style;
    style.size = size;
    style.colour = std::move(colour);
    style.anchor = anchor;
    return style;
}

TextStyle Bold(double size, Anchor anchor = Anchor::Start)
{
    TextStyle style = Style(size, "", anchor);
    style.bold = true;
    return style;
}

TextStyle Haloed(TextStyle style)
{
    style.halo = true;
    return style;
}

// The values of a curve. A value that is not finite is never drawn as a point;
// the curve breaks there, except a level of -inf that is marked as an exact
// null, which lies below any floor.
struct Series {
    std::vector<long double> values;
    bool nullIsFloor = false;
    bool wraps = false;  // a phase: a jump of more than half a turn is a wrap, not a line
};

// Where a trace's complex value is not finite, nothing about it can be drawn.
std::vector<long double> Checked(const analysis::Trace& trace, std::vector<long double> values, bool zeroUndefined)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        const analysis::Complex z = trace.values[i];
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()) || (zeroUndefined && z == analysis::Complex{}))
            values[i] = std::numeric_limits<long double>::quiet_NaN();
    }
    return values;
}

// Levels of finite values are -inf only where the value is an exact zero.
Series LevelSeries(const analysis::Trace& trace) { return {Checked(trace, trace.LevelsDb(), false), true, false}; }
Series MagnitudeSeries(const analysis::Trace& trace) { return {Checked(trace, trace.Magnitudes(), false), false, false}; }
// An exact null has no phase.
Series PhaseSeries(const analysis::Trace& trace) { return {Checked(trace, trace.PhasesDeg(), true), false, true}; }
// Without the delays of the analysis every delay is NaN, and nothing is drawn.
Series DelaySeries(const analysis::Trace& trace) { return {trace.GroupDelaysMs(), false, false}; }

const Panel* Find(const std::vector<const Panel*>& panels, PanelKind kind)
{
    for (const Panel* panel : panels)
        if (panel->kind == kind)
            return panel;
    return nullptr;
}

// The highest finite level of a trace within [from, to], -inf without one. The level grows
// with |value|: the loudest point is found without a logarithm, and only its level taken.
long double HighestLevel(const analysis::Trace& trace, const std::vector<long double>& f, long double from,
                         long double to)
{
    std::optional<std::size_t> loudest;
    long double largest = 0;
    for (std::size_t i = 0; i < trace.values.size() && i < f.size(); ++i) {
        const analysis::Complex z = trace.values[i];
        if (f[i] >= from && f[i] <= to && std::isfinite(z.real()) && std::isfinite(z.imag()) && std::norm(z) > largest) {
            largest = std::norm(z);
            loudest = i;
        }
    }
    long double highest = -std::numeric_limits<long double>::infinity();
    if (!loudest)
        return highest;
    if (const long double level = trace.Slice(*loudest, 1).LevelsDb().front(); std::isfinite(level))
        return level;
    // A power beyond the range of the arithmetic has no level: the others' highest, point by point.
    const std::vector<long double> levels = LevelSeries(trace).values;
    for (std::size_t i = 0; i < levels.size() && i < f.size(); ++i)
        if (std::isfinite(levels[i]) && f[i] >= from && f[i] <= to)
            highest = std::max(highest, levels[i]);
    return highest;
}

// Panel::Y without its floating-point scope, for the many points of a curve drawn under one.
double UnscopedY(const Panel& panel, long double value)
{
    const Box& box = panel.box;
    if (panel.kind == PanelKind::Load)
        return box.bottom - static_cast<double>(value) / panel.topValue * (box.bottom - box.top);
    return box.top + (panel.topValue - static_cast<double>(value)) / (panel.topValue - panel.bottomValue) * (box.bottom - box.top);
}

// What the panel's pixels can show of a series: runs between the values that
// cannot be drawn, and in each pixel column only the first, the lowest, the
// highest and the last point, which keeps every extreme and every crossing to
// the pixel while a million-point grid stays a few thousand vertices.
Runs CurveRuns(const Panel& panel, const std::vector<long double>& f, const std::vector<double>& logF,
               const Series& series)
{
    // Far outside the panel a curve is clipped anyway; the margin keeps its slope at the edges.
    const double span = panel.topValue - panel.bottomValue;
    const double margin = panel.kind == PanelKind::Load         ? 0.2 * panel.topValue
                          : panel.kind == PanelKind::GroupDelay ? span
                                                                : 20;
    // In double, which a pixel needs: the plot redraws every curve at every keystroke.
    const double low = panel.bottomValue - (panel.kind == PanelKind::Phase ? span : margin);
    const double high = panel.topValue + (panel.kind == PanelKind::Phase ? span : margin);
    // The points within the axis and one on either side, so that a curve reaches its edges.
    const long double from = panel.axis.From(), to = panel.axis.To();
    const std::size_t n = std::min(f.size(), series.values.size());
    const auto end = f.begin() + static_cast<std::ptrdiff_t>(n);
    const auto firstInside = std::lower_bound(f.begin(), end, from);
    const auto pastInside = std::upper_bound(firstInside, end, to);
    const std::size_t first = static_cast<std::size_t>(std::max<std::ptrdiff_t>(firstInside - f.begin() - 1, 0));
    const std::size_t last = std::min(n, static_cast<std::size_t>(pastInside - f.begin()) + 1);
    const double logFrom = static_cast<double>(panel.axis.LogFrom()), perDecade = panel.axis.DecadeWidth(panel.box);

    Runs runs;
    std::vector<Point> run, column;
    long column_index = 0;
    double previous = 0;
    const auto flushColumn = [&] {
        if (column.size() <= 4) {
            run.insert(run.end(), column.begin(), column.end());
        } else {
            const auto byY = [](const Point& a, const Point& b) { return a.y < b.y; };
            std::size_t keep[] = {0, static_cast<std::size_t>(std::min_element(column.begin(), column.end(), byY) - column.begin()),
                                  static_cast<std::size_t>(std::max_element(column.begin(), column.end(), byY) - column.begin()),
                                  column.size() - 1};
            std::sort(std::begin(keep), std::end(keep));
            for (std::size_t k = 0; k < 4; ++k)
                if (k == 0 || keep[k] != keep[k - 1])
                    run.push_back(column[keep[k]]);
        }
        column.clear();
    };
    const auto endRun = [&] {
        flushColumn();
        if (!run.empty())
            runs.push_back(std::move(run));
        run.clear();
    };
    for (std::size_t i = first; i < last; ++i) {
        double value = static_cast<double>(series.values[i]);
        if (series.nullIsFloor && value == -std::numeric_limits<double>::infinity())
            value = low;
        if (!std::isfinite(value)) {
            endRun();
            continue;
        }
        if (series.wraps && (!run.empty() || !column.empty()) && std::fabs(value - previous) > 180)
            endRun();
        previous = value;
        const Point point{panel.box.left + (logF[i] - logFrom) * perDecade, UnscopedY(panel, std::clamp(value, low, high))};
        // The pixel column, rounded down without the library's floor.
        long index = static_cast<long>(point.x);
        index -= point.x < static_cast<double>(index) ? 1 : 0;
        if (!column.empty() && index != column_index)
            flushColumn();
        column_index = index;
        column.push_back(point);
    }
    endRun();
    return runs;
}

// A round top for the load axis: 1, 2 or 5 times a power of ten per grid step, four to eight steps.
double NiceStep(double largest)
{
    const double raw = largest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

std::string LowerCaseFirst(std::string text)
{
    // The captions start with an ASCII capital.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string PolarityNote(const PlotInput& input, const PageResponse& page)
{
    std::string inverted;
    for (const SectionResponse& section : page.sections)
        if (section.inverted)
            inverted += (inverted.empty() ? "" : ", ")
                        + LowerCaseFirst(input.driverCaptions[static_cast<std::size_t>(section.driver)]);
    return inverted.empty() ? "všetky reproduktory vo fáze" : "obrátená polarita: " + inverted;
}

// The networks across a driver with their parts, or that there are none.
std::string NetworksNote(const std::vector<PlotNetwork>& networks, char separator)
{
    if (networks.empty())
        return "bez kompenzácie";
    std::string note;
    for (std::size_t n = 0; n < networks.size(); ++n) {
        const PlotNetwork& network = networks[n];
        // Mid-sentence; "Zobelov" is a name and keeps its capital.
        const std::string caption =
            network.network == analysis::Network::Notch ? LowerCaseFirst(network.caption) : network.caption;
        note += std::string(n == 0 ? "" : ", ") + caption + " (";
        for (std::size_t p = 0; p < network.parts.size(); ++p) {
            const auto& part = network.parts[p];
            const std::string unit(analysis::UnitSymbol(part.unit));
            note += std::string(p == 0 ? "" : ", ") + std::string(part.label) + " = "
                    + Short(part.value, separator, 4) + " " + unit;
        }
        note += ")";
    }
    return note;
}

// Which drivers are models and which networks are across them, one line each.
// The outlines of the area between two series: in each pixel column the
// highest and the lowest point of both, so a million-point grid stays a few
// thousand vertices; a value that cannot be drawn ends one outline.
Runs BandOutlines(const Panel& panel, const std::vector<long double>& f, const Series& low, const Series& high)
{
    const double margin = panel.kind == PanelKind::Load ? 0.2 * panel.topValue : 20;
    const long double bottom = panel.bottomValue - margin, top = panel.topValue + margin;
    Runs outlines;
    std::vector<Point> upper, lower;
    const auto flush = [&] {
        if (upper.size() >= 2) {
            upper.insert(upper.end(), lower.rbegin(), lower.rend());
            outlines.push_back(std::move(upper));
        }
        upper.clear();
        lower.clear();
    };
    long column = 0;
    for (std::size_t k = 0; k < f.size(); ++k) {
        const long double a = low.values[k], b = high.values[k];
        if (std::isnan(a) || std::isnan(b)) {
            flush();
            continue;
        }
        const double x = panel.X(f[k]);
        const double ya = panel.Y(std::clamp(a, bottom, top)), yb = panel.Y(std::clamp(b, bottom, top));
        const long here = static_cast<long>(std::floor(x));
        if (!upper.empty() && here == column) {
            upper.back().y = std::min({upper.back().y, ya, yb});
            lower.back().y = std::max({lower.back().y, ya, yb});
            continue;
        }
        column = here;
        upper.push_back({x, std::min(ya, yb)});
        lower.push_back({x, std::max(ya, yb)});
    }
    flush();
    return outlines;
}

// The median level of the overlay inside its file's rows (all of it if none are).
long double MedianLevel(const PlotOverlay& overlay)
{
    const std::vector<long double> levels = overlay.pressure->LevelsDb();
    std::vector<long double> inside;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (std::isfinite(levels[i]) && !(overlay.extrapolated && (*overlay.extrapolated)[i]))
            inside.push_back(levels[i]);
    if (inside.empty())
        for (const long double level : levels)
            if (std::isfinite(level))
                inside.push_back(level);
    if (inside.empty())
        return 0;
    std::nth_element(inside.begin(), inside.begin() + static_cast<std::ptrdiff_t>(inside.size() / 2), inside.end());
    return inside[inside.size() / 2];
}

// What is taken from a difference to draw it: on SPL panels its 0 dB sits at the
// measurement's median level, on electrical ones the median it takes from the
// measurement brings it near 0 dB as well.
long double DifferenceShift(const PlotOverlay& overlay, bool spl, long double overlayShift)
{
    return spl ? -MedianLevel(overlay) : overlayShift;
}

// What the reference and the overlay are, and how the overlay is drawn; `shift` what its level loses.
std::vector<std::string> ComparisonNotes(const PlotInput& input, bool spl, long double& shift)
{
    std::vector<std::string> notes;
    if (input.reference)
        notes.push_back("Porovnanie (čiarkované, svetlejšie): " + input.referenceName);
    if (!input.overlay)
        return notes;
    const long double median = MedianLevel(*input.overlay);
    shift = spl ? 0 : median;
    std::string note = "Meranie (oranžové): " + input.overlay->name;
    if (!spl)
        note += ", posunuté o " + std::string(shift > 0 ? kMinus : "+")
                + Short(std::fabs(static_cast<double>(shift)), input.decimalSeparator, 4) + " dB";
    if (!input.overlay->differences.empty()) {
        const long double by = DifferenceShift(*input.overlay, spl, shift);
        note += "; rozdiel merania a súčtu bodkovaný, posunutý o " + std::string(by > 0 ? kMinus : "+")
                + Short(std::fabs(static_cast<double>(by)), input.decimalSeparator, 4) + " dB";
    }
    notes.push_back(std::move(note));
    return notes;
}

std::vector<std::string> ModelNotes(const PlotInput& input)
{
    const char separator = input.decimalSeparator;
    std::vector<std::string> notes;
    for (const PlotDriver& driver : input.drivers) {
        const analysis::DriverModel& model = driver.model;
        std::string note = input.driverCaptions[static_cast<std::size_t>(driver.driver)] + ": model Re = "
                           + Short(model.re, separator, 4) + " Ω, Le = " + Short(model.le, separator, 4) + " mH";
        if (model.resonance)
            note += ", fs = " + HertzText(model.resonance->hertz, separator) + ", Qms = "
                    + Short(model.resonance->qms, separator, 4) + ", Qes = " + Short(model.resonance->qes, separator, 4);
        notes.push_back(note + "; " + NetworksNote(driver.networks, separator) + ".");
    }
    return notes;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Which files each measured driver comes from, one line each.
std::vector<std::string> MeasuredNotes(const PlotInput& input)
{
    const char separator = input.decimalSeparator;
    std::vector<std::string> notes;
    for (const PlotMeasured& driver : input.measured) {
        bool phaseComputed = false;
        for (const analysis::MeasuredDriverResponse& marks : input.exact->measured)
            if (marks.driver == driver.driver)
                phaseComputed = marks.pressurePhaseComputed;
        std::string note = input.driverCaptions[static_cast<std::size_t>(driver.driver)] + ": merané";
        if (!driver.impedanceFile.empty())
            note += ", impedancia " + FileName(driver.impedanceFile);
        if (!driver.pressureFile.empty())
            note += ", frekvenčná charakteristika " + FileName(driver.pressureFile)
                    + (phaseComputed ? " (minimálna fáza)" : "");
        if (driver.offsetMm != 0)
            note += ", akustický stred " + (driver.offsetMm < 0 ? kMinus + Short(-driver.offsetMm, separator, 4)
                                                                : Short(driver.offsetMm, separator, 4))
                    + " mm za ostatnými";
        if (!driver.impedanceFile.empty())
            note += "; " + NetworksNote(driver.networks, separator);
        notes.push_back(note + ".");
    }
    return notes;
}

// Where the grid lies outside a measured driver's impedance file and, with `pressure`, its pressure file.
std::vector<bool> Outside(const analysis::MeasuredDriverResponse& driver, bool pressure, std::size_t points)
{
    std::vector<bool> outside(points, false);
    for (const std::vector<bool>* marks : {&driver.impedanceExtrapolated, &driver.pressureExtrapolated})
        if (marks != &driver.pressureExtrapolated || pressure)
            for (std::size_t i = 0; i < marks->size() && i < points; ++i)
                outside[i] = outside[i] || (*marks)[i];
    return outside;
}

bool EverySplSum(const Response& response)
{
    for (const PageResponse& page : response.pages)
        if (!page.splSum)
            return false;
    return !response.pages.empty();
}

// The drivers whose pressure is missing where another's was measured; empty when none is.
std::string SplMissing(const PlotInput& input)
{
    bool any = false;
    std::string missing;
    const PageResponse& page = input.exact->pages.front();
    for (const SectionResponse& section : page.sections) {
        any = any || section.spl;
        if (!section.spl)
            missing += (missing.empty() ? "" : ", ")
                       + LowerCaseFirst(input.driverCaptions[static_cast<std::size_t>(section.driver)]);
    }
    if (!any || missing.empty())
        return {};
    return "Súčet SPL chýba: bez frekvenčnej charakteristiky (.frd) je " + missing
           + "; úrovne sú elektrické.";
}

std::string Subtitle(const PlotInput& input)
{
    const char separator = input.decimalSeparator;
    const bool threeWay = input.crossovers.size() == 2;
    std::string out = threeWay ? "Trojpásmová" : "Dvojpásmová";
    const char* const symbols[] = {"Zw", "Zm", "Zt"};
    for (std::size_t d = 0; d < 3; ++d)
        if (input.impedance[d] != 0)
            out += " · " + std::string(symbols[d]) + " = " + Short(input.impedance[d], separator, 6) + " Ω";
    const char* const names[] = {"fL", "fH"};
    for (std::size_t i = 0; i < input.crossovers.size(); ++i)
        out += " · " + std::string(threeWay ? names[i] : "f") + " = " + HertzText(input.crossovers[i], separator);
    bool padded = false;
    for (const SectionResponse& section : input.exact->pages.front().sections)
        padded = padded || section.padded;
    if (padded)
        out += " · s útlmovým článkom" + (input.attenuationDb ? " " + Short(*input.attenuationDb, separator, 6) + " dB" : "");
    return out;
}

// What the curves assume of the drivers and the amplifier.
std::string Footer(const PlotInput& input)
{
    if (input.measured.empty())
        return input.drivers.empty()
                   ? "Reproduktory ako odpory s menovitou impedanciou, zosilňovač ako ideálny zdroj napätia."
                   : "Reproduktory bez modelu ako odpory s menovitou impedanciou; modely pre malý signál s jednou "
                     "rezonanciou, bez skrine a ozvučnej dosky; zosilňovač ako ideálny zdroj napätia.";
    // A driver whose impedance is neither a model nor a file is a resistance.
    bool resistive = false;
    for (const SectionResponse& section : input.exact->pages.front().sections) {
        bool given = false;
        for (const PlotDriver& driver : input.drivers)
            given = given || driver.driver == section.driver;
        for (const PlotMeasured& driver : input.measured)
            given = given || (driver.driver == section.driver && !driver.impedanceFile.empty());
        resistive = resistive || !given;
    }
    std::string out = resistive ? "Ostatné reproduktory ako odpory s menovitou impedanciou; " : "";
    if (!input.drivers.empty())
        out += "modely pre malý signál s jednou rezonanciou; ";
    out += "merania mimo svojho rozsahu (podfarbené) pokračujú sklonom krajnej tretiny oktávy, fáza sa drží; "
           "zosilňovač ako ideálny zdroj napätia.";
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::string BuiltName(const PlotInput& input) { return BuiltCaption(input.seriesName); }

bool Compensated(const PlotInput& input, Driver driver)
{
    for (const PlotDriver& modelled : input.drivers)
        if (modelled.driver == driver)
            return !modelled.networks.empty();
    return false;
}

}  // namespace

double Panel::X(long double f) const
{
    const FloatingPointScope scope;
    return axis.X(box, f);
}

long double Panel::FrequencyAt(double x) const
{
    const FloatingPointScope scope;
    return axis.FrequencyAt(box, x);
}

double Panel::Y(long double value) const
{
    const FloatingPointScope scope;
    return UnscopedY(*this, value);
}

double Panel::XOfTime(double ms) const { return box.left + (ms - time.first) / (time.second - time.first) * (box.right - box.left); }

double Panel::TimeAt(double x) const { return time.first + (x - box.left) / (box.right - box.left) * (time.second - time.first); }

double Panel::ValueAt(double y) const
{
    const FloatingPointScope scope;
    return topValue - (y - box.top) / (box.bottom - box.top) * (topValue - bottomValue);
}

PlotLayout::PlotLayout(const PlotInput& input, const PlotView& view) : input_(input), view_(view)
{
    const FloatingPointScope scope;
    const Response& exact = *input.exact;
    const std::vector<long double>& f = exact.frequencies;
    logFrequencies_.reserve(f.size());
    for (const long double frequency : f)
        logFrequencies_.push_back(std::log10(static_cast<double>(frequency)));
    const long double from = view.range ? view.range->first : f.front();
    const long double to = view.range ? view.range->second : f.back();
    const FrequencyAxis axis(from, to);

    notes_ = ModelNotes(input);
    if (input.bands && !input.bandNote.empty())
        notes_.push_back(input.bandNote);
    const bool modelled = !input.drivers.empty();
    for (std::string& note : MeasuredNotes(input))
        notes_.push_back(std::move(note));
    spl_ = EverySplSum(exact);
    splMissing_ = SplMissing(input);
    for (std::string& note : ComparisonNotes(input, spl_, overlayShift_))
        notes_.push_back(std::move(note));
    if (view.page && *view.page < exact.pages.size())
        rows_.push_back(*view.page);
    else
        for (std::size_t row = 0; row < exact.pages.size(); ++row)
            rows_.push_back(row);
    const std::size_t rows = rows_.size();
    // A row shows at least one panel: the level, when none is chosen.
    ShownPanels chosen = view.panels;
    if (std::none_of(chosen.begin(), chosen.end(), [](bool on) { return on; }))
        chosen[static_cast<std::size_t>(PanelKind::Level)] = true;
    view_.panels = chosen;
    std::vector<ColumnPanel> column;
    for (const ColumnPanel& panel : kColumn)
        if (chosen[static_cast<std::size_t>(panel.kind)])
            column.push_back(panel);
    bool load = view_.Shows(PanelKind::Load);
    readable_ = view.minimumTextPx && *view.minimumTextPx > 0 && view.fit && view.fit->width > 0
                && view.fit->height > 0 && std::isfinite(*view.minimumTextPx) && std::isfinite(view.fit->width)
                && std::isfinite(view.fit->height);
    // Across, as the fixed layout has it: the value labels left, the load panel's scale, a margin right.
    double panelLeft = kPanelLeft, loadGap = kLoadLeft - kLevelRight, rightMargin = kWidth - kLoadRight;
    double readableLeft = 0;
    if (readable_) {
        // The notes' size, the smallest text, is the surface's own.
        text_ = *view.minimumTextPx / 9;
        width_ = view.fit->width;
        panelLeft = T(kPanelLeft);
        loadGap = T(52);
        rightMargin = T(10);
        // The load panel beside the column where both stay readable, else under it.
        const double across = width_ - panelLeft - rightMargin - loadGap;
        // As wide as its lowest loads' lines, which one page has under it, reaching into the scale's gap, and
        // under a column of one panel, whose foot ends above them, as far as the plot's left edge.
        double minima = 0;
        for (const std::size_t row : rows_)
            for (const auto& [page, built] : Minima(row))
                minima = std::max(minima, TextWidth(MinimumText(*page, built), T(10)) + T(8));
        if (view.page)
            minima -= column.size() == 1 ? panelLeft + across - T(8) : loadGap - T(8);
        const double loadWidth = std::max({kReadableLoad, minima, across * (kLoadRight - kLoadLeft) / (kLoadRight - kLoadLeft + kLevelRight - kPanelLeft)});
        if (load && !column.empty() && across - loadWidth < kReadableColumn) {
            column.push_back({PanelKind::Load, kLevelHeight});
            load = false;
        }
        readableLeft = width_ - rightMargin - loadWidth;
        legendLines_ = DrawFlowingLegend(nullptr);
        rowTop_ = T(4) + T(kLegendLine) * legendLines_ + T(2);
    }
    rowTop_ = readable_ ? rowTop_ : kRowTop + (modelled ? kLegendLine : 0);
    double rowLabels = kRowHead + kRowFoot, rowPanels = column.empty() ? kLevelHeight : 0;
    for (std::size_t i = 0; i < column.size(); ++i) {
        rowLabels += i == 0 ? 0 : kPhaseGap;
        rowPanels += column[i].height;
    }
    rowHeight_ = rowLabels + rowPanels;
    double stretch = 1;
    if (readable_) {
        // Rows that fill the surface, each panel no lower than a curve can be read in, taller than the surface if need be.
        double lowest = column.empty() ? kLevelHeight : column.front().height;
        for (const ColumnPanel& panel : column)
            lowest = std::min(lowest, panel.height);
        rowLabels = T(kRowHead + kRowFoot) + T(kPhaseGap) * static_cast<double>(column.empty() ? 0 : column.size() - 1);
        for (std::size_t i = 0; i < column.size(); ++i)
            rowLabels += AfterStep(column, i) ? T(kStepLabel) : 0;
        const double fill = (view.fit->height - rowTop_ - T(4)) / static_cast<double>(rows);
        stretch = std::max((fill - rowLabels) / rowPanels, kReadablePanel / lowest);
        rowHeight_ = rowLabels + stretch * rowPanels;
        height_ = rowTop_ + rowHeight_ * static_cast<double>(rows) + T(4);
    } else {
    width_ = kWidth;
    const double aroundRows = rowTop_ + 14 + kNoteLine * static_cast<double>(notes_.size());
    if (view.fit && view.fit->width > 0 && view.fit->height > 0 && std::isfinite(view.fit->width / view.fit->height)) {
        // Rows that fill the surface's height at one pixel of the layout to one of
        // the surface where they can, and a width that gives the whole its aspect.
        const double aspect = view.fit->width / view.fit->height;
        const auto rowsFilling = [&](double height) {
            return std::clamp((height - aroundRows) / static_cast<double>(rows), rowLabels + kFitLowest * rowPanels,
                              rowLabels + kFitHighest * rowPanels);
        };
        rowHeight_ = rowsFilling(view.fit->height);
        width_ = aspect * (aroundRows + rowHeight_ * static_cast<double>(rows));
        // A narrow surface: the width the text needs, and rows as tall as its aspect asks, up to their highest.
        if (width_ < kWidth) {
            width_ = kWidth;
            rowHeight_ = rowsFilling(kWidth / aspect);
        }
    }
    height_ = aroundRows + rowHeight_ * static_cast<double>(rows);
    stretch = (rowHeight_ - rowLabels) / rowPanels;
    }

    std::vector<const Response*> responses{&exact};
    if (input.asBuilt)
        responses.push_back(input.asBuilt);

    // One load scale for every row, so the pages compare at a glance; an open
    // circuit far from the band must not flatten the rest.
    long double nominal = 0, largest = 0;
    for (const long double z : input.impedance)
        nominal = std::max(nominal, z);
    for (const Response* response : responses)
        for (const PageResponse& page : response->pages) {
            // The largest |value| is found on the squares, and only its root taken.
            long double power = 0;
            for (const analysis::Complex z : page.load.values)
                if (std::isfinite(z.real()) && std::isfinite(z.imag()))
                    power = std::max(power, std::norm(z));
            if (std::isfinite(power))
                largest = std::max(largest, std::sqrt(power));
            else
                for (const long double z : MagnitudeSeries(page.load).values)
                    if (std::isfinite(z))
                        largest = std::max(largest, z);
        }
    double shown = static_cast<double>(std::min(largest, 3 * nominal));
    if (!(shown > 0))
        shown = nominal > 0 ? static_cast<double>(nominal) : 1;
    loadStep_ = NiceStep(shown);
    const double loadTop = loadStep_ * std::ceil(shown / loadStep_ * 1.0001);
    // What the load panel draws, as DrawCurves does, and whether any of it in the range shown lies above the top.
    const VisibleTraces& visible = view.visible;
    const bool showBuilt = input.asBuilt != nullptr && visible.asBuilt;
    std::vector<const analysis::Trace*> drivers;
    for (const Response* response : responses) {
        const bool built = response == input.asBuilt;
        for (const analysis::DriverImpedanceResponse& driver : response->drivers) {
            if (visible.driverOwn && !built)
                drivers.push_back(&driver.own);
            if (visible.driverCompensated && Compensated(input, driver.driver) && (built ? showBuilt : visible.exact))
                drivers.push_back(&driver.compensated);
        }
    }
    const auto above = [&](const analysis::Trace& trace) {
        const std::vector<long double> ohms = MagnitudeSeries(trace).values;
        for (std::size_t i = 0; i < ohms.size() && i < f.size(); ++i)
            if (ohms[i] > loadTop && f[i] >= from && f[i] <= to)
                return true;
        return false;
    };
    const bool driverClipped = std::any_of(drivers.begin(), drivers.end(), [&](const auto* t) { return above(*t); });
    for (std::size_t row = 0; row < exact.pages.size(); ++row) {
        bool clipped = driverClipped;
        if (visible.load)
            for (const Response* response : responses)
                if (response == input.asBuilt ? showBuilt : visible.exact)
                    clipped = clipped || above(response->pages[row].load);
        loadClipped_.push_back(clipped);
    }

    // One level scale too, risen to the highest level shown, up to a ceiling
    // above which the parts cut off are marked.
    long double highest = spl_ ? -std::numeric_limits<long double>::infinity() : kLevelTop;
    for (const Response* response : responses)
        for (const PageResponse& page : response->pages) {
            std::vector<const analysis::Trace*> traces{&SumLevel(page)};
            for (const SectionResponse& section : page.sections)
                traces.push_back(&SectionLevel(section));
            for (const analysis::Trace* trace : traces)
                highest = std::max(highest, HighestLevel(*trace, f, from, to));
        }
    double levelTop = kLevelTop;
    double levelBottom = kLevelBottom;
    if (spl_) {
        // Sound pressure has no natural top: the panels follow the loudest level shown.
        levelTop = std::isfinite(highest) ? 5 * std::ceil(static_cast<double>(highest + 1) / 5) : kSplTop;
        levelBottom = levelTop - kSplSpan;
    } else if (highest > kLevelTop) {
        levelTop = std::min(kLevelCeiling, 5 * std::ceil(static_cast<double>(highest + 1) / 5));
    }
    levelClipped_ = highest > levelTop;

    // The panels share what a fitted plot adds in proportion to their size; the labels keep theirs.
    const double wider = width_ - kWidth;
    const double levelRight = readable_ ? readableLeft - loadGap
                                        : kLevelRight + wider * (kLevelRight - kPanelLeft) / (kLoadRight - kLoadLeft + kLevelRight - kPanelLeft);
    const double loadRight = readable_ ? width_ - rightMargin : kLoadRight + wider;
    // Alone, the column or the load panel takes the whole width.
    const double columnRight = load ? levelRight : loadRight;
    const double loadLeft = column.empty() ? panelLeft : readable_ ? readableLeft : kLoadLeft + (levelRight - kLevelRight);
    const auto [delayBottom, delayTop] = DelayScale(from, to);
    std::pair<double, double> stepTime{-0.1, 1}, stepValues{0, 1};
    StepScale(stepTime, stepValues);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t row = rows_[r];
        const double top = rowTop_ + rowHeight_ * static_cast<double>(r) + T(kRowHead);
        double bottom = top + kLevelHeight * stretch;
        for (std::size_t i = 0; i < column.size(); ++i) {
            const double panelTop = i == 0 ? top : bottom + T(kPhaseGap) + (AfterStep(column, i) ? T(kStepLabel) : 0);
            const double panelBottom = panelTop + column[i].height * stretch;
            const auto [low, high] = column[i].kind == PanelKind::Level        ? std::pair{levelBottom, levelTop}
                                     : column[i].kind == PanelKind::Phase      ? std::pair{-180.0, 180.0}
                                     : column[i].kind == PanelKind::GroupDelay ? std::pair{delayBottom, delayTop}
                                     : column[i].kind == PanelKind::Load       ? std::pair{0.0, loadTop}
                                                                               : stepValues;
            panels_.push_back({row, column[i].kind, {panelLeft, panelTop, columnRight, panelBottom}, axis, low, high});
            panels_.back().time = stepTime;
            bottom = panelBottom;
        }
        if (load) {
            const double loadBottom = top + (column.empty() ? kLevelHeight : column.front().height) * stretch;
            panels_.push_back({row, PanelKind::Load, {loadLeft, top, loadRight, loadBottom}, axis, 0, loadTop});
        }
    }
}

std::pair<double, double> PlotLayout::DelayScale(long double from, long double to)
{
    if (!view_.Shows(PanelKind::GroupDelay))
        return {0, 1};
    // The sums' delays set the scale; a section's may run far higher near its
    // stop band's nulls, and is let run off the top there.
    const std::vector<long double>& f = input_.exact->frequencies;
    long double lowest = 0, sums = 0, sections = 0;
    const auto take = [&](const analysis::Trace& trace, long double& highest) {
        const std::vector<long double> delays = trace.GroupDelaysMs();
        for (std::size_t i = 0; i < delays.size() && i < f.size(); ++i)
            if (std::isfinite(delays[i]) && f[i] >= from && f[i] <= to) {
                highest = std::max(highest, delays[i]);
                lowest = std::min(lowest, delays[i]);
            }
    };
    for (const Response* response : {input_.exact, input_.asBuilt})
        if (response != nullptr)
            for (const std::size_t row : rows_) {
                take(SumLevel(response->pages[row]), sums);
                for (const SectionResponse& section : response->pages[row].sections)
                    take(SectionLevel(section), sections);
            }
    long double highest = std::max(sums, sums > 0 ? std::min(sections, 4 * sums) : sections);
    lowest = std::max(lowest, -highest);
    if (!(highest - lowest > 1e-6))
        highest = lowest + 1;
    delayStep_ = NiceStep(static_cast<double>(highest - lowest));
    return {delayStep_ * std::floor(static_cast<double>(lowest) / delayStep_),
            delayStep_ * std::ceil(static_cast<double>(highest) / delayStep_ * 1.0001)};
}

const analysis::Trace& PlotLayout::SectionLevel(const SectionResponse& section) const
{
    return spl_ ? *section.spl : section.gain;
}

const analysis::Trace& PlotLayout::SumLevel(const PageResponse& page) const { return spl_ ? *page.splSum : page.sum; }

const Panel* PlotLayout::PanelAt(Point point) const
{
    for (const Panel& panel : panels_)
        if (point.x >= panel.box.left && point.x <= panel.box.right && point.y >= panel.box.top
            && point.y <= panel.box.bottom)
            return &panel;
    return nullptr;
}

void PlotLayout::Draw(Painter& painter) const
{
    const FloatingPointScope scope;
    DrawHead(painter);
    for (const std::size_t row : rows_) {
        DrawRowBackground(painter, row);
        DrawRowForeground(painter, row);
    }
    DrawFoot(painter);
}

void PlotLayout::DrawBackground(Painter& painter) const
{
    const FloatingPointScope scope;
    DrawHead(painter);
    for (const std::size_t row : rows_)
        DrawRowBackground(painter, row);
    DrawFoot(painter);
}

void PlotLayout::DrawForeground(Painter& painter) const
{
    const FloatingPointScope scope;
    for (const std::size_t row : rows_)
        DrawRowForeground(painter, row);
}

void PlotLayout::DrawHead(Painter& painter) const
{
    painter.Begin(width_, height_);
    if (readable_) {
        DrawFlowingLegend(&painter);
        return;
    }
    painter.Text({width_ / 2, 30}, "Frekvenčná charakteristika výhybky", Bold(19, Anchor::Middle));
    painter.Text({width_ / 2, 52}, Subtitle(input_), Style(12, kLabelColour, Anchor::Middle));
    if (!splMissing_.empty()) {
        TextStyle warning = Bold(11, Anchor::Middle);
        warning.colour = kWarningColour;
        painter.Text({width_ / 2, 66}, splMissing_, warning);
    }
    DrawLegend(painter);
}

// The notes and the footer under the rows; the readable layout leaves them to the surface.
void PlotLayout::DrawFoot(Painter& painter) const
{
    if (readable_)
        return;
    double noteY = height_ - 6 - kNoteLine * static_cast<double>(notes_.size());
    for (const std::string& note : notes_) {
        painter.Text({width_ - 12, noteY}, note, Style(9, "#777", Anchor::End));
        noteY += kNoteLine;
    }
    painter.Text({width_ - 12, height_ - 6}, Footer(input_), Style(9, "#777", Anchor::End));
}

std::vector<std::string> PlotLayout::Notes() const
{
    std::vector<std::string> notes = notes_;
    if (!splMissing_.empty())
        notes.insert(notes.begin(), splMissing_);
    notes.push_back(Footer(input_));
    return notes;
}

int PlotLayout::DrawFlowingLegend(Painter* painter) const
{
    // A swatch's kind: a line, a shaded box, or none before a caption of the items after it.
    struct Item {
        std::optional<Pen> pen;
        bool area = false;
        std::string label;
    };
    std::vector<Item> items;
    bool present[3] = {};
    for (const PageResponse& page : input_.exact->pages)
        for (const SectionResponse& section : page.sections)
            present[static_cast<std::size_t>(section.driver)] = true;
    for (const Driver driver : {Driver::Woofer, Driver::Midrange, Driver::Tweeter})
        if (present[static_cast<std::size_t>(driver)])
            items.push_back({Pen{Colour(driver), 1.7}, false, input_.driverCaptions[static_cast<std::size_t>(driver)]});
    items.push_back({Pen{kSumColour, 2.2}, false, spl_ ? "Súčet SPL" : "Súčet"});
    items.push_back({Pen{kLoadColour, 1.9}, false, "Záťaž"});
    bool shaded = false;
    for (const analysis::MeasuredDriverResponse& driver : input_.exact->measured)
        for (const bool outside : Outside(driver, spl_, input_.exact->frequencies.size()))
            shaded = shaded || outside;
    if (shaded)
        items.push_back({Pen{"#888", T(10), {}, 0.3}, false, "mimo merania"});
    if (input_.asBuilt) {
        items.push_back({Pen{"#555", 1.7}, false, "presné hodnoty"});
        items.push_back({ForReading() ? BuiltPen({"#555", 1.7}) : Pen{"#555", 1.7, {7, 4}},
                         false, ForReading() ? BuiltName(input_) : "súčiastky " + input_.seriesName});
    }
    if (input_.bands)
        items.push_back({std::nullopt, true, "pásmo tolerancií"});
    if (!input_.drivers.empty()) {
        items.push_back({std::nullopt, false, "Impedancia reproduktora:"});
        items.push_back({Pen{"#555", 1.4, kOwnDash}, false, "bez kompenzácie"});
        bool compensated = false;
        for (const PlotDriver& driver : input_.drivers)
            compensated = compensated || !driver.networks.empty();
        if (compensated)
            items.push_back({Pen{"#555", 1.4}, false, "s kompenzáciou"});
    }
    const double left = T(8), right = width_ - T(8);
    double x = left;
    int line = 0;
    const auto widthOf = [&](const Item& item) { return (item.pen || item.area ? T(32) : 0) + TextWidth(item.label, T(12)); };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const double swatch = item.pen || item.area ? T(32) : 0;
        const double width = widthOf(item);
        // A caption stays on the line of its first item.
        const double kept = swatch == 0 && i + 1 < items.size() ? width + T(18) + widthOf(items[i + 1]) : width;
        if (x > left && x + kept > right) {
            ++line;
            x = left;
        }
        const double y = T(4) + T(14) + T(kLegendLine) * line;
        if (painter != nullptr) {
            if (item.pen)
                painter->Line({x, y - T(4)}, {x + T(26), y - T(4)}, *item.pen);
            else if (item.area)
                painter->Area({{{x, y - T(9)}, {x + T(26), y - T(9)}, {x + T(26), y + T(1)}, {x, y + T(1)}}}, "#555", kBandOpacity);
            painter->Text({x + swatch, y}, item.label, Style(T(12)));
        }
        x += width + T(18);
    }
    return line + 1;
}

void PlotLayout::DrawLegend(Painter& painter) const
{
    double x = 72;
    const double y = 80;
    const auto item = [&](double y, const Pen& pen, std::string_view label) {
        painter.Line({x, y - 4}, {x + 26, y - 4}, pen);
        painter.Text({x + 32, y}, label, Style(12));
        // One page's legend is spaced by its letters, which leaves room for the longer words of as built.
        x += view_.page ? 44 + TextWidth(label, 12) : 44 + 7.0 * static_cast<double>(label.size());
    };
    bool present[3] = {};
    for (const PageResponse& page : input_.exact->pages)
        for (const SectionResponse& section : page.sections)
            present[static_cast<std::size_t>(section.driver)] = true;
    for (const Driver driver : {Driver::Woofer, Driver::Midrange, Driver::Tweeter})
        if (present[static_cast<std::size_t>(driver)])
            item(y, {Colour(driver), 1.7}, input_.driverCaptions[static_cast<std::size_t>(driver)]);
    item(y, {kSumColour, 2.2}, spl_ ? "Súčet SPL" : "Súčet");
    item(y, {kLoadColour, 1.9}, "Záťaž");
    bool shaded = false;
    for (const analysis::MeasuredDriverResponse& driver : input_.exact->measured)
        for (const bool outside : Outside(driver, spl_, input_.exact->frequencies.size()))
            shaded = shaded || outside;
    if (shaded)
        item(y, {"#888", 10, {}, 0.3}, "mimo merania");
    if (input_.asBuilt && view_.page) {
        x += 16;
        item(y, {"#555", 1.7}, "presné hodnoty");
        item(y, BuiltPen({"#555", 1.7}), BuiltName(input_));
    } else if (input_.asBuilt) {
        x += 16;
        item(y, {"#555", 1.7}, "presné hodnoty");
        item(y, {"#555", 1.7, {7, 4}}, "súčiastky " + input_.seriesName);
    }
    if (input_.bands) {
        x += 16;
        painter.Area({{{x, y - 9}, {x + 26, y - 9}, {x + 26, y + 1}, {x, y + 1}}}, "#555", kBandOpacity);
        painter.Text({x + 32, y}, "pásmo tolerancií", Style(12));
    }
    // The modelled drivers' own impedances are curves of their own; the measured ones' are not drawn.
    if (!input_.drivers.empty()) {
        x = 72;
        painter.Text({x, y + kLegendLine}, "Impedancia reproduktora:", Style(12));
        x += 160;
        item(y + kLegendLine, {"#555", 1.4, kOwnDash}, "bez kompenzácie");
        bool compensated = false;
        for (const PlotDriver& driver : input_.drivers)
            compensated = compensated || !driver.networks.empty();
        if (compensated)
            item(y + kLegendLine, {"#555", 1.4}, "s kompenzáciou");
    }
}

std::vector<const Panel*> PlotLayout::RowPanels(std::size_t row) const
{
    std::vector<const Panel*> panels;
    for (const Panel& panel : panels_)
        if (panel.row == row)
            panels.push_back(&panel);
    return panels;
}

void PlotLayout::DrawRowBackground(Painter& painter, std::size_t row) const
{
    const std::vector<const Panel*> panels = RowPanels(row);
    const Panel& first = *panels.front();
    const Panel* load = Find(panels, PanelKind::Load);
    const double top = first.box.top - T(kRowHead);
    const PageResponse& page = input_.exact->pages[row];
    // The alignment page is no slope page: its caption is the alignment's name.
    const std::string caption =
        page.alignment ? analysis::AlignmentPageName(*page.alignment) : std::string(PageCaption(page.page));
    painter.Text({first.box.left, top + T(14)}, caption, Bold(T(14)));
    // A long alignment name ("BES4/BES3") would run into the note; bold is some tenth wider.
    const double noteX = std::max(T(92), 1.1 * TextWidth(caption, T(14)) + T(14));
    painter.Text({first.box.left + noteX, top + T(14)}, PolarityNote(input_, page), Style(T(11), "#555"));
    // Alone, the load panel is named by its scale; the page's caption stands over it. One
    // page beside the column has no room for a name and the warning both: the warning says more.
    // Under the column, it is named by its scale alone.
    if (load != nullptr && load != &first && load->box.left != first.box.left
        && !((view_.page || readable_) && LoadBelowLimit(load->row)))
        painter.Text({load->box.left, top + T(14)}, "Záťaž zosilňovača", Bold(T(12)));

    for (const Panel* panel : panels) {
        // A step panel's scale across is time, drawn with the panel.
        if (panel->kind == PanelKind::Step)
            continue;
        for (const Tick& tick : panel->axis.Ticks(panel->box, input_.decimalSeparator, T(10))) {
            const double x = panel->X(tick.frequency);
            painter.Line({x, panel->box.top}, {x, panel->box.bottom},
                         tick.major ? Pen{"#b4b4b4", 0.9} : Pen{"#e2e2e2", 0.8});
            if (tick.labelled)
                painter.Text({x, panel->box.bottom + T(14)}, tick.label, Style(T(10), kLabelColour, Anchor::Middle));
        }
        // Once under a column: a panel under another has only the gap of its tick labels above it.
        const bool above = std::any_of(panels.begin(), panels.end(), [&](const Panel* other) {
            return other->box.left == panel->box.left && other->box.top > panel->box.bottom;
        });
        if (!above)
            painter.Text({(panel->box.left + panel->box.right) / 2, panel->box.bottom + T(30)}, "Frekvencia [Hz]",
                         Style(T(11), kLabelColour, Anchor::Middle));
    }
    for (const Panel* panel : panels)
        switch (panel->kind) {
        case PanelKind::Level: DrawLevelPanel(painter, *panel); break;
        case PanelKind::Phase: DrawPhasePanel(painter, *panel); break;
        case PanelKind::Load: DrawLoadPanel(painter, *panel); break;
        case PanelKind::GroupDelay: DrawDelayPanel(painter, *panel); break;
        case PanelKind::Step: DrawStepPanel(painter, *panel); break;
        }
}

void PlotLayout::DrawRowForeground(Painter& painter, std::size_t row) const
{
    const std::vector<const Panel*> panels = RowPanels(row);
    const Panel* level = Find(panels, PanelKind::Level);
    const Panel* load = Find(panels, PanelKind::Load);
    DrawExtrapolated(painter, panels);
    DrawCrossovers(painter, panels, nullptr);
    CurveRecorder curves(painter);
    DrawCurves(curves, row, panels);
    // After the curves, to be placed clear of them.
    DrawCrossovers(painter, panels, &curves);
    if (load != nullptr)
        DrawLoadNotes(painter, *load);
    if (levelClipped_ && level != nullptr)
        painter.Text({level->box.left + T(6), level->box.bottom - T(6)},
                     "orezané nad +" + Short(level->topValue, input_.decimalSeparator) + " dB",
                     Haloed(Style(T(10), kWarningColour)));
    for (const Panel* panel : panels)
        painter.Frame(panel->box, {"#555", 1});
}

namespace {

// The value scale at the left edge of a panel, with its name turned up along it.
// `text` scales its texts; with `apart`, a label closer than that to the last one drawn is left out, its line kept.
void DrawValueAxis(Painter& painter, const Panel& panel, const std::vector<double>& values, char separator,
                   std::string_view name, double nameOffset, double text = 1, double apart = 0)
{
    std::optional<double> labelled;
    for (const double value : values) {
        const double y = panel.Y(value);
        painter.Line({panel.box.left, y}, {panel.box.right, y},
                     value == 0 && panel.kind != PanelKind::Load ? Pen{"#999", 1} : Pen{"#d6d6d6", 0.8});
        if (labelled && std::fabs(y - *labelled) < apart)
            continue;
        labelled = y;
        const std::string label = value < 0 ? kMinus + Short(-value, separator) : Short(value, separator);
        painter.Text({panel.box.left - 6 * text, y + 3.5 * text}, label, Style(10 * text, kLabelColour, Anchor::End));
    }
    const double middle = (panel.box.top + panel.box.bottom) / 2;
    TextStyle style = Style(11 * text, kLabelColour, Anchor::Middle);
    style.rotation = -90;
    painter.Text({panel.box.left - nameOffset * text, middle}, name, style);
}

}  // namespace

void PlotLayout::DrawLevelPanel(Painter& painter, const Panel& panel) const
{
    // Grid every 10 dB down from the top; the top edge keeps a label of its own.
    std::vector<double> levels;
    for (double db = 10 * std::floor(panel.topValue / 10); db >= panel.bottomValue; db -= 10)
        if (panel.Y(db) - panel.box.top > (readable_ ? T(14) : 11))
            levels.push_back(db);
    DrawValueAxis(painter, panel, levels, input_.decimalSeparator, spl_ ? "Úroveň [dB SPL]" : "Úroveň [dB]", 40, text_,
                  Apart());
    // A gain above 0 dB is a rise, so it keeps its sign; a sound pressure level has none.
    painter.Text({panel.box.left - T(6), panel.box.top + T(3.5)},
                 (spl_ ? "" : "+") + Short(panel.topValue, input_.decimalSeparator),
                 Style(T(10), kLabelColour, Anchor::End));
}

void PlotLayout::DrawPhasePanel(Painter& painter, const Panel& panel) const
{
    DrawValueAxis(painter, panel, {180, 90, 0, -90, -180}, input_.decimalSeparator, "Fáza [°]", 40, text_, Apart());
}

void PlotLayout::DrawLoadPanel(Painter& painter, const Panel& panel) const
{
    std::vector<double> ohms;
    for (double z = 0; z <= panel.topValue + 1e-9; z += loadStep_)
        ohms.push_back(z);
    DrawValueAxis(painter, panel, ohms, input_.decimalSeparator, "Impedancia [Ω]", 34, text_, Apart());
}

void PlotLayout::DrawDelayPanel(Painter& painter, const Panel& panel) const
{
    std::vector<double> delays;
    for (double ms = panel.bottomValue; ms <= panel.topValue + 1e-9 * delayStep_; ms += delayStep_)
        delays.push_back(std::fabs(ms) < 1e-9 * delayStep_ ? 0 : ms);
    DrawValueAxis(painter, panel, delays, input_.decimalSeparator, "Oneskorenie [ms]", 40, text_, Apart());
}

const std::vector<double>* PlotLayout::StepSum(std::size_t row) const
{
    if (input_.step == nullptr || row >= input_.step->pages.size())
        return nullptr;
    const analysis::PageStep& page = input_.step->pages[row];
    const std::vector<double>& sum = spl_ && !page.splSum.empty() ? page.splSum : page.sum;
    return sum.empty() ? nullptr : &sum;
}

std::vector<std::pair<analysis::Driver, const std::vector<double>*>> PlotLayout::StepSections(std::size_t row) const
{
    std::vector<std::pair<analysis::Driver, const std::vector<double>*>> steps;
    if (input_.step == nullptr || row >= input_.step->pages.size() || !view_.visible.exact)
        return steps;
    const analysis::PageStep& page = input_.step->pages[row];
    // As the sum: in pascals when every page's SPL sum is drawn.
    const bool spl = spl_ && !page.splSum.empty();
    for (const analysis::SectionStep& section : page.sections) {
        const std::vector<double>& step = spl ? section.spl : section.gain;
        if (view_.visible.sections[static_cast<std::size_t>(section.driver)] && !step.empty())
            steps.push_back({section.driver, &step});
    }
    return steps;
}

void PlotLayout::StepScale(std::pair<double, double>& time, std::pair<double, double>& values)
{
    stepStep_ = 0.2;
    if (!view_.Shows(PanelKind::Step) || input_.step == nullptr)
        return;
    // From a tenth before the start to where the sums stay within 1 % of their peak
    // about their final value, and half as long again: what happens, not the long rest.
    const std::size_t points = input_.step->points, start = points / 2;
    std::size_t settled = start;
    double low = 0, high = 0;
    for (const std::size_t row : rows_)
        if (const std::vector<double>* sum = StepSum(row)) {
            double peak = 0;
            for (const double v : *sum)
                peak = std::isfinite(v) ? std::max(peak, std::fabs(v)) : peak;
            for (std::size_t n = sum->size(); n-- > start;)
                if (std::fabs((*sum)[n] - sum->back()) > 0.01 * peak) {
                    settled = std::max(settled, n + 1);
                    break;
                }
        }
    const std::size_t after = std::max((settled - start) * 3 / 2, kFewestStepSamples);
    const std::size_t first = start - std::min(start, std::max(after / 10, std::size_t{2}));
    const std::size_t end = std::min(points, start + after);
    // The sums' time, and room for the sections' steps drawn with them.
    for (const std::size_t row : rows_) {
        std::vector<const std::vector<double>*> drawn;
        if (const std::vector<double>* sum = StepSum(row))
            drawn.push_back(sum);
        for (const auto& [driver, step] : StepSections(row))
            drawn.push_back(step);
        for (const std::vector<double>* step : drawn)
            for (std::size_t n = first; n < end && n < step->size(); ++n)
                if (std::isfinite((*step)[n])) {
                    low = std::min(low, (*step)[n]);
                    high = std::max(high, (*step)[n]);
                }
    }
    time = {static_cast<double>(input_.step->TimeMs(first)), static_cast<double>(input_.step->TimeMs(end - 1))};
    if (!(high - low > 1e-12))
        high = low + 1;
    stepStep_ = NiceStep(high - low);
    values = {stepStep_ * std::floor(low / stepStep_), stepStep_ * std::ceil(high / stepStep_ * 1.0001)};
}

void PlotLayout::DrawStepPanel(Painter& painter, const Panel& panel) const
{
    std::vector<double> values;
    for (double v = panel.bottomValue; v <= panel.topValue + 1e-9 * stepStep_; v += stepStep_)
        values.push_back(std::fabs(v) < 1e-9 * stepStep_ ? 0 : v);
    const bool pascals = input_.step != nullptr && spl_ && StepSum(panel.row) != nullptr
                         && !input_.step->pages[panel.row].splSum.empty();
    DrawValueAxis(painter, panel, values, input_.decimalSeparator, pascals ? "Skok [Pa]" : "Skok [V]", 40, text_, Apart());
    // Time across in round steps, about six of them, each labelled.
    const double span = panel.time.second - panel.time.first;
    double step = NiceStep(span * 5 / 6);
    // Steps apart by the widest label.
    if (readable_)
        while (panel.XOfTime(step) - panel.XOfTime(0) < TextWidth(kMinus + Short(step, input_.decimalSeparator) + "00", T(10)) + T(8))
            step = NiceStep(step * 5 * 1.01);
    for (double ms = step * std::ceil(panel.time.first / step); ms <= panel.time.second; ms += step) {
        const double x = panel.XOfTime(ms);
        painter.Line({x, panel.box.top}, {x, panel.box.bottom}, std::fabs(ms) < 1e-9 * step ? Pen{"#999", 1} : Pen{"#e2e2e2", 0.8});
        const std::string label = std::fabs(ms) < 1e-9 * step ? "0"
                                  : ms < 0                    ? kMinus + Short(-ms, input_.decimalSeparator)
                                                              : Short(ms, input_.decimalSeparator);
        painter.Text({x, panel.box.bottom + T(14)}, label, Style(T(10), kLabelColour, Anchor::Middle));
    }
    painter.Text({(panel.box.left + panel.box.right) / 2, panel.box.bottom + T(30)}, "Čas [ms]",
                 Style(T(11), kLabelColour, Anchor::Middle));
    if (StepSum(panel.row) == nullptr)
        painter.Text({(panel.box.left + panel.box.right) / 2, (panel.box.top + panel.box.bottom) / 2},
                     "odozva na skok sa nepočítala", Style(T(11), kLabelColour, Anchor::Middle));
}

void PlotLayout::DrawCurves(Painter& painter, std::size_t row, const std::vector<const Panel*>& panels) const
{
    const VisibleTraces& visible = view_.visible;
    const std::vector<long double>& f = input_.exact->frequencies;
    const Panel* level = Find(panels, PanelKind::Level);
    const Panel* load = Find(panels, PanelKind::Load);
    const Panel* phase = Find(panels, PanelKind::Phase);
    const Panel* delay = Find(panels, PanelKind::GroupDelay);
    const auto draw = [&](const Panel& panel, const Series& series, const Pen& pen) {
        painter.Curve(CurveRuns(panel, f, logFrequencies_, series), pen);
    };
    const bool forReading = ForReading();

    // Under the load, which matters more to the amplifier. A driver without
    // networks has one impedance, drawn once.
    const auto drawDrivers = [&](const Response& response, bool own, bool built) {
        bool any = false;
        for (const analysis::DriverImpedanceResponse& driver : response.drivers)
            any = any || own || Compensated(input_, driver.driver);
        if (!any || load == nullptr)
            return;
        painter.PushClip(load->box);
        for (const analysis::DriverImpedanceResponse& driver : response.drivers) {
            if (!own && !Compensated(input_, driver.driver))
                continue;
            const Pen pen{Colour(driver.driver), 1.4, own ? kOwnDash : std::vector<double>{}};
            draw(*load, MagnitudeSeries(own ? driver.own : driver.compensated),
                 built ? (forReading ? BuiltPen(pen) : Dashed(pen)) : pen);
        }
        painter.PopClip();
    };
    const bool showBuilt = input_.asBuilt != nullptr && visible.asBuilt;
    if (visible.driverOwn)
        drawDrivers(*input_.exact, true, false);
    if (visible.driverCompensated && visible.exact)
        drawDrivers(*input_.exact, false, false);
    if (visible.driverCompensated && showBuilt)
        drawDrivers(*input_.asBuilt, false, true);

    const auto drawPage = [&](const PageResponse& page, bool built) {
        const auto pen = [&](Pen pen) { return built ? (forReading ? BuiltPen(pen) : Dashed(pen)) : pen; };
        // Each panel of the column: the sections and the sum, each as that panel reads a trace.
        const auto drawColumn = [&](const Panel* panel, Series (*series)(const analysis::Trace&), double sectionWidth,
                                    double sumWidth) {
            if (panel == nullptr)
                return;
            painter.PushClip(panel->box);
            for (const SectionResponse& section : page.sections)
                if (visible.sections[static_cast<std::size_t>(section.driver)])
                    draw(*panel, series(SectionLevel(section)), pen({Colour(section.driver), sectionWidth}));
            if (visible.sum)
                draw(*panel, series(SumLevel(page)), pen({kSumColour, sumWidth}));
            painter.PopClip();
        };
        drawColumn(level, LevelSeries, 1.7, 2.2);
        drawColumn(phase, PhaseSeries, 1.4, 1.8);
        drawColumn(delay, DelaySeries, 1.4, 1.8);
        if (visible.load && load) {
            painter.PushClip(load->box);
            draw(*load, MagnitudeSeries(page.load), pen({kLoadColour, 1.9}));
            painter.PopClip();
        }
    };
    // The step is the exact design's: the sections shown and the sum of one row.
    const Panel* step = Find(panels, PanelKind::Step);
    const auto drawStep = [&](const std::vector<double>& samples, const Pen& pen) {
        Runs runs(1);
        for (std::size_t n = 0; n < samples.size(); ++n) {
            const double ms = static_cast<double>(input_.step->TimeMs(n));
            if (ms < step->time.first || ms > step->time.second)
                continue;
            if (!std::isfinite(samples[n])) {
                runs.emplace_back();
                continue;
            }
            runs.back().push_back({step->XOfTime(ms), UnscopedY(*step, samples[n])});
        }
        std::erase_if(runs, [](const std::vector<Point>& run) { return run.empty(); });
        painter.PushClip(step->box);
        painter.Curve(runs, pen);
        painter.PopClip();
    };
    if (step) {
        for (const auto& [driver, samples] : StepSections(row))
            drawStep(*samples, {Colour(driver), 1.4});
        if (visible.exact && visible.sum)
            if (const std::vector<double>* sum = StepSum(row))
                drawStep(*sum, {kSumColour, 1.8});
    }
    if (input_.bands && visible.exact) {
        const analysis::PageBand& page = input_.bands->pages[row];
        const auto area = [&](const Panel& panel, const analysis::Band& band, const std::string& colour, bool level) {
            painter.PushClip(panel.box);
            painter.Area(level ? BandOutlines(panel, f, LevelSeries(band.low), LevelSeries(band.high))
                               : BandOutlines(panel, f, MagnitudeSeries(band.low), MagnitudeSeries(band.high)),
                         colour, kBandOpacity);
            painter.PopClip();
        };
        if (level) {
            for (const analysis::SectionBand& section : page.sections)
                if (visible.sections[static_cast<std::size_t>(section.driver)])
                    area(*level, section.gain, Colour(section.driver), true);
            if (visible.sum)
                area(*level, page.sum, kSumColour, true);
        }
        if (visible.load && load)
            area(*load, page.load, kLoadColour, false);
    }
    if (visible.exact)
        drawPage(input_.exact->pages[row], false);
    if (showBuilt)
        drawPage(input_.asBuilt->pages[row], true);
    DrawComparison(painter, row, panels);
}

void PlotLayout::DrawComparison(Painter& painter, std::size_t row, const std::vector<const Panel*>& panels) const
{
    const VisibleTraces& visible = view_.visible;
    const std::vector<long double>& f = input_.exact->frequencies;
    const Panel* level = Find(panels, PanelKind::Level);
    const Panel* load = Find(panels, PanelKind::Load);
    const Panel* phase = Find(panels, PanelKind::Phase);
    // Into the panel where the row shows it.
    const auto draw = [&](const Panel* panel, const Series& series, const Pen& pen) {
        if (panel == nullptr)
            return;
        painter.PushClip(panel->box);
        painter.Curve(CurveRuns(*panel, f, logFrequencies_, series), pen);
        painter.PopClip();
    };
    const PageResponse& own = input_.exact->pages[row];
    if (input_.reference && input_.reference->frequencies.size() == f.size())
        for (const PageResponse& page : input_.reference->pages) {
            if (page.page != own.page || page.alignment != own.alignment)
                continue;
            // Its SPL only where the plot shows SPL and the reference has it.
            const bool spl = spl_ && page.splSum;
            if (spl_ && !spl)
                break;
            for (const SectionResponse& section : page.sections)
                if (visible.sections[static_cast<std::size_t>(section.driver)]) {
                    const Pen pen{kReferenceDriverColours[static_cast<std::size_t>(section.driver)], 1.5, kReferenceDash};
                    const analysis::Trace& trace = spl ? *section.spl : section.gain;
                    draw(level, LevelSeries(trace), pen);
                    draw(phase, PhaseSeries(trace), pen);
                }
            if (visible.sum) {
                const Pen pen{kReferenceColour, 2, kReferenceDash};
                const analysis::Trace& trace = spl ? *page.splSum : page.sum;
                draw(level, LevelSeries(trace), pen);
                draw(phase, PhaseSeries(trace), pen);
            }
            if (visible.load)
                draw(load, MagnitudeSeries(page.load), {kReferenceColour, 1.7, kReferenceDash});
            break;
        }
    if (input_.overlay && input_.overlay->pressure->values.size() == f.size()) {
        const auto shifted = [](Series series, long double by) {
            for (long double& value : series.values)
                value -= by;
            return series;
        };
        const PlotOverlay& overlay = *input_.overlay;
        draw(level, shifted(LevelSeries(*overlay.pressure), overlayShift_), {kOverlayColour, 1.8});
        draw(phase, PhaseSeries(*overlay.pressure), {kOverlayColour, 1.4});
        if (row < overlay.differences.size()) {
            draw(level, shifted(LevelSeries(*overlay.differences[row]), DifferenceShift(overlay, spl_, overlayShift_)),
                 {kOverlayColour, 1.4, {2, 2.5}});
        }
    }
}

void PlotLayout::DrawExtrapolated(Painter& painter, const std::vector<const Panel*>& panels) const
{
    const std::vector<long double>& f = input_.exact->frequencies;
    for (const analysis::MeasuredDriverResponse& driver : input_.exact->measured)
        for (const Panel* panel : panels) {
            if (panel->kind == PanelKind::Step)
                continue;
            // The load does not hear the pressure, nor do electrical levels.
            const std::vector<bool> outside = Outside(driver, spl_ && panel->kind != PanelKind::Load, f.size());
            painter.PushClip(panel->box);
            const double middle = (panel->box.top + panel->box.bottom) / 2;
            // A flat-capped line as tall as the panel is a filled band on every surface.
            const Pen band{Colour(driver.driver), panel->box.bottom - panel->box.top, {}, 0.09};
            for (std::size_t i = 0; i < f.size();) {
                if (!outside[i]) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j + 1 < f.size() && outside[j + 1])
                    ++j;
                const double left = i == 0 ? panel->box.left : panel->X(f[i]);
                const double right = j + 1 == f.size() ? panel->box.right : panel->X(f[j]);
                painter.Line({left, middle}, {std::max(right, left + 1), middle}, band);
                i = j + 1;
            }
            painter.PopClip();
        }
}

void PlotLayout::DrawCrossovers(Painter& painter, const std::vector<const Panel*>& all, const CurveRecorder* curves) const
{
    // Time has no crossover frequency.
    std::vector<const Panel*> panels;
    for (const Panel* panel : all)
        if (panel->kind != PanelKind::Step)
            panels.push_back(panel);
    if (panels.empty())
        return;
    const Panel& level = *panels.front();
    const char* const names3[] = {"fL", "fH"};
    std::vector<Box> placed;
    for (std::size_t i = 0; i < input_.crossovers.size(); ++i) {
        const long double fc = input_.crossovers[i];
        if (!(fc >= level.axis.From() && fc <= level.axis.To()))
            continue;
        if (curves == nullptr) {
            for (const Panel* panel : panels) {
                const double x = panel->X(fc);
                painter.Line({x, panel->box.top}, {x, panel->box.bottom}, {"#666", 1, {4, 3}});
            }
            continue;
        }
        const std::string name = input_.crossovers.size() == 1 ? "f" : names3[std::min<std::size_t>(i, 1)];
        const std::string text = name + " = " + HertzText(fc, input_.decimalSeparator);
        const Point at = CrossoverLabelPlace(level, level.X(fc), TextWidth(text, T(10)), placed, *curves);
        painter.Text(at, text, Haloed(Style(T(10), "#444")));
    }
}

// Near the crossover's line, the nearest place clear of the labels placed and of
// the curves; where none is clear, the nearest clear of the labels.
// A load panel has its own notes at the foot and along the limit, so there the
// label takes the top's first free line.
Point PlotLayout::CrossoverLabelPlace(const Panel& level, double lineX, double width, std::vector<Box>& placed,
                                      const CurveRecorder& curves) const
{
    const double size = T(10), halo = T(2);
    const auto boxAt = [&](double x, double baseline) {
        return Box{x - halo, baseline - 0.75 * size - halo, x + width + halo, baseline + 0.25 * size + halo};
    };
    const auto apart = [&](const Box& box) {
        return std::none_of(placed.begin(), placed.end(), [&](const Box& other) {
            // Lines a line apart are apart, whatever their halos.
            return box.left < other.right + T(6) && other.left < box.right + T(6) && box.top + 2 * halo < other.bottom
                   && other.top + 2 * halo < box.bottom;
        });
    };
    const auto inside = [&](const Box& box) {
        return box.left >= level.box.left + 1 && box.right <= level.box.right - 1 && box.top >= level.box.top + 1
               && box.bottom <= level.box.bottom - 1;
    };
    const double right = lineX + T(4), left = lineX - T(4) - width;
    // Beside the line, on the left where the right would run past the panel.
    const double beside = right + width > level.box.right - 2 ? left : right;
    if (level.kind == PanelKind::Load) {
        for (double y = level.box.top + T(12);; y += T(12))
            if (apart(boxAt(beside, y))) {
                placed.push_back(boxAt(beside, y));
                return {beside, y};
            }
    }
    // Nearest the line first, and nearer the top than the foot; a label may move
    // off it by up to a third of a decade, or lie across it where its sides are taken.
    struct Candidate {
        Point at;
        double cost;
    };
    std::vector<Candidate> candidates;
    const int lines = std::max(1, static_cast<int>((level.box.bottom - level.box.top) / T(12)) - 1);
    const double reach = level.axis.DecadeWidth(level.box) / 3;
    for (double x = left - reach; x <= right + reach; x += T(4)) {
        const double centre = x + width / 2;
        const bool across = x < lineX && lineX < x + width;
        const double apartFromLine = std::fabs(centre - lineX) + (across ? width / 2 + T(16) : 0);
        for (int line = 0; line < lines; ++line) {
            candidates.push_back({{x, level.box.top + T(12) + T(12) * line}, apartFromLine + T(2) * line});
            candidates.push_back({{x, level.box.bottom - T(5) - T(12) * line}, apartFromLine + T(2) * line + T(12)});
        }
    }
    // The places beside the line first, as always.
    candidates.insert(candidates.begin(), {{{right, level.box.top + T(12)}, 0}, {{left, level.box.top + T(12)}, 0}});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    const auto firstPlace = [&](bool clearOfCurves) -> std::optional<Point> {
        for (const Candidate& candidate : candidates) {
            const Box box = boxAt(candidate.at.x, candidate.at.y);
            if (inside(box) && apart(box) && !(clearOfCurves && curves.Crosses(box))) {
                placed.push_back(box);
                return candidate.at;
            }
        }
        return std::nullopt;
    };
    std::optional<Point> at = firstPlace(true);
    // Else over the curves, haloed, as the crossovers were always labelled.
    if (!at)
        at = firstPlace(false);
    if (at)
        return *at;
    placed.push_back(boxAt(beside, level.box.top + T(12)));
    return {beside, level.box.top + T(12)};
}

bool PlotLayout::LoadBelowLimit(std::size_t row) const
{
    const auto& limit = input_.loadLimitOhms;
    const auto below = [&](const Response* response) {
        return response != nullptr && limit && response->pages[row].minimumLoadOhms < *limit;
    };
    return (view_.visible.exact && below(input_.exact)) || (view_.visible.asBuilt && below(input_.asBuilt));
}

std::vector<std::pair<const PageResponse*, bool>> PlotLayout::Minima(std::size_t row) const
{
    std::vector<std::pair<const PageResponse*, bool>> minima;
    if (view_.visible.exact)
        minima.push_back({&input_.exact->pages[row], false});
    if (input_.asBuilt && view_.visible.asBuilt)
        minima.push_back({&input_.asBuilt->pages[row], true});
    return minima;
}

std::string PlotLayout::MinimumText(const PageResponse& page, bool built) const
{
    const char separator = input_.decimalSeparator;
    const long double ohms = page.minimumLoadOhms, hz = page.minimumLoadHz;
    // Every page has room beside its column for the series' name alone.
    const std::string prefix = built ? (view_.page ? BuiltName(input_) + ": " : input_.seriesName + ": ") : "";
    if (std::isfinite(ohms) && ohms >= 0 && std::isfinite(hz) && hz > 0)
        return prefix + "min. " + LowerBoundText(ohms, separator) + " Ω pri " + HertzText(hz, separator);
    return prefix + "najmenšia záťaž sa nedá určiť";
}

void PlotLayout::DrawLoadNotes(Painter& painter, const Panel& panel) const
{
    const char separator = input_.decimalSeparator;
    const auto& limit = input_.loadLimitOhms;
    const auto below = [&](const PageResponse& page) { return limit && page.minimumLoadOhms < *limit; };

    const std::vector<std::pair<const PageResponse*, bool>> minima = Minima(panel.row);
    // Drawn for reading, the lowest loads stand under the frequency labels, off
    // the curves; the fixed layout of every page has them in the panel's foot.
    const bool minimaBelow = ForReading();

    std::optional<double> limitLabelY;
    if (LoadBelowLimit(panel.row)) {
        const std::string ohms = Short(*limit, separator) + " Ω";
        const double y = panel.Y(*limit);
        painter.Line({panel.box.left, y}, {panel.box.right, y}, {kWarningColour, 1, {2, 2}});
        const double labelY = y - T(3);
        limitLabelY = labelY;
        painter.Text({panel.box.left + T(4), labelY}, "hranica " + ohms, Haloed(Style(T(9), kWarningColour)));
        TextStyle warning = Bold(T(11), Anchor::End);
        warning.colour = kWarningColour;
        // In the row's head: under another panel the gap above is its frequency labels'.
        double head = panel.box.top;
        for (const Panel& other : panels_)
            if (other.row == panel.row)
                head = std::min(head, other.box.top);
        painter.Text({panel.box.right, head - T(16)}, "Pozor: pod " + ohms + "!", warning);
    }

    // The lowest load, which decides what the amplifier must drive.
    double y = minimaBelow ? panel.box.bottom + T(kMinimaFoot) : panel.box.bottom - T(6);
    for (const auto& [page, built] : minima) {
        const long double ohms = page->minimumLoadOhms, hz = page->minimumLoadHz;
        if (std::isfinite(ohms) && ohms >= 0 && std::isfinite(hz) && hz > 0 && hz >= panel.axis.From() && hz <= panel.axis.To()) {
            painter.PushClip(panel.box);
            painter.Dot({panel.X(hz), panel.Y(ohms)}, 3.2, kLoadColour, !built);
            painter.PopClip();
        }
        const std::string text = MinimumText(*page, built);
        // Over the curves in the foot, haloed; under the panel, clear of them.
        const TextStyle style = Style(T(10), below(*page) ? kWarningColour : kLabelColour, Anchor::End);
        painter.Text({panel.box.right - T(4), y}, text, minimaBelow ? style : Haloed(style));
        y += minimaBelow ? T(12) : -T(12);
    }
    // Under the top edge that cuts the curves, clear of the minima at the foot, which a short panel crowds;
    // where the crossovers' labels have that place, the panel being the row's only one across frequency,
    // at the foot's other end.
    const bool alone = std::none_of(panels_.begin(), panels_.end(), [&](const Panel& other) {
        return other.row == panel.row && other.kind != PanelKind::Load && other.kind != PanelKind::Step;
    });
    // Alone in a low panel, over the limit's label.
    double clippedY = panel.box.bottom - T(6);
    if (readable_ && limitLabelY)
        clippedY = std::min(clippedY, *limitLabelY - T(13));
    if (loadClipped_[panel.row])
        painter.Text(alone ? Point{panel.box.left + T(6), clippedY} : Point{panel.box.right - T(4), panel.box.top + T(12)},
                     "orezané nad " + Short(panel.topValue, separator) + " Ω",
                     Haloed(Style(T(10), kWarningColour, alone ? Anchor::Start : Anchor::End)));
}

std::string BuiltCaption(const std::string& seriesName) { return "ako postavené (" + seriesName + ")"; }

std::string PlotSvg(const PlotInput& input, const PlotView& view)
{
    SvgPainter painter;
    PlotLayout(input, view).Draw(painter);
    return painter.Finish();
}

}  // namespace crossover::plot

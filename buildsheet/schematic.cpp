/*
 * Lays out one section of a build sheet as a circuit between two horizontal wires. DrawSection
 * sets the distance between the wires from the longest network, then has a Ladder add columns from
 * left to right: the section's own parts in order, the networks across the driver, and the driver
 * last. The ladder keeps the left edge of the next column in x_, which Series, Shunt and Driver
 * draw from and then move on. Nothing is painted here; the result is a Figure of placed items and
 * its size.
 */
#include "schematic.h"

#include <algorithm>
#include <cmath>

#include "floating_point_scope.h"
#include "response_files.h"
#include "sheet_texts.h"

namespace crossover::buildsheet {
namespace {

using plot::Anchor;
using plot::Box;
using plot::Point;
using plot::TextStyle;

constexpr double kAlong = 36;        // a part's symbol along its wire
constexpr double kLead = 10;         // the least wire on either side of a series part
constexpr double kShuntInset = 22;   // from a shunt column's left edge to its wire
constexpr double kLabelGap = 6;      // between a symbol and its label
constexpr double kColumnGap = 14;    // after a column's label
// Leaves a shunt symbol of 36 px a lead of (66 - 36) / 2 = 15 px at each end.
constexpr double kPitch = 66;        // the height of a part between the wires, with its leads
constexpr double kAbove = 70;        // the section's caption and the series labels over the upper wire
constexpr double kBelow = 18;

const TextStyle kName{11, "", true};
const TextStyle kValue{11, ""};
const TextStyle kExact{8, ""};

// The symbol's size across its wire, in pixels.
double Across(Symbol symbol)
{
    switch (symbol) {
    case Symbol::Capacitor: return 22;
    case Symbol::Driver: return 24;
    case Symbol::Resistor:
    case Symbol::Inductor: break;
    }
    return 12;
}

// Gives no Symbol::Driver, since a driver is not a part; Ladder::Driver places that symbol itself.
Symbol SymbolOf(PartKind kind)
{
    switch (kind) {
    case PartKind::Inductor: return Symbol::Inductor;
    case PartKind::Capacitor: return Symbol::Capacitor;
    case PartKind::Resistor: break;
    }
    return Symbol::Resistor;
}

// A part's label: its name over its value, the exact value small beside a standard one.
struct PartLabel {
    std::string name;
    std::string value;
    std::string exact;  // empty without a series

    // Has to agree with PlaceLabel, which sets the value, a gap of 4 px and the exact value on one
    // line under the name. The columns are sized by this width, so a difference would let labels
    // run into the next column.
    double Width() const
    {
        const double values = TextWidth(value, kValue.size, false)
                              + (exact.empty() ? 0 : 4 + TextWidth(exact, kExact.size, false));
        return std::max(TextWidth(name, kName.size, true), values);
    }
};

// Without a series the built value is the exact one, so the label shows a single number. With one,
// the exact value follows in brackets even where the two are equal.
PartLabel LabelOf(const SheetPart& part, const BuildSheet& sheet, char separator)
{
    if (!sheet.series)
        return {part.label, ValueText(part.exact, part.kind, separator, 4), {}};
    return {part.label, ValueText(part.built, part.kind, separator, 3),
            "(" + NumberText(part.exact, separator, 4) + ")"};
}

// The label's two lines with their left edge at `left`, or centred on it.
void PlaceLabel(Figure& figure, const PartLabel& label, double x, double nameBaseline, bool centred)
{
    const double valueBaseline = nameBaseline + 14;
    TextStyle name = kName;
    name.anchor = centred ? Anchor::Middle : Anchor::Start;
    figure.texts.push_back(MakeText({x, nameBaseline}, label.name, name));
    // The value and the exact value are two texts of different sizes, so a middle anchor could not
    // centre them as one line; their common left edge is worked out instead. With widths of 30 and
    // 20 centred on x = 100, the line is 54 wide, starts at 73, and the exact value starts at 107.
    const double valueWidth = TextWidth(label.value, kValue.size, false);
    const double width = valueWidth + (label.exact.empty() ? 0 : 4 + TextWidth(label.exact, kExact.size, false));
    const double left = centred ? x - width / 2 : x;
    figure.texts.push_back(MakeText({left, valueBaseline}, label.value, kValue));
    if (!label.exact.empty())
        figure.texts.push_back(MakeText({left + valueWidth + 4, valueBaseline}, label.exact, kExact));
}

void Wire(Figure& figure, Point from, Point to) { figure.wires.push_back({from, to}); }

// Calls have to follow the circuit from the input to the driver. Driver comes last, because its
// wires end at its own column and a later part would have nothing to join. The sheet is held by
// reference and has to outlive the ladder.
class Ladder {
public:
    Ladder(const BuildSheet& sheet, char separator, double left, double top, double gap)
        : sheet_(sheet), separator_(separator), x_(left), top_(top), bottom_(top + gap)
    {
        figure_.junctions.push_back({{x_, top_}, true});
        figure_.junctions.push_back({{x_, bottom_}, true});
        TextStyle terminal{13, "", true, Anchor::End};
        figure_.texts.push_back(MakeText({x_ - 8, top_ + 4}, "+", terminal));
        figure_.texts.push_back(MakeText({x_ - 8, bottom_ + 4}, "−", terminal));
    }

    // Sets the part into the upper wire, with the lower wire running straight through beneath it.
    void Series(const SheetPart& part)
    {
        const PartLabel label = LabelOf(part, sheet_, separator_);
        // Whole pixels keep every node exact, so that a wire ends exactly on a terminal.
        const double width = std::ceil(std::max(kAlong + 2 * kLead, label.Width() + kColumnGap));
        const double cx = x_ + width / 2;
        const double across = Across(SymbolOf(part.kind));
        figure_.symbols.push_back(
            {SymbolOf(part.kind), {cx - kAlong / 2, top_ - across / 2, cx + kAlong / 2, top_ + across / 2}, false});
        Wire(figure_, {x_, top_}, {cx - kAlong / 2, top_});
        Wire(figure_, {cx + kAlong / 2, top_}, {x_ + width, top_});
        Wire(figure_, {x_, bottom_}, {x_ + width, bottom_});
        // The 20 px are the 14 between the label's two baselines and 6 above the symbol. Over a
        // capacitor, 22 px across, the name stands 31 px and the value 17 px above the wire.
        PlaceLabel(figure_, label, cx, top_ - across / 2 - 20, true);
        x_ += width;
    }

    // Parts in series from the upper wire to the lower one.
    void Shunt(const std::vector<const SheetPart*>& parts)
    {
        double labels = 0;
        for (const SheetPart* part : parts)
            labels = std::max(labels, LabelOf(*part, sheet_, separator_).Width());
        const double cx = x_ + kShuntInset;
        // The sum is 22 + 11 + 6 + 14 = 53 px plus the widest label, rounded up so that the next
        // column starts on a whole pixel.
        const double width = std::ceil(kShuntInset + Across(Symbol::Capacitor) / 2 + kLabelGap + labels + kColumnGap);
        Rails(cx, width);
        // The parts share the height equally, each in the middle of its share. With 132 px and two
        // parts the pitch is 66, the centres lie 33 and 99 px below the upper wire, and the
        // symbols fill 15 to 51 and 81 to 117.
        const double pitch = (bottom_ - top_) / static_cast<double>(parts.size());
        // The lower end of what is drawn so far. Each wire runs from here to the next symbol, and
        // the one after the loop closes the column to the lower wire.
        double y = top_;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const SheetPart& part = *parts[k];
            const double cy = top_ + pitch * (static_cast<double>(k) + 0.5);
            const double across = Across(SymbolOf(part.kind));
            figure_.symbols.push_back(
                {SymbolOf(part.kind), {cx - across / 2, cy - kAlong / 2, cx + across / 2, cy + kAlong / 2}, true});
            Wire(figure_, {cx, y}, {cx, cy - kAlong / 2});
            y = cy + kAlong / 2;
            // Set off by the capacitor's breadth whatever the part is, so the labels of a column
            // share one left edge.
            PlaceLabel(figure_, LabelOf(part, sheet_, separator_), cx + Across(Symbol::Capacitor) / 2 + kLabelGap,
                       cy - 3, false);
        }
        Wire(figure_, {cx, y}, {cx, bottom_});
        x_ += width;
    }

    // The upper and lower wires end at the driver's column, so it needs neither Rails nor junction
    // dots.
    void Driver(const SheetSection& section)
    {
        const double cx = x_ + kShuntInset;
        const double cy = (top_ + bottom_) / 2;
        const double across = Across(Symbol::Driver);
        Wire(figure_, {x_, top_}, {cx, top_});
        Wire(figure_, {x_, bottom_}, {cx, bottom_});
        figure_.symbols.push_back({Symbol::Driver, {cx - across / 2, cy - 22, cx + across / 2, cy + 22}, true});
        Wire(figure_, {cx, top_}, {cx, cy - 22});
        Wire(figure_, {cx, cy + 22}, {cx, bottom_});
        std::vector<std::string> lines{std::string(report::DriverCaption(section.driver)),
                                       "reproduktor " + NumberText(section.driverOhms, separator_, 3) + " Ω"};
        if (section.inverted)
            lines.push_back("zapojený obrátene");
        const double left = cx + across / 2 + kLabelGap;
        double width = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const TextStyle& style = k == 0 ? kName : kValue;
            // The lines stand at cy - 8, cy + 6 and, for an inverted driver, cy + 20.
            figure_.texts.push_back(MakeText({left, cy - 8 + 14 * static_cast<double>(k)}, lines[k], style));
            width = std::max(width, TextWidth(lines[k], style.size, style.bold));
        }
        // Not rounded up like the other columns, since no wire starts from here.
        x_ = left + width + kColumnGap;
    }

    // Stays valid after Take, which moves out only the figure; DrawSection relies on that.
    double Right() const { return x_; }
    Figure Take() { return std::move(figure_); }

private:
    const BuildSheet& sheet_;
    char separator_;
    double x_;
    double top_, bottom_;
    Figure figure_;

    // The wires through a shunt column, split at its node so that wires meet only at their ends.
    void Rails(double cx, double width)
    {
        // Reads x_ as the column's left edge, so Shunt calls this before it moves x_ on.
        for (const double y : {top_, bottom_}) {
            Wire(figure_, {x_, y}, {cx, y});
            Wire(figure_, {cx, y}, {x_ + width, y});
            figure_.junctions.push_back({{cx, y}, false});
        }
    }
};

}  // namespace

SectionDrawing DrawSection(const SheetSection& section, const BuildSheet& sheet, char separator, Point origin)
{
    const FloatingPointScope scope;
    std::size_t tallest = 1;
    for (const SheetNetwork& network : section.networks)
        tallest = std::max(tallest, network.parts.size());
    // At least two pitches, even for a section without networks: 2 * 66 = 132 px. A network of
    // three parts makes it 198 px, so a part never gets less than one pitch.
    const double gap = std::max(2.0, static_cast<double>(tallest)) * kPitch;
    const double top = origin.y + kAbove;

    // The 24 px hold the signs left of the terminals: the minus takes 0.78 * 13 * 1.08, about 11
    // px, and ends 8 px before the terminal.
    Ladder ladder(sheet, separator, origin.x + 24, top, gap);
    for (const SheetElement& element : section.ladder)
        if (element.placement == analysis::Placement::Series)
            ladder.Series(element.part);
        else
            ladder.Shunt({&element.part});
    // The networks lie across the driver, so their columns come after the ladder, next to it. The
    // pointers refer to the section's own parts and are used only during the call.
    for (const SheetNetwork& network : section.networks) {
        std::vector<const SheetPart*> parts;
        for (const SheetPart& part : network.parts)
            parts.push_back(&part);
        ladder.Shunt(parts);
    }
    ladder.Driver(section);

    // The width waits for the caption. The height is 70 + 132 + 18 = 220 px at the least gap.
    SectionDrawing drawing{ladder.Take(), 0, kAbove + gap + kBelow};
    const std::string caption = std::string(SectionCaption(section.section)) + " — "
                                + std::string(report::DriverCaption(section.driver)) + " reproduktor";
    // The highest label, a capacitor's name, has its baseline at 70 - 11 - 20 = 39 px, clear of
    // the caption's at 16.
    drawing.figure.texts.push_back(MakeText({origin.x, origin.y + 16}, caption, {13, "", true}));
    // The last text is the caption just added, so nothing may be added between the two lines. It
    // can reach further right than a short circuit. Both edges are absolute, hence the origin is
    // taken off.
    drawing.width = std::max(ladder.Right(), drawing.figure.texts.back().box.right) - origin.x;
    return drawing;
}

}  // namespace crossover::buildsheet

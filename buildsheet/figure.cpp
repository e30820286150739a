/*
 * Estimates the room a text takes and draws a finished figure through a painter. MakeText measures
 * a text with TextWidth, which adds up EmsOf over the CodePoints, and stores the box beside the
 * text for the layout to compare. DrawFigure hands on the anchor and style, not the box.
 * DrawSymbol starts and ends a part at the points Terminals reports, so wires laid to those points
 * meet the symbol.
 */
#include "figure.h"

#include <cmath>
#include <numbers>

#include "floating_point_scope.h"

namespace crossover::buildsheet {
namespace {

using plot::Box;
using plot::Point;

const plot::Pen kPen{"#000", 1.4};

Point Down(Point p, double dy) { return {p.x, p.y + dy}; }

// Widths in ems a little over those of Liberation Sans, which is metric-compatible with Arial.
double EmsOf(char32_t c)
{
    if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == 0x2014)
        return 0.95;
    if (c == 'i' || c == 'j' || c == 'l' || c == '.' || c == ',' || c == ':' || c == ';' || c == ' ' || c == '\''
        || c == '(' || c == ')' || c == 'f' || c == 't' || c == 'r' || c == 'I' || c == 0xED || c == 0x13E)
        return 0.36;
    if ((c >= 'A' && c <= 'Z') || c == 0x3A9 || c >= 0x100)
        return 0.78;
    return 0.6;
}

// The code points of UTF-8 text.
std::vector<char32_t> CodePoints(std::string_view text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, and the mask keeps its payload bits. For 0xC3 0xAD the
        // length is 2, 0xC3 & 0x1F leaves 3, and the next byte makes it (3 << 6) | 0x2D = 0xED.
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0xFF >> (length + 1));
        // A sequence cut short by the end of the text gives a code point from the bytes there are;
        // i then passes the size and ends the outer loop.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(c);
        i += length;
    }
    return points;
}

void DrawSymbol(const SymbolItem& item, plot::Painter& painter, double dy)
{
    const Box b{item.box.left, item.box.top + dy, item.box.right, item.box.bottom + dy};
    const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    // Drawn horizontally in (u along, v across) and turned for a vertical part.
    const auto at = [&](double u, double v) { return item.vertical ? Point{cx - v, cy + u} : Point{cx + u, cy + v}; };
    // Half the part's length along its axis; w below is half its breadth. For a vertical part u
    // runs down and v to the left.
    const double half = item.vertical ? (b.bottom - b.top) / 2 : (b.right - b.left) / 2;
    switch (item.symbol) {
    case Symbol::Resistor: {
        const double w = item.vertical ? (b.right - b.left) / 2 : (b.bottom - b.top) / 2;
        painter.Curve({{at(-half, -w), at(half, -w), at(half, w), at(-half, w), at(-half, -w)}}, kPen);
        break;
    }
    case Symbol::Capacitor: {
        const double w = item.vertical ? (b.right - b.left) / 2 : (b.bottom - b.top) / 2;
        // The leads stop at the plates, 3 px either side of the centre.
        painter.Line(at(-half, 0), at(-3, 0), kPen);
        painter.Line(at(3, 0), at(half, 0), kPen);
        painter.Line(at(-3, -w), at(-3, w), {"#000", 2.4});
        painter.Line(at(3, -w), at(3, w), {"#000", 2.4});
        break;
    }
    case Symbol::Inductor: {
        // Four half turns across the whole length.
        std::vector<Point> turns;
        // A part 36 px long has half = 18 and r = 4.5, so four arcs of 9 px fill it from terminal
        // to terminal. Each arc ends where the next begins, which lets one curve hold them all.
        // The negative v makes them bulge upwards, or to the right in a vertical part.
        const double r = half / 4;
        for (int k = 0; k < 4; ++k)
            for (int s = 0; s <= 12; ++s) {
                const double angle = std::numbers::pi * s / 12;
                turns.push_back(at(-half + r * (2 * k + 1) - r * std::cos(angle), -r * std::sin(angle)));
            }
        painter.Curve({turns}, kPen);
        break;
    }
    // Drawn upright whatever item.vertical says. The magnet is a fixed 8 by 16 px; only the leads
    // and the cone follow the box.
    case Symbol::Driver: {
        // The magnet on the terminals' axis, the cone opening to the right.
        painter.Line({cx, b.top}, {cx, cy - 8}, kPen);
        painter.Line({cx, cy + 8}, {cx, b.bottom}, kPen);
        painter.Curve({{{cx - 4, cy - 8}, {cx + 4, cy - 8}, {cx + 4, cy + 8}, {cx - 4, cy + 8}, {cx - 4, cy - 8}}},
                      kPen);
        painter.Curve({{{cx + 4, cy - 8}, {b.right, b.top + 2}, {b.right, b.bottom - 2}, {cx + 4, cy + 8}}}, kPen);
        break;
    }
    }
}

}  // namespace

double TextWidth(std::string_view text, double size, bool bold)
{
    const FloatingPointScope scope;
    double ems = 0;
    for (const char32_t c : CodePoints(text))
        ems += EmsOf(c);
    // Bold is taken as 8 % wider: "R1" at 11 px is (0.78 + 0.6) * 11 * 1.08, about 16.4 px.
    return ems * size * (bold ? 1.08 : 1.0);
}

TextItem MakeText(Point at, std::string text, const plot::TextStyle& style)
{
    const FloatingPointScope scope;
    // Measured before the text is moved into the item. With a width of 40 at x = 100, the box runs
    // from 100 for Start, from 80 for Middle and from 60 for End.
    const double width = TextWidth(text, style.size, style.bold);
    const double left = style.anchor == plot::Anchor::Start ? at.x
                        : style.anchor == plot::Anchor::Middle ? at.x - width / 2
                                                               : at.x - width;
    // Accents above the capitals, descenders below the baseline.
    const Box box{left, at.y - 1.0 * style.size, left + width, at.y + 0.25 * style.size};
    return {at, std::move(text), style, box};
}

// The first terminal is the upper or left one. A driver has to be marked vertical for this to
// agree with DrawSymbol.
std::pair<Point, Point> Terminals(const SymbolItem& symbol)
{
    const Box& b = symbol.box;
    if (symbol.vertical) {
        const double x = (b.left + b.right) / 2;
        return {{x, b.top}, {x, b.bottom}};
    }
    const double y = (b.top + b.bottom) / 2;
    return {{b.left, y}, {b.right, y}};
}

void DrawFigure(const Figure& figure, plot::Painter& painter, double dy)
{
    const FloatingPointScope scope;
    for (const RuleItem& rule : figure.rules)
        painter.Line(Down(rule.from, dy), Down(rule.to, dy), {"#000", 0.8});
    for (const WireItem& wire : figure.wires)
        painter.Line(Down(wire.from, dy), Down(wire.to, dy), kPen);
    for (const SymbolItem& symbol : figure.symbols)
        DrawSymbol(symbol, painter, dy);
    for (const JunctionItem& junction : figure.junctions)
        painter.Dot(Down(junction.at, dy), junction.open ? 3.5 : 2.6, "#000", !junction.open);
    for (const TextItem& text : figure.texts)
        painter.Text(Down(text.at, dy), text.text, text.style);
}

}  // namespace crossover::buildsheet

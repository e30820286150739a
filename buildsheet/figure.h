#pragma once

// A build sheet as placed items: what is drawn, and the rectangles and
// segments the layout's checks compare, from the same numbers.

#include <string>
#include <string_view>
#include <vector>

#include "painter.h"

namespace crossover::buildsheet {

enum class Symbol { Resistor, Capacitor, Inductor, Driver };

// A part's symbol in its box; its two terminals are the middles of the box's
// ends along its axis (top and bottom when vertical, as a driver always is).
struct SymbolItem {
    Symbol symbol;
    plot::Box box;
    bool vertical;
};

// A straight wire; wires meet only at their ends.
struct WireItem {
    plot::Point from, to;
};

// A text and the box its glyphs may fill, from an estimate that is wider
// than Liberation Sans and Arial set the text.
struct TextItem {
    plot::Point at;  // the anchor on the baseline
    std::string text;
    plot::TextStyle style;
    plot::Box box;
};

// A node where wires join (filled), or a terminal to connect (open).
struct JunctionItem {
    plot::Point at;
    bool open;
};

// A line of the table or a frame around the sheet: no part of the circuit.
struct RuleItem {
    plot::Point from, to;
};

struct Figure {
    std::vector<SymbolItem> symbols;
    std::vector<WireItem> wires;
    std::vector<TextItem> texts;
    std::vector<JunctionItem> junctions;
    std::vector<RuleItem> rules;
};

// One printed page of the sheet, in pixels of 1/96 inch.
struct SheetPage {
    double width;
    double height;
    Figure figure;
};

// The width the text takes at `size` pixels.
double TextWidth(std::string_view text, double size, bool bold);

// A text at `at` with its estimated box.
TextItem MakeText(plot::Point at, std::string text, const plot::TextStyle& style);

// The two terminals of a symbol.
std::pair<plot::Point, plot::Point> Terminals(const SymbolItem& symbol);

// Draws the figure moved down by `dy`, in black only, so that it prints the same in black and white.
void DrawFigure(const Figure& figure, plot::Painter& painter, double dy = 0);

}  // namespace crossover::buildsheet

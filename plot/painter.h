#pragma once

// What the plot's layout asks of a drawing surface. Coordinates are pixels of
// the layout, y downwards; a surface of another size scales the whole picture.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace crossover::plot {

struct Point {
    double x, y;
};

struct Box {
    double left, top, right, bottom;
};

struct Size {
    double width, height;
};

// Colours are CSS hex texts ("#1f5fa8", "#333"), which both SVG and QColor read.
struct Pen {
    Pen(std::string colour, double width, std::vector<double> dash = {}, double opacity = 1)
        : colour(std::move(colour)), width(width), dash(std::move(dash)), opacity(opacity)
    {
    }
    std::string colour;
    double width;
    std::vector<double> dash;  // on and off lengths in pixels; empty for a solid line
    double opacity;
};

enum class Anchor { Start, Middle, End };

struct TextStyle {
    double size = 12;            // pixels
    std::string colour;          // empty for black
    bool bold = false;
    Anchor anchor = Anchor::Start;
    bool halo = false;           // a white outline keeps it readable over curves and grid lines
    double rotation = 0;         // degrees, clockwise about the anchor point
};

// A curve's pieces: a value that cannot be drawn leaves a gap between two runs.
using Runs = std::vector<std::vector<Point>>;

class Painter {
public:
    virtual ~Painter() = default;
    // First, once: the size of the whole picture; the surface starts white.
    virtual void Begin(double width, double height) = 0;
    virtual void Line(Point from, Point to, const Pen& pen) = 0;
    virtual void Curve(const Runs& runs, const Pen& pen) = 0;
    virtual void Frame(const Box& box, const Pen& pen) = 0;
    // Each outline closed and filled, without a stroke: a shaded band under the curves.
    virtual void Area(const Runs& outlines, const std::string& colour, double opacity) = 0;
    virtual void Dot(Point centre, double radius, const std::string& colour, bool filled) = 0;
    // y is the baseline.
    virtual void Text(Point at, std::string_view text, const TextStyle& style) = 0;
    // Until the matching PopClip, nothing is drawn outside the box.
    virtual void PushClip(const Box& box) = 0;
    virtual void PopClip() = 0;
};

}  // namespace crossover::plot

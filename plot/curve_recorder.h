#pragma once

#include <utility>
#include <vector>

#include "painter.h"

namespace crossover::plot {

// Hands every drawing on to another painter and keeps the curves among them,
// so that a label drawn after them can find a place clear of them.
class CurveRecorder final : public Painter {
public:
    explicit CurveRecorder(Painter& to) : to_(to) {}

    void Begin(double width, double height) override { to_.Begin(width, height); }
    void Line(Point from, Point to, const Pen& pen) override { to_.Line(from, to, pen); }
    void Curve(const Runs& runs, const Pen& pen) override;
    void Frame(const Box& box, const Pen& pen) override { to_.Frame(box, pen); }
    void Area(const Runs& outlines, const std::string& colour, double opacity) override
    {
        to_.Area(outlines, colour, opacity);
    }
    void Dot(Point centre, double radius, const std::string& colour, bool filled) override
    {
        to_.Dot(centre, radius, colour, filled);
    }
    void Text(Point at, std::string_view text, const TextStyle& style) override { to_.Text(at, text, style); }
    void PushClip(const Box& box) override { to_.PushClip(box); }
    void PopClip() override { to_.PopClip(); }

    // Whether a curve drawn so far passes through the box.
    bool Crosses(const Box& box) const;

private:
    Painter& to_;
    // Each run, and whether its points go left to right, as a curve across frequency does.
    std::vector<std::pair<std::vector<Point>, bool>> runs_;
};

// Whether the straight line from a to b passes through the box, its edges included.
bool SegmentCrosses(Point a, Point b, const Box& box);

}  // namespace crossover::plot

#pragma once

#include <string>
#include <vector>

#include "painter.h"

namespace crossover::plot {

// Writes what it is asked to draw as an SVG document, at a tenth of a pixel.
class SvgPainter : public Painter {
public:
    void Begin(double width, double height) override;
    void Line(Point from, Point to, const Pen& pen) override;
    void Curve(const Runs& runs, const Pen& pen) override;
    void Frame(const Box& box, const Pen& pen) override;
    void Area(const Runs& outlines, const std::string& colour, double opacity) override;
    void Dot(Point centre, double radius, const std::string& colour, bool filled) override;
    void Text(Point at, std::string_view text, const TextStyle& style) override;
    void PushClip(const Box& box) override;
    void PopClip() override;

    // The document, closed.
    std::string Finish();

private:
    std::string out_;
    std::vector<Box> clips_;  // defined so far; a box used again refers to its first definition
};

}  // namespace crossover::plot

#pragma once

#include <map>

#include <QFont>
#include <QPainter>

#include "painter.h"

namespace crossover::plot {

// Draws on a QPainter in the layout's pixels; the caller's transform scales
// them to its surface. The text is Liberation Sans where it is installed, as in the SVG.
class QtPainter : public Painter {
public:
    // A screen drawn again at every keystroke may draw pens no wider than `hairlines` of its
    // pixels one pixel wide: Qt draws those lines directly, many times faster than the outline
    // of a wider pen, and a fraction of a pixel does not show. A file keeps every width.
    explicit QtPainter(QPainter& painter, double hairlines = 0) : painter_(painter), hairlines_(hairlines) {}

    void Begin(double width, double height) override;
    void Line(Point from, Point to, const Pen& pen) override;
    void Curve(const Runs& runs, const Pen& pen) override;
    void Frame(const Box& box, const Pen& pen) override;
    void Area(const Runs& outlines, const std::string& colour, double opacity) override;
    void Dot(Point centre, double radius, const std::string& colour, bool filled) override;
    void Text(Point at, std::string_view text, const TextStyle& style) override;
    void PushClip(const Box& box) override;
    void PopClip() override;

private:
    QPainter& painter_;
    double hairlines_;
    std::map<int, QFont> fonts_;  // by pixel size and weight, made once a picture
    void Stroke(const Pen& pen);
    const QFont& FontOf(const TextStyle& style);
};

}  // namespace crossover::plot

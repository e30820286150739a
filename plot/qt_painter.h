#pragma once

#include <map>
#include <string>
#include <utility>

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>

#include "painter.h"

namespace crossover::plot {

// Labels shaped once and kept for the frames after: a plot drawn again at every
// keystroke shows mostly the same texts, and shaping them is a good part of a frame.
class ShapedTexts {
public:
    struct Shaped {
        QList<QGlyphRun> runs;
        double width;
        double ascent;
    };

    // The text in the font, shaped now or taken from an earlier frame.
    const Shaped& Of(const std::string& text, int fontKey, const QFont& font);

private:
    std::map<std::pair<int, std::string>, Shaped> shaped_;
};

// Draws on a QPainter in the layout's pixels; the caller's transform scales
// them to its surface. The text is Liberation Sans where it is installed, as in the SVG.
class QtPainter : public Painter {
public:
    // A screen drawn again at every keystroke may draw pens no wider than `hairlines` of its
    // pixels one pixel wide: Qt draws those lines directly, many times faster than the outline
    // of a wider pen, and a fraction of a pixel does not show. A file keeps every width.
    // Texts are shaped into `shaped` where one is given, to be kept for later frames.
    explicit QtPainter(QPainter& painter, double hairlines = 0, ShapedTexts* shaped = nullptr)
        : painter_(painter), hairlines_(hairlines), shaped_(shaped)
    {
    }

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
    ShapedTexts* shaped_;
    ShapedTexts own_;  // without a keeper given: this picture's own
    std::map<int, QFont> fonts_;  // by pixel size and weight, made once a picture
    double Scale() const;
    void Stroke(const Pen& pen);
    static int FontKey(const TextStyle& style);
    const QFont& FontOf(const TextStyle& style);
};

}  // namespace crossover::plot

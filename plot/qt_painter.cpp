#include "qt_painter.h"

#include <cmath>

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <QPainterPath>
#include <QPen>

namespace crossover::plot {

namespace {

QColor ColourOf(const std::string& text) { return text.empty() ? QColor(Qt::black) : QColor(QString::fromStdString(text)); }

QRectF RectOf(const Box& box) { return QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)); }

// Eight directions, 1.5 px out: half the width of the outline the SVG strokes.
const QPointF kHaloOffsets[] = {{1.5, 0}, {-1.5, 0}, {0, 1.5}, {0, -1.5},
                                {1.06, 1.06}, {1.06, -1.06}, {-1.06, 1.06}, {-1.06, -1.06}};

}  // namespace

// Surface pixels per layout pixel.
double QtPainter::Scale() const { return std::sqrt(std::abs(painter_.worldTransform().determinant())); }

void QtPainter::Stroke(const Pen& pen)
{
    const double scale = Scale();
    const bool hairline = pen.width * scale <= hairlines_;
    QPen qpen(ColourOf(pen.colour), hairline ? 1 : pen.width);
    qpen.setCosmetic(hairline);
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::BevelJoin);
    if (!pen.dash.empty()) {
        // Qt measures a dash in pen widths, a hairline's in the surface's pixels; SVG in the layout's.
        QList<qreal> pattern;
        for (const double length : pen.dash)
            pattern.append(hairline ? length * scale : length / pen.width);
        qpen.setDashPattern(pattern);
    }
    painter_.setPen(qpen);
    painter_.setBrush(Qt::NoBrush);
    painter_.setOpacity(pen.opacity);
}

void QtPainter::Begin(double width, double height)
{
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.fillRect(QRectF(0, 0, width, height), Qt::white);
}

void QtPainter::Line(Point from, Point to, const Pen& pen)
{
    Stroke(pen);
    painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void QtPainter::Curve(const Runs& runs, const Pen& pen)
{
    // A solid opaque curve a little wider than a hairline, on a screen drawn at every keystroke:
    // four hairlines half its width apart each way draw it at a fraction of the outline's cost.
    const double scale = Scale();
    const double width = pen.width * scale;
    const bool beside = hairlines_ > 0 && width > hairlines_ && width <= hairlines_ + 1 && pen.dash.empty()
                        && pen.opacity == 1;
    std::vector<QPointF> offsets{{0, 0}};
    if (beside) {
        const double half = (width - 1) / 2 / scale;
        offsets = {{half, 0}, {-half, 0}, {0, half}, {0, -half}};
        Stroke(Pen(pen.colour, hairlines_ / scale));
    } else {
        Stroke(pen);
    }
    // Each run as a polyline: Qt strokes one straight from its points, where a path is converted first.
    QList<QPointF> points;
    for (const auto& run : runs)
        for (const QPointF offset : offsets) {
            points.resize(static_cast<qsizetype>(run.size()));
            for (std::size_t i = 0; i < run.size(); ++i)
                points[static_cast<qsizetype>(i)] = QPointF(run[i].x, run[i].y) + offset;
            painter_.drawPolyline(points.constData(), static_cast<int>(points.size()));
        }
}

void QtPainter::Area(const Runs& outlines, const std::string& colour, double opacity)
{
    QPainterPath path;
    for (const auto& outline : outlines) {
        for (std::size_t i = 0; i < outline.size(); ++i)
            i == 0 ? path.moveTo(outline[i].x, outline[i].y) : path.lineTo(outline[i].x, outline[i].y);
        path.closeSubpath();
    }
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ColourOf(colour));
    painter_.setOpacity(opacity);
    painter_.drawPath(path);
}

void QtPainter::Frame(const Box& box, const Pen& pen)
{
    Stroke(pen);
    painter_.drawRect(RectOf(box));
}

void QtPainter::Dot(Point centre, double radius, const std::string& colour, bool filled)
{
    painter_.setOpacity(1);
    painter_.setPen(filled ? QPen(Qt::NoPen) : QPen(ColourOf(colour), 1.4));
    painter_.setBrush(filled ? ColourOf(colour) : QColor(Qt::white));
    painter_.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
}

const ShapedTexts::Shaped& ShapedTexts::Of(const std::string& text, int fontKey, const QFont& font)
{
    auto key = std::pair(fontKey, text);
    if (const auto found = shaped_.find(key); found != shaped_.end())
        return found->second;
    // Readouts and values change from frame to frame; what a few frames show stays well under this.
    constexpr std::size_t kKept = 4000;
    if (shaped_.size() >= kKept)
        shaped_.clear();
    // Shaped once: the halo draws the same glyphs nine times.
    QTextLayout layout(QString::fromStdString(text), font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return shaped_.emplace(std::move(key), Shaped{layout.glyphRuns(), line.naturalTextWidth(), line.ascent()})
        .first->second;
}

int QtPainter::FontKey(const TextStyle& style)
{
    const int pixels = std::max(1, static_cast<int>(style.size + 0.5));
    return 2 * pixels + (style.bold ? 1 : 0);
}

const QFont& QtPainter::FontOf(const TextStyle& style)
{
    const int pixels = std::max(1, static_cast<int>(style.size + 0.5));
    const int key = FontKey(style);
    if (const auto found = fonts_.find(key); found != fonts_.end())
        return found->second;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(style.bold);
    return fonts_.emplace(key, font).first->second;
}

void QtPainter::Text(Point at, std::string_view text, const TextStyle& style)
{
    ShapedTexts& keeper = shaped_ ? *shaped_ : own_;
    const ShapedTexts::Shaped& shaped = keeper.Of(std::string(text), FontKey(style), FontOf(style));
    const double width = shaped.width;
    const double shift = style.anchor == Anchor::Start ? 0 : style.anchor == Anchor::Middle ? -width / 2 : -width;
    const QList<QGlyphRun>& runs = shaped.runs;

    painter_.save();
    painter_.setOpacity(1);
    painter_.translate(at.x, at.y);
    painter_.rotate(style.rotation);
    // The runs lie below the line's top; the text stands on its baseline.
    const QPointF origin(shift, -shaped.ascent);
    const auto draw = [&](QPointF where) {
        for (const QGlyphRun& run : runs)
            painter_.drawGlyphRun(where, run);
    };
    if (style.halo) {
        // The glyphs drawn around themselves in white read as the SVG's 3 px outline,
        // from the glyph cache, where outlining them as paths took a third of a frame.
        painter_.setPen(Qt::white);
        for (const QPointF& offset : kHaloOffsets)
            draw(origin + offset);
    }
    painter_.setPen(ColourOf(style.colour));
    draw(origin);
    painter_.restore();
}

void QtPainter::PushClip(const Box& box)
{
    painter_.save();
    painter_.setClipRect(RectOf(box), Qt::IntersectClip);
}

void QtPainter::PopClip() { painter_.restore(); }

}  // namespace crossover::plot

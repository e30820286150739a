#include "qt_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>

namespace crossover::plot {

namespace {

QColor ColourOf(const std::string& text) { return text.empty() ? QColor(Qt::black) : QColor(QString::fromStdString(text)); }

QRectF RectOf(const Box& box) { return QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)); }

}  // namespace

void QtPainter::Stroke(const Pen& pen)
{
    QPen qpen(ColourOf(pen.colour), pen.width);
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    if (!pen.dash.empty()) {
        // Qt measures a dash in pen widths, SVG in pixels.
        QList<qreal> pattern;
        for (const double length : pen.dash)
            pattern.append(length / pen.width);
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
    QPainterPath path;
    for (const auto& run : runs)
        for (std::size_t i = 0; i < run.size(); ++i)
            i == 0 ? path.moveTo(run[i].x, run[i].y) : path.lineTo(run[i].x, run[i].y);
    Stroke(pen);
    painter_.drawPath(path);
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

void QtPainter::Text(Point at, std::string_view text, const TextStyle& style)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(style.size + 0.5)));
    font.setBold(style.bold);
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const double width = QFontMetricsF(font).horizontalAdvance(string);
    const double shift = style.anchor == Anchor::Start ? 0 : style.anchor == Anchor::Middle ? -width / 2 : -width;

    painter_.save();
    painter_.setOpacity(1);
    painter_.translate(at.x, at.y);
    painter_.rotate(style.rotation);
    QPainterPath path;
    path.addText(QPointF(shift, 0), font, string);
    if (style.halo)
        painter_.strokePath(path, QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.fillPath(path, ColourOf(style.colour));
    painter_.restore();
}

void QtPainter::PushClip(const Box& box)
{
    painter_.save();
    painter_.setClipRect(RectOf(box), Qt::IntersectClip);
}

void QtPainter::PopClip() { painter_.restore(); }

}  // namespace crossover::plot

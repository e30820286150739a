#include "svg_painter.h"

#include <charconv>

namespace crossover::plot {

namespace {

const char* const kFont = "'Liberation Sans', 'DejaVu Sans', Arial, sans-serif";

std::string Fixed(double x)
{
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 1).ptr};
}

std::string General(double x)
{
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, x, std::chars_format::general, 6).ptr};
}

std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Stroke(const Pen& pen)
{
    std::string out = "stroke=\"" + pen.colour + "\" stroke-width=\"" + General(pen.width) + "\"";
    if (!pen.dash.empty()) {
        out += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < pen.dash.size(); ++i)
            out += (i == 0 ? "" : " ") + General(pen.dash[i]);
        out += "\"";
    }
    if (pen.opacity != 1)
        out += " opacity=\"" + General(pen.opacity) + "\"";
    return out;
}

std::string Rectangle(const Box& box)
{
    return "x=\"" + Fixed(box.left) + "\" y=\"" + Fixed(box.top) + "\" width=\"" + Fixed(box.right - box.left)
           + "\" height=\"" + Fixed(box.bottom - box.top) + "\"";
}

}  // namespace

void SvgPainter::Begin(double width, double height)
{
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(width) + "\" height=\"" + Fixed(height)
            + "\" viewBox=\"0 0 " + Fixed(width) + " " + Fixed(height) + "\" font-family=\"" + kFont + "\">\n";
    out_ += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

void SvgPainter::Line(Point from, Point to, const Pen& pen)
{
    out_ += "<line x1=\"" + Fixed(from.x) + "\" y1=\"" + Fixed(from.y) + "\" x2=\"" + Fixed(to.x) + "\" y2=\""
            + Fixed(to.y) + "\" " + Stroke(pen) + "/>\n";
}

void SvgPainter::Curve(const Runs& runs, const Pen& pen)
{
    std::string d;
    for (const auto& run : runs)
        for (std::size_t i = 0; i < run.size(); ++i)
            d += (i == 0 ? "M" : "L") + Fixed(run[i].x) + " " + Fixed(run[i].y);
    if (!d.empty())
        out_ += "<path d=\"" + d + "\" fill=\"none\" stroke-linejoin=\"round\" " + Stroke(pen) + "/>\n";
}

void SvgPainter::Area(const Runs& outlines, const std::string& colour, double opacity)
{
    std::string d;
    for (const auto& outline : outlines)
        for (std::size_t i = 0; i < outline.size(); ++i)
            d += (i == 0 ? "M" : "L") + Fixed(outline[i].x) + " " + Fixed(outline[i].y) + (i + 1 == outline.size() ? "Z" : "");
    if (!d.empty())
        out_ += "<path d=\"" + d + "\" fill=\"" + colour + "\" fill-opacity=\"" + General(opacity) + "\" stroke=\"none\"/>\n";
}

void SvgPainter::Frame(const Box& box, const Pen& pen)
{
    out_ += "<rect " + Rectangle(box) + " fill=\"none\" " + Stroke(pen) + "/>\n";
}

void SvgPainter::Dot(Point centre, double radius, const std::string& colour, bool filled)
{
    out_ += "<circle cx=\"" + Fixed(centre.x) + "\" cy=\"" + Fixed(centre.y) + "\" r=\"" + General(radius) + "\" "
            + (filled ? "fill=\"" + colour + "\"" : "fill=\"white\" stroke=\"" + colour + "\" stroke-width=\"1.4\"")
            + "/>\n";
}

void SvgPainter::Text(Point at, std::string_view text, const TextStyle& style)
{
    std::string attributes;
    if (style.anchor != Anchor::Start)
        attributes += style.anchor == Anchor::Middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    attributes += " font-size=\"" + General(style.size) + "\"";
    if (style.bold)
        attributes += " font-weight=\"bold\"";
    if (!style.colour.empty())
        attributes += " fill=\"" + style.colour + "\"";
    if (style.rotation != 0)
        attributes += " transform=\"rotate(" + General(style.rotation) + " " + Fixed(at.x) + " " + Fixed(at.y) + ")\"";
    if (style.halo)
        attributes += " stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"";
    out_ += "<text x=\"" + Fixed(at.x) + "\" y=\"" + Fixed(at.y) + "\"" + attributes + ">" + Escaped(text) + "</text>\n";
}

void SvgPainter::PushClip(const Box& box)
{
    std::size_t index = 0;
    while (index < clips_.size()
           && !(clips_[index].left == box.left && clips_[index].top == box.top && clips_[index].right == box.right
                && clips_[index].bottom == box.bottom))
        ++index;
    const std::string id = "c" + std::to_string(index);
    if (index == clips_.size()) {
        clips_.push_back(box);
        out_ += "<clipPath id=\"" + id + "\"><rect " + Rectangle(box) + "/></clipPath>\n";
    }
    out_ += "<g clip-path=\"url(#" + id + ")\">\n";
}

void SvgPainter::PopClip() { out_ += "</g>\n"; }

std::string SvgPainter::Finish() { return out_ + "</svg>\n"; }

}  // namespace crossover::plot

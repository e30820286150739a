/*
 * Turns painter calls into one byte string, so that comparing strings compares pictures. Each
 * drawing method appends a letter for the call, then its arguments in a fixed order. The Add
 * overloads for texts, pens and runs break down into those for char and double, with a count ahead
 * of whatever varies in length. The log only grows: a second Begin continues it.
 */
#include "call_log.h"

namespace crossover::plot {

void CallLog::Add(char call) { log_.push_back(call); }

// Raw bytes, not a rounded text: 0.0 and -0.0 compare equal but log differently.
void CallLog::Add(double value) { log_.append(reinterpret_cast<const char*>(&value), sizeof value); }

// With its length, so that no two texts run together into the same log.
void CallLog::Add(std::string_view text)
{
    // The cast picks the double overload; a bare size_t would be ambiguous between char and
    // double.
    Add(static_cast<double>(text.size()));
    log_.append(text);
}

void CallLog::Add(const Pen& pen)
{
    Add(pen.colour);
    Add(pen.width);
    Add(pen.opacity);
    Add(static_cast<double>(pen.dash.size()));
    for (const double length : pen.dash)
        Add(length);
}

void CallLog::Add(const Runs& runs)
{
    // Counts keep the grouping: one run of two points logs 1, 2 and the points, two runs of one
    // point log 2, then 1 before each point.
    Add(static_cast<double>(runs.size()));
    for (const auto& run : runs) {
        Add(static_cast<double>(run.size()));
        for (const Point& point : run) {
            Add(point.x);
            Add(point.y);
        }
    }
}

void CallLog::Begin(double width, double height)
{
    Add('B');
    Add(width);
    Add(height);
}

void CallLog::Line(Point from, Point to, const Pen& pen)
{
    Add('L');
    for (const double value : {from.x, from.y, to.x, to.y})
        Add(value);
    Add(pen);
}

void CallLog::Curve(const Runs& runs, const Pen& pen)
{
    Add('C');
    Add(runs);
    Add(pen);
}

void CallLog::Frame(const Box& box, const Pen& pen)
{
    Add('F');
    for (const double value : {box.left, box.top, box.right, box.bottom})
        Add(value);
    Add(pen);
}

void CallLog::Area(const Runs& outlines, const std::string& colour, double opacity)
{
    Add('A');
    Add(outlines);
    Add(colour);
    Add(opacity);
}

void CallLog::Dot(Point centre, double radius, const std::string& colour, bool filled)
{
    Add('D');
    for (const double value : {centre.x, centre.y, radius, filled ? 1.0 : 0.0})
        Add(value);
    Add(colour);
}

void CallLog::Text(Point at, std::string_view text, const TextStyle& style)
{
    Add('T');
    for (const double value : {at.x, at.y, style.size, style.bold ? 1.0 : 0.0, static_cast<double>(style.anchor),
                               style.halo ? 1.0 : 0.0, style.rotation})
        Add(value);
    Add(text);
    Add(style.colour);
}

void CallLog::PushClip(const Box& box)
{
    Add('P');
    for (const double value : {box.left, box.top, box.right, box.bottom})
        Add(value);
}

// Lower case, to differ from PushClip's 'P'.
void CallLog::PopClip() { Add('p'); }

}  // namespace crossover::plot

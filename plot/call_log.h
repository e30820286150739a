#pragma once

#include <string>

#include "painter.h"

namespace crossover::plot {

// Every call a picture makes of its painter, with its arguments to the last bit:
// two pictures with equal logs are the same picture. Cheap beside drawing it.
class CallLog final : public Painter {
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

    const std::string& Log() const { return log_; }

private:
    std::string log_;
    void Add(char call);
    void Add(double value);
    void Add(std::string_view text);
    void Add(const Pen& pen);
    void Add(const Runs& runs);
};

}  // namespace crossover::plot

#pragma once

#include "build_sheet.h"
#include "figure.h"

namespace crossover::buildsheet {

// A section's schematic, as a ladder from the amplifier's terminals on the
// left to the driver on the right: series parts in the upper wire, shunt parts
// and the networks across the driver between the wires, each part labelled
// with its name and values.
struct SectionDrawing {
    Figure figure;
    double width;
    double height;
};

// The section drawn with its top-left corner at `origin`.
SectionDrawing DrawSection(const SheetSection& section, const BuildSheet& sheet, char separator, plot::Point origin);

}  // namespace crossover::buildsheet

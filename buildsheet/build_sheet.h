#pragma once

// What a builder needs of one page: every section as it is soldered, each part
// with its standard and exact values, the rating the stress analysis asks of it
// and a coil's winding, and what the ratings and windings assume.

#include <optional>
#include <string>
#include <vector>

#include "evaluation.h"

namespace crossover::buildsheet {

enum class PartKind { Resistor, Capacitor, Inductor };

struct SheetPart {
    std::string label;  // as the sheet's schematic names it: "L1", "R1 (útlm)", "Rz"
    std::string id;     // unique on the sheet: "18dB-LP-L1", "PAD-R1", "woofer-Rz"
    PartKind kind;
    long double exact;  // in ohms, millihenries or microfarads
    // What is bought or wound: the nearest standard value of the series, or the exact value without one.
    long double built;
    // What it must withstand at the sheet's drive: W, V rms or A rms by kind.
    // Empty without a drive, or where the stress analysis does not reach (a network across a measurement).
    std::optional<long double> rating;
    std::optional<analysis::Winding> winding;  // a coil's for `built`, with a wire where a turn fits
    long double dcr = 0;                       // a coil's resistance in series, as the analysis takes it
    bool dcrMeasured = false;
};

struct SheetElement {
    analysis::Placement placement;
    SheetPart part;
};

// A network across the driver: its parts in series, from the driver's plus terminal.
struct SheetNetwork {
    analysis::Network network;
    std::vector<SheetPart> parts;
};

struct SheetSection {
    FilterSection section;
    analysis::Driver driver;
    bool inverted;                      // connected inverted in the acoustic sum
    long double driverOhms;             // nominal
    std::vector<SheetElement> ladder;   // the section's, then the pad's, from the plus terminal
    std::vector<SheetNetwork> networks;
};

struct BuildSheet {
    std::string title;
    std::string notes;
    std::string pageId;       // "18dB", "LR4/BW3"
    std::string pageCaption;  // "18 dB/okt.", "LR4/BW3"
    std::vector<long double> crossovers;  // Hz, lower first
    std::optional<long double> attenuationDb;
    std::optional<analysis::ESeries> series;
    // Each kind's tolerance in percent: the design's own where it sets one, else its series'.
    std::optional<long double> resistorTolerance;
    std::optional<long double> capacitorTolerance;
    std::optional<long double> inductorTolerance;
    std::optional<long double> volts;  // the drive the ratings assume, rms
    std::optional<long double> watts;  // the same as the power given into the woofer's nominal impedance
    std::optional<long double> wireMm;
    std::vector<SheetSection> sections;
};

// What a sheet is made of: an analysed design as a front end keeps it.
struct SheetSource {
    const analysis::Design& design;
    const engine::ResponseReport& report;  // the analysis of `design`
    std::optional<analysis::ESeries> series;
    const engine::PartsReport* parts;  // the windings and the stress, where analysed
    std::optional<analysis::Tolerances> tolerances;
};

// The source of an analysed evaluation. Precondition: evaluation.Analysed().
SheetSource SourceOf(const engine::Evaluation& evaluation);

// The sheet of the page `pageId`. Precondition: `pageId` is one of SheetPageIds.
BuildSheet MakeBuildSheet(const SheetSource& source, const std::string& title, const std::string& notes,
                          const std::string& pageId);

// The pages a sheet can be made of, by id ("18dB", "LR4/BW3"), in the response's order.
std::vector<std::string> SheetPageIds(const engine::ResponseReport& report);

// One line of the bill of materials: the parts of one kind and one value.
struct BomRow {
    PartKind kind;
    long double value;  // as built
    std::optional<long double> tolerance;
    std::optional<long double> rating;  // the largest of the parts'; empty when any part has none
    std::optional<analysis::Winding> winding;
    long double dcr = 0;
    bool dcrMeasured = false;
    std::vector<std::string> ids;  // the parts, in the sheet's order
};

// The parts grouped by kind (resistors, capacitors, coils), each kind by value
// ascending; coils of one value with different resistances stay apart.
std::vector<BomRow> BillOfMaterials(const BuildSheet& sheet);

}  // namespace crossover::buildsheet

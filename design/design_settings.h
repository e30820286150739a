#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "driver_model.h"
#include "response.h"
#include "standard_values.h"

namespace crossover::design {

// A whole design as the user typed it. Every number is the typed text, with the
// decimal separator the reader was given: the calculation reads it with
// TextToNumber, as it reads an entry field, so a text that is not a number is
// kept and answered there, not here.

enum class Bands { TwoWay, ThreeWay };

// A driver as its data sheet or measurement describes it.
struct DriverSettings {
    std::optional<std::string> re;   // ohms
    std::optional<std::string> le;   // millihenries
    std::optional<std::string> fs;   // hertz
    std::optional<std::string> qms;
    std::optional<std::string> qes;
    std::optional<std::string> frd;  // measured pressure response, a path relative to the design file
    std::optional<std::string> zma;  // measured impedance, a path relative to the design file
    std::optional<std::string> offset;  // acoustic offset, millimetres

    bool operator==(const DriverSettings&) const = default;
};

// The low-pass and high-pass sides by name, e.g. "LR4" and "BW3".
struct AlignmentSettings {
    std::string lowpass;
    std::string highpass;

    bool operator==(const AlignmentSettings&) const = default;
};

struct GridSettings {
    std::string from = "10";  // hertz
    std::string to = "40000";
    std::string pointsPerDecade = "96";

    bool operator==(const GridSettings&) const = default;
};

// What real parts do: coil resistance, stress at a drive, tolerances.
struct RealPartsSettings {
    std::optional<std::string> wire;          // copper wire diameter, millimetres
    std::map<std::string, std::string> dcr;   // measured coil resistance in ohms by cell id
    std::optional<std::string> power;         // watts into the woofer's nominal impedance
    std::optional<std::string> voltage;       // volts
    std::optional<std::string> toleranceL;    // percent
    std::optional<std::string> toleranceC;
    std::optional<std::string> toleranceR;
    std::optional<std::string> samples;
    std::optional<std::string> seed;

    bool operator==(const RealPartsSettings&) const = default;
};

// Lets the defaulted comparison below compare the analysis's choice too.
inline bool operator==(analysis::NetworkChoice a, analysis::NetworkChoice b)
{
    return a.zobel == b.zobel && a.notch == b.notch;
}

// What the designer's plot shows, kept with the design so that it opens as it was left.
struct PlotSettings {
    // The page shown alone, by its id in the response files ("18dB", "LR4"); empty:
    // the alignment page when the design has one, else the first. Absent: every page.
    std::optional<std::string> page = std::string();
    // The panels, each a row shows.
    bool level = true;
    bool phase = false;
    bool load = true;
    bool groupDelay = false;
    bool step = false;

    bool operator==(const PlotSettings&) const = default;
};

struct DesignSettings {
    std::string title;
    std::string notes;

    Bands bands = Bands::TwoWay;
    // Nominal impedances in ohms and crossover frequencies in hertz. Empty is
    // an entry left empty; those the other band choice uses may stay typed.
    std::string woofer;
    std::string midrange;
    std::string tweeter;
    std::string base;
    std::string lower;
    std::string upper;
    std::optional<std::string> attenuation;  // decibels; absent: no pad

    std::array<std::optional<DriverSettings>, 3> drivers;  // by analysis::Driver; absent: a resistance
    analysis::NetworkChoice compensation;
    std::optional<analysis::ESeries> series;
    std::optional<analysis::Inversion> inversion;  // absent: each page's default
    GridSettings grid;
    std::optional<AlignmentSettings> alignment;    // absent: the slope pages only
    std::optional<RealPartsSettings> realParts;    // absent: ideal parts
    // Parts given a value of the user's choosing in place of the computed one,
    // by part id ("12dB-LP-L1", "PAD-R1", "woofer-Rz", "LR4-LP-L1"), in the listing's units.
    std::map<std::string, std::string> parts;
    PlotSettings plot;  // a file without it: the default

    bool operator==(const DesignSettings&) const = default;
};

// Stores the real-parts settings; with nothing in them the parts are ideal and the design holds none.
inline void SetRealParts(DesignSettings& design, const RealPartsSettings& parts)
{
    design.realParts.reset();
    if (parts != RealPartsSettings{})
        design.realParts = parts;
}

}  // namespace crossover::design

/*
 * Renders a PartsReport in two forms, as Slovak text for the listing and as members of a JSON
 * object, leaving out coils or stress when there are none. Both forms walk the stress in the same
 * nesting: pages, sections, then a section's parts, its networks and its driver. The text rounds
 * through Short with the separator in force, except a coil's inductance, which NumberToText
 * writes; the JSON uses JsonNumber and ids instead of captions. The JSON is joined by hand, so
 * each builder has to place its own commas and brackets.
 */
#include "parts_listing.h"

#include "driver_listing.h"
#include "number_format.h"
#include "number_text.h"
#include "plot_elements.h"
#include "report.h"
#include "response_files.h"
#include "separator.h"
#include "units.h"

namespace crossover::report {

namespace {

using crossover::analysis::CellStress;
using crossover::analysis::NetworkPartStress;
using crossover::analysis::Peak;
using crossover::analysis::SectionStress;
using crossover::analysis::StressMeasure;
using crossover::analysis::Winding;

// Four significant digits: what a builder winds or buys, not the calculation's fifteen.
std::string Short(long double x) { return crossover::plot::Short(x, crossover::DecimalSeparator(), 4); }

std::string_view MeasureUnit(StressMeasure measure)
{
    switch (measure) {
    case StressMeasure::Watts: return "W";
    case StressMeasure::VoltsRms: return "V rms";
    case StressMeasure::AmperesRms: break;
    }
    return "A rms";
}

// Key-like names for the JSON, kept apart from the units that MeasureUnit gives the listing:
// volts_rms here is "V rms" there.
std::string_view MeasureId(StressMeasure measure)
{
    switch (measure) {
    case StressMeasure::Watts: return "watts";
    case StressMeasure::VoltsRms: return "volts_rms";
    case StressMeasure::AmperesRms: break;
    }
    return "amperes_rms";
}

// "L1 =" as the listing shows the cell, without its " =".
std::string Label(crossover::ResultCell cell)
{
    std::string_view label = crossover::Info(cell).label;
    if (label.ends_with(" ="))
        label.remove_suffix(2);
    return std::string(label);
}

// The listing names a part by its label, the pad's with "(útlm)" after it.
std::string PartLabel(const CellStress& part)
{
    // A part without a cell carries its own label. The page, which decides whether the pad's mark
    // is added, can only be looked up through a cell.
    if (!part.cell)
        return part.label;
    return Label(*part.cell) + (crossover::Info(*part.cell).page == crossover::SlopePage::Attenuation ? " (útlm)" : "");
}

std::string PartId(const crossover::analysis::PageStress& page, const SectionStress& section, const CellStress& part)
{
    // A part without a cell takes its id from the page's alignment, so page.alignment must be set
    // in that case.
    return part.cell ? std::string(crossover::CellId(*part.cell))
                     : crossover::analysis::AlignmentPartId(*page.alignment, section.section, part.label);
}

// An alignment takes precedence over page.page, and its name serves as both id and caption;
// PageCaptionOf makes the same choice.
std::string PageIdOf(const crossover::analysis::PageStress& page)
{
    return page.alignment ? crossover::analysis::AlignmentPageName(*page.alignment) : std::string(PageId(page.page));
}

std::string PageCaptionOf(const crossover::analysis::PageStress& page)
{
    return page.alignment ? crossover::analysis::AlignmentPageName(*page.alignment)
                          : std::string(crossover::PageCaption(page.page));
}

// Gives bare members without braces, so that a caller can put them after others in one object or
// wrap them itself, as StressJson does for driver_watts.
std::string PeakJson(const Peak& peak)
{
    return "\"value\": " + JsonNumber(peak.value) + ", \"frequency_hz\": " + JsonNumber(peak.hertz);
}

std::string WindingJson(const Winding& w)
{
    return "{\"turns\": " + JsonNumber(w.turns) + ", \"wire_length_m\": " + JsonNumber(w.wireLengthM)
           + ", \"copper_mass_g\": " + JsonNumber(w.copperMassG) + ", \"inner_diameter_mm\": "
           + JsonNumber(w.innerDiameterMm) + ", \"outer_diameter_mm\": " + JsonNumber(w.outerDiameterMm)
           + ", \"height_mm\": " + JsonNumber(w.heightMm) + ", \"dcr_20c_ohm\": " + JsonNumber(w.resistanceOhms) + "}";
}

std::string CoilsListing(const PartsReport& parts)
{
    std::string out = "\nCievky";
    if (parts.wireMm)
        out += ": vzduchové, Brooksov tvar, medený drôt " + Short(*parts.wireMm) + " mm";
    out += "\n";
    for (const CoilReport& coil : parts.coils) {
        out += "  " + coil.id + " = " + crossover::NumberToText(coil.millihenries)
               + " mH\n";
        // There are three outcomes: a winding is listed with its turns, wire and size; a wire
        // diameter without a winding gives the line that not even one turn fits; with neither,
        // both are left out. The resistance in use follows in each case.
        if (coil.winding) {
            const Winding& w = *coil.winding;
            out += "    " + Short(w.turns) + " závitov, drôt " + Short(w.wireLengthM) + " m, meď " + Short(w.copperMassG)
                   + " g\n    vonkajší priemer " + Short(w.outerDiameterMm) + " mm, vnútorný " + Short(w.innerDiameterMm)
                   + " mm, výška " + Short(w.heightMm) + " mm\n    odpor pri 20 °C " + Short(w.resistanceOhms)
                   + " Ohm\n";
        } else if (parts.wireMm) {
            out += "    ani jeden závit sa nezmestí\n";
        }
        // This can differ from the winding's resistance at 20 °C above, since a measured value may
        // be used instead, so it has a line of its own.
        out += "    použitý odpor " + Short(coil.ohms) + " Ohm" + (coil.measured ? " (nameraný)" : "") + "\n";
    }
    return out;
}

// Needs parts.stress to be present, as does StressJson; PartsListing and PartsJsonMembers test it
// before they call.
std::string StressListing(const PartsReport& parts)
{
    const crossover::analysis::Stress& stress = *parts.stress;
    std::string out = "\nNamáhanie súčiastok pri " + Short(stress.volts) + " V rms";
    if (parts.watts)
        out += " (" + Short(*parts.watts) + " W do menovitej impedancie hlbokotónového)";
    out += ":\nsínus plného výkonu postupne pri každej frekvencii, najhorší prípad\n";
    for (const crossover::analysis::PageStress& page : stress.pages) {
        out += PageCaptionOf(page) + "\n";
        for (const SectionStress& section : page.sections) {
            out += "  " + std::string(crossover::SectionCaption(section.section)) + "\n";
            for (const CellStress& part : section.parts)
                out += "    " + PartLabel(part) + ": " + PeakText(part.peak, part.measure) + "\n";
            for (const NetworkPartStress& part : section.networks)
                out += "    " + std::string(NetworkCaption(part.network)) + ", " + std::string(part.label) + ": "
                       + PeakText(part.peak, part.measure) + "\n";
            out += "    " + std::string(DriverCaption(section.driver)) + " reproduktor: "
                   + PeakText(section.driverWatts, StressMeasure::Watts) + "\n";
        }
    }
    return out;
}

std::string StressJson(const PartsReport& parts)
{
    const crossover::analysis::Stress& stress = *parts.stress;
    std::string out = "{\"convention\": " + Quoted(kStressConvention) + ", \"volts_rms\": " + JsonNumber(stress.volts);
    if (parts.watts)
        out += ", \"watts_into_woofer_nominal\": " + JsonNumber(*parts.watts);
    out += ", \"pages\": [";
    for (std::size_t p = 0; p < stress.pages.size(); ++p) {
        const crossover::analysis::PageStress& page = stress.pages[p];
        // The first element gets an empty string and later ones a comma, so one page gives no
        // comma and two give one. The std::string makes the chosen literal an operand that + can
        // join. The inner loops work the same way.
        out += std::string(p == 0 ? "" : ", ") + "{\"id\": " + Quoted(PageIdOf(page)) + ", \"sections\": [";
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const SectionStress& section = page.sections[s];
            out += std::string(s == 0 ? "" : ", ") + "{\"section\": " + Quoted(std::string(SectionId(section.section)))
                   + ", \"driver\": " + Quoted(std::string(DriverId(section.driver))) + ", \"parts\": [";
            for (std::size_t i = 0; i < section.parts.size(); ++i) {
                const CellStress& part = section.parts[i];
                out += std::string(i == 0 ? "" : ", ") + "{\"id\": " + Quoted(PartId(page, section, part))
                       + ", \"measure\": " + Quoted(std::string(MeasureId(part.measure))) + ", " + PeakJson(part.peak)
                       + "}";
            }
            // The parts and networks arrays are written even when empty, so every section has the
            // same keys.
            out += "], \"networks\": [";
            for (std::size_t i = 0; i < section.networks.size(); ++i) {
                const NetworkPartStress& part = section.networks[i];
                out += std::string(i == 0 ? "" : ", ") + "{\"network\": " + Quoted(std::string(NetworkId(part.network)))
                       + ", \"label\": " + Quoted(std::string(part.label)) + ", \"measure\": "
                       + Quoted(std::string(MeasureId(part.measure))) + ", " + PeakJson(part.peak) + "}";
            }
            out += "], \"driver_watts\": {" + PeakJson(section.driverWatts) + "}}";
        }
        out += "]}";
    }
    return out + "]}";
}

std::string CoilsJson(const PartsReport& parts)
{
    std::string out = "{";
    // Without a wire diameter there is no winding geometry to describe, so these members are left
    // out together. Their trailing comma is right because "cells" follows in either case.
    if (parts.wireMm)
        out += "\"wire_mm\": " + JsonNumber(*parts.wireMm) + ", \"shape\": \"Brooks\", \"enamel_allowance_mm\": "
               + JsonNumber(crossover::analysis::kEnamelAllowanceMm)
               + ", \"packing\": \"square, each turn in a square of the enamelled diameter\", ";
    out += "\"cells\": [";
    for (std::size_t i = 0; i < parts.coils.size(); ++i) {
        const CoilReport& coil = parts.coils[i];
        // "dcr" tells where dcr_ohm comes from: a measured value wins even when there is a
        // winding, then a winding makes it estimated. A coil with neither gets a null winding and
        // "none".
        out += std::string(i == 0 ? "" : ", ") + "{\"id\": " + Quoted(coil.id)
               + ", \"inductance_mh\": " + JsonNumber(coil.millihenries)
               + ", \"winding\": " + (coil.winding ? WindingJson(*coil.winding) : "null")
               + ", \"dcr_ohm\": " + JsonNumber(coil.ohms) + ", \"dcr\": "
               + (coil.measured ? "\"measured\"" : coil.winding ? "\"estimated\"" : "\"none\"") + "}";
    }
    return out + "]}";
}

}  // namespace

std::string PeakText(const Peak& peak, StressMeasure measure)
{
    return Short(peak.value) + " " + std::string(MeasureUnit(measure)) + " pri "
           + crossover::plot::HertzText(peak.hertz, crossover::DecimalSeparator());
}

// The same figures as in CoilsListing, but on one line and without the resistance; a change to the
// wording or the dimensions has to be made in both.
std::string WindingText(const Winding& w)
{
    return Short(w.turns) + " závitov, drôt " + Short(w.wireLengthM) + " m, meď " + Short(w.copperMassG)
           + " g, vonkajší priemer " + Short(w.outerDiameterMm) + " mm, vnútorný " + Short(w.innerDiameterMm)
           + " mm, výška " + Short(w.heightMm) + " mm";
}

std::string PartsListing(const PartsReport& parts)
{
    // Each listing begins with its own newline, so a missing one leaves no blank line behind, and
    // with neither the result is empty.
    return (parts.coils.empty() ? "" : CoilsListing(parts)) + (parts.stress ? StressListing(parts) : "");
}

std::string PartsJsonMembers(const PartsReport& parts)
{
    // The leading commas mean that the caller must already have written a member of the same
    // object; a report with neither block adds nothing.
    std::string out;
    if (!parts.coils.empty())
        out += ", \"coils\": " + CoilsJson(parts);
    if (parts.stress)
        out += ", \"stress\": " + StressJson(parts);
    return out;
}

}  // namespace crossover::report

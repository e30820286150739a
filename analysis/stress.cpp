/*
 * Finds the highest stress on each part, and the frequency where it occurs, for a given amplifier
 * voltage: watts for resistors, volts for capacitors, amperes for coils. AnalyseStress runs the
 * response analysis, takes the planned sections and driver loads from it and hands each section to
 * StressOfSection. That function solves the ladder from the driver back to the amplifier at each
 * frequency, scales the result to the real voltage and lets Raise keep the maxima. The driver and
 * its compensation networks are treated in the same pass.
 */
#include "stress.h"

#include <cmath>
#include <numbers>

#include "driver_impedance.h"
#include "floating_point_scope.h"
#include "response.h"
#include "section_parts.h"
#include "units.h"

namespace crossover::analysis {
namespace {

using detail::Part;
using detail::PartKind;

constexpr long double kTwoPi = 2.0L * std::numbers::pi_v<long double>;

StressMeasure MeasureOf(Unit unit)
{
    switch (unit) {
    case Unit::Millihenry: return StressMeasure::AmperesRms;
    case Unit::Microfarad: return StressMeasure::VoltsRms;
    case Unit::Ohm: break;
    }
    return StressMeasure::Watts;
}

void Raise(Peak& peak, long double value, long double hertz)
{
    // The strict comparison keeps the earliest frequency on a tie, and a NaN value leaves the peak
    // as it was.
    if (value > peak.value)
        peak = {value, hertz};
}

// A part's series impedance or shunt admittance.
Complex Immittance(const Part& part, long double omega, long double perOmega)
{
    const bool series = part.placement == Placement::Series;
    switch (part.kind) {
    case PartKind::Capacitor: return series ? Complex(0, -perOmega * part.reciprocal) : Complex(0, omega * part.value);
    case PartKind::Inductor: return series ? Complex(0, omega * part.value) : Complex(0, -perOmega * part.reciprocal);
    // Resistance and reactance are in series within the coil, so as a shunt it needs the
    // reciprocal of the whole complex impedance.
    case PartKind::LossyInductor: {
        const Complex z(part.resistance, omega * part.value);
        return series ? z : detail::Reciprocal(z);
    }
    case PartKind::Resistor: break;
    }
    return series ? part.value : part.reciprocal;
}

// What the part withstands for the current through it and the voltage across it.
long double Stressed(const Part& part, Complex through, Complex across)
{
    switch (part.kind) {
    case PartKind::Resistor: return std::norm(through) * part.value;
    case PartKind::Capacitor: return std::abs(across);
    case PartKind::Inductor:
    case PartKind::LossyInductor: break;
    }
    return std::abs(through);
}

SectionStress StressOfSection(const detail::PlannedSection& section, const std::optional<ModelledDriver>& modelled,
                              long double nominalOhms, std::span<const long double> frequencies,
                              std::span<const Complex> loads, std::span<const Complex> own, long double volts)
{
    // A part that is never stressed reports 0 at the first frequency, so the grid must not be
    // empty.
    const Peak none{0, frequencies.front()};
    SectionStress result{section.section, section.driver, {}, {}, none};
    for (const detail::PlannedPart& part : section.planned)
        result.parts.push_back({part.cell, part.label, MeasureOf(part.unit), none});
    std::vector<detail::SeriesString> strings;
    if (modelled)
        for (const CompensationNetwork& network : modelled->compensation) {
            // Built in the order of the compensation list, so that index s below means the same
            // network in both.
            strings.emplace_back(network);
            for (const CompensationPart& part : network.parts)
                result.networks.push_back({network.network, part.label, MeasureOf(part.unit), none});
        }

    const std::size_t n = section.parts.size();
    std::vector<long double> unitStress(n);  // each part's, for one ampere into the driver
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        const long double f = frequencies[k];
        const long double omega = kTwoPi * f;
        const long double perOmega = 1.0L / omega;
        // One ampere into the driver, carried back to the amplifier as the
        // solver does; the amplifier's voltage then scales every part's share.
        Complex voltage = loads[k];
        Complex current = 1.0L;
        // Backwards from the driver end, since each part needs the voltage and current already
        // found on its driver side. Testing before the decrement lets the unsigned index stop
        // after 0.
        for (std::size_t i = n; i-- > 0;) {
            const Part& part = section.parts[i];
            const Complex immittance = Immittance(part, omega, perOmega);
            // A series part carries the running current and adds to the voltage; a shunt part sees
            // the running voltage and adds to the current. With an 8 ohm load, a 2 ohm series
            // resistor takes 2 W and raises 8 V to 10 V.
            if (part.placement == Placement::Series) {
                unitStress[i] = Stressed(part, current, immittance * current);
                voltage += immittance * current;
            } else {
                unitStress[i] = Stressed(part, immittance * voltage, voltage);
                current += immittance * voltage;
            }
        }
        // The voltage is now what the amplifier would need for one ampere into the load, so this
        // ratio is the actual load current. For 20 V over 10 V it is 2.
        const Complex scale = volts / voltage;
        const long double power = std::norm(scale);
        const long double amplitude = std::abs(scale);
        // Watts grow with the square of the scale, volts and amperes in proportion to it: the 2 W
        // above become 8 W at a scale of 2.
        for (std::size_t i = 0; i < n; ++i)
            Raise(result.parts[i].peak, unitStress[i] * (section.parts[i].kind == PartKind::Resistor ? power : amplitude),
                  f);

        const Complex driverVolts = scale * loads[k];
        // Uses the driver's own impedance, not the compensated load, so power lost in the networks
        // is not counted as the driver's.
        const long double conductance = own.empty() ? 1 / nominalOhms : detail::Reciprocal(own[k]).real();
        Raise(result.driverWatts, std::norm(driverVolts) * conductance, f);
        // Runs on across all networks, matching the flat order in which their results were added
        // above.
        std::size_t i = 0;
        for (std::size_t s = 0; s < strings.size(); ++s) {
            // The parts of one network are in series across the driver, so they share this
            // current.
            const Complex through = driverVolts * detail::Reciprocal(strings[s].At(omega, perOmega));
            for (const CompensationPart& part : modelled->compensation[s].parts) {
                const long double si = ToSi(part.unit, part.value);
                // A resistor gives I²R, a capacitor the voltage I/(ωC) and a coil its current. For
                // example, 0.1 A at ω = 1000 through 10 µF gives 10 V.
                const long double value = part.unit == Unit::Ohm          ? std::norm(through) * si
                                          : part.unit == Unit::Microfarad ? std::abs(through) / (omega * si)
                                                                          : std::abs(through);
                Raise(result.networks[i++].peak, value, f);
            }
        }
    }
    return result;
}

}  // namespace

long double DriveVolts(long double watts, long double ohms)
{
    const FloatingPointScope scope;
    // From P = V²/R: 100 W into 4 ohms needs 20 V.
    return std::sqrt(watts * ohms);
}

Stress AnalyseStress(const Design& design, std::span<const long double> frequencies, long double volts)
{
    const FloatingPointScope scope;
    // The default inversion is enough, since polarity plays no part in the stress calculation.
    const Response response = AnalyseResponse(design, frequencies);
    const ByDriver<std::vector<Complex>> loads = detail::SectionLoads(design, response);
    // These spans view values held by the response, which must outlive them. A driver without a
    // model keeps an empty span, which makes StressOfSection use the nominal resistance.
    ByDriver<std::span<const Complex>> own;
    for (const DriverImpedanceResponse& driver : response.drivers)
        own[driver.driver] = driver.own.values;

    Stress stress{volts, {}};
    for (const detail::PlannedPage& plan : detail::PlanSections(design, response)) {
        PageStress page{plan.page, plan.alignment, {}};
        for (const detail::PlannedSection& section : plan.sections)
            page.sections.push_back(StressOfSection(section, design.models[section.driver],
                                                    design.impedance[section.driver], frequencies,
                                                    loads[section.driver], own[section.driver], volts));
        stress.pages.push_back(std::move(page));
    }
    return stress;
}

}  // namespace crossover::analysis

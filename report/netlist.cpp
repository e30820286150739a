/*
 * Turns one planned page of a design into SPICE text: a title, the source, each section's ladder
 * with its driver and networks, then the frequency sweep and the printed voltages. WriteNetlist
 * first settles which design and response belong together, exact or as built, and WriteSection
 * then walks a ladder from the node "in" to a node named after the driver. The load, the
 * compensation networks and the closing .print line all meet at that driver node, so its name must
 * stay the same in all of them.
 */
#include "netlist.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <ostream>

#include "page_circuit.h"
#include "response_files.h"

namespace crossover::report {
namespace {

using analysis::CompensationNetwork;
using analysis::Design;
using analysis::Driver;
using analysis::Unit;
using analysis::detail::PlannedPage;
using analysis::detail::PlannedPart;
using analysis::detail::PlannedSection;

// Seventeen digits carry a double exactly, which is what a simulator reads.
std::string SpiceNumber(long double x)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 17).ptr;
    return {text, end};
}

// SPICE takes an element's type from the first letter of its name. Ohm leaves the switch for the
// final return, so no default is needed.
char KindLetter(Unit unit)
{
    switch (unit) {
    case Unit::Millihenry: return 'L';
    case Unit::Microfarad: return 'C';
    case Unit::Ohm: break;
    }
    return 'R';
}

// A SPICE name from one of the program's part ids, whose '-' and '/' a
// simulator may read as operators.
std::string ElementName(Unit unit, std::string id)
{
    for (char& c : id)
        if (c == '-' || c == '/')
            c = '_';
    // The letter has to come first because it fixes the type: a coil with the id LR4-LP-L1 becomes
    // L_LR4_LP_L1.
    return KindLetter(unit) + ("_" + id);
}

void Element(std::ostream& out, const std::string& name, const std::string& from, const std::string& to,
             long double si)
{
    out << name << ' ' << from << ' ' << to << ' ' << SpiceNumber(si) << '\n';
}

struct SeriesPart {
    std::string name;
    long double si;  // in ohms, henries or farads
};

// Stages in series from `from` to ground, with nodes of their own between
// them; the parts of one stage are in parallel.
using Stage = std::vector<SeriesPart>;

// Each stage joins the current node to the next, and the last one ends at ground. Three stages
// from a node woofer with the prefix woofer_ use the nodes woofer, woofer_1, woofer_2 and 0; an
// empty list writes nothing.
void Chain(std::ostream& out, const std::string& from, const std::string& nodePrefix, const std::vector<Stage>& stages)
{
    std::string node = from;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const std::string next = i + 1 == stages.size() ? "0" : nodePrefix + std::to_string(i + 1);
        for (const SeriesPart& part : stages[i])
            Element(out, part.name, node, next, part.si);
        node = next;
    }
}

// The result refers either to exact or to built, so the caller keeps both alive while using it.
// built is filled only for AsBuilt, which needs a series name that SeriesByName knows.
const Design& DesignOf(const Design& exact, const engine::ResponseReport& report, NetlistValues values, Design& built)
{
    if (values == NetlistValues::Exact)
        return exact;
    built = analysis::AsBuilt(exact, *analysis::SeriesByName(report.seriesName));
    return built;
}

bool MeasuredImpedance(const Design& design, Driver driver)
{
    return design.measured[driver] && design.measured[driver]->impedance;
}

std::string StandIn(const Design& design, const engine::ResponseReport& report, Driver driver)
{
    const auto& files = report.measured[driver];
    const std::string file = files && files->impedance ? " (" + files->impedance->path + ")" : "";
    return "the netlist's " + std::string(DriverId(driver)) + " is its nominal "
           + SpiceNumber(design.impedance[driver]) + " ohm resistance: its measured impedance" + file
           + " is no SPICE element";
}

// For L1 in series, C1 to ground, L2 in series and C2 to ground, the last series index is 2. L1
// then runs from "in" to the section's node 1, C1 hangs there, L2 runs on to the driver node and
// C2 lies across the driver.
void WriteSection(std::ostream& out, const Design& design, const PlannedPage& page, const PlannedSection& section)
{
    const std::string driver(DriverId(section.driver));
    // Inversion is only noted in this comment line; the circuit and so the printed phase stay
    // uninverted.
    out << "* " << SectionId(section.section) << " section to the " << driver
        << (section.inverted ? ", connected inverted in the acoustic sum" : "") << '\n';
    // Every ladder the analysis builds starts in series, so the last series part ends at the driver.
    std::size_t lastSeries = 0;
    for (std::size_t i = 0; i < section.planned.size(); ++i)
        if (section.planned[i].placement == analysis::Placement::Series)
            lastSeries = i;
    std::string node = "in";
    for (std::size_t i = 0; i < section.planned.size(); ++i) {
        const PlannedPart& part = section.planned[i];
        const std::string name = ElementName(part.unit, PlannedPartId(page, section, part));
        const bool series = part.placement == analysis::Placement::Series;
        const std::string to = !series ? "0"
                               : i == lastSeries
                                   ? driver
                                   : std::string(SectionId(section.section)) + std::to_string(i + 1);
        // A coil's wire is a resistance in series with it, on a node of its own.
        if (const long double ohms = section.parts[i].resistance; ohms > 0) {
            // With wire resistance the coil L_LR4_LP_L1 ends at the node L_LR4_LP_L1_dcr, and the
            // element R_LR4_LP_L1_dcr goes on from there. substr(1) drops the L so that SPICE sees
            // a resistor.
            const std::string wire = name + "_dcr";
            Element(out, name, node, wire, ToSi(part.unit, part.value));
            Element(out, "R" + name.substr(1) + "_dcr", wire, to, ohms);
        } else {
            Element(out, name, node, to, ToSi(part.unit, part.value));
        }
        // A part to ground leaves the node where it is, so the next part starts from the same
        // point.
        if (series)
            node = to;
    }
    const std::string& at = driver;
    // The order matches NetworksAcross, measured impedance before model, so the networks written
    // below belong to the load chosen here.
    if (MeasuredImpedance(design, section.driver)) {
        out << "* " << driver << ": a measured impedance, no SPICE element; its nominal resistance stands in\n";
        Element(out, "R_" + driver, at, "0", design.impedance[section.driver]);
    } else if (const auto& modelled = design.models[section.driver]) {
        const analysis::DriverModel& model = modelled->model;
        out << "* " << driver << ": Re, Le and the resonance as a parallel R-L-C\n";
        std::vector<Stage> chain{{{"R_" + driver + "_Re", model.re}}};
        if (model.le > 0)
            chain.push_back({{"L_" + driver + "_Le", ToSi(Unit::Millihenry, model.le)}});
        if (model.resonance) {
            const analysis::Resonance& r = *model.resonance;
            // Lm times Cm is 1/omega², so the parallel circuit resonates at r.hertz. With Re 6,
            // Qms 3, Qes 0.5 and 40 Hz it gets 36 ohm, about 47.7 mH and 332 uF, and the impedance
            // there, leaving Le aside, is 6 + 36 = 42 ohm.
            const long double omega = 2.0L * std::numbers::pi_v<long double> * r.hertz;
            chain.push_back({{"R_" + driver + "_Rm", model.re * r.qms / r.qes},
                             {"L_" + driver + "_Lm", model.re / (omega * r.qes)},
                             {"C_" + driver + "_Cm", r.qes / (omega * model.re)}});
        }
        Chain(out, at, driver + "_", chain);
    } else {
        out << "* " << driver << ": its nominal resistance\n";
        Element(out, "R_" + driver, at, "0", design.impedance[section.driver]);
    }
    if (const auto* networks = NetworksAcross(design, section.driver))
        for (const CompensationNetwork& network : *networks) {
            const std::string kind = network.network == analysis::Network::Zobel ? "zobel" : "notch";
            // One part per stage puts the network's parts in series, as a branch from the driver
            // node to ground beside the load. Its nodes, such as woofer_zobel1, stay apart from
            // the load's woofer_1.
            std::vector<Stage> chain;
            for (const analysis::CompensationPart& part : network.parts)
                chain.push_back(
                    {{ElementName(part.unit, driver + "_" + std::string(part.label)), ToSi(part.unit, part.value)}});
            Chain(out, at, driver + "_" + kind, chain);
        }
}

}  // namespace

std::vector<std::string> NetlistPageIds(const engine::ResponseReport& report)
{
    std::vector<std::string> ids;
    for (const analysis::PageResponse& page : report.exact.pages)
        ids.push_back(PageId(page));
    return ids;
}

std::vector<std::string> NetlistStandIns(const Design& design, const engine::ResponseReport& report)
{
    std::vector<std::string> lines;
    for (const Driver driver : analysis::kDrivers)
        if (MeasuredImpedance(design, driver))
            lines.push_back(StandIn(design, report, driver));
    return lines;
}

void WriteNetlist(std::ostream& out, const Design& exact, const engine::ResponseReport& report,
                  const std::string& pageId, NetlistValues values)
{
    // DesignOf may return a reference to this object, so it has to live until the last line is
    // written.
    Design built;
    const Design& design = DesignOf(exact, report, values, built);
    const analysis::Response& response = values == NetlistValues::Exact ? report.exact : *report.asBuilt;
    const PlannedPage page = PlannedPageOf(design, response, pageId);

    // The first line of a netlist is its title.
    out << "crossover-calc " << pageId << ' '
        << (values == NetlistValues::Exact ? "exact values" : "as built from " + report.seriesName) << '\n';
    for (const std::string& line : NetlistStandIns(exact, report))
        out << "* " << line << '\n';
    out << "* The amplifier is an ideal 1 V source, so each driver's voltage is its section's gain.\n"
        << "V_amp in 0 DC 0 AC 1\n";
    for (const PlannedSection& section : page.sections)
        WriteSection(out, design, page, section);

    const engine::GridInputs& grid = report.grid;
    out << "* SPICE steps 1/" << grid.pointsPerDecade << " decade from the lowest frequency: its points are the "
        << "response files' where the grid spans whole decades.\n"
        << ".ac dec " << grid.pointsPerDecade << ' ' << SpiceNumber(grid.from) << ' ' << SpiceNumber(grid.to) << '\n'
        << ".print ac";
    // These are the nodes on which WriteSection ended the ladders. With the 1 V source, 0.5 V at a
    // driver prints as about -6.02 dB.
    for (const PlannedSection& section : page.sections) {
        const std::string_view driver = DriverId(section.driver);
        out << " vdb(" << driver << ") vp(" << driver << ')';
    }
    out << "\n.end\n";
}

}  // namespace crossover::report

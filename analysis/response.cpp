#include "response.h"

#include <cmath>
#include <numbers>

#include "cascade.h"
#include "floating_point.h"

namespace crossover::analysis {
namespace {

using detail::Part;

constexpr long double kDegreesPerRadian = 180.0L / std::numbers::pi_v<long double>;
constexpr long double kTwoPi = 2.0L * std::numbers::pi_v<long double>;

bool Complete(const Design& design, std::span<const LadderElement> elements)
{
    for (const LadderElement& element : elements)
        if (!design.cells[static_cast<std::size_t>(element.cell)])
            return false;
    return true;
}

bool ThreeWay(const Design& design)
{
    for (const Ladder& ladder : SlopeLadders())
        if (ladder.section == FilterSection::BandPass && Complete(design, ladder.elements))
            return true;
    return false;
}

void Append(std::vector<Part>& parts, const Design& design, std::span<const LadderElement> elements)
{
    for (const LadderElement& element : elements)
        parts.push_back(detail::PartOf(element, *design.cells[static_cast<std::size_t>(element.cell)]));
}

void Reserve(Trace& trace, std::size_t n)
{
    trace.levelDb.reserve(n);
    trace.phaseDeg.reserve(n);
}

void Reserve(ImpedanceTrace& trace, std::size_t n)
{
    trace.ohms.reserve(n);
    trace.phaseDeg.reserve(n);
}

long double PhaseDeg(Complex z) { return std::atan2(z.imag(), z.real()) * kDegreesPerRadian; }

void Add(Trace& trace, Complex gain)
{
    trace.levelDb.push_back(10.0L * std::log10(std::norm(gain)));
    trace.phaseDeg.push_back(PhaseDeg(gain));
}

void Add(ImpedanceTrace& trace, Complex impedance)
{
    trace.ohms.push_back(std::sqrt(std::norm(impedance)));
    trace.phaseDeg.push_back(PhaseDeg(impedance));
}

struct Section {
    std::vector<Part> parts;
    Driver driver;
};

PageResponse AnalysePage(const Design& design, SlopePage page, std::span<const long double> frequencies,
                         const Inversion& inversion)
{
    PageResponse result{page, {}, {}, {}, 0.0L, 0.0L};
    std::vector<Section> sections;
    for (const Ladder& ladder : SlopeLadders()) {
        if (ladder.page != page || !Complete(design, ladder.elements))
            continue;
        Section section{{}, ladder.driver};
        Append(section.parts, design, ladder.elements);
        const bool padded = ladder.driver == Driver::Tweeter && Complete(design, PadLadder());
        if (padded)
            Append(section.parts, design, PadLadder());
        sections.push_back(std::move(section));
        const bool inverted = inversion[static_cast<std::size_t>(ladder.driver)];
        result.sections.push_back({ladder.section, ladder.driver, inverted, padded, {}, {}});
        Reserve(result.sections.back().gain, frequencies.size());
        Reserve(result.sections.back().input, frequencies.size());
    }
    Reserve(result.sum, frequencies.size());
    Reserve(result.load, frequencies.size());

    for (const long double f : frequencies) {
        const long double omega = kTwoPi * f;
        Complex sum = 0.0L;
        Complex admittance = 0.0L;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const Termination& termination = design.termination[static_cast<std::size_t>(sections[i].driver)];
            const detail::PortResponse port = detail::Cascade(sections[i].parts, termination(omega), omega);
            SectionResponse& out = result.sections[i];
            sum += out.inverted ? -port.gain : port.gain;
            admittance += port.inputAdmittance;
            Add(out.gain, port.gain);
            Add(out.input, 1.0L / port.inputAdmittance);
        }
        Add(result.sum, sum);
        const Complex load = 1.0L / admittance;
        Add(result.load, load);
        const long double ohms = result.load.ohms.back();
        if (result.load.ohms.size() == 1 || ohms < result.minimumLoadOhms) {
            result.minimumLoadOhms = ohms;
            result.minimumLoadHz = f;
        }
    }
    return result;
}

}  // namespace

Design ResistiveDesign(const std::array<std::optional<long double>, kCellCount>& cells,
                       const std::array<long double, 3>& impedance)
{
    Design design{cells, impedance, {}};
    for (std::size_t driver = 0; driver < 3; ++driver)
        design.termination[driver] = Resistance(impedance[driver]);
    return design;
}

Inversion DefaultInversion(SlopePage page, bool threeWay)
{
    Inversion inversion{};
    if (page == SlopePage::Slope12dB)
        inversion[static_cast<std::size_t>(threeWay ? Driver::Midrange : Driver::Tweeter)] = true;
    return inversion;
}

std::size_t LogGridSize(long double from, long double to, int pointsPerDecade)
{
    const AnalysisFloatingPoint scope;
    // Differences of logarithms, since the ratio of two extended numbers can overflow.
    const long double exact = (std::log10(to) - std::log10(from)) * pointsPerDecade;
    // Whole decades give whole steps, whatever the last bit of the logarithms.
    const long double whole = std::nearbyint(exact);
    const long double intervals = std::fabs(exact - whole) <= 1e-9L * exact ? whole : std::ceil(exact);
    return static_cast<std::size_t>(std::fmax(intervals, 1.0L)) + 1;
}

std::vector<long double> LogGrid(long double from, long double to, int pointsPerDecade)
{
    const std::size_t n = LogGridSize(from, to, pointsPerDecade);
    const AnalysisFloatingPoint scope;
    std::vector<long double> grid(n);
    const long double start = std::log(from);
    const long double step = (std::log(to) - start) / static_cast<long double>(n - 1);
    grid.front() = from;
    for (std::size_t i = 1; i + 1 < n; ++i)
        grid[i] = std::exp(start + step * static_cast<long double>(i));
    // The ends exactly as given, not as the exponential rounds them.
    grid.back() = to;
    return grid;
}

Response AnalyseResponse(const Design& design, std::span<const long double> frequencies,
                         const std::optional<Inversion>& inversion)
{
    const AnalysisFloatingPoint scope;
    Response response{{frequencies.begin(), frequencies.end()}, {}};
    const bool threeWay = ThreeWay(design);
    for (const SlopePage page : {SlopePage::Slope6dB, SlopePage::Slope12dB, SlopePage::Slope18dB}) {
        bool any = false;
        for (const Ladder& ladder : SlopeLadders())
            any = any || (ladder.page == page && Complete(design, ladder.elements));
        if (any)
            response.pages.push_back(
                AnalysePage(design, page, frequencies, inversion.value_or(DefaultInversion(page, threeWay))));
    }
    return response;
}

}  // namespace crossover::analysis

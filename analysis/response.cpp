#include "response.h"

#include <cmath>
#include <numbers>

#include "cascade.h"
#include "driver_impedance.h"
#include "floating_point_scope.h"

namespace crossover::analysis {
namespace {

using detail::Part;
using detail::Reciprocal;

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

// The networks are solved in extended precision; a level or an angle only needs
// the double-precision logarithm and arctangent, whose relative error near 1e-16
// is far below anything they can show, at a fraction of the extended ones' cost.
// Values outside the double range are scaled into it first.
constexpr long double kDoubleSafe = 1e300L;
constexpr double kLog10Of2 = 0.30102999566398119521;

long double PhaseDeg(Complex z)
{
    long double re = z.real(), im = z.imag();
    const long double larger = std::fabs(re) > std::fabs(im) ? std::fabs(re) : std::fabs(im);
    if (larger > kDoubleSafe || larger < 1 / kDoubleSafe) {
        int exponent = 0;
        std::frexp(larger, &exponent);
        re = std::ldexp(re, -exponent);
        im = std::ldexp(im, -exponent);
    }
    return std::atan2(static_cast<double>(im), static_cast<double>(re)) * (180 / std::numbers::pi);
}

long double LevelDb(long double power)
{
    if (power <= kDoubleSafe && power >= 1 / kDoubleSafe)
        return 10 * std::log10(static_cast<double>(power));
    int exponent = 0;
    const long double fraction = std::frexp(power, &exponent);
    return 10 * (std::log10(static_cast<double>(fraction)) + exponent * kLog10Of2);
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
        result.sections.back().gain.values.reserve(frequencies.size());
        result.sections.back().input.values.reserve(frequencies.size());
    }
    result.sum.values.reserve(frequencies.size());
    result.load.values.reserve(frequencies.size());
    long double lowest = 0;

    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        const long double omega = kTwoPi * frequencies[k];
        const long double perOmega = 1.0L / omega;
        Complex sum = 0.0L;
        Complex admittance = 0.0L;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const Termination& termination = design.termination[static_cast<std::size_t>(sections[i].driver)];
            const detail::PortResponse port =
                detail::Cascade(sections[i].parts, termination.InOpenScope(omega), omega, perOmega);
            SectionResponse& out = result.sections[i];
            sum += out.inverted ? -port.gain : port.gain;
            admittance += port.inputAdmittance;
            out.gain.values.emplace_back(port.gain);
            out.input.values.emplace_back(Reciprocal(port.inputAdmittance));
        }
        result.sum.values.emplace_back(sum);
        const Complex load = Reciprocal(admittance);
        result.load.values.emplace_back(load);
        const long double power = std::norm(load);
        if (k == 0 || power < lowest) {
            lowest = power;
            result.minimumLoadHz = frequencies[k];
        }
    }
    result.minimumLoadOhms = std::sqrt(lowest);
    return result;
}

DriverImpedanceResponse AnalyseDriver(Driver driver, const ModelledDriver& modelled,
                                      std::span<const long double> frequencies)
{
    const detail::OwnImpedance own(modelled.model);
    const std::vector<detail::SeriesString> networks(modelled.compensation.begin(), modelled.compensation.end());
    DriverImpedanceResponse result{driver, {}, {}};
    result.own.values.reserve(frequencies.size());
    result.compensated.values.reserve(frequencies.size());
    for (const long double f : frequencies) {
        const long double omega = kTwoPi * f;
        const long double perOmega = 1.0L / omega;
        result.own.values.push_back(own.At(omega, perOmega));
        result.compensated.values.push_back(detail::Compensated(own, networks, omega, perOmega));
    }
    return result;
}

}  // namespace

std::vector<long double> Trace::LevelsDb() const
{
    const FloatingPointScope scope;
    std::vector<long double> out;
    out.reserve(values.size());
    for (const Complex z : values)
        out.push_back(LevelDb(std::norm(z)));
    return out;
}

std::vector<long double> Trace::PhasesDeg() const
{
    const FloatingPointScope scope;
    std::vector<long double> out;
    out.reserve(values.size());
    for (const Complex z : values)
        out.push_back(PhaseDeg(z));
    return out;
}

std::vector<long double> Trace::Magnitudes() const
{
    const FloatingPointScope scope;
    std::vector<long double> out;
    out.reserve(values.size());
    for (const Complex z : values)
        out.push_back(std::sqrt(std::norm(z)));
    return out;
}

Design ResistiveDesign(const std::array<std::optional<long double>, kCellCount>& cells,
                       const std::array<long double, 3>& impedance)
{
    return ModelledDesign(cells, impedance, {});
}

Design ModelledDesign(const std::array<std::optional<long double>, kCellCount>& cells,
                      const std::array<long double, 3>& impedance,
                      const std::array<std::optional<ModelledDriver>, 3>& models)
{
    Design design{cells, impedance, {}, models};
    for (std::size_t driver = 0; driver < 3; ++driver)
        design.termination[driver] = models[driver]
                                         ? CompensatedDriver(models[driver]->model, models[driver]->compensation)
                                         : Resistance(impedance[driver]);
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
    const FloatingPointScope scope;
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
    const FloatingPointScope scope;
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
    const FloatingPointScope scope;
    Response response{{frequencies.begin(), frequencies.end()}, {}, {}};
    const bool threeWay = ThreeWay(design);
    for (const SlopePage page : {SlopePage::Slope6dB, SlopePage::Slope12dB, SlopePage::Slope18dB}) {
        bool any = false;
        for (const Ladder& ladder : SlopeLadders())
            any = any || (ladder.page == page && Complete(design, ladder.elements));
        if (any)
            response.pages.push_back(
                AnalysePage(design, page, frequencies, inversion.value_or(DefaultInversion(page, threeWay))));
    }
    for (const Driver driver : {Driver::Woofer, Driver::Midrange, Driver::Tweeter})
        if (const auto& modelled = design.models[static_cast<std::size_t>(driver)])
            response.drivers.push_back(AnalyseDriver(driver, *modelled, frequencies));
    return response;
}

}  // namespace crossover::analysis

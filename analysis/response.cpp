#include "response.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "cascade.h"
#include "driver_impedance.h"
#include "floating_point_scope.h"
#include "units.h"
#include "measured_grid.h"
#include "slope_sweep.h"
#include "value_delay.h"

namespace crossover::analysis {
namespace {

using detail::DelayInDouble;
using detail::DelayMs;
using detail::kSquareHighest;
using detail::kSquareLowest;
using detail::MendDelays;
using detail::Part;
using detail::Reciprocal;

constexpr long double kTwoPi = 2.0L * std::numbers::pi_v<long double>;
constexpr long double kSoundMmPerSecond = 343000.0L;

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
    for (const LadderElement& element : elements) {
        const long double value = *design.cells[static_cast<std::size_t>(element.cell)];
        const bool coil = UnitOfText(Info(element.cell).unit) == Unit::Millihenry;
        parts.push_back(
            detail::PartOf(element, value, coil ? SeriesResistance(design.coils, element.cell, value) : 0.0L));
    }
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

// A value the arithmetic could not carry: what the network gives there is unknown.
const Complex kMissing{std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::quiet_NaN()};
constexpr double kMissingDelay = std::numeric_limits<double>::quiet_NaN();

// Finite networks of positive parts give no zero, infinite or NaN gain or
// impedance at a frequency above 0; one of those, or a value gone subnormal
// and with it most of its digits, means the arithmetic left its range there.
// The larger part as std::fmax gives it, NaN only when both are, without the
// library call that fmax is for long double.
bool Carried(Complex z)
{
    const long double re = std::fabs(z.real()), im = std::fabs(z.imag());
    const long double larger = std::isnan(im) || re > im ? re : im;
    return std::isfinite(larger) && larger >= LDBL_MIN;
}

Complex CarriedOrMissing(Complex z) { return Carried(z) ? z : kMissing; }

bool IsMissing(Complex z) { return std::isnan(z.real()) || std::isnan(z.imag()); }

// The grid as the networks need it, computed once for every section.
struct Omega {
    long double omega;     // rad/s
    long double perOmega;  // 1 / omega
    double omegaInDouble, perOmegaInDouble;  // the same for the derivatives
};

struct Section {
    FilterSection section;
    Driver driver;
    bool inverted;
    bool padded;
    std::vector<Part> parts;
};

struct PagePlan {
    SlopePage page;
    std::vector<Section> sections;
    std::optional<AlignmentChoice> alignment = std::nullopt;
};

// The alignment's sections, with the tweeter pad after the high-pass as on the slope pages.
PagePlan PlanAlignmentPage(const Design& design, const AlignmentPage& page, const std::optional<Inversion>& inversion)
{
    const Inversion inverted = inversion.value_or(page.defaultInversion);
    PagePlan plan{SlopePage::Attenuation, {}, page.choice};
    for (const AlignmentSection& alignment : page.sections) {
        const bool padded = alignment.driver == Driver::Tweeter && Complete(design, PadLadder());
        Section section{alignment.section, alignment.driver, inverted[alignment.driver], padded, {}};
        for (const AlignmentElement& element : alignment.elements) {
            const long double seriesOhms =
                element.unit == Unit::Millihenry
                    ? SeriesResistance(design.coils, AlignmentPartId(page.choice, alignment.section, element.label),
                                       element.value)
                    : 0.0L;
            section.parts.push_back(detail::PartOf(element.placement, element.unit, element.value, seriesOhms));
        }
        if (padded)
            Append(section.parts, design, PadLadder());
        plan.sections.push_back(std::move(section));
    }
    return plan;
}

std::vector<PagePlan> PlanPages(const Design& design, const std::optional<Inversion>& inversion)
{
    std::vector<PagePlan> plans;
    const bool threeWay = ThreeWay(design);
    for (const SlopePage page : {SlopePage::Slope6dB, SlopePage::Slope12dB, SlopePage::Slope18dB}) {
        const Inversion inverted = inversion.value_or(DefaultInversion(page, threeWay));
        PagePlan plan{page, {}};
        for (const Ladder& ladder : SlopeLadders()) {
            if (ladder.page != page || !Complete(design, ladder.elements))
                continue;
            const bool padded = ladder.driver == Driver::Tweeter && Complete(design, PadLadder());
            const bool invertedHere = inverted[ladder.driver];
            Section section{ladder.section, ladder.driver, invertedHere, padded, {}};
            Append(section.parts, design, ladder.elements);
            if (padded)
                Append(section.parts, design, PadLadder());
            plan.sections.push_back(std::move(section));
        }
        if (!plan.sections.empty())
            plans.push_back(std::move(plan));
    }
    if (design.alignment)
        plans.push_back(PlanAlignmentPage(design, *design.alignment, inversion));
    return plans;
}

using SlopeValue = std::complex<double>;

// Left uninitialised, since the sweep writes every value before anything reads
// it: filling it first would cost a good part of the analysis.
template <typename Value>
std::shared_ptr<Value[]> NewBlock(std::size_t size)
{
    return {std::allocator<Value>().allocate(size), [size](Value* values) {
                std::allocator<Value>().deallocate(values, size);
            }};
}

// One trace's part of the blocks: written by the sweep, read through the trace.
// With delays, its slopes' part of the scratch they are derived from and its
// delays' part of their block; empty otherwise.
struct Slot {
    std::span<Complex> values;
    std::span<SlopeValue> slopes;
    std::span<double> delays;
    Trace trace;
};

// Hands out the blocks a trace at a time; the blocks' spans check that no
// trace runs past their end.
class Slots {
public:
    Slots(const std::shared_ptr<Complex[]>& block, std::size_t capacity, const std::shared_ptr<double[]>& delayBlock,
          std::size_t delayCapacity, std::span<SlopeValue> pageSlopes, std::size_t points)
        : block_(block), capacity_(block.get(), capacity), delayBlock_(delayBlock),
          delayCapacity_(delayBlock.get(), delayCapacity), slopeCapacity_(pageSlopes), points_(points)
    {
    }

    // The slopes are needed within a page only, so every page reuses their scratch.
    void NextPage() { slopesUsed_ = 0; }

    // A trace's slot and, when delays are wanted, its slopes' and delays' too.
    Slot Take(bool delays = false)
    {
        const std::span<Complex> values = capacity_.subspan(used_, points_);
        used_ += points_;
        Slot slot{values, {}, {}, {values, block_}};
        if (delays) {
            slot.slopes = slopeCapacity_.subspan(slopesUsed_, points_);
            slot.delays = delayCapacity_.subspan(delaysUsed_, points_);
            slopesUsed_ += points_;
            delaysUsed_ += points_;
            slot.trace.delaysMs = slot.delays;
            slot.trace.delayBlock = delayBlock_;
        }
        return slot;
    }

private:
    const std::shared_ptr<Complex[]>& block_;
    std::span<Complex> capacity_;
    const std::shared_ptr<double[]>& delayBlock_;
    std::span<double> delayCapacity_;
    std::span<SlopeValue> slopeCapacity_;
    std::size_t points_;
    std::size_t used_ = 0;
    std::size_t delaysUsed_ = 0;
    std::size_t slopesUsed_ = 0;
};

// What each driver's section sees at each point of the grid, and its slope
// (empty without Delays::With).
struct Loads {
    ByDriver<std::span<const Complex>> values;
    ByDriver<std::span<const Complex>> slopes;
};

// The same loads in double for the derivatives, with each one's turning,
// Im(slope / value), which every section's delay takes off its own.
struct LoadsInDouble {
    std::vector<SlopeValue> values, slopes;
    std::vector<double> turning;

    LoadsInDouble() = default;
    // A resistance, which neither changes nor turns.
    LoadsInDouble(long double ohms, std::size_t points)
        : values(points, SlopeValue(static_cast<double>(ohms), 0)), slopes(points), turning(points, 0.0)
    {
    }
    LoadsInDouble(std::span<const Complex> loads, std::span<const Complex> loadSlopes)
    {
        values.reserve(loads.size());
        slopes.reserve(loads.size());
        turning.reserve(loads.size());
        for (std::size_t k = 0; k < loads.size(); ++k) {
            values.emplace_back(static_cast<double>(loads[k].real()), static_cast<double>(loads[k].imag()));
            slopes.emplace_back(static_cast<double>(loadSlopes[k].real()), static_cast<double>(loadSlopes[k].imag()));
            const SlopeValue z = values.back(), dz = slopes.back();
            turning.push_back((dz.imag() * z.real() - dz.real() * z.imag()) / std::norm(z));
        }
    }
};
// Each driver's measured pressure with the delay of its offset, and its slope;
// empty where none was measured.
using Pressures = Loads;

// Each section's acoustic output, and their sum where every section has one.
// With delays, gainSlopes holds each section's gain slopes, in the order of the sections.
void AddSpl(PageResponse& result, const Pressures& pressures, std::size_t points, Slots& slots, bool delays,
            std::span<const std::span<SlopeValue>> gainSlopes)
{
    bool every = true;
    std::vector<std::span<const SlopeValue>> splSlopes;
    for (std::size_t s = 0; s < result.sections.size(); ++s) {
        SectionResponse& section = result.sections[s];
        const std::span<const Complex> pressure = pressures.values[section.driver];
        if (pressure.empty()) {
            every = false;
            continue;
        }
        const Slot spl = slots.Take(delays);
        const Complex sign = section.inverted ? -1.0L : 1.0L;
        for (std::size_t k = 0; k < points; ++k) {
            const Complex gain = section.gain.values[k];
            spl.values[k] = CarriedOrMissing(sign * gain * pressure[k]);
            if (delays) {
                const Complex slope =
                    sign * (Complex(gainSlopes[s][k]) * pressure[k] + gain * pressures.slopes[section.driver][k]);
                spl.slopes[k] = {static_cast<double>(slope.real()), static_cast<double>(slope.imag())};
                spl.delays[k] = DelayInDouble(spl.values[k], spl.slopes[k]);
            }
        }
        if (delays)
            MendDelays(spl.values, spl.slopes, spl.delays);
        splSlopes.push_back(spl.slopes);
        section.spl = spl.trace;
    }
    if (!every)
        return;
    const Slot sum = slots.Take(delays);
    for (std::size_t k = 0; k < points; ++k) {
        Complex total = 0.0L;
        SlopeValue slope = 0.0;
        bool missing = false;
        for (std::size_t s = 0; s < result.sections.size(); ++s) {
            const Complex value = result.sections[s].spl->values[k];
            total += value;
            if (delays)
                slope += splSlopes[s][k];
            missing = missing || IsMissing(value);
        }
        // An exact null of a sum of known outputs is a result: a level of -inf.
        sum.values[k] = missing ? kMissing : total == Complex{} ? total : CarriedOrMissing(total);
        if (delays) {
            sum.slopes[k] = slope;
            sum.delays[k] = DelayInDouble(sum.values[k], slope);
        }
    }
    if (delays)
        MendDelays(sum.values, sum.slopes, sum.delays);
    result.splSum = sum.trace;
}

// A section's gain slopes and delays, in double where the ladder stays within
// its range, from the extended values' own steps elsewhere. The delay in double
// is that of gain = load / voltage, 1000 Im(voltage' / voltage - load' / load) ms,
// which needs no division beyond the one the gain does.
void AddGainSlopes(const Section& section, std::span<const Omega> grid, std::span<const Complex> terminations,
                   std::span<const Complex> terminationSlopes, const LoadsInDouble& inDouble, const Slot& gain)
{
    const auto keep = [&](std::size_t k, std::complex<double> slope, double turning, double voltageSquare,
                          double gainSquare) {
        gain.slopes[k] = slope;
        const double delay = 1000 * (turning - inDouble.turning[k]);
        const bool carried = voltageSquare >= kSquareLowest && voltageSquare <= kSquareHighest &&
                             gainSquare >= kSquareLowest && gainSquare <= kSquareHighest;
        gain.delays[k] = carried && std::isfinite(delay) ? delay : kMissingDelay;
    };
    using detail::DoublePair;
    const std::size_t n = grid.size();
    std::size_t k = 0;
    for (; k + 1 < n; k += 2) {
        const SlopeValue* z = &inDouble.values[k];
        const SlopeValue* dz = &inDouble.slopes[k];
        const detail::GainSlope<DoublePair> port = detail::SweepWithSlope<DoublePair>(
            section.parts, {DoublePair{z[0].real(), z[1].real()}, DoublePair{z[0].imag(), z[1].imag()}},
            {DoublePair{dz[0].real(), dz[1].real()}, DoublePair{dz[0].imag(), dz[1].imag()}},
            DoublePair{grid[k].omegaInDouble, grid[k + 1].omegaInDouble},
            DoublePair{grid[k].perOmegaInDouble, grid[k + 1].perOmegaInDouble});
        for (std::size_t lane = 0; lane < 2; ++lane)
            keep(k + lane, {port.slope.re[lane], port.slope.im[lane]}, port.voltageTurning[lane],
                 port.voltageSquare[lane], port.gainSquare[lane]);
    }
    if (k < n) {
        const detail::GainSlope<double> port = detail::SweepWithSlope<double>(
            section.parts, {inDouble.values[k].real(), inDouble.values[k].imag()},
            {inDouble.slopes[k].real(), inDouble.slopes[k].imag()}, grid[k].omegaInDouble, grid[k].perOmegaInDouble);
        keep(k, {port.slope.re, port.slope.im}, port.voltageTurning, port.voltageSquare, port.gainSquare);
    }
    for (k = 0; k < n; ++k)
        if (std::isnan(gain.delays[k]) && !IsMissing(gain.values[k])) {
            const Complex loadSlope = terminationSlopes.empty() ? Complex{} : terminationSlopes[k];
            const detail::PortSlope port = detail::CascadeWithSlope(section.parts, terminations[k], loadSlope,
                                                                    grid[k].omega, grid[k].perOmega);
            gain.slopes[k] = port.gainSlope;
            gain.delays[k] = DelayMs(gain.values[k], port.gainSlope);
        }
}

PageResponse AnalysePage(const PagePlan& plan, std::span<const Omega> grid, std::span<const long double> frequencies,
                         const Loads& loads, const ByDriver<LoadsInDouble>& loadsInDouble, const Pressures& pressures,
                         Slots& slots, bool delays)
{
    PageResponse result{plan.page, {}, {}, {}, 0.0L, 0.0L, plan.alignment, std::nullopt};
    // Each section's input slot holds its admittance until the load has added
    // them up, and its reciprocal after.
    std::vector<std::span<Complex>> inputs;
    std::vector<std::span<SlopeValue>> gainSlopes;
    for (const Section& section : plan.sections) {
        const Slot gain = slots.Take(delays);
        const Slot input = slots.Take();
        const std::span<const Complex> terminations = loads.values[section.driver];
        for (std::size_t k = 0; k < grid.size(); ++k) {
            const detail::PortResponse port =
                detail::Cascade(section.parts, terminations[k], grid[k].omega, grid[k].perOmega);
            const bool carried = Carried(port.gain) && Carried(port.inputAdmittance);
            gain.values[k] = carried ? port.gain : kMissing;
            input.values[k] = carried ? port.inputAdmittance : kMissing;
        }
        if (delays)
            AddGainSlopes(section, grid, terminations, loads.slopes[section.driver], loadsInDouble[section.driver],
                          gain);
        inputs.push_back(input.values);
        gainSlopes.push_back(gain.slopes);
        result.sections.push_back(
            {section.section, section.driver, section.inverted, section.padded, gain.trace, input.trace, std::nullopt});
    }

    const Slot sum = slots.Take(delays);
    const Slot load = slots.Take();
    // Without a single known load the minimum is unknown too, not 0 Ohm at some frequency.
    long double lowest = std::numeric_limits<long double>::quiet_NaN();
    result.minimumLoadHz = lowest;
    for (std::size_t k = 0; k < grid.size(); ++k) {
        Complex outputs = 0.0L;
        SlopeValue slope = 0.0;
        Complex admittance = 0.0L;
        bool missing = false;
        for (std::size_t s = 0; s < result.sections.size(); ++s) {
            const SectionResponse& section = result.sections[s];
            const Complex gain = section.gain.values[k];
            outputs += section.inverted ? -gain : gain;
            if (delays)
                slope += section.inverted ? -gainSlopes[s][k] : gainSlopes[s][k];
            admittance += section.input.values[k];
            missing = missing || IsMissing(gain);
        }
        // A sum that leaves out a driver it cannot compute would look valid and be wrong.
        sum.values[k] = missing ? kMissing : outputs == Complex{} ? outputs : CarriedOrMissing(outputs);
        if (delays) {
            sum.slopes[k] = slope;
            sum.delays[k] = DelayInDouble(sum.values[k], slope);
        }
        load.values[k] = missing ? kMissing : CarriedOrMissing(Reciprocal(admittance));
        const long double power = std::norm(load.values[k]);
        if (!IsMissing(load.values[k]) && !(power >= lowest)) {
            lowest = power;
            result.minimumLoadHz = frequencies[k];
        }
    }
    if (delays)
        MendDelays(sum.values, sum.slopes, sum.delays);
    for (const std::span<Complex> input : inputs)
        std::transform(input.begin(), input.end(), input.begin(),
                       [](Complex y) { return IsMissing(y) ? y : CarriedOrMissing(Reciprocal(y)); });
    result.sum = sum.trace;
    result.load = load.trace;
    result.minimumLoadOhms = std::sqrt(lowest);
    AddSpl(result, pressures, grid.size(), slots, delays, gainSlopes);
    return result;
}

DriverImpedanceResponse AnalyseDriver(Driver driver, const ModelledDriver& modelled, std::span<const Omega> grid,
                                      Slots& slots)
{
    const detail::OwnImpedance own(modelled.model);
    const std::vector<detail::SeriesString> networks(modelled.compensation.begin(), modelled.compensation.end());
    const Slot alone = slots.Take();
    const Slot compensated = slots.Take();
    for (std::size_t k = 0; k < grid.size(); ++k) {
        alone.values[k] = CarriedOrMissing(own.At(grid[k].omega, grid[k].perOmega));
        compensated.values[k] = IsMissing(alone.values[k])
                                    ? kMissing
                                    : CarriedOrMissing(detail::Compensated(alone.values[k], networks, grid[k].omega,
                                                                           grid[k].perOmega));
    }
    return {driver, alone.trace, compensated.trace};
}

// One real number per value of a trace, under the analysis's own setting.
template <typename Of>
std::vector<long double> EachValue(std::span<const Complex> values, Of of)
{
    const FloatingPointScope scope;
    std::vector<long double> out;
    out.reserve(values.size());
    for (const Complex z : values)
        out.push_back(of(z));
    return out;
}

// d value / d omega of values that have no formula, by the central difference of
// three neighbours on the uneven grid (exact for a parabola), one-sided at the ends.
std::vector<Complex> GridSlopes(std::span<const Omega> grid, std::span<const Complex> values)
{
    std::vector<Complex> slopes(values.size(), kMissing);
    const std::size_t n = values.size();
    if (n < 2)
        return slopes;
    if (n == 2) {
        slopes[0] = slopes[1] = (values[1] - values[0]) / (grid[1].omega - grid[0].omega);
        return slopes;
    }
    // The weights of three points for the derivative at the `at`-th of them.
    const auto slope = [&](std::size_t first, int at) {
        const long double x0 = grid[first].omega, x1 = grid[first + 1].omega, x2 = grid[first + 2].omega;
        const long double x = at == 0 ? x0 : at == 1 ? x1 : x2;
        const long double w0 = ((x - x1) + (x - x2)) / ((x0 - x1) * (x0 - x2));
        const long double w1 = ((x - x0) + (x - x2)) / ((x1 - x0) * (x1 - x2));
        const long double w2 = ((x - x0) + (x - x1)) / ((x2 - x0) * (x2 - x1));
        return w0 * values[first] + w1 * values[first + 1] + w2 * values[first + 2];
    };
    slopes[0] = slope(0, 0);
    for (std::size_t k = 1; k + 1 < n; ++k)
        slopes[k] = slope(k - 1, 1);
    slopes[n - 1] = slope(n - 3, 2);
    return slopes;
}

// A pressure delayed by `delaySeconds`: the measurement's slope on the grid, with
// the delay taken off first so that its fast turning is not differenced, then
// added exactly: (p e^{-j omega d})' = (p' - j d p) e^{-j omega d}.
std::vector<Complex> PressureSlopes(std::span<const Omega> grid, std::span<const Complex> delayed,
                                    long double delaySeconds)
{
    std::vector<Complex> own(delayed.size());
    for (std::size_t k = 0; k < delayed.size(); ++k)
        own[k] = delayed[k] * std::polar(1.0L, grid[k].omega * delaySeconds);
    std::vector<Complex> slopes = GridSlopes(grid, own);
    for (std::size_t k = 0; k < delayed.size(); ++k)
        slopes[k] = (slopes[k] - Complex(0.0L, delaySeconds) * own[k]) * std::polar(1.0L, -grid[k].omega * delaySeconds);
    return slopes;
}

// The grid as the measured files need it, computed once for all of them.
struct FileGrid {
    std::span<const long double> frequencies;
    std::span<const Omega> omegas;
    std::vector<long double> logHertz;  // filled by the first file not mapped before
};

// A file on the grid, a pressure delayed by `delaySeconds`, from the driver's
// mappings when the same file was analysed on the same grid before.
std::shared_ptr<const MappedMeasurement> Mapped(const MeasuredDriver& driver, const Measurement& measurement,
                                                FileGrid& grid, long double delaySeconds)
{
    const std::span<const long double> frequencies = grid.frequencies;
    if (driver.mapped)
        if (std::shared_ptr<const MappedMeasurement> kept = driver.mapped->Find(measurement, frequencies, delaySeconds))
            return kept;
    if (grid.logHertz.size() != frequencies.size()) {
        grid.logHertz.resize(frequencies.size());
        for (std::size_t k = 0; k < frequencies.size(); ++k)
            grid.logHertz[k] = std::log(frequencies[k]);
    }
    GridMeasurement onGrid = OntoLogGrid(measurement, grid.logHertz);
    auto mapped = std::make_shared<MappedMeasurement>();
    mapped->values = onGrid.Values();
    if (measurement.kind == MeasurementKind::Pressure)
        for (std::size_t k = 0; k < frequencies.size(); ++k)
            mapped->values[k] *= std::polar(1.0L, -grid.omegas[k].omega * delaySeconds);
    mapped->extrapolated = std::move(onGrid.extrapolated);
    mapped->phaseComputed = onGrid.phaseComputed;
    if (driver.mapped)
        driver.mapped->Keep(measurement, frequencies, delaySeconds, mapped);
    return mapped;
}

}  // namespace

std::vector<long double> Trace::LevelsDb() const
{
    return EachValue(values, [](Complex z) { return LevelDb(std::norm(z)); });
}

// An exact null has no phase; 0 there would look like a measured one.
std::vector<long double> Trace::PhasesDeg() const
{
    return EachValue(values, [](Complex z) {
        return z == Complex{} ? std::numeric_limits<long double>::quiet_NaN() : PhaseDeg(z);
    });
}

std::vector<long double> Trace::Magnitudes() const
{
    return EachValue(values, [](Complex z) { return std::sqrt(std::norm(z)); });
}

std::vector<long double> Trace::GroupDelaysMs() const
{
    const FloatingPointScope scope;
    if (delaysMs.size() == values.size())
        return {delaysMs.begin(), delaysMs.end()};
    return std::vector<long double>(values.size(), std::numeric_limits<long double>::quiet_NaN());
}

double GroupDelayMs(Complex value, std::complex<double> slope)
{
    const FloatingPointScope scope;
    return detail::DelayMs(value, slope);
}

Inversion DefaultInversion(SlopePage page, bool threeWay)
{
    Inversion inversion{};
    if (page == SlopePage::Slope12dB)
        inversion[threeWay ? Driver::Midrange : Driver::Tweeter] = true;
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
                         const std::optional<Inversion>& inversion, Delays delays)
{
    Response response;
    AnalyseResponse(design, frequencies, inversion, response, delays);
    return response;
}

void AnalyseResponse(const Design& design, std::span<const long double> frequencies,
                     const std::optional<Inversion>& inversion, Response& result, Delays delays)
{
    const bool sloped = delays == Delays::With;
    const FloatingPointScope scope;
    const std::vector<PagePlan> plans = PlanPages(design, inversion);
    result.frequencies.assign(frequencies.begin(), frequencies.end());
    // The traces go first, so that the block is ours alone unless a copy shares it.
    result.pages.clear();
    result.drivers.clear();
    result.measured.clear();

    const auto measuredPressure = [&design](Driver driver) {
        return design.measured[driver] && design.measured[driver]->pressure;
    };
    std::size_t traces = 0, slopeTraces = 0, pageSlopeTraces = 0;
    for (const PagePlan& plan : plans) {
        traces += 2 * plan.sections.size() + 2;
        std::size_t spl = 0;
        for (const Section& section : plan.sections)
            spl += measuredPressure(section.driver) ? 1 : 0;
        traces += spl + (spl == plan.sections.size() ? 1 : 0);
        // Each gain, the sum and each SPL trace again for their slopes and delays.
        if (sloped) {
            const std::size_t page = plan.sections.size() + 1 + spl + (spl == plan.sections.size() ? 1 : 0);
            slopeTraces += page;
            pageSlopeTraces = std::max(pageSlopeTraces, page);
        }
    }
    for (const auto& modelled : design.models.values)
        traces += modelled ? 2 : 0;
    const std::size_t size = traces * frequencies.size(), slopeSize = slopeTraces * frequencies.size();
    if (!result.block_ || result.block_.use_count() > 1 || result.blockSize_ < size) {
        result.block_ = NewBlock<Complex>(size);
        result.blockSize_ = size;
    }
    if (slopeSize > 0 && (!result.delayBlock_ || result.delayBlock_.use_count() > 1 || result.delayBlockSize_ < slopeSize)) {
        result.delayBlock_ = NewBlock<double>(slopeSize);
        result.delayBlockSize_ = slopeSize;
    }
    const std::size_t pageSlopeSize = pageSlopeTraces * frequencies.size();
    if (result.pageSlopes_.size() < pageSlopeSize)
        result.pageSlopes_.resize(pageSlopeSize);
    Slots slots(result.block_, size, result.delayBlock_, slopeSize, std::span(result.pageSlopes_).first(pageSlopeSize),
                frequencies.size());

    std::vector<Omega> grid;
    grid.reserve(frequencies.size());
    for (const long double f : frequencies) {
        const long double omega = kTwoPi * f;
        grid.push_back({omega, 1.0L / omega, static_cast<double>(omega), static_cast<double>(1.0L / omega)});
    }

    // What each section drives at each point, evaluated once for all pages. A
    // modelled driver's is its compensated trace.
    ByDriver<bool> driven;
    for (const PagePlan& plan : plans)
        for (const Section& section : plan.sections)
            driven[section.driver] = true;
    Loads loads;
    Pressures pressures;
    ByDriver<std::vector<Complex>> resistances;
    ByDriver<bool> resistive;  // the driver's impedance alone
    ByDriver<std::vector<Complex>> loadSlopes, pressureSlopes;
    ByDriver<std::shared_ptr<const MappedMeasurement>> mappedPressures;  // what `pressures` shows
    FileGrid fileGrid{frequencies, grid, {}};
    for (const Driver driver : kDrivers) {
        if (design.measured[driver]) {
            const MeasuredDriver& measured = *design.measured[driver];
            MeasuredDriverResponse marks{driver, {}, {}, false};
            if (measured.pressure) {
                mappedPressures[driver] =
                    Mapped(measured, *measured.pressure, fileGrid, measured.offsetMm / kSoundMmPerSecond);
                pressures.values[driver] = mappedPressures[driver]->values;
                if (sloped)
                    pressureSlopes[driver] = PressureSlopes(grid, mappedPressures[driver]->values,
                                                            measured.offsetMm / kSoundMmPerSecond);
                marks.pressureExtrapolated = mappedPressures[driver]->extrapolated;
                marks.pressurePhaseComputed = mappedPressures[driver]->phaseComputed;
            }
            if (measured.impedance) {
                const std::shared_ptr<const MappedMeasurement> impedance =
                    Mapped(measured, *measured.impedance, fileGrid, 0.0L);
                resistances[driver] = impedance->values;
                const std::vector<detail::SeriesString> networks(measured.compensation.begin(),
                                                                 measured.compensation.end());
                for (std::size_t k = 0; k < grid.size(); ++k)
                    resistances[driver][k] =
                        detail::Compensated(resistances[driver][k], networks, grid[k].omega, grid[k].perOmega);
                marks.impedanceExtrapolated = impedance->extrapolated;
            }
            result.measured.push_back(std::move(marks));
        }
        // A measured impedance comes before a model.
        if (design.measured[driver] && design.measured[driver]->impedance) {
            loads.values[driver] = resistances[driver];
            if (sloped)
                loadSlopes[driver] = GridSlopes(grid, resistances[driver]);
        } else if (design.models[driver]) {
            result.drivers.push_back(AnalyseDriver(driver, *design.models[driver], grid, slots));
            loads.values[driver] = result.drivers.back().compensated.values;
            if (sloped)
                loadSlopes[driver] = GridSlopes(grid, loads.values[driver]);
        } else if (driven[driver]) {
            resistances[driver].assign(grid.size(), Complex(design.impedance[driver], 0.0L));
            loads.values[driver] = resistances[driver];
            resistive[driver] = true;
            // A resistance does not change with frequency: its slopes are left empty for 0.
        }
        loads.slopes[driver] = loadSlopes[driver];
        pressures.slopes[driver] = pressureSlopes[driver];
    }
    ByDriver<LoadsInDouble> loadsInDouble;
    if (sloped)
        for (const Driver driver : kDrivers)
            if (driven[driver])
                loadsInDouble[driver] = resistive[driver]
                                            ? LoadsInDouble(design.impedance[driver], grid.size())
                                            : LoadsInDouble(loads.values[driver], loads.slopes[driver]);

    for (const PagePlan& plan : plans) {
        slots.NextPage();
        result.pages.push_back(
            AnalysePage(plan, grid, result.frequencies, loads, loadsInDouble, pressures, slots, sloped));
    }
}

}  // namespace crossover::analysis

#include "optimiser.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <map>
#include <numbers>
#include <span>

#include <nlopt.hpp>

#include "alignment_synthesis.h"
#include "coil.h"
#include "floating_point_scope.h"
#include "ladders.h"
#include "measured_grid.h"
#include "number_text.h"
#include "sheet.h"

namespace crossover::optimise {

namespace {

using analysis::Driver;
using analysis::Placement;
using analysis::Unit;
using C = std::complex<double>;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kSoundMmPerSecond = 343000.0;
// Below the reference a curve is the stop band, where a fraction of a dB is no
// audible matter and a driver's own roll-off would only pull the fit.
constexpr double kJudgedRangeDb = 30;
// The pass band a driver's mean level is taken over: within 3 dB of its target's
// top, no further than this from its crossovers.
constexpr double kPassBandDb = -3;
constexpr double kPassBandSpan = 8;
// The crossover region the sum is judged over: this far either side of the crossovers.
constexpr double kSumSpan = 2;
constexpr double kSumWeight = 100;
// A load 10 % under the limit costs as much as a section 1 dB off everywhere.
constexpr double kLoadWeight = 100;

double Db(C z) { return 10 * std::log10(std::norm(z)); }

// 1 / z without the library's division, which guards against infinities no
// finite network of positive parts reaches and costs a call at every point.
C Inverse(C z)
{
    const double scale = 1 / (z.real() * z.real() + z.imag() * z.imag());
    return {z.real() * scale, -z.imag() * scale};
}

C Times(C a, C b) { return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()}; }

std::string_view SectionName(FilterSection section)
{
    switch (section) {
    case FilterSection::LowPass: return "LP";
    case FilterSection::BandPass: return "BP";
    case FilterSection::HighPass: break;
    case FilterSection::Pad: return "PAD";
    }
    return "HP";
}

std::optional<SlopePage> SlopePageNamed(std::string_view name)
{
    if (name == "6dB")
        return SlopePage::Slope6dB;
    if (name == "12dB")
        return SlopePage::Slope12dB;
    if (name == "18dB")
        return SlopePage::Slope18dB;
    return std::nullopt;
}

// 1 / D(u) with D's coefficients lowest first.
C Reciprocal(std::span<const long double> d, C u)
{
    C sum = 0;
    for (auto coefficient = d.rbegin(); coefficient != d.rend(); ++coefficient)
        sum = sum * u + static_cast<double>(*coefficient);
    return 1.0 / sum;
}

// What the curves are judged against, on the points where any of them is judged.
struct Judge {
    std::vector<std::size_t> points;                     // indices into the analysis grid
    std::vector<std::string> names;                      // per section
    std::vector<std::vector<double>> targetDb;           // per section, per point; NaN not judged
    std::vector<bool> sumJudged;                         // per point
    double referenceDb = 0;
    std::optional<double> loadLimitOhms;
};

Deviation Deviate(std::string name, double squares, std::size_t count, double largest)
{
    return {std::move(name), count ? std::sqrt(squares / static_cast<double>(count)) : 0.0, largest};
}

void Note(double deviation, double& squares, std::size_t& count, double& largest)
{
    squares += deviation * deviation;
    ++count;
    if (std::fabs(deviation) > std::fabs(largest))
        largest = deviation;
}

// outputs: per section, its acoustic output with its polarity at each judged point.
Errors Assess(const Judge& judge, const std::vector<std::vector<C>>& outputs, std::span<const C> load)
{
    Errors errors;
    const std::size_t n = judge.points.size();
    for (std::size_t s = 0; s < outputs.size(); ++s) {
        double squares = 0, largest = 0;
        std::size_t count = 0;
        for (std::size_t k = 0; k < n; ++k)
            if (!std::isnan(judge.targetDb[s][k]))
                Note(Db(outputs[s][k]) - judge.targetDb[s][k], squares, count, largest);
        errors.sections.push_back(Deviate(judge.names[s], squares, count, largest));
        errors.total += errors.sections.back().rmsDb * errors.sections.back().rmsDb;
    }
    double squares = 0, largest = 0, shortfall = 0;
    std::size_t count = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (judge.sumJudged[k]) {
            C sum = 0;
            for (const auto& output : outputs)
                sum += output[k];
            Note(Db(sum) - judge.referenceDb, squares, count, largest);
        }
        if (judge.loadLimitOhms) {
            const double missing = (*judge.loadLimitOhms - std::abs(load[k])) / *judge.loadLimitOhms;
            if (missing > 0)
                shortfall += missing * missing;
        }
    }
    errors.sum = Deviate("SUM", squares, count, largest);
    errors.loadPenalty = n ? kLoadWeight * shortfall / static_cast<double>(n) : 0.0;
    errors.total += kSumWeight * errors.sum.rmsDb * errors.sum.rmsDb + errors.loadPenalty;
    // A curve the arithmetic lost is no fit, however small the rest.
    if (!std::isfinite(errors.total))
        errors.total = std::numeric_limits<double>::max();
    return errors;
}

// A part as the page's model sees it: fixed, or the search's variable.
struct Element {
    Placement placement;
    Unit unit;
    int variable = -1;        // index into the free parts, or -1
    double fixedSi = 0;       // ohms, henries, farads when fixed
    std::function<long double(long double millihenries)> dcr;  // a coil's resistance, where it has one
};

struct SectionModel {
    Driver driver;
    double sign = 1;
    std::vector<Element> elements;  // from the plus terminal
};

struct NetworkModel {
    std::vector<Element> parts;  // in series; the placement is unused
};

struct DriverLoad {
    std::vector<C> own;                 // the driver alone, at each judged point
    std::vector<NetworkModel> networks; // across it
    bool free = false;                  // some network part is a variable
    std::vector<C> compensated;         // own with the networks, when none is free
    std::vector<C> pressure;            // with the offset's delay; 1 for an electrical fit
};

double Si(Unit unit, double value) { return static_cast<double>(analysis::ToSi(unit, value)); }

// A part's impedance at omega, with the free parts' values in their units.
C Impedance(const Element& element, const std::vector<double>& values, double omega)
{
    const double value = element.variable >= 0 ? Si(element.unit, values[static_cast<std::size_t>(element.variable)])
                                               : element.fixedSi;
    switch (element.unit) {
    case Unit::Millihenry: return {0, omega * value};
    case Unit::Microfarad: return {0, -1 / (omega * value)};
    case Unit::Ohm: break;
    }
    return value;
}

// The driver with its networks across it at each judged point.
void Compensate(DriverLoad& load, const std::vector<double>& values, const std::vector<double>& omegas)
{
    load.compensated.resize(load.own.size());
    for (std::size_t k = 0; k < load.own.size(); ++k) {
        C admittance = Inverse(load.own[k]);
        for (const NetworkModel& network : load.networks) {
            C z = 0;
            for (const Element& part : network.parts)
                z += Impedance(part, values, omegas[k]);
            admittance += Inverse(z);
        }
        load.compensated[k] = Inverse(admittance);
    }
}

// The page in double precision over the judged points, for the search.
class PageModel {
public:
    std::vector<SectionModel> sections;
    analysis::ByDriver<DriverLoad> drivers;
    std::vector<double> omegas;  // at the judged points
    std::vector<FreePart> free;

    // Each free part's value in its unit for the search's point, logarithms of value / start.
    std::vector<double> Values(const std::vector<double>& x) const
    {
        std::vector<double> values(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            values[i] = static_cast<double>(free[i].start) * std::exp(x[i]);
        return values;
    }

    void Evaluate(const std::vector<double>& values, std::vector<std::vector<C>>& outputs, std::vector<C>& load)
    {
        const std::size_t n = omegas.size();
        for (DriverLoad& load : drivers.values)
            if (load.free)
                Compensate(load, values, omegas);
        outputs.resize(sections.size());
        load.assign(n, C(0));
        // Each coil's resistance follows its inductance where it is estimated from the wire.
        for (std::size_t s = 0; s < sections.size(); ++s) {
            SectionModel& section = sections[s];
            dcrs_.assign(section.elements.size(), 0.0);
            for (std::size_t e = 0; e < section.elements.size(); ++e)
                if (const Element& element = section.elements[e]; element.dcr)
                    dcrs_[e] = static_cast<double>(element.dcr(
                        element.variable >= 0 ? values[static_cast<std::size_t>(element.variable)]
                                              : analysis::FromSi(Unit::Millihenry, element.fixedSi)));
            const DriverLoad& d = drivers[section.driver];
            outputs[s].resize(n);
            for (std::size_t k = 0; k < n; ++k) {
                const double omega = omegas[k];
                const C terminal = d.compensated[k];
                C voltage = terminal, current = 1;
                for (std::size_t e = section.elements.size(); e-- > 0;) {
                    const Element& element = section.elements[e];
                    C z = Impedance(element, values, omega);
                    if (dcrs_[e] > 0)
                        z += dcrs_[e];
                    if (element.placement == Placement::Series)
                        voltage += Times(z, current);
                    else
                        current += Times(voltage, Inverse(z));
                }
                const C perVolt = Inverse(voltage);
                outputs[s][k] = section.sign * Times(Times(terminal, perVolt), d.pressure[k]);
                load[k] += Times(current, perVolt);
            }
        }
        for (C& z : load)
            z = Inverse(z);
    }

private:
    std::vector<double> dcrs_;
};

struct PageChoice {
    std::optional<SlopePage> slope;
    std::optional<analysis::AlignmentChoice> alignment;
};

PageChoice ChoosePage(const std::string& name)
{
    if (const auto slope = SlopePageNamed(name))
        return {slope, std::nullopt};
    if (const auto alignment = TargetNamed(name); alignment && analysis::AlignmentPageName(*alignment) == name)
        return {std::nullopt, alignment};
    throw ERequest(RequestFault::UnknownPage, "no page is named " + name);
}

const analysis::PageResponse& FindPage(const analysis::Response& response, const PageChoice& choice,
                                       const std::string& name)
{
    for (const analysis::PageResponse& page : response.pages)
        if (choice.slope ? (!page.alignment && page.page == *choice.slope) : page.alignment == choice.alignment)
            return page;
    throw ERequest(RequestFault::PageMissing, "the design has no page " + name);
}

// Everything a fit of one page needs, from the design's evaluation at its start.
struct Setup {
    engine::Evaluation start;
    Judge judge;
    PageModel model;
    bool acoustic = false;
};

engine::Evaluation EvaluateDesign(const design::DesignSettings& settings, const engine::SettingsContext& context,
                                  engine::MeasurementStore& store)
{
    engine::Evaluation evaluation =
        engine::Evaluate(settings, engine::EvaluationContext{context, engine::BandDrawing::Apart}, store);
    if (!evaluation.Analysed())
        throw ERequest(RequestFault::NotAnalysed, "the design gives no response");
    return evaluation;
}

// Each section's output and the load of an engine's page at the judged points.
Errors AssessEngine(const Judge& judge, const analysis::PageResponse& page, bool acoustic)
{
    std::vector<std::vector<C>> outputs;
    for (const analysis::SectionResponse& section : page.sections) {
        std::vector<C> values;
        const analysis::Trace& trace = acoustic ? *section.spl : section.gain;
        for (const std::size_t k : judge.points) {
            const analysis::Complex z = trace.values[k];
            const analysis::Complex signed_ = acoustic || !section.inverted ? z : -z;
            values.emplace_back(static_cast<double>(signed_.real()), static_cast<double>(signed_.imag()));
        }
        outputs.push_back(std::move(values));
    }
    std::vector<C> load;
    for (const std::size_t k : judge.points)
        load.emplace_back(static_cast<double>(page.load.values[k].real()), static_cast<double>(page.load.values[k].imag()));
    return Assess(judge, outputs, load);
}

// The section's targets: the alignment's sides at the crossovers it lies between.
std::vector<C> SectionTarget(FilterSection section, analysis::AlignmentChoice target,
                             const std::vector<long double>& crossovers, std::span<const long double> frequencies)
{
    const std::vector<long double> low = analysis::detail::TargetPolynomial(target.lowPass);
    const std::vector<long double> high = analysis::detail::TargetPolynomial(target.highPass);
    const double lower = static_cast<double>(crossovers.front()), upper = static_cast<double>(crossovers.back());
    std::vector<C> out;
    for (const long double f : frequencies) {
        const double hz = static_cast<double>(f);
        C h = 1;
        if (section == FilterSection::LowPass)
            h = Reciprocal(low, C(0, hz / lower));
        if (section == FilterSection::HighPass)
            h = Reciprocal(high, C(0, -upper / hz));
        if (section == FilterSection::BandPass)
            h = Reciprocal(high, C(0, -lower / hz)) * Reciprocal(low, C(0, hz / upper));
        out.push_back(h);
    }
    return out;
}

Setup Prepare(const design::DesignSettings& settings, const engine::SettingsContext& context, const Request& request,
              engine::MeasurementStore& store)
{
    const PageChoice choice = ChoosePage(request.page);
    Setup setup{EvaluateDesign(settings, context, store), {}, {}, false};
    const analysis::Design& design = *setup.start.design;
    const analysis::Response& response = setup.start.report->exact;
    const analysis::PageResponse& page = FindPage(response, choice, request.page);
    const std::vector<long double>& frequencies = response.frequencies;
    const std::size_t all = frequencies.size();

    setup.acoustic = std::all_of(page.sections.begin(), page.sections.end(),
                                 [](const analysis::SectionResponse& s) { return s.spl.has_value(); });
    // Each driver's pressure on the whole grid, with where it is a guess.
    analysis::ByDriver<std::vector<C>> pressure;
    analysis::ByDriver<std::vector<bool>> guessed;
    for (const analysis::SectionResponse& section : page.sections) {
        const Driver driver = section.driver;
        pressure[driver].assign(all, C(1));
        guessed[driver].assign(all, false);
        if (!setup.acoustic)
            continue;
        const analysis::MeasuredDriver& measured = *design.measured[driver];
        const analysis::GridMeasurement grid = analysis::OntoGrid(*measured.pressure, frequencies);
        const std::vector<analysis::Complex> values = grid.Values();
        const double delay = static_cast<double>(measured.offsetMm) / kSoundMmPerSecond;
        for (std::size_t k = 0; k < all; ++k)
            pressure[driver][k] = C(static_cast<double>(values[k].real()), static_cast<double>(values[k].imag()))
                                  * std::polar(1.0, -kTwoPi * static_cast<double>(frequencies[k]) * delay);
        guessed[driver] = grid.extrapolated;
    }

    // The judged ranges on the whole grid, then only their points kept.
    const std::vector<long double>& crossovers = design.crossovers;
    std::vector<std::vector<double>> relativeDb;  // the target's own level, per section
    double reference = std::numeric_limits<double>::infinity();
    for (const analysis::SectionResponse& section : page.sections) {
        const std::vector<C> target = SectionTarget(section.section, request.target, crossovers, frequencies);
        std::vector<double> levels;
        double sum = 0;
        std::size_t count = 0;
        const double lowest = static_cast<double>(section.section == FilterSection::HighPass ? crossovers.back() : crossovers.front());
        const double highest = static_cast<double>(section.section == FilterSection::LowPass ? crossovers.front() : crossovers.back());
        for (std::size_t k = 0; k < all; ++k) {
            levels.push_back(Db(target[k]));
            const double hz = static_cast<double>(frequencies[k]);
            if (levels.back() >= kPassBandDb && hz >= lowest / kPassBandSpan && hz <= highest * kPassBandSpan
                && !guessed[section.driver][k]) {
                sum += Db(pressure[section.driver][k]);
                ++count;
            }
        }
        relativeDb.push_back(std::move(levels));
        if (count)
            reference = std::min(reference, sum / static_cast<double>(count));
    }
    if (!std::isfinite(reference))
        reference = 0;
    Judge& judge = setup.judge;
    judge.referenceDb = request.referenceDb.value_or(setup.acoustic ? reference : 0.0);
    if (setup.start.report->loadLimitOhms)
        judge.loadLimitOhms = static_cast<double>(*setup.start.report->loadLimitOhms);
    judge.targetDb.resize(page.sections.size());
    for (std::size_t k = 0; k < all; ++k) {
        const double hz = static_cast<double>(frequencies[k]);
        bool anyGuess = false;
        bool judged = false;
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const bool guess = guessed[page.sections[s].driver][k];
            anyGuess = anyGuess || guess;
            judged = judged || (!guess && relativeDb[s][k] >= -kJudgedRangeDb);
        }
        const bool sum = !anyGuess && hz >= static_cast<double>(crossovers.front()) / kSumSpan
                         && hz <= static_cast<double>(crossovers.back()) * kSumSpan;
        if (!judged && !sum)
            continue;
        judge.points.push_back(k);
        judge.sumJudged.push_back(sum);
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const bool in = !guessed[page.sections[s].driver][k] && relativeDb[s][k] >= -kJudgedRangeDb;
            judge.targetDb[s].push_back(in ? judge.referenceDb + relativeDb[s][k]
                                           : std::numeric_limits<double>::quiet_NaN());
        }
    }
    for (const analysis::SectionResponse& section : page.sections)
        judge.names.emplace_back(SectionName(section.section));

    // The model: the free parts, the ladders and the loads.
    PageModel& model = setup.model;
    for (const std::size_t k : judge.points)
        model.omegas.push_back(kTwoPi * static_cast<double>(frequencies[k]));
    std::map<std::string, int> variables;
    const auto element = [&](const std::string& id, Placement placement, Unit unit, long double value) {
        Element e{placement, unit, -1, Si(unit, static_cast<double>(value)), {}};
        const bool chosen = settings.parts.contains(id) && !request.freeChosen;
        if (!chosen) {
            auto [at, added] = variables.emplace(id, static_cast<int>(model.free.size()));
            if (added)
                model.free.push_back({id, unit, value, value, value});
            e.variable = at->second;
        }
        return e;
    };
    const analysis::CoilResistance& coils = design.coils;
    const bool anyCoils = coils.wireMm || !coils.alignmentMeasured.empty()
                          || std::any_of(coils.measured.begin(), coils.measured.end(), [](auto& m) { return m.has_value(); });
    const auto cellElements = [&](std::span<const analysis::LadderElement> ladder, std::vector<Element>& out) {
        for (const analysis::LadderElement& part : ladder) {
            const Unit unit = analysis::UnitOfText(Info(part.cell).unit);
            Element e = element(std::string(CellId(part.cell)), part.placement, unit,
                                *design.cells[static_cast<std::size_t>(part.cell)]);
            if (unit == Unit::Millihenry && anyCoils)
                e.dcr = [&coils, cell = part.cell](long double mH) { return analysis::SeriesResistance(coils, cell, mH); };
            out.push_back(std::move(e));
        }
    };
    for (const analysis::SectionResponse& section : page.sections) {
        SectionModel s{section.driver, section.inverted && !setup.acoustic ? -1.0 : 1.0, {}};
        if (choice.slope) {
            for (const analysis::Ladder& ladder : analysis::SlopeLadders())
                if (ladder.page == *choice.slope && ladder.section == section.section)
                    cellElements(ladder.elements, s.elements);
        } else {
            for (const analysis::AlignmentSection& side : design.alignment->sections)
                if (side.section == section.section)
                    for (const analysis::AlignmentElement& part : side.elements) {
                        const std::string id = analysis::AlignmentPartId(design.alignment->choice, side.section, part.label);
                        Element e = element(id, part.placement, part.unit, part.value);
                        if (part.unit == Unit::Millihenry && anyCoils)
                            e.dcr = [&coils, id](long double mH) { return analysis::SeriesResistance(coils, id, mH); };
                        s.elements.push_back(std::move(e));
                    }
        }
        if (section.padded)
            cellElements(analysis::PadLadder(), s.elements);
        model.sections.push_back(std::move(s));
    }
    // The acoustic output carries the polarity in the engine's SPL; the model's pressure does the same.
    for (const analysis::SectionResponse& section : page.sections) {
        const Driver driver = section.driver;
        DriverLoad& load = model.drivers[driver];
        const double sign = setup.acoustic && section.inverted ? -1.0 : 1.0;
        for (const std::size_t k : judge.points)
            load.pressure.push_back(sign * pressure[driver][k]);
        const std::vector<analysis::CompensationNetwork>* networks = nullptr;
        const auto& measured = design.measured[driver];
        if (measured && measured->impedance) {
            const std::vector<analysis::Complex> own = analysis::OntoGrid(*measured->impedance, frequencies).Values();
            for (const std::size_t k : judge.points)
                load.own.emplace_back(static_cast<double>(own[k].real()), static_cast<double>(own[k].imag()));
            networks = &measured->compensation;
        } else if (const auto& modelled = design.models[driver]) {
            const analysis::Termination own = analysis::DriverImpedance(modelled->model);
            for (const double omega : model.omegas) {
                const analysis::Complex z = own(omega);
                load.own.emplace_back(static_cast<double>(z.real()), static_cast<double>(z.imag()));
            }
            networks = &modelled->compensation;
        } else {
            load.own.assign(model.omegas.size(), C(static_cast<double>(design.impedance[driver])));
        }
        if (networks)
            for (const analysis::CompensationNetwork& network : *networks) {
                NetworkModel n;
                for (const analysis::CompensationPart& part : network.parts) {
                    const std::string id = engine::CompensationPartId(driver, part.label);
                    Element e{Placement::Series, part.unit, -1, Si(part.unit, static_cast<double>(part.value)), {}};
                    if (request.compensation)
                        e = element(id, Placement::Series, part.unit, part.value);
                    load.free = load.free || e.variable >= 0;
                    n.parts.push_back(std::move(e));
                }
                load.networks.push_back(std::move(n));
            }
        // Fixed networks are evaluated once.
        if (!load.free)
            Compensate(load, {}, model.omegas);
    }
    return setup;
}

design::DesignSettings WithValues(design::DesignSettings settings, const std::vector<FreePart>& parts,
                                  long double FreePart::*value)
{
    for (const FreePart& part : parts)
        settings.parts[part.id] = NumberToText(part.*value);
    return settings;
}

Errors EngineErrors(const design::DesignSettings& settings, const engine::SettingsContext& context,
                    const Request& request, engine::MeasurementStore& store, const Judge& judge, bool acoustic)
{
    const engine::Evaluation evaluation = EvaluateDesign(settings, context, store);
    const analysis::PageResponse& page = FindPage(evaluation.report->exact, ChoosePage(request.page), request.page);
    return AssessEngine(judge, page, acoustic);
}

double LargestDifference(const Errors& a, const Errors& b)
{
    double largest = std::fabs(a.sum.rmsDb - b.sum.rmsDb);
    largest = std::max(largest, std::fabs(a.sum.maxDb - b.sum.maxDb));
    for (std::size_t s = 0; s < a.sections.size() && s < b.sections.size(); ++s) {
        largest = std::max(largest, std::fabs(a.sections[s].rmsDb - b.sections[s].rmsDb));
        largest = std::max(largest, std::fabs(a.sections[s].maxDb - b.sections[s].maxDb));
    }
    return largest;
}

// The series' members either side of a member, in the same unit.
std::pair<long double, long double> Neighbours(long double member, analysis::ESeries series)
{
    const std::span<const short> members = analysis::SeriesMembers(series);
    const int digits = members.front() >= 100 ? 3 : 2;
    const long double scale = std::pow(10.0L, std::floor(std::log10(member)) - (digits - 1));
    const long double mantissa = std::nearbyint(member / scale);
    const auto at = std::lower_bound(members.begin(), members.end(), static_cast<short>(mantissa));
    const std::size_t i = static_cast<std::size_t>(at - members.begin());
    const long double below = i == 0 ? members.back() * scale / 10 : members[i - 1] * scale;
    const long double above = i + 1 >= members.size() ? members.front() * scale * 10 : members[i + 1] * scale;
    return {analysis::NearestStandardValue(below, series).value, analysis::NearestStandardValue(above, series).value};
}

struct Stopped {};

}  // namespace

std::optional<analysis::AlignmentChoice> TargetNamed(const std::string& name)
{
    const std::size_t slash = name.find('/');
    const auto low = analysis::AlignmentNamed(name.substr(0, slash));
    const auto high = slash == std::string::npos ? low : analysis::AlignmentNamed(name.substr(slash + 1));
    if (!low || !high)
        return std::nullopt;
    return analysis::AlignmentChoice{*low, *high};
}

engine::PartOverrides Result::Overrides() const
{
    engine::PartOverrides out;
    for (const FreePart& part : parts)
        out[part.id] = part.standard;
    return out;
}

design::DesignSettings WithResult(design::DesignSettings settings, const Result& result)
{
    return WithValues(std::move(settings), result.parts, &FreePart::standard);
}

Errors PageErrors(const design::DesignSettings& settings, const engine::SettingsContext& context,
                  const Request& request, engine::MeasurementStore& store)
{
    const FloatingPointScope scope;
    const Setup setup = Prepare(settings, context, request, store);
    const analysis::PageResponse& page = FindPage(setup.start.report->exact, ChoosePage(request.page), request.page);
    return AssessEngine(setup.judge, page, setup.acoustic);
}

std::optional<Result> Optimise(const design::DesignSettings& settings, const engine::SettingsContext& context,
                               const Request& request, engine::MeasurementStore& store,
                               const std::atomic<bool>* stop, const Progress& progress)
{
    const FloatingPointScope scope;
    Setup setup = Prepare(settings, context, request, store);
    PageModel& model = setup.model;
    const std::size_t n = model.free.size();
    if (n == 0)
        throw ERequest(RequestFault::NothingFree, "every part of the page " + request.page + " is fixed");

    Result result;
    result.series = request.series.value_or(setup.start.inputs.series.value_or(analysis::ESeries::E12));
    result.referenceDb = setup.judge.referenceDb;
    result.page = request.page;
    result.target = request.target;
    result.seed = request.seed.value_or(setup.start.inputs.parts.seed);
    result.acoustic = setup.acoustic;
    result.before = AssessEngine(setup.judge, FindPage(setup.start.report->exact, ChoosePage(request.page), request.page),
                                 setup.acoustic);

    // The budgets grow with the number of parts; the standard values' search is
    // a few passes of two tries per part.
    const int globalBudget = 150 * static_cast<int>(n + 1);
    const int localBudget = 60 * static_cast<int>(n + 1);
    const double total = globalBudget + 2.0 * localBudget + 8.0 * static_cast<double>(n);
    std::vector<std::vector<C>> outputs;
    std::vector<C> load;
    const auto cost = [&](const std::vector<double>& values) {
        if (stop && stop->load(std::memory_order_relaxed))
            throw Stopped{};
        ++result.evaluations;
        if (progress && result.evaluations % 64 == 0)
            progress(std::min(1.0, static_cast<double>(result.evaluations) / total));
        model.Evaluate(values, outputs, load);
        return Assess(setup.judge, outputs, load).total;
    };
    struct Data {
        const std::function<double(const std::vector<double>&)>* cost;
        const PageModel* model;
    };
    const std::function<double(const std::vector<double>&)> costOfValues = cost;
    Data data{&costOfValues, &model};
    const auto objective = [](const std::vector<double>& x, std::vector<double>&, void* d) {
        const Data& data = *static_cast<Data*>(d);
        try {
            return (*data.cost)(data.model->Values(x));
        } catch (const Stopped&) {
            throw nlopt::forced_stop();
        }
    };

    const double bound = std::log(request.bounds);
    std::vector<double> x(n, 0.0);
    double best = 0;
    try {
        nlopt::srand(result.seed);
        nlopt::opt global(nlopt::GN_CRS2_LM, static_cast<unsigned>(n));
        global.set_lower_bounds(-bound);
        global.set_upper_bounds(bound);
        global.set_min_objective(objective, &data);
        global.set_maxeval(globalBudget);
        global.optimize(x, best);
        // The random search settles in one basin of several; the start's own, where
        // the textbook network lies, is polished too and the better of the two kept.
        const auto polish = [&](std::vector<double>& point, double step) {
            nlopt::opt local(nlopt::LN_BOBYQA, static_cast<unsigned>(n));
            local.set_lower_bounds(-bound);
            local.set_upper_bounds(bound);
            local.set_min_objective(objective, &data);
            local.set_maxeval(localBudget);
            local.set_xtol_rel(1e-5);
            local.set_initial_step(step);
            double value = std::numeric_limits<double>::max();
            try {
                local.optimize(point, value);
            } catch (const nlopt::roundoff_limited&) {
                // What it has found is kept: roundoff ends the polish, not the fit.
            }
            return value;
        };
        best = polish(x, 0.05);
        std::vector<double> fromStart(n, 0.0);
        if (const double other = polish(fromStart, 0.3); other < best) {
            best = other;
            x = fromStart;
        }
    } catch (const nlopt::forced_stop&) {
        return std::nullopt;
    }
    if (stop && stop->load())
        return std::nullopt;

    std::vector<double> values = model.Values(x);
    for (std::size_t i = 0; i < n; ++i)
        model.free[i].continuous = values[i];

    // Every part to its nearest member, then to a neighbour while that helps.
    try {
        std::vector<double> standard(n);
        for (std::size_t i = 0; i < n; ++i)
            standard[i] = static_cast<double>(analysis::NearestStandardValue(values[i], result.series).value);
        std::vector<long double> exact(n);
        for (std::size_t i = 0; i < n; ++i)
            exact[i] = analysis::NearestStandardValue(values[i], result.series).value;
        double current = cost(standard);
        for (bool better = true; better;) {
            better = false;
            for (std::size_t i = 0; i < n; ++i) {
                const auto [below, above] = Neighbours(exact[i], result.series);
                for (const long double candidate : {below, above}) {
                    const long double start = model.free[i].start;
                    if (candidate < start / (request.bounds * 1.25) || candidate > start * request.bounds * 1.25)
                        continue;
                    std::vector<double> trial = standard;
                    trial[i] = static_cast<double>(candidate);
                    const double c = cost(trial);
                    if (c < current) {
                        current = c;
                        standard = trial;
                        exact[i] = candidate;
                        better = true;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            model.free[i].standard = exact[i];
    } catch (const Stopped&) {
        return std::nullopt;
    }

    // What the search's model gave, checked against the engine's extended evaluation.
    model.Evaluate(values, outputs, load);
    const Errors modelled = Assess(setup.judge, outputs, load);
    result.parts = model.free;
    result.continuous = EngineErrors(WithValues(settings, result.parts, &FreePart::continuous), context, request, store,
                                     setup.judge, setup.acoustic);
    result.after = EngineErrors(WithResult(settings, result), context, request, store, setup.judge, setup.acoustic);
    result.modelDifferenceDb = LargestDifference(modelled, result.continuous);
    if (stop && stop->load())
        return std::nullopt;
    if (progress)
        progress(1.0);
    return result;
}

}  // namespace crossover::optimise

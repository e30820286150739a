#include "driver_model.h"

#include <cmath>
#include <numbers>

#include "cascade.h"
#include "driver_impedance.h"
#include "floating_point_scope.h"

namespace crossover::analysis {
namespace {

using detail::Reciprocal;

constexpr long double kTwoPi = 2.0L * std::numbers::pi_v<long double>;

long double SiValue(const CompensationPart& part) { return ToSi(part.unit, part.value); }

bool PositiveWithReciprocal(long double x) { return std::isfinite(x) && x > 0 && std::isfinite(1 / x); }

}  // namespace

namespace detail {

OwnImpedance::OwnImpedance(const DriverModel& model) : re_(model.re), inductance_(ToSi(Unit::Millihenry, model.le))
{
    if (!model.resonance)
        return;
    const Resonance& r = *model.resonance;
    const long double omega = kTwoPi * r.hertz;
    motional_ = true;
    conductance_ = r.qes / (model.re * r.qms);  // 1 / Rm
    capacitance_ = r.qes / (omega * model.re);  // Cm
    perInductance_ = omega * r.qes / model.re;  // 1 / Lm
}

Complex OwnImpedance::At(long double omega, long double perOmega) const
{
    Complex z(re_, omega * inductance_);
    if (motional_)
        z += Reciprocal(Complex(conductance_, omega * capacitance_ - perOmega * perInductance_));
    return z;
}

SeriesString::SeriesString(const CompensationNetwork& network)
{
    for (const CompensationPart& part : network.parts) {
        const long double value = SiValue(part);
        if (part.unit == Unit::Millihenry)
            inductance_ += value;
        else if (part.unit == Unit::Microfarad)
            elastance_ += 1 / value;
        else
            resistance_ += value;
    }
}

Complex SeriesString::At(long double omega, long double perOmega) const
{
    return {resistance_, omega * inductance_ - perOmega * elastance_};
}

Complex Compensated(const OwnImpedance& driver, std::span<const SeriesString> networks, long double omega,
                    long double perOmega)
{
    return Compensated(driver.At(omega, perOmega), networks, omega, perOmega);
}

Complex Compensated(Complex own, std::span<const SeriesString> networks, long double omega, long double perOmega)
{
    if (networks.empty())
        return own;
    Complex admittance = Reciprocal(own);
    for (const SeriesString& network : networks)
        admittance += Reciprocal(network.At(omega, perOmega));
    return Reciprocal(admittance);
}

}  // namespace detail

std::vector<CompensationNetwork> CompensationFor(const DriverModel& model, NetworkChoice choice)
{
    const FloatingPointScope scope;
    std::vector<CompensationNetwork> networks;
    const long double re = model.re;
    if (choice.zobel && model.le > 0) {
        const long double cz = ToSi(Unit::Millihenry, model.le) / (re * re);
        networks.push_back({Network::Zobel, {{"Rz", Unit::Ohm, re}, {"Cz", Unit::Microfarad, FromSi(Unit::Microfarad, cz)}}});
    }
    if (choice.notch && model.resonance) {
        const Resonance& r = *model.resonance;
        const long double omega = kTwoPi * r.hertz;
        const long double rc = re + re * r.qes / r.qms;
        const long double lc = r.qes * re / omega;
        const long double cc = 1 / (omega * re * r.qes);
        networks.push_back(
            {Network::Notch, {{"Rc", Unit::Ohm, rc}, {"Lc", Unit::Millihenry, FromSi(Unit::Millihenry, lc)}, {"Cc", Unit::Microfarad, FromSi(Unit::Microfarad, cc)}}});
    }
    return networks;
}

bool Representable(const DriverModel& model)
{
    const FloatingPointScope scope;
    if (!PositiveWithReciprocal(model.re) || !std::isfinite(model.le) || !(model.le >= 0))
        return false;
    if (model.le > 0 && !PositiveWithReciprocal(ToSi(Unit::Millihenry, model.le)))
        return false;
    if (const auto& r = model.resonance) {
        const long double omega = kTwoPi * r->hertz;
        for (const long double x : {r->hertz, r->qms, r->qes, omega, model.re * r->qms / r->qes,
                                    model.re / (omega * r->qes), r->qes / (omega * model.re)})
            if (!PositiveWithReciprocal(x))
                return false;
    }
    for (const CompensationNetwork& network : CompensationFor(model, {}))
        for (const CompensationPart& part : network.parts)
            if (!PositiveWithReciprocal(part.value) || !PositiveWithReciprocal(SiValue(part)))
                return false;
    return true;
}

Termination DriverImpedance(const DriverModel& model)
{
    const FloatingPointScope scope;
    return Termination([driver = detail::OwnImpedance(model)](long double omega) {
        return driver.At(omega, 1 / omega);
    });
}

Termination CompensatedDriver(const DriverModel& model, std::span<const CompensationNetwork> compensation)
{
    const FloatingPointScope scope;
    std::vector<detail::SeriesString> networks(compensation.begin(), compensation.end());
    return Termination([driver = detail::OwnImpedance(model), networks = std::move(networks)](long double omega) {
        return detail::Compensated(driver, networks, omega, 1 / omega);
    });
}

}  // namespace crossover::analysis

#include "driver_listing.h"

#include "number_text.h"
#include "report.h"
#include "response_files.h"
#include "separator.h"

namespace crossover::report {

using crossover::analysis::CompensationNetwork;
using crossover::analysis::CompensationPart;
using crossover::analysis::Driver;
using crossover::analysis::DriverModel;
using crossover::analysis::ModelledDriver;
using crossover::analysis::Network;
using crossover::analysis::StandardValue;

std::string_view NetworkId(Network network) { return network == Network::Zobel ? "zobel" : "notch"; }

std::string_view NetworkCaption(Network network)
{
    return network == Network::Zobel ? "Zobelov člen" : "Kompenzácia rezonancie";
}

std::string ModelText(const DriverModel& model)
{
    std::string out = "Re = " + crossover::NumberToText(model.re) + " Ohm, Le = " + crossover::NumberToText(model.le)
                      + " mH";
    if (model.resonance)
        out += ", fs = " + crossover::NumberToText(model.resonance->hertz) + " Hz, Qms = "
               + crossover::NumberToText(model.resonance->qms) + ", Qes = "
               + crossover::NumberToText(model.resonance->qes);
    return out;
}

std::string NetworksListing(const DriverParts& driver, const std::string& seriesName)
{
    std::string out;
    if (driver.networks.empty())
        out += "  bez kompenzácie\n";
    for (std::size_t n = 0; n < driver.networks.size(); ++n) {
        const CompensationNetwork& network = driver.networks[n];
        out += "  " + std::string(NetworkCaption(network.network)) + "\n";
        for (std::size_t p = 0; p < network.parts.size(); ++p) {
            const CompensationPart& part = network.parts[p];
            const std::string unit(crossover::analysis::UnitText(part.unit));
            out += "    " + std::string(part.label) + " = " + crossover::NumberToText(part.value) + " " + unit;
            if (const auto computed = driver.computed.find(part.label); computed != driver.computed.end())
                out += ChosenMark(crossover::NumberToText(computed->second), unit);
            else if (!driver.standard.empty()) {
                const StandardValue& standard = driver.standard[n][p];
                out += "   " + seriesName + ": " + standard.text + " " + unit + " ("
                       + PercentText(standard.deviationPercent, crossover::DecimalSeparator()) + " %)";
            }
            out += "\n";
        }
    }
    return out;
}

std::string DriverPartsListing(std::span<const DriverParts> parts, const std::string& seriesName)
{
    std::string out;
    for (const DriverParts& driver : parts)
        out += "\n" + std::string(DriverCaption(driver.driver)) + " reproduktor: " + ModelText(driver.model) + "\n"
               + NetworksListing(driver, seriesName);
    return out;
}

std::string DriverMembersJson(const DriverParts& driver)
{
    const DriverModel& model = driver.model;
    std::string out = "\"re_ohm\": " + JsonNumber(model.re) + ", \"le_mh\": " + JsonNumber(model.le);
    if (model.resonance)
        out += ", \"fs_hz\": " + JsonNumber(model.resonance->hertz) + ", \"qms\": " + JsonNumber(model.resonance->qms)
               + ", \"qes\": " + JsonNumber(model.resonance->qes);
    if (driver.acrossMeasured)
        out += ", \"networks_across\": \"measured impedance\"";
    out += ", \"networks\": [";
    for (std::size_t n = 0; n < driver.networks.size(); ++n) {
        const CompensationNetwork& network = driver.networks[n];
        out += n == 0 ? "" : ", ";
        out += "{\"network\": " + Quoted(std::string(NetworkId(network.network))) + ", \"parts\": [";
        for (std::size_t p = 0; p < network.parts.size(); ++p) {
            const CompensationPart& part = network.parts[p];
            out += p == 0 ? "" : ", ";
            out += "{\"label\": " + Quoted(std::string(part.label)) + ", \"unit\": " + Quoted(std::string(crossover::analysis::UnitText(part.unit)))
                   + ", \"text\": " + Quoted(crossover::NumberToText(part.value));
            if (const auto computed = driver.computed.find(part.label); computed != driver.computed.end())
                out += ", \"computed\": " + Quoted(crossover::NumberToText(computed->second));
            if (!driver.standard.empty())
                out += ", \"standard\": {\"text\": " + Quoted(driver.standard[n][p].text)
                       + ", \"deviation\": " + JsonNumber(driver.standard[n][p].deviationPercent) + "}";
            out += "}";
        }
        out += "]}";
    }
    return out + "]";
}

std::string DriverPartsJson(std::span<const DriverParts> parts)
{
    std::string out = "[";
    for (std::size_t d = 0; d < parts.size(); ++d)
        out += (d == 0 ? "{\"driver\": " : ", {\"driver\": ") + Quoted(std::string(DriverId(parts[d].driver))) + ", "
               + DriverMembersJson(parts[d]) + "}";
    return out + "]";
}

}  // namespace crossover::report

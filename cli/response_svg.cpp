// The response plot of the command line: the report in the plot's own terms.
#include "plot_layout.h"
#include "response_files.h"
#include "separator.h"

std::string ResponseSvg(const ResponseReport& report)
{
    crossover::plot::PlotInput input;
    input.exact = &report.exact;
    input.asBuilt = report.asBuilt ? &*report.asBuilt : nullptr;
    input.seriesName = report.seriesName;
    for (std::size_t d = 0; d < 3; ++d)
        input.driverCaptions[d] = DriverCaption(crossover::analysis::kDrivers[d]);
    input.impedance = report.impedance.values;
    input.crossovers = report.crossovers;
    input.attenuationDb = report.attenuationDb;
    input.loadLimitOhms = crossover::analysis::LoadLimitOhms(report.impedance);
    for (const DriverParts& parts : report.drivers) {
        crossover::plot::PlotDriver driver{parts.driver, parts.model, {}};
        for (const auto& network : parts.networks)
            driver.networks.push_back({network.network, std::string(NetworkCaption(network.network)), network.parts});
        input.drivers.push_back(driver);
    }
    input.decimalSeparator = crossover::DecimalSeparator();
    return crossover::plot::PlotSvg(input);
}

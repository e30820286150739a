// The response plot of the command line and the designer: the report in the plot's own terms.
#include <algorithm>

#include "response_plot.h"
#include "separator.h"

crossover::plot::PlotInput ResponsePlotInput(const ResponseReport& report)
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
    // Half the lowest nominal impedance, until the analysis states a limit of its own.
    long double lowest = 0;
    for (const long double z : report.impedance.values)
        if (z > 0)
            lowest = lowest == 0 ? z : std::min(lowest, z);
    if (lowest > 0)
        input.loadLimitOhms = lowest / 2;
    for (const DriverParts& parts : report.drivers) {
        crossover::plot::PlotDriver driver{parts.driver, parts.model, {}};
        for (const auto& network : parts.networks)
            driver.networks.push_back({network.network, std::string(NetworkCaption(network.network)), network.parts});
        input.drivers.push_back(driver);
    }
    input.decimalSeparator = crossover::DecimalSeparator();
    return input;
}

std::string ResponseSvg(const ResponseReport& report) { return crossover::plot::PlotSvg(ResponsePlotInput(report)); }

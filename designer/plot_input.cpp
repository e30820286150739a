#include "plot_input.h"

#include <algorithm>

#include "separator.h"

namespace crossover::designer {

plot::PlotInput PlotInputOf(const ResponseReport& report)
{
    plot::PlotInput input;
    input.exact = &report.exact;
    input.asBuilt = report.asBuilt ? &*report.asBuilt : nullptr;
    input.seriesName = report.seriesName;
    for (std::size_t d = 0; d < 3; ++d)
        input.driverCaptions[d] = DriverCaption(analysis::kDrivers[d]);
    input.impedance = report.impedance.values;
    input.crossovers = report.crossovers;
    input.attenuationDb = report.attenuationDb;
    // The limit crossover-calc's plot marks: half the lowest nominal impedance.
    long double lowest = 0;
    for (const long double z : report.impedance.values)
        if (z > 0)
            lowest = lowest == 0 ? z : std::min(lowest, z);
    if (lowest > 0)
        input.loadLimitOhms = lowest / 2;
    for (const DriverParts& parts : report.drivers) {
        plot::PlotDriver driver{parts.driver, parts.model, {}};
        for (const auto& network : parts.networks)
            driver.networks.push_back({network.network, std::string(NetworkCaption(network.network)), network.parts});
        input.drivers.push_back(driver);
    }
    input.decimalSeparator = DecimalSeparator();
    return input;
}

}  // namespace crossover::designer

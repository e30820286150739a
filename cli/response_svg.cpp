// The response plot of the command line: the report in the plot's own terms.
#include <algorithm>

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
    // Half the lowest nominal impedance, until the analysis states a limit of its own.
    long double lowest = 0;
    for (const long double z : report.impedance.values)
        if (z > 0)
            lowest = lowest == 0 ? z : std::min(lowest, z);
    if (lowest > 0)
        input.loadLimitOhms = lowest / 2;
    const auto networks = [](const DriverParts& parts) {
        std::vector<crossover::plot::PlotNetwork> out;
        for (const auto& network : parts.networks)
            out.push_back({network.network, std::string(NetworkCaption(network.network)), network.parts});
        return out;
    };
    for (const DriverParts& parts : report.drivers)
        if (!parts.acrossMeasured)
            input.drivers.push_back({parts.driver, parts.model, networks(parts)});
    for (const crossover::analysis::Driver driver : crossover::analysis::kDrivers) {
        const auto& files = report.measured[driver];
        if (!files)
            continue;
        crossover::plot::PlotMeasured measured{driver, files->impedance ? files->impedance->path : "",
                                               files->pressure ? files->pressure->path : "", files->offsetMm, {}};
        for (const DriverParts& parts : report.drivers)
            if (parts.driver == driver && parts.acrossMeasured)
                measured.networks = networks(parts);
        input.measured.push_back(std::move(measured));
    }
    input.decimalSeparator = crossover::DecimalSeparator();
    return crossover::plot::PlotSvg(input);
}

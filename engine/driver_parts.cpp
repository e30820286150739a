/*
 * Works out each modelled driver's compensation networks and their nearest standard values, then
 * hands them on in the forms the design needs. Drivers without a model get no entry, so look one
 * up with PartsOf, not by index.
 */
#include "driver_parts.h"

namespace crossover::engine {

using analysis::CompensationNetwork;
using analysis::CompensationPart;
using analysis::Driver;

std::vector<DriverParts> CompensationParts(const DriverInputs& drivers, const std::optional<analysis::ESeries>& series)
{
    std::vector<DriverParts> out;
    for (const Driver driver : analysis::kDrivers) {
        const auto& model = drivers.models[driver];
        if (!model)
            continue;
        const auto& measured = drivers.measured[driver];
        DriverParts parts{driver, *model, analysis::CompensationFor(*model, drivers.networks), {},
                          measured && measured->impedance};
        if (series)
            for (const CompensationNetwork& network : parts.networks) {
                // A list is added even for a network without parts, so standard[i] always belongs
                // to networks[i].
                parts.standard.emplace_back();
                for (const CompensationPart& part : network.parts)
                    parts.standard.back().push_back(analysis::NearestStandardValue(part.value, *series));
            }
        out.push_back(std::move(parts));
    }
    return out;
}

const DriverParts* PartsOf(std::span<const DriverParts> parts, Driver driver)
{
    // The result points into the caller's storage and lasts only as long as that does.
    for (const DriverParts& p : parts)
        if (p.driver == driver)
            return &p;
    return nullptr;
}

analysis::ModelledDrivers ModelledDriversOf(std::span<const DriverParts> parts)
{
    analysis::ModelledDrivers models;
    // Drivers with a measured impedance are left out here; MeasuredDriversOf passes their networks
    // on instead.
    for (const DriverParts& driver : parts)
        if (!driver.acrossMeasured)
            models[driver.driver] = analysis::ModelledDriver{driver.model, driver.networks};
    return models;
}

}  // namespace crossover::engine

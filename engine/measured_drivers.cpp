/*
 * Reads measured files through a store that keeps rows until the file changes, and turns them into
 * the measured drivers a design takes. ReadMeasurements must fill the rows first;
 * MeasuredDriversOf then only copies them and attaches the driver's shared mappings. A mutex
 * guards the store's two maps, so several evaluations can use one store.
 */
#include "measured_drivers.h"

#include <sys/stat.h>

namespace crossover::engine {

using analysis::Driver;
using analysis::Measurement;
using analysis::MeasurementKind;

Measurement MeasurementStore::Read(const std::string& path, MeasurementKind kind)
{
    struct stat status {};
    // Without a status there is no version to compare, so the file is read directly and nothing is
    // kept; a failure is reported by the reader itself.
    if (::stat(path.c_str(), &status) != 0)
        return analysis::ReadMeasurement(path, kind);
    // Taken before the file is read: if it changes in between, the rows are kept under the older
    // version and the next call reads again.
    const Version version{status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_ctim.tv_sec,
                          status.st_ctim.tv_nsec, static_cast<unsigned long long>(status.st_size) ^ status.st_ino};
    // The kind is part of the key, so one path read as impedance and as pressure gives two
    // separate entries.
    const auto key = std::pair{path, kind};
    {
        // The lock is released while the file is read, so a slow file does not hold up other
        // threads. Two threads may then read the same file, and the later result replaces the
        // earlier.
        const std::lock_guard lock(mutex_);
        if (const auto kept = files_.find(key); kept != files_.end() && kept->second.version == version)
            return kept->second.rows;
    }
    Measurement rows = analysis::ReadMeasurement(path, kind);
    const std::lock_guard lock(mutex_);
    files_.insert_or_assign(key, Kept{version, rows});
    return rows;
}

std::shared_ptr<analysis::MappedMeasurements> MeasurementStore::Mappings(Driver driver)
{
    // Made on first request; later calls for the driver get the same object, so mappings are
    // shared between evaluations using this store.
    const std::lock_guard lock(mutex_);
    auto& mappings = mappings_[driver];
    if (!mappings)
        mappings = std::make_shared<analysis::MappedMeasurements>();
    return mappings;
}

// Stops at the first file that fails, impedance before pressure within a driver. Rows read before
// that stay filled in.
std::optional<Fault> ReadMeasurements(MeasuredFilesByDriver& measured, MeasurementStore& store)
{
    for (const Driver driver : analysis::kDrivers) {
        auto& files = measured[driver];
        if (!files)
            continue;
        const std::pair<std::optional<MeasuredFile>*, Parameter> kinds[] = {{&files->impedance, Parameter::Zma},
                                                                           {&files->pressure, Parameter::Frd}};
        for (const auto& [file, parameter] : kinds) {
            if (!*file)
                continue;
            try {
                (*file)->rows = store.Read((*file)->path, parameter == Parameter::Zma ? MeasurementKind::Impedance
                                                                                      : MeasurementKind::Pressure);
            } catch (const analysis::EMeasurementFile& error) {
                Fault fault{DriverSetting{driver, parameter},
                            error.Unreadable() ? FaultKind::FileUnreadable : FaultKind::FileInvalid,
                            error.Problem(),
                            std::nullopt,
                            std::nullopt,
                            error.File(),
                            error.Line()};
                fault.file = error.Fault();
                return fault;
            }
        }
    }
    return std::nullopt;
}

bool AnyMeasured(const MeasuredFilesByDriver& measured)
{
    for (const auto& files : measured.values)
        if (files)
            return true;
    return false;
}

analysis::MeasuredDrivers MeasuredDriversOf(const MeasuredFilesByDriver& measured, std::span<const DriverParts> parts,
                                            MeasurementStore& store)
{
    analysis::MeasuredDrivers drivers;
    for (const Driver driver : analysis::kDrivers) {
        const auto& files = measured[driver];
        if (!files)
            continue;
        analysis::MeasuredDriver d{std::nullopt, std::nullopt, files->offsetMm, {}, store.Mappings(driver)};
        if (files->impedance)
            d.impedance = files->impedance->rows;
        if (files->pressure)
            d.pressure = files->pressure->rows;
        // Networks are attached only where they go across a measured impedance; other modelled
        // drivers get theirs through ModelledDriversOf, so none is counted twice.
        if (const DriverParts* p = PartsOf(parts, driver); p && p->acrossMeasured)
            d.compensation = p->networks;
        drivers[driver] = std::move(d);
    }
    return drivers;
}

}  // namespace crossover::engine

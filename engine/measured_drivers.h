#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <tuple>

#include "design.h"
#include "driver_parts.h"
#include "faults.h"
#include "measured_files.h"

namespace crossover::engine {

// The measured files a program has read, each kept until the file changes, so
// that a design evaluated on every edit reads its files once. Safe to use from
// several threads.
class MeasurementStore {
public:
    // The rows of the file; throws analysis::EMeasurementFile.
    analysis::Measurement Read(const std::string& path, analysis::MeasurementKind kind);

    // A driver's mappings onto grids, shared by every design evaluated with this store.
    std::shared_ptr<analysis::MappedMeasurements> Mappings(analysis::Driver driver);

private:
    // What tells a file's versions apart: a rewrite changes its change time.
    using Version = std::tuple<long long, long long, long long, long long, unsigned long long>;
    struct Kept {
        Version version;
        analysis::Measurement rows;
    };
    std::mutex mutex_;
    std::map<std::pair<std::string, analysis::MeasurementKind>, Kept> files_;
    analysis::ByDriver<std::shared_ptr<analysis::MappedMeasurements>> mappings_;
};

// Reads every file, woofer first; the first that cannot be used is the fault,
// so nothing is analysed from a half-read set.
std::optional<Fault> ReadMeasurements(MeasuredFilesByDriver& measured, MeasurementStore& store);

// The drivers as the analysis takes them; the networks of a driver whose parts
// go across its measured impedance come from its DriverParts.
analysis::MeasuredDrivers MeasuredDriversOf(const MeasuredFilesByDriver& measured, std::span<const DriverParts> parts,
                                            MeasurementStore& store);

bool AnyMeasured(const MeasuredFilesByDriver& measured);

}  // namespace crossover::engine

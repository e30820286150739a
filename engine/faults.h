#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "drivers.h"
#include "measured_file.h"

namespace crossover::engine {

// What a design's settings can get wrong, as data: each front end words it in
// its own language, beside its own entry or naming its own option.

// A setting of the system as a whole.
enum class Entry {
    Woofer, Midrange, Tweeter, Base, Lower, Upper, Attenuation,
    From, To, PointsPerDecade,
    Grid,  // the range and its density together
    Inversion, LowPass, HighPass,
    Wire, Power, Voltage, ToleranceL, ToleranceC, ToleranceR, Samples, Seed,
    Bands,
};

// A driver's own setting; Model is its parameters together, Whole the driver as such.
enum class Parameter { Re, Le, Fs, Qms, Qes, Zma, Frd, Offset, Model, Whole };

struct DriverSetting {
    analysis::Driver driver;
    Parameter parameter;

    bool operator==(const DriverSetting&) const = default;
};

// What is typed for a part: a coil's measured resistance, or the part's own value in place of the computed one.
enum class PartQuantity { CoilResistance, Value };

// A part's setting, by the part's id ("12dB-LP-L1", "PAD-R1", "woofer-Rz", "LR4-LP-L1").
struct PartSetting {
    std::string id;
    PartQuantity quantity = PartQuantity::CoilResistance;

    bool operator==(const PartSetting&) const = default;
};

// The design as a whole, as a floating-point fault of the formulas concerns it.
struct WholeDesign {
    bool operator==(const WholeDesign&) const = default;
};

using Setting = std::variant<WholeDesign, Entry, DriverSetting, PartSetting>;

enum class FaultKind {
    Missing,           // nothing typed where something must be
    NotANumber,
    OutOfRange,        // `range` says which range
    Unknown,           // a name the program does not know
    Conflict,          // with `other`
    FileUnreadable,    // `path`, `text` the reason
    FileInvalid,       // `path`, at `line` (0: the file as a whole), `text` the fault
    CalculationNotice, // `text` the calculation's exact words
    CalculationError,  // the same
};

// The range a value must lie in.
struct Range {
    long double least;
    std::optional<long double> most;
    bool leastIncluded;
    bool mostIncluded = true;
    bool whole = false;  // a whole number
};

struct Fault {
    Fault(Setting where, FaultKind kind, std::string text = {}, std::optional<Setting> other = {},
          std::optional<Range> range = {}, std::string path = {}, std::size_t line = 0, std::string otherText = {})
        : where(std::move(where)), kind(kind), text(std::move(text)), other(std::move(other)), range(range),
          path(std::move(path)), line(line), otherText(std::move(otherText))
    {
    }

    Setting where;
    FaultKind kind;
    std::string text;  // the text at fault as typed, or the words the kind names
    std::optional<Setting> other;
    std::optional<Range> range;
    std::string path;
    std::size_t line = 0;
    std::string otherText;  // the other setting's text, for a conflict
    std::optional<analysis::MeasurementProblem> file;  // what is wrong with a measured file
};

// Whether the settings were read; the calculation's own words are no fault of them.
inline bool OfSettings(const Fault& fault)
{
    return fault.kind != FaultKind::CalculationNotice && fault.kind != FaultKind::CalculationError;
}

inline bool OfFile(const Fault& fault)
{
    return fault.kind == FaultKind::FileUnreadable || fault.kind == FaultKind::FileInvalid;
}

// The first fault of the settings themselves, not of a file they name nor the calculation's; none when they hold.
inline const Fault* FirstSettingsFault(const std::vector<Fault>& faults)
{
    for (const Fault& fault : faults)
        if (OfSettings(fault) && !OfFile(fault))
            return &fault;
    return nullptr;
}

}  // namespace crossover::engine

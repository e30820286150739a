#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"

namespace crossover::analysis {

// A driver's pressure response (.frd: frequency, dB SPL, phase) or its
// impedance (.zma: frequency, ohms, phase).
enum class MeasurementKind { Pressure, Impedance };

// The rows of one measurement file, as the file gives them.
struct Measurement {
    MeasurementKind kind;
    std::vector<long double> hertz;      // above 0, strictly rising, at least two
    std::vector<long double> magnitude;  // dB SPL for a pressure file, ohms (above 0) for an impedance file
    std::vector<long double> phaseDeg;   // one per row, or empty for a pressure file without phase

    bool HasPhase() const { return !phaseDeg.empty(); }
};

// Larger files are refused before they are read: a measurement of 10,000 rows
// takes about 300 kB.
inline constexpr std::size_t kMeasurementFileLimit = 16 * 1024 * 1024;

// What is wrong with a measurement file, for a front end to say in its own words.
enum class MeasurementFault {
    Unreadable,            // `error` the system's error number
    NotRegularFile,
    TooLarge,
    Utf16,
    NotANumber,            // `field`
    OutOfRange,            // `field`
    NotFinite,             // `field`
    EmptyField,
    UnitAfterNumber,       // `field`: a header row ending in its unit
    NoRows,
    OneRow,
    PressureColumns,       // `count` numbers in the first row
    ImpedanceColumns,      // `count` numbers in the first row
    ColumnsDiffer,         // `count` numbers where line `otherLine` has `otherCount`
    FrequencyNotPositive,  // `field`
    FrequencyNotRising,    // `field`, not above line `otherLine`'s
    ImpedanceNotPositive,  // `field`
};

struct MeasurementProblem {
    MeasurementProblem(MeasurementFault fault, std::string field = {}, std::size_t count = 0, std::size_t otherLine = 0,
                       std::size_t otherCount = 0, int error = 0)
        : fault(fault), field(std::move(field)), count(count), otherLine(otherLine), otherCount(otherCount), error(error)
    {
    }

    MeasurementFault fault;
    std::string field;
    std::size_t count = 0;
    std::size_t otherLine = 0;
    std::size_t otherCount = 0;
    int error = 0;
};

// A file that cannot be used, with the line at fault (0 for the file as a whole).
// The message reads "FILE:LINE: PROBLEM", or "FILE: PROBLEM" without a line.
class EMeasurementFile : public Exception {
public:
    EMeasurementFile(std::string file, std::size_t line, MeasurementProblem problem);
    const std::string& File() const noexcept { return file_; }
    std::size_t Line() const noexcept { return line_; }
    // In English, as crossover-calc says it.
    const std::string& Problem() const noexcept { return problemText_; }
    const MeasurementProblem& Fault() const noexcept { return problem_; }
    // The file could not be opened or read at all, as against read and found wrong:
    // a caller tells a missing input from bad data by it.
    bool Unreadable() const noexcept { return unreadable_; }

private:
    std::string file_;
    std::size_t line_;
    MeasurementProblem problem_;
    std::string problemText_;
    bool unreadable_;
};

// Rows of numbers: frequency in Hz, magnitude, phase in degrees (optional for a
// pressure file, needed for an impedance file); every row has as many numbers as
// the first. Fields are separated by spaces, tabs, a semicolon or a comma; a
// comma between digits of a field separated otherwise is a decimal comma. Lines
// starting with *, #, ; or ' are comments, and lines before the first row of
// numbers are a header; both are skipped, as are blank lines. Numbers are read
// the same whatever the locale. Throws EMeasurementFile naming the first fault;
// nothing is returned from a file with one.
Measurement ReadMeasurement(const std::filesystem::path& file, MeasurementKind kind);

// The same on a file's text; `name` names it in the errors.
Measurement ParseMeasurement(std::string_view text, MeasurementKind kind, const std::string& name);

}  // namespace crossover::analysis

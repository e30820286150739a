#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "errors.h"

namespace crossover::design {

// What is wrong with a design file, for a front end to say in its own words.
enum class DesignFault {
    Unreadable,          // `error` the system's error number
    NotRegularFile,
    TooLarge,
    NotJson,             // at `line` and `column`
    JsonNumberTooLarge,  // at `line` and `column`
    JsonTooDeep,         // at `line` and `column`
    NotAnObject,
    UnknownField,        // `field` names the place, as "system.bands" or "drivers.woofer"
    GivenTwice,
    Missing,
    MustBeObject,
    MustBeText,
    MustBeNumberOrText,
    MustBeList,
    MustBeName,          // one of the names the place takes
    MustBeBands,
    MustBeSeries,
    MustBeFormat,
    MustBeWholeNumber,
    MustBeOneOrMore,
    NewerVersion,        // `value` the file's version
    Other,               // only the message says it
};

struct DesignProblem {
    DesignProblem(DesignFault fault = DesignFault::Other, std::string field = {}, std::string value = {},
                  std::size_t line = 0, std::size_t column = 0, int error = 0)
        : fault(fault), field(std::move(field)), value(std::move(value)), line(line), column(column), error(error)
    {
    }

    DesignFault fault;
    std::string field;
    std::string value;
    std::size_t line;
    std::size_t column;
    int error;
};

// Each message names the file and, where it can, the place in it; the problem says the same as data.
class DesignError : public Exception {
public:
    explicit DesignError(std::string message, DesignProblem problem = {})
        : Exception(std::move(message)), problem_(std::move(problem))
    {
    }
    const DesignProblem& Problem() const noexcept { return problem_; }

private:
    DesignProblem problem_;
};

// The file cannot be read at all: missing, not permitted, a folder.
class DesignReadError : public DesignError {
public:
    using DesignError::DesignError;
};

// The file was read but holds no design this program reads: not JSON, another
// format, a newer version, a field of the wrong type, unknown or missing, too big.
class DesignContentError : public DesignError {
public:
    using DesignError::DesignError;
};

// The design cannot be written; whatever the path held before stays.
class DesignWriteError : public DesignError {
public:
    using DesignError::DesignError;
};

}  // namespace crossover::design

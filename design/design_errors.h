#pragma once

#include "errors.h"

namespace crossover::design {

// Each message names the file and, where it can, the place in it.
class DesignError : public Exception {
public:
    using Exception::Exception;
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

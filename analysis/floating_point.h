#pragma once

namespace crossover::analysis {

// Every public entry of the library runs inside one of these, so its results
// do not depend on how the caller left the x87 unit or the SSE unit: it loads
// 64-bit significands, round to nearest and every fault masked, and on exit
// gives the caller back both control words with no status flag of its own set.
// One inside another costs nothing: loading a control word is slow, and the
// outer scope has set the unit already and clears the flags when it ends.
class AnalysisFloatingPoint {
public:
    AnalysisFloatingPoint();
    ~AnalysisFloatingPoint();
    AnalysisFloatingPoint(const AnalysisFloatingPoint&) = delete;
    AnalysisFloatingPoint& operator=(const AnalysisFloatingPoint&) = delete;

private:
    unsigned short x87Control_ = 0;
    unsigned int mxcsr_ = 0;
};

}  // namespace crossover::analysis

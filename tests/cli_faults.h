#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_command.h"

// crossover-calc with these arguments, what it says on standard error.
inline Outcome RunCliErrors(const std::string& arguments)
{
    return RunCommand(std::string(CROSSOVER_CALC) + " " + arguments + " 2>&1 >/dev/null");
}

// A fault of crossover-calc's options: its exit status and how its one line begins.
struct CliFault {
    std::string options;
    int status;
    std::string line;
};

// Each fault after the given options ends with its status and line, offers the
// help only for a usage error (64), and leaves nothing written.
template <typename NothingWritten>
void ExpectCliFaults(const std::string& before, const std::vector<CliFault>& faults, NothingWritten nothingWritten)
{
    for (const CliFault& fault : faults) {
        const Outcome outcome = RunCliErrors(before + fault.options);
        EXPECT_EQ(outcome.status, fault.status) << fault.options;
        EXPECT_TRUE(outcome.output.starts_with("crossover-calc: " + fault.line)) << outcome.output;
        EXPECT_EQ(outcome.output.find("Try 'crossover-calc --help'") != std::string::npos, fault.status == 64)
            << outcome.output;
        EXPECT_TRUE(nothingWritten()) << fault.options;
    }
}

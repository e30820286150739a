#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "run_command.h"

namespace {

Outcome RunShell(const std::string& command) { return RunCommand(command + " 2>&1"); }

}  // namespace

// On a machine without a display scripts/run still does its main job: it says in one
// line how to open the window, then shows the example calculation and succeeds.
TEST(StartScript, WithoutADisplayShowsTheExampleCalculation)
{
    if (access(CROSSOVER_BUILD_DIR "/bin/crossover", X_OK) != 0)
        GTEST_SKIP() << "the desktop program is not built";
    const Outcome example = RunShell(CROSSOVER_BUILD_DIR "/bin/crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000");
    ASSERT_EQ(example.status, 0);

    const Outcome started
        = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " CROSSOVER_START " " CROSSOVER_BUILD_DIR);

    EXPECT_EQ(started.status, 0);
    const std::size_t lineEnd = started.output.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << started.output;
    const std::string firstLine = started.output.substr(0, lineEnd);
    EXPECT_EQ(firstLine.rfind("No display", 0), 0u) << firstLine;
    EXPECT_NE(firstLine.find("desktop session"), std::string::npos) << firstLine;
    EXPECT_NE(firstLine.find("xvfb-run -a " CROSSOVER_BUILD_DIR "/bin/crossover"), std::string::npos) << firstLine;
    EXPECT_EQ(started.output.substr(lineEnd + 1), example.output);
}

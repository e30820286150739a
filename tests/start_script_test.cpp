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

// A DISPLAY that names no running server is no display either: the same line and the
// example, where the toolkit would otherwise abort.
TEST(StartScript, ADisplayThatDoesNotAnswerShowsTheExampleCalculation)
{
    if (access(CROSSOVER_BUILD_DIR "/bin/crossover", X_OK) != 0)
        GTEST_SKIP() << "the desktop program is not built";
    const char* const noServer = ":7391";
    ASSERT_NE(access("/tmp/.X11-unix/X7391", F_OK), 0) << "a server runs on " << noServer;
    const Outcome example = RunShell(CROSSOVER_BUILD_DIR "/bin/crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000");
    ASSERT_EQ(example.status, 0);

    const Outcome started = RunShell(std::string("env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=") + noServer
                                     + " " CROSSOVER_START " " CROSSOVER_BUILD_DIR);

    // The toolkit's own lines on what failed may come first.
    EXPECT_EQ(started.status, 0) << started.output;
    const std::string output = "\n" + started.output;
    const std::size_t line = output.find("\nNo display");
    ASSERT_NE(line, std::string::npos) << started.output;
    const std::size_t lineEnd = output.find('\n', line + 1);
    ASSERT_NE(lineEnd, std::string::npos) << started.output;
    const std::string noDisplayLine = output.substr(line + 1, lineEnd - line - 1);
    EXPECT_NE(noDisplayLine.find(noServer), std::string::npos) << noDisplayLine;
    EXPECT_NE(noDisplayLine.find("xvfb-run -a " CROSSOVER_BUILD_DIR "/bin/crossover"), std::string::npos)
        << noDisplayLine;
    EXPECT_EQ(output.substr(lineEnd + 1), example.output);
}

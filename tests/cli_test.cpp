#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "crossover_version.h"

namespace {

struct Outcome {
    int status;
    std::string output;  // standard output, then standard error
};

Outcome RunCli(const std::string& arguments)
{
    const std::string command = std::string(CROSSOVER_CALC) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer;
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

const char* const kTwoWay = "--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator .";

}  // namespace

TEST(CommandLine, JsonOfATwoWayCalculation)
{
    const Outcome outcome = RunCli(std::string(kTwoWay) + " --json");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output,
              "{\"writes\": [[\"6dB-LP-L1\", \"0.424413181578388\"], [\"6dB-BP-L2\", \"2-pásmová\"], "
              "[\"6dB-BP-C1\", \"2-pásmová\"], [\"6dB-HP-C2\", \"8.84194128288307\"], "
              "[\"12dB-LP-L1\", \"0.848826363156775\"], [\"12dB-LP-C1\", \"3.31572798108115\"], "
              "[\"12dB-BP-L2\", \"2-pásmová\"], [\"12dB-BP-C2\", \"2-pásmová\"], [\"12dB-BP-C3\", \"2-pásmová\"], "
              "[\"12dB-BP-L3\", \"2-pásmová\"], [\"12dB-HP-L4\", \"0.636619772367581\"], "
              "[\"12dB-HP-C4\", \"4.42097064144154\"], [\"18dB-LP-L2\", \"0.212206590789194\"], "
              "[\"18dB-LP-L1\", \"0.636619772367581\"], [\"18dB-LP-C1\", \"8.84194128288307\"], "
              "[\"18dB-BP-L3\", \"2-pásmová\"], [\"18dB-BP-C2\", \"2-pásmová\"], [\"18dB-BP-L4\", \"2-pásmová\"], "
              "[\"18dB-BP-C3\", \"2-pásmová\"], [\"18dB-BP-L5\", \"2-pásmová\"], [\"18dB-BP-C4\", \"2-pásmová\"], "
              "[\"18dB-HP-C5\", \"5.89462752192205\"], [\"18dB-HP-L6\", \"0.238732414637843\"], "
              "[\"18dB-HP-C6\", \"17.6838825657661\"]], \"notice\": null, \"error\": null, \"shown\": true}\n");
}

TEST(CommandLine, ExitStatusTellsHowTheCalculationEnded)
{
    const struct {
        std::string arguments;
        int status;
        std::string output;
    } cases[] = {
        {"--json", 2,
         "{\"writes\": [], \"notice\": \"Prosím zvoľte jedenu z možnosťí: \\\"Dvojpásmová\\\" alebo "
         "\\\"Trojpásmová\\\"\", \"error\": null, \"shown\": false}\n"},
        {"--bands 2 --woofer abc", 2, "Do políčok pre impedaniu reproduktora musíte zadávať čísla!\n"},
        {std::string(kTwoWay) + " --attenuation 6 --json --base 0", 1,
         "{\"writes\": [[\"PAD-R1\", \"2.99287659823637\"], [\"PAD-R2\", \"6.02856142522347\"]], \"notice\": null, "
         "\"error\": \"Základná deliaca frekvencia musí byť kladné reálne číslo!\", \"shown\": false}\n"},
        {std::string(kTwoWay) + " --attenuation 100000", 1, "Floating point overflow.\n"},
        {"--bands 2 --woofer=8 --tweeter=4,7 --base=3000 --decimal-separator=.", 2,
         "Do políčok pre impedaniu reproduktora musíte zadávať čísla!\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments;
        EXPECT_EQ(outcome.output, c.output) << c.arguments;
    }
}

TEST(CommandLine, ListingGroupsCellsByPageAndSection)
{
    const Outcome outcome = RunCli("--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator ,");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.output.find("6 dB/okt.\n  Dolný priepust\n    L1 = 0,424413181578388 mH\n"
                                  "  Pásmový priepust\n    L2 = 2-pásmová\n"),
              std::string::npos)
        << outcome.output;
}

TEST(CommandLine, UsageErrors)
{
    for (const char* arguments : {"--bogus", "--woofer", "--bands 4", "--decimal-separator ab", "--json=1", "--version=2"}) {
        const Outcome outcome = RunCli(arguments);
        EXPECT_EQ(outcome.status, 64) << arguments;
        EXPECT_NE(outcome.output.find("Usage: crossover-calc"), std::string::npos) << arguments;
    }
    const Outcome help = RunCli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: crossover-calc", 0), 0u);
}

TEST(CommandLine, VersionIsTheProjectsAndNothingIsCalculated)
{
    for (const std::string& arguments : {std::string("--version"), std::string(kTwoWay) + " --version"}) {
        const Outcome outcome = RunCli(arguments);
        EXPECT_EQ(outcome.status, 0) << arguments;
        EXPECT_EQ(outcome.output, "crossover-calc " CROSSOVER_VERSION "\n") << arguments;
    }
}

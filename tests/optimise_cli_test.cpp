// crossover-calc --optimise: its faults, and the parts it finds kept in the design file.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_command.h"

namespace {

Outcome RunCli(const std::string& arguments, const char* streams = " 2>&1")
{
    return RunCommand(std::string(CROSSOVER_CALC) + " " + arguments + streams);
}

// A woofer without its networks, which the textbook 18 dB low-pass does not suit.
const std::string kTwoWay = "--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator . "
                            "--driver woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42 --compensate none ";

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "optimise-" + std::to_string(getpid()) + "-" + name;
}

}  // namespace

TEST(OptimiseCli, FaultsAreUsageErrorsOfOneLine)
{
    const struct {
        std::string options;
        std::string message;
    } cases[] = {
        {"--optimise 24dB", "--optimise is 6dB, 12dB or 18dB for this design: 24dB"},
        {"--optimise LR4", "--optimise is 6dB, 12dB or 18dB for this design: LR4"},
        {"--alignment LR4 --optimise LR2", "--optimise is 6dB, 12dB, 18dB or LR4 for this design: LR2"},
        {"--optimise 18dB --target LR5",
         "--target is BW1, BW2, BW3, BW4, LR2, LR4, BES2, BES3 or BES4, or LOW/HIGH of two of them: LR5"},
        {"--target LR2", "--target goes with --optimise"},
        {"--free chosen", "--free goes with --optimise"},
        {"--optimise 18dB --free all", "--free is compensation, chosen or compensation,chosen: all"},
        {"--optimise 18dB --free chosen,", "--free is compensation, chosen or compensation,chosen: chosen,"},
        {"--optimise 18dB --seed x", "--seed is a whole number from 0 to 18446744073709551615: x"},
        {"--optimise 6dB --part 6dB-LP-L1=1 --part 6dB-HP-C2=10",
         "--optimise finds every part of 6dB given by --part: 6dB"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(kTwoWay + c.options);
        EXPECT_EQ(outcome.status, 64) << c.options;
        EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')), "crossover-calc: " + c.message);
    }
}

TEST(OptimiseCli, FreeAddsTheCompensationAndTheChosenParts)
{
    const auto freeParts = [](const std::string& options) {
        const Outcome outcome = RunCli(kTwoWay + "--compensate zobel --part 18dB-LP-L1=0.82 --optimise 18dB --json " + options,
                                       " 2>/dev/null");
        EXPECT_EQ(outcome.status, 0) << options;
        const nlohmann::json json = nlohmann::json::parse(outcome.output);
        std::vector<std::string> ids;
        for (const auto& part : json["optimisation"]["parts"])
            ids.push_back(part["id"]);
        return ids;
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(freeParts(""), (Ids{"18dB-LP-C1", "18dB-LP-L2", "18dB-HP-C5", "18dB-HP-L6", "18dB-HP-C6"}));
    EXPECT_EQ(freeParts("--free compensation"),
              (Ids{"18dB-LP-C1", "18dB-LP-L2", "18dB-HP-C5", "18dB-HP-L6", "18dB-HP-C6", "woofer-Rz", "woofer-Cz"}));
    EXPECT_EQ(freeParts("--free chosen,compensation"), (Ids{"18dB-LP-L1", "18dB-LP-C1", "18dB-LP-L2", "18dB-HP-C5",
                                                             "18dB-HP-L6", "18dB-HP-C6", "woofer-Rz", "woofer-Cz"}));
}

TEST(OptimiseCli, TheFoundPartsAreListedSavedAndGiveTheSameFromTheDesign)
{
    const std::string design = TempPath("design.json");
    const Outcome optimised = RunCli(kTwoWay + "--optimise 18dB --seed 3 --save-design " + design, " 2>/dev/null");
    ASSERT_EQ(optimised.status, 0) << optimised.output;
    EXPECT_EQ(optimised.output.rfind("Optimalizácia 18dB na cieľ LR4 (referenčná úroveň 0.00 dB, semienko 3, E12)\n", 0),
              0u)
        << optimised.output;
    EXPECT_NE(optimised.output.find("    SUM  "), std::string::npos);
    // The listing after it marks the parts as chosen.
    EXPECT_NE(optimised.output.find("zadané"), std::string::npos);

    const Outcome json = RunCli("--design " + design + " --json", " 2>/dev/null");
    ASSERT_EQ(json.status, 0);
    const nlohmann::json saved = nlohmann::json::parse(json.output);
    EXPECT_EQ(saved["overrides"].size(), 6u);
    EXPECT_FALSE(saved.contains("optimisation"));

    // The same seed from the saved design's own settings finds the same parts again.
    const Outcome again = RunCli(kTwoWay + "--optimise 18dB --seed 3 --json", " 2>/dev/null");
    ASSERT_EQ(again.status, 0);
    const nlohmann::json fit = nlohmann::json::parse(again.output)["optimisation"];
    ASSERT_EQ(fit["parts"].size(), 6u);
    for (const auto& part : fit["parts"])
        EXPECT_EQ(saved["overrides"][part["id"].get<std::string>()]["value"], part["value"]) << part["id"];
    EXPECT_LT(fit["after"]["sum"]["rms_db"].get<double>(), fit["before"]["sum"]["rms_db"].get<double>() / 3);
    std::filesystem::remove(design);
}

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fresh_folder.h"
#include "response_csv.h"
#include "run_command.h"

namespace {

Outcome RunCli(const std::string& arguments) { return RunCommand(std::string(CROSSOVER_CALC) + " " + arguments + " 2>&1"); }

// Both drivers 8 ohm at 3 kHz, where the alignment values are pinned.
const std::string kEightOhm = "--bands 2 --woofer 8 --tweeter 8 --base 3000 --decimal-separator . ";
const std::string kThreeWay =
    "--bands 3 --woofer 8 --midrange 8 --tweeter 8 --lower 500 --upper 4000 --decimal-separator . ";

// The values the alignment tests check against a nodal solution; by hand, BW3
// from g = 3/2, 4/3, 1/2 into 8 ohm at ω = 2π·3000 (high-pass C1 = 1/(1.5·ω·8))
// and the LR4 low-pass's L1 = (4√2/3)·8/ω.
const std::string kLr4Bw3Page =
    "\nLR4/BW3\n"
    "  Dolný priepust\n"
    "    L1 = 0.800281169917428 mH\n"
    "    C1 = 10.5505818299661 uF\n"
    "    L2 = 0.400140584958714 mH\n"
    "    C2 = 2.34457373999246 uF\n"
    "  Horný priepust\n"
    "    C1 = 4.42097064144154 uF\n"
    "    L1 = 0.318309886183791 mH\n"
    "    C2 = 13.2629119243246 uF\n";

class AlignmentFiles : public FreshFolder {
protected:
    bool Empty() const { return std::filesystem::is_empty(folder_); }
};

}  // namespace

TEST(Alignments, TheOptionsNameThePageAfterTheSlopePages)
{
    const std::string plain = RunCli(kEightOhm).output;
    const struct {
        std::string options;
        std::string page;  // the line that names it
    } cases[] = {
        {"--alignment LR4", "LR4"},
        {"--lowpass LR4", "LR4"},
        {"--highpass BW3", "BW3"},
        {"--lowpass LR4 --highpass BW3", "LR4/BW3"},
        {"--highpass BW3 --alignment LR4", "LR4/BW3"},
        {"--alignment BES2 --lowpass LR4 --highpass BW3", "LR4/BW3"},
        {"--alignment BW3 --alignment LR4 --highpass=BW3", "LR4/BW3"},
        {"--lowpass BES4 --highpass BW1", "BES4/BW1"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(kEightOhm + c.options);
        EXPECT_EQ(outcome.status, 0) << c.options;
        ASSERT_TRUE(outcome.output.starts_with(plain)) << c.options;
        EXPECT_TRUE(outcome.output.substr(plain.size()).starts_with("\n" + c.page + "\n  Dolný priepust\n    L1 = "))
            << outcome.output;
    }
    EXPECT_EQ(RunCli(kEightOhm + "--lowpass LR4 --highpass BW3").output, plain + kLr4Bw3Page + "  Polarita: všetky vo fáze (predvolená)\n");
}

// The series line of each part as the cells have it: 0.82 / 0.800281 = +2.46 %,
// 10 / 10.5506 = -5.22 %, and 4.42097 lies above √(3.9·4.7) = 4.28, so 4.7: +6.31 %.
TEST(Alignments, SeriesAddsEachPartsStandardValue)
{
    const Outcome outcome = RunCli(kEightOhm + "--lowpass LR4 --highpass BW3 --series E12");
    EXPECT_EQ(outcome.status, 0);
    for (const char* line : {"\nLR4/BW3\n  Dolný priepust\n    L1 = 0.800281169917428 mH   E12: 0.82 mH (+2.46 %)\n"
                             "    C1 = 10.5505818299661 uF   E12: 10 uF (-5.22 %)\n",
                             "  Horný priepust\n    C1 = 4.42097064144154 uF   E12: 4.7 uF (+6.31 %)\n"})
        EXPECT_NE(outcome.output.find(line), std::string::npos) << outcome.output;
}

// LR2 sums flat with the tweeter (two-way) or the midrange (three-way) inverted;
// LR4/BW3 sums flatter in phase (1.08 dB against 6.44 dB from f/4 to 4f).
TEST(Alignments, TheListingStatesThePolarityAndInvertOverridesIt)
{
    const struct {
        std::string options;
        std::string polarity;
    } cases[] = {
        {kEightOhm + "--alignment LR2", "obrátený vysokotónový (predvolená)"},
        {kThreeWay + "--alignment LR2", "obrátený stredotónový (predvolená)"},
        {kEightOhm + "--lowpass LR4 --highpass BW3", "všetky vo fáze (predvolená)"},
        {kEightOhm + "--alignment LR2 --invert none", "všetky vo fáze (--invert)"},
        {kThreeWay + "--alignment LR4 --invert tweeter,woofer", "obrátené hlbokotónový, vysokotónový (--invert)"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(c.options);
        EXPECT_EQ(outcome.status, 0) << c.options;
        EXPECT_TRUE(outcome.output.ends_with("\n  Polarita: " + c.polarity + "\n")) << outcome.output;
    }
}

TEST(Alignments, JsonHasThePageWithItsPartsAndPolarities)
{
    const Outcome outcome = RunCli(kEightOhm + "--lowpass LR4 --highpass BW3 --series E12 --invert tweeter --json");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.output.find(
                  ", \"alignment\": {\"page\": \"LR4/BW3\", \"low_pass\": \"LR4\", \"high_pass\": \"BW3\", "
                  "\"sections\": [{\"section\": \"LP\", \"caption\": \"Dolný priepust\", \"driver\": \"woofer\", "
                  "\"parts\": [{\"label\": \"L1\", \"placement\": \"series\", \"unit\": \"mH\", \"text\": "
                  "\"0.800281169917428\", \"standard\": {\"text\": \"0.82\", \"deviation\": 2.463987761}}, "),
              std::string::npos)
        << outcome.output;
    const Outcome read = RunCommand(
        std::string(CROSSOVER_CALC) + " " + kEightOhm + "--lowpass LR4 --highpass BW3 --invert tweeter --json "
        "| python3 -c 'import json, sys\n"
        "a = json.load(sys.stdin)[\"alignment\"]\n"
        "for s in a[\"sections\"]:\n"
        "  print(s[\"section\"], s[\"driver\"], [(p[\"label\"], p[\"placement\"], p[\"text\"], p[\"unit\"]) "
        "for p in s[\"parts\"]])\n"
        "print(a[\"default_inverted\"], a[\"inverted\"])' 2>&1");
    EXPECT_EQ(read.output,
              "LP woofer [('L1', 'series', '0.800281169917428', 'mH'), ('C1', 'shunt', '10.5505818299661', 'uF'), "
              "('L2', 'series', '0.400140584958714', 'mH'), ('C2', 'shunt', '2.34457373999246', 'uF')]\n"
              "HP tweeter [('C1', 'series', '4.42097064144154', 'uF'), ('L1', 'shunt', '0.318309886183791', 'mH'), "
              "('C2', 'series', '13.2629119243246', 'uF')]\n"
              "[] ['tweeter']\n");

    // Parts beyond the extended range end the run as the calculation's overflow
    // does: at 4E-4928 Hz every cell fits, BES3's high-pass C2 (1.7 times the
    // 18 dB/okt. C6) does not.
    const Outcome overflow = RunCli(kEightOhm + "--base 4E-4928 --alignment BES3 --json");
    EXPECT_EQ(overflow.status, 1);
    EXPECT_TRUE(overflow.output.ends_with("\"error\": \"Floating point overflow.\", \"shown\": true}\n"))
        << overflow.output;

    // A calculation without results has no page.
    const Outcome notice = RunCli("--alignment LR4 --json");
    EXPECT_EQ(notice.status, 2);
    EXPECT_EQ(notice.output.find("alignment"), std::string::npos);
}

TEST(Alignments, HelpNamesTheOptionsAndTheNames)
{
    // Read as prose: the wrapping of the help text is not what this pins down.
    std::string help;
    for (const char c : RunCli("--help").output)
        if (!std::isspace(static_cast<unsigned char>(c)) || (!help.empty() && help.back() != ' '))
            help += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    for (const char* text : {" Alignments (an extra page beside the slope pages): --alignment NAME ", " --lowpass NAME ",
                             " --highpass NAME ", " BW1, BW2, BW3, BW4, LR2, LR4, BES2, BES3 or BES4 "})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

TEST_F(AlignmentFiles, UnknownNamesAreUsageErrorsThatListTheNames)
{
    const std::string out = " --response " + Path("r.csv");
    for (const char* options : {"--alignment LR3", "--lowpass lr4", "--highpass BW5", "--alignment ''",
                                "--lowpass LR4 --highpass 'LR4 '", "--alignment"}) {
        const Outcome outcome = RunCli(kEightOhm + out + " " + options);
        EXPECT_EQ(outcome.status, 64) << options;
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 2) << outcome.output;
        if (std::string(options) != "--alignment") {
            EXPECT_NE(outcome.output.find(" is BW1, BW2, BW3, BW4, LR2, LR4, BES2, BES3 or BES4: "), std::string::npos)
                << outcome.output;
        }
    }
    EXPECT_EQ(RunCli(kEightOhm + "--highpass BW5").output,
              "crossover-calc: --highpass is BW1, BW2, BW3, BW4, LR2, LR4, BES2, BES3 or BES4: BW5\n"
              "Try 'crossover-calc --help' for more information.\n");
    EXPECT_TRUE(Empty());
}

// At the crossover the LR4 low-pass is 1/(j√2)² = -1/2 (-6.02 dB) and the BW3
// high-pass, 1/(u³ + 2u² + 2u + 1) at u = 1/s = -j, is 1/(-1 - j) = (-1 + j)/2
// (-3.01 dB); in phase they add to -1 + j/2, +0.969 dB.
TEST_F(AlignmentFiles, CsvHasTheAsymmetricPageExactAndAsBuilt)
{
    const std::string csv = Path("a.csv");
    ASSERT_EQ(RunCli(kEightOhm + "--lowpass LR4 --highpass BW3 --series E12 --from 3000 --to 30000 "
                     "--points-per-decade 1 --response " + csv).status, 0);
    const ResponseCsv table(csv);
    ASSERT_EQ(table.Rows(), 2u);
    const struct {
        const char* column;
        long double value;
    } cases[] = {
        {"LR4/BW3-LP-level-dB", -6.0205999133L},
        {"LR4/BW3-HP-level-dB", -3.0102999566L},
        {"LR4/BW3-SUM-level-dB", 0.9691001301L},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(table.Has(c.column)) << c.column;
        EXPECT_NEAR(table[c.column][0], c.value, 1e-9L) << c.column;
    }
    for (const char* name : {"LR4/BW3-LOAD-ohm", "LR4/BW3-LP-impedance-ohm", "E12-LR4/BW3-SUM-level-dB",
                             "E12-LR4/BW3-LOAD-ohm"})
        EXPECT_TRUE(table.Has(name)) << name;
    EXPECT_EQ(table.Names().back(), "E12-LR4/BW3-LOAD-phase-deg");
}

TEST_F(AlignmentFiles, LinkwitzRileyFourthOrderSumsFlatInPhase)
{
    const std::string csv = Path("lr4.csv");
    ASSERT_EQ(RunCli("--bands 2 --woofer 8 --tweeter 8 --base 2500 --alignment LR4 --decimal-separator . "
                     "--response " + csv).status, 0);
    const ResponseCsv table(csv);
    const std::string sum = "LR4-SUM-level-dB";
    ASSERT_TRUE(table.Has(sum));
    EXPECT_TRUE(table.Has("LR4-LOAD-ohm"));
    ASSERT_EQ(table.Rows(), 347u);
    long double largest = 0;
    for (const long double level : table[sum])
        largest = std::max(largest, std::fabs(level));
    EXPECT_LT(largest, 0.001L);

    // With the tweeter inverted the two sides cancel at the crossover.
    ASSERT_EQ(RunCli("--bands 2 --woofer 8 --tweeter 8 --base 2500 --alignment LR4 --decimal-separator . "
                     "--invert tweeter --from 2500 --to 25000 --points-per-decade 1 --response " + csv).status, 0);
    EXPECT_LT(ResponseCsv(csv)[sum].at(0), -100.0L);
}

TEST_F(AlignmentFiles, ThreeWayPageReachesEveryFormat)
{
    const std::string options = kThreeWay + "--lowpass LR4 --highpass BW3 --series E24 --points-per-decade 10 ";
    const std::string csv = Path("t.csv");
    ASSERT_EQ(RunCli(options + "--response " + csv).status, 0);
    const ResponseCsv table(csv);
    for (const char* name : {"LR4/BW3-LP-level-dB", "LR4/BW3-BP-level-dB", "LR4/BW3-HP-level-dB",
                             "LR4/BW3-BP-impedance-ohm", "E24-LR4/BW3-BP-level-dB"})
        EXPECT_TRUE(table.Has(name)) << name;

    const std::string json = Path("t.json");
    ASSERT_EQ(RunCli(options + "--response " + json).status, 0);
    const Outcome read = RunCommand("python3 -c 'import json, sys\n"
                                    "d = json.load(open(sys.argv[1]))\n"
                                    "for key in (\"exact\", \"as_built\"):\n"
                                    "  p = d[key][\"pages\"][-1]\n"
                                    "  print(key, p[\"page\"], p[\"id\"], [(s[\"section\"], s[\"polarity\"]) "
                                    "for s in p[\"sections\"]])' " + json + " 2>&1");
    EXPECT_EQ(read.output, "exact LR4/BW3 LR4/BW3 [('LP', 'normal'), ('BP', 'normal'), ('HP', 'normal')]\n"
                           "as_built LR4/BW3 LR4/BW3 [('LP', 'normal'), ('BP', 'normal'), ('HP', 'normal')]\n");

    // One row more than the three slope pages, named after the alignment.
    const std::string svg = Path("t.svg");
    ASSERT_EQ(RunCli(options + "--response " + svg).status, 0);
    std::ifstream file(svg);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(">LR4/BW3<"), std::string::npos);
    const std::string png = Path("t.png");
    const Outcome render = RunCommand("rsvg-convert -o " + png + " " + svg + " 2>&1");
    EXPECT_EQ(render.status, 0) << render.output;
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
}

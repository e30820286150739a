// crossover-calc's group delays in the response files and its step files.
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fresh_folder.h"
#include "response_csv.h"
#include "run_command.h"

namespace {

const std::string kData = MEASURED_DATA;
const std::string kTwoWay = std::string(CROSSOVER_CALC) + " --bands 2 --woofer 8 --tweeter 6 --base 3000 "
                            "--decimal-separator . ";

Outcome RunCli(const std::string& arguments) { return RunCommand(kTwoWay + arguments + " 2>&1"); }

// Python reads what this program wrote, knowing nothing of it.
Outcome Python(const std::string& script, const std::string& path)
{
    return RunCommand("python3 -c '" + script + "' " + path + " 2>&1");
}

class TimeFiles : public FreshFolder {};

TEST_F(TimeFiles, GroupDelaysAreColumnsAndMembersOnlyWhenAsked)
{
    const std::string grid = "--alignment LR4 --from 100 --to 10000 --points-per-decade 4 ";
    const std::string plain = Path("plain.csv"), delays = Path("delays.csv"), json = Path("delays.json");
    ASSERT_EQ(RunCli(grid + "--response " + plain).status, 0);
    ASSERT_EQ(RunCli(grid + "--group-delay --response " + delays).status, 0);
    ASSERT_EQ(RunCli(grid + "--group-delay --response " + json).status, 0);

    const ResponseCsv without(plain), with(delays);
    for (const std::string& name : without.Names())
        EXPECT_TRUE(with.Has(name)) << name;
    // Each gain's delay after its phase: 4 pages of two sections and a sum.
    EXPECT_EQ(with.Names().size(), without.Names().size() + 4 * 3);
    const std::vector<long double>& f = with["frequency-Hz"];
    for (std::size_t k = 0; k < f.size(); ++k) {
        // The LR4 sum is the second-order all-pass; the first-order sum is flat.
        const long double x = f[k] / 3000, w0 = 2 * std::numbers::pi_v<long double> * 3000;
        const long double allPass = 1000 * 2 * std::numbers::sqrt2_v<long double> * (1 + x * x) / (w0 * (1 + x * x * x * x));
        EXPECT_NEAR(with["LR4-SUM-group-delay-ms"][k], allPass, 1e-6L * allPass) << f[k];
        EXPECT_NEAR(with["6dB-SUM-group-delay-ms"][k], 0, 1e-12L) << f[k];
        EXPECT_GT(with["12dB-LP-group-delay-ms"][k], 0) << f[k];
    }

    const Outcome read = Python("import json, sys\n"
                                "d = json.load(open(sys.argv[1]))\n"
                                "for p in d[\"exact\"][\"pages\"]:\n"
                                "  print(p[\"id\"], len(p[\"sum_group_delay_ms\"]), "
                                "[len(s[\"group_delay_ms\"]) for s in p[\"sections\"]])",
                                json);
    EXPECT_EQ(read.output, "6dB 9 [9, 9]\n12dB 9 [9, 9]\n18dB 9 [9, 9]\nLR4 9 [9, 9]\n");
}

// The plot's group delay panels come with the option too: one under each page's level panel.
TEST_F(TimeFiles, GroupDelayPanelsAreDrawnOnlyWhenAsked)
{
    const auto panels = [&](const std::string& options) {
        const std::string svg = Path("plot.svg");
        EXPECT_EQ(RunCli("--alignment LR4 " + options + " --response " + svg).status, 0) << options;
        std::ifstream in(svg);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t count = 0;
        for (std::size_t at = text.find("Oneskorenie [ms]"); at != std::string::npos;
             at = text.find("Oneskorenie [ms]", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(panels(""), 0u);
    EXPECT_EQ(panels("--group-delay"), 4u);
    EXPECT_EQ(panels("--group-delay --page LR4"), 1u);
}

// A flat measured pressure with zero phase adds only its offset's delay.
TEST_F(TimeFiles, AcousticGroupDelayAddsTheOffsetsDelayToTheElectricalOne)
{
    const std::string csv = Path("spl.csv");
    ASSERT_EQ(RunCli("--group-delay --from 100 --to 10000 --points-per-decade 8 --driver woofer:frd=" + kData
                     + "/flat-90.frd --driver tweeter:frd=" + kData + "/flat-90.frd,offset=34.3 --response " + csv)
                  .status,
              0);
    const ResponseCsv row(csv);
    for (std::size_t k = 0; k < row.Rows(); ++k)
        for (const char* page : {"6dB", "12dB", "18dB"}) {
            const std::string id(page);
            EXPECT_NEAR(row[id + "-HP-spl-group-delay-ms"][k] - row[id + "-HP-group-delay-ms"][k], 0.1L, 1e-9L) << k;
            EXPECT_NEAR(row[id + "-LP-spl-group-delay-ms"][k], row[id + "-LP-group-delay-ms"][k], 1e-9L) << k;
            EXPECT_FALSE(std::isnan(row[id + "-SUM-spl-group-delay-ms"][k])) << k;
        }
}

TEST_F(TimeFiles, StepFilesStateTheirSamplingInEveryFormat)
{
    const std::string options = "--step-rate 96000 --step-points 1024 --step-sections --step ";
    const std::string csv = Path("step.csv"), json = Path("step.json"), svg = Path("step.svg");
    for (const std::string& path : {csv, json, svg})
        ASSERT_EQ(RunCli(options + path).status, 0) << path;

    const Outcome table = Python("import csv, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], newline=\"\")))\n"
                                 "notes = [r for r in rows if r[0].startswith(\"#\")]\n"
                                 "data = [r for r in rows if not r[0].startswith(\"#\")]\n"
                                 "print(notes[0], notes[1], data[0][:4], len(data) - 1, data[1][0], data[513][:2])",
                                 csv);
    EXPECT_EQ(table.output, "['# sample-rate-Hz', '96000'] ['# points', '1024'] "
                            "['time-ms', '6dB-SUM-step', '6dB-LP-step', '6dB-HP-step'] 1024 "
                            "-5.328125 ['0.005208333333', '1']\n");

    const Outcome data = Python("import json, sys\n"
                                "d = json.load(open(sys.argv[1]))\n"
                                "print(d[\"sample_rate_hz\"], d[\"points\"], len(d[\"times_ms\"]), \"taper\" in d, "
                                "[(p[\"id\"], len(p[\"sum_step\"]), [s[\"section\"] for s in p[\"sections\"]]) "
                                "for p in d[\"pages\"]])",
                                json);
    EXPECT_EQ(data.output, "96000 1024 1024 False [('6dB', 1024, ['LP', 'HP']), ('12dB', 1024, ['LP', 'HP']), "
                           "('18dB', 1024, ['LP', 'HP'])]\n");

    const Outcome render = RunCommand("rsvg-convert -o " + Path("step.png") + " " + svg + " 2>&1");
    EXPECT_EQ(render.status, 0) << render.output;
}

TEST_F(TimeFiles, MeasuredPressuresFadeOutsideTheirFilesAndTheFileSaysSo)
{
    const std::string csv = Path("step.csv");
    ASSERT_EQ(RunCli("--driver woofer:frd=" + kData + "/band-pass-no-phase.frd --driver tweeter:frd=" + kData
                     + "/flat-90.frd --step " + csv)
                  .status,
              0);
    const Outcome read = Python("import csv, sys\n"
                                "rows = list(csv.reader(open(sys.argv[1], newline=\"\")))\n"
                                "print([r[0] for r in rows if r[0].startswith(\"# taper\")], "
                                "[c for c in rows[6] if \"spl\" in c])",
                                csv);
    EXPECT_EQ(read.output, "['# taper'] ['6dB-SUM-spl-step-Pa', '12dB-SUM-spl-step-Pa', '18dB-SUM-spl-step-Pa']\n");
}

TEST_F(TimeFiles, BadStepOptionsAreUsageErrorsAndWriteNothing)
{
    const std::string step = " --step " + Path("s.csv");
    const char* const cases[] = {
        "--step-points 1000", "--step-points 32", "--step-points 2097152", "--step-points x", "--step-rate 500",
        "--step-rate 20000000", "--step-rate 44100.5", "--step-rate 48k",
    };
    for (const char* options : cases) {
        const Outcome outcome = RunCli(std::string(options) + step);
        EXPECT_EQ(outcome.status, 64) << options;
        EXPECT_EQ(outcome.output.rfind("crossover-calc: --step-", 0), 0u) << outcome.output;
    }
    for (const std::string& options : {" --step " + Path("s.png"), step + " --response " + Path("s.csv")}) {
        const Outcome outcome = RunCli(options);
        EXPECT_EQ(outcome.status, 64) << options;
    }
    EXPECT_TRUE(Names().empty());
}

}  // namespace

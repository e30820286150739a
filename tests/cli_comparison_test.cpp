// crossover-calc's reference design and measured overlay beside the design's own curves.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fresh_folder.h"
#include "response_csv.h"
#include "run_command.h"

namespace {

const std::string kData = TEST_DATA;
const std::string kCli = std::string(CROSSOVER_CALC) + " --decimal-separator . ";
const std::string kTwoWay = "--bands 2 --woofer 8 --tweeter 6 --base 3000 ";

Outcome RunCli(const std::string& arguments) { return RunCommand(kCli + arguments + " 2>&1"); }

std::string Text(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The rows after the "#" lines, as written.
std::vector<std::vector<std::string>> Fields(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#"))
            continue;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> row;
        std::size_t start = 0;
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            row.push_back(line.substr(start, comma - start));
        row.push_back(line.substr(start));
        rows.push_back(std::move(row));
    }
    return rows;
}

class Comparison : public FreshFolder {
protected:
    void SetUp() override
    {
        FreshFolder::SetUp();
        // An earlier design: another crossover frequency, and a grid of its own that the reference does not keep.
        ASSERT_EQ(RunCli(kTwoWay + "--from 20 --to 20000 --points-per-decade 3 --save-design " + Path("design.json"))
                      .status,
                  0);
        ASSERT_EQ(RunCli("--bands 2 --woofer 8 --tweeter 6 --base 2200 --from 50 --to 500 --save-design "
                         + Path("earlier.json"))
                      .status,
                  0);
    }
    std::string Design() const { return "--design " + Path("design.json") + " "; }
    std::string Earlier() const { return "--reference " + Path("earlier.json") + " "; }
    std::string Overlay() const { return "--overlay " + kData + "/band-pass-no-phase.frd "; }
};

TEST_F(Comparison, ReferenceAndOverlayAppearInEveryResponseFormatWithTheirPrefixes)
{
    const std::string both = Design() + Earlier() + Overlay() + "--overlay-difference --group-delay ";
    ASSERT_EQ(RunCli(both + "--response " + Path("r.csv")).status, 0);
    const ResponseCsv csv(Path("r.csv"));
    ASSERT_EQ(csv.Rows(), 10u);  // the design's grid, not the reference's
    for (const char* name : {"REF-6dB-LP-level-dB", "REF-12dB-SUM-level-dB", "REF-18dB-SUM-group-delay-ms",
                             "REF-18dB-LOAD-ohm", "OVERLAY-spl-dB", "OVERLAY-spl-phase-deg", "OVERLAY-extrapolated",
                             "OVERLAY-12dB-difference-level-dB", "OVERLAY-12dB-difference-phase-deg"})
        EXPECT_TRUE(csv.Has(name)) << name;
    // The reference's own crossover: its sections meet 3 dB down at 2200 Hz, not 3000 Hz.
    EXPECT_FALSE(std::isnan(csv["REF-12dB-SUM-level-dB"][9]));
    EXPECT_NE(csv["REF-12dB-LP-level-dB"][6], csv["12dB-LP-level-dB"][6]);
    EXPECT_NE(Text(Path("r.csv")).find("# overlay-phase,computed\r\n"), std::string::npos);

    ASSERT_EQ(RunCli(both + "--response " + Path("r.json")).status, 0);
    const auto json = nlohmann::json::parse(Text(Path("r.json")));
    ASSERT_TRUE(json.contains("reference"));
    EXPECT_EQ(json["reference"]["design"], Path("earlier.json"));
    std::vector<std::string> ids;
    for (const auto& page : json["reference"]["pages"])
        ids.push_back(page["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"REF-6dB", "REF-12dB", "REF-18dB"}));
    EXPECT_EQ(json["reference"]["pages"][1]["sum_level_db"].size(), 10u);
    EXPECT_EQ(json["overlay"]["file"], kData + "/band-pass-no-phase.frd");
    EXPECT_EQ(json["overlay"]["pressure_phase"], "computed");
    EXPECT_EQ(json["overlay"]["spl_db"].size(), 10u);
    EXPECT_EQ(json["overlay"]["differences"][2]["id"], "18dB");
    EXPECT_EQ(json["overlay"]["differences"][2]["difference_level_db"].size(), 10u);

    ASSERT_EQ(RunCli(both + "--response " + Path("r.svg")).status, 0);
    const std::string svg = Text(Path("r.svg"));
    EXPECT_NE(svg.find("Porovnanie (čiarkované, svetlejšie): " + Path("earlier.json")), std::string::npos);
    EXPECT_NE(svg.find("Meranie (oranžové): " + kData + "/band-pass-no-phase.frd"), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray=\"10"), std::string::npos);  // the reference's dash
    EXPECT_NE(svg.find("#e08a00"), std::string::npos);               // the measurement's colour
}

TEST_F(Comparison, ReferenceStepsFollowTheDesignsInEveryStepFormat)
{
    const std::string run = Design() + Earlier() + "--step-points 256 --step-sections --step ";
    ASSERT_EQ(RunCli(run + Path("s.csv")).status, 0);
    const ResponseCsv csv(Path("s.csv"));
    EXPECT_EQ(csv.Rows(), 256u);
    for (const char* name : {"12dB-SUM-step", "REF-6dB-SUM-step", "REF-12dB-LP-step", "REF-18dB-HP-step"})
        EXPECT_TRUE(csv.Has(name)) << name;
    ASSERT_EQ(RunCli(run + Path("s.json")).status, 0);
    const auto json = nlohmann::json::parse(Text(Path("s.json")));
    EXPECT_EQ(json["reference_pages"][0]["id"], "REF-6dB");
    EXPECT_EQ(json["reference_pages"][0]["sum_step"].size(), 256u);
    ASSERT_EQ(RunCli(run + Path("s.svg")).status, 0);
    EXPECT_NE(Text(Path("s.svg")).find("Porovnanie"), std::string::npos);
}

// The design against itself: every traced value of the reference is the design's own, to the last digit.
TEST_F(Comparison, DesignAgainstItselfGivesIdenticalTraces)
{
    const std::string self = "--reference " + Path("design.json") + " ";
    const std::string drivers = "--alignment LR4 --driver woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42 --driver tweeter:frd="
                                + kData + "/flat-90.frd,offset=20 --group-delay ";
    ASSERT_EQ(RunCli(Design() + drivers + "--save-design " + Path("measured.json")).status, 0);
    for (const std::string& design : {Design(), "--design " + Path("measured.json") + " "}) {
        const std::string reference = "--reference " + Path(design == Design() ? "design.json" : "measured.json") + " ";
        ASSERT_EQ(RunCli(design + reference + "--response " + Path("self.csv") + " --step-points 128 --step "
                         + Path("self-step.csv"))
                      .status,
                  0);
        for (const std::string file : {"self.csv", "self-step.csv"}) {
            const auto rows = Fields(Path(file));
            ASSERT_GT(rows.size(), 1u);
            const std::vector<std::string>& names = rows.front();
            std::size_t compared = 0;
            for (std::size_t r = 0; r < names.size(); ++r) {
                if (!names[r].starts_with("REF-"))
                    continue;
                const auto own = std::find(names.begin(), names.end(), names[r].substr(4));
                ASSERT_NE(own, names.end()) << names[r];
                const std::size_t o = static_cast<std::size_t>(own - names.begin());
                for (std::size_t row = 1; row < rows.size(); ++row)
                    ASSERT_EQ(rows[row][r], rows[row][o]) << file << ' ' << names[r] << " row " << row;
                ++compared;
            }
            EXPECT_GE(compared, file == "self.csv" ? 36u : 3u) << file;
        }
    }
}

// Measured minus predicted: the electrical sum without pressure files, the SPL sum with them.
TEST_F(Comparison, OverlayDifferenceIsTheMeasurementMinusTheSum)
{
    const std::string pressures = "--driver woofer:frd=" + kData + "/flat-90.frd --driver tweeter:frd=" + kData
                                  + "/band-pass-no-phase.frd,offset=30 ";
    for (const std::string& drivers : {std::string(), pressures}) {
        const bool spl = !drivers.empty();
        ASSERT_EQ(RunCli(Design() + drivers + Overlay() + "--overlay-difference --points-per-decade 24 --to 60000 --response "
                         + Path("d.csv"))
                      .status,
                  0);
        const ResponseCsv csv(Path("d.csv"));
        ASSERT_GT(csv.Rows(), 50u);
        for (const char* page : {"6dB", "12dB", "18dB"}) {
            const std::string id(page);
            const std::string sum = id + (spl ? "-SUM-spl-dB" : "-SUM-level-dB");
            const std::string sumPhase = id + (spl ? "-SUM-spl-phase-deg" : "-SUM-phase-deg");
            for (std::size_t k = 0; k < csv.Rows(); ++k) {
                EXPECT_NEAR(csv["OVERLAY-" + id + "-difference-level-dB"][k], csv["OVERLAY-spl-dB"][k] - csv[sum][k],
                            1e-7L)
                    << id << ' ' << k;
                const long double phase = csv["OVERLAY-spl-phase-deg"][k] - csv[sumPhase][k];
                const long double turns = std::remainder(phase - csv["OVERLAY-" + id + "-difference-phase-deg"][k], 360.0L);
                EXPECT_NEAR(turns, 0, 1e-6L) << id << ' ' << k;
            }
        }
        // Outside the file's rows the grid is marked, inside not.
        EXPECT_EQ(csv["OVERLAY-extrapolated"].front(), 0);
        EXPECT_EQ(csv["OVERLAY-extrapolated"].back(), 1);
    }
}

TEST_F(Comparison, WithoutTheDifferenceNoDifferenceIsWritten)
{
    ASSERT_EQ(RunCli(Design() + Overlay() + "--response " + Path("o.csv")).status, 0);
    const ResponseCsv csv(Path("o.csv"));
    EXPECT_TRUE(csv.Has("OVERLAY-spl-dB"));
    for (const std::string& name : csv.Names())
        EXPECT_EQ(name.find("difference"), std::string::npos) << name;
}

TEST_F(Comparison, FaultsAreSaidAsTheOtherOptionsSayThem)
{
    std::ofstream(Path("bad.frd")) << "10 90 0\nnot a number\n";
    std::ofstream(Path("broken.json")) << "{\"format\": ";
    // The calculation's own error, which the file is saved with all the same.
    ASSERT_EQ(RunCli("--bands 2 --woofer -8 --tweeter 6 --base 3000 --save-design " + Path("faulty.json")).status, 1);
    std::string text = Text(Path("earlier.json"));
    text.replace(text.find("\"woofer\": 8"), 11, "\"woofer\": \"osem\"");
    std::ofstream(Path("unread.json")) << text;
    const std::string response = "--response " + Path("x.csv");
    const struct {
        std::string arguments;
        int status;
        std::string starts;  // of the one line said
    } cases[] = {
        {"--overlay " + Path("missing.frd") + " " + response, 66, Path("missing.frd") + ": cannot be read"},
        {"--overlay " + Path("bad.frd") + " " + response, 65, Path("bad.frd") + ":2: "},
        {"--reference " + Path("missing.json") + " " + response, 66, Path("missing.json") + ": cannot be read"},
        {"--reference " + Path("broken.json") + " " + response, 65, Path("broken.json") + ": "},
        {"--reference " + Path("faulty.json") + " " + response, 65, Path("faulty.json") + ": "},
        {"--reference " + Path("unread.json") + " " + response, 65, Path("unread.json") + ": "},
        {"--reference " + Path("earlier.json") + " --step " + Path("r.csv") + " --overlay " + kData + "/flat-90.frd", 64,
         "--overlay goes with --response"},
        {"--overlay-difference " + response, 64, "--overlay-difference goes with --overlay"},
        {"--reference " + Path("earlier.json"), 64, "--reference goes with --response or --step"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCommand(kCli + Design() + c.arguments + " --json 2>&1 >/dev/null");
        EXPECT_EQ(outcome.status, c.status) << c.arguments;
        EXPECT_TRUE(outcome.output.starts_with("crossover-calc: " + c.starts)) << c.arguments << "\n" << outcome.output;
        EXPECT_EQ(outcome.status == 64 ? 2 : 1, std::count(outcome.output.begin(), outcome.output.end(), '\n'))
            << outcome.output;
        EXPECT_FALSE(std::filesystem::exists(Path("x.csv"))) << c.arguments;
    }
}

}  // namespace

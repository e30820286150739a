// crossover-calc --netlist: the netlist, simulated by ngspice as a separate
// program, gives every driver the level and phase of the program's own response.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fresh_folder.h"
#include "response_csv.h"
#include "cli_faults.h"

namespace {

Outcome RunCli(const std::string& arguments) { return RunCommand(std::string(CROSSOVER_CALC) + " " + arguments + " 2>&1"); }
// What the program writes to standard error alone.
const std::string kTwoWay = "--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator . ";
const std::string kThreeWay =
    "--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000 --decimal-separator . ";
const std::string kModels = "--driver woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42 "
                            "--driver tweeter:re=4.7,le=0.05,fs=800,qms=2.4,qes=1.1 ";
// Three whole decades, so that SPICE's steps of a decade's 1/24 are the grid's own points.
const std::string kGrid = "--from 20 --to 20000 --points-per-decade 24 ";

bool NgspiceInstalled() { return RunCommand("command -v ngspice >/dev/null 2>&1").status == 0; }

// The columns of ngspice's .print tables by name, each down the Index; ngspice
// splits a wide table and repeats its header, which names the columns that follow.
std::map<std::string, std::vector<long double>> PrintedColumns(const std::string& output)
{
    std::map<std::string, std::vector<long double>> columns;
    std::vector<std::string> names;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Index") {
            names.clear();
            for (std::string name; fields >> name;)
                names.push_back(name);
        } else if (!names.empty() && !first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) {
            const std::size_t index = std::stoul(first);
            for (const std::string& name : names) {
                std::string value;
                fields >> value;
                auto& column = columns[name];
                column.resize(std::max(column.size(), index + 1), NAN);
                column[index] = std::strtold(value.c_str(), nullptr);
            }
        }
    }
    return columns;
}

long double DegreesApart(long double a, long double b)
{
    const long double d = std::remainder(a - b, 360.0L);
    return std::fabs(d);
}

struct SpicePage {
    const char* name;
    std::string options;
    std::string page;
    std::string csvPrefix;  // the as-built columns' series
    std::vector<std::pair<std::string, std::string>> drivers;  // section id, driver id
};

// A failure names the page by its row, not by its bytes.
void PrintTo(const SpicePage& page, std::ostream* out) { *out << page.name; }

const std::vector<std::pair<std::string, std::string>> kTwoWayDrivers = {{"LP", "woofer"}, {"HP", "tweeter"}};
const std::vector<std::pair<std::string, std::string>> kThreeWayDrivers = {
    {"LP", "woofer"}, {"BP", "midrange"}, {"HP", "tweeter"}};

const SpicePage kSpicePages[] = {
    {"TwoWay6dB", kTwoWay, "6dB", "", kTwoWayDrivers},
    {"TwoWay12dBPadded", kTwoWay + "--attenuation 3", "12dB", "", kTwoWayDrivers},
    {"TwoWay18dBModelsWithZobelAndNotchAndCoils",
     kTwoWay + kModels + "--attenuation 2 --wire 0.8 --dcr 18dB-LP-L1=0.31", "18dB", "", kTwoWayDrivers},
    {"TwoWay12dBModelsZobelOnlyAsBuilt", kTwoWay + kModels + "--compensate zobel --series E12 --built", "12dB", "E12-",
     kTwoWayDrivers},
    {"TwoWayLr4", kTwoWay + kModels + "--alignment LR4 --wire 1", "LR4", "", kTwoWayDrivers},
    {"TwoWayLr4Bw3AsBuilt", kTwoWay + "--lowpass LR4 --highpass BW3 --series E24 --built", "LR4/BW3", "E24-",
     kTwoWayDrivers},
    {"ThreeWay6dB", kThreeWay, "6dB", "", kThreeWayDrivers},
    {"ThreeWay12dBPaddedWithNotch", kThreeWay + kModels + "--compensate notch --attenuation 4", "12dB", "",
     kThreeWayDrivers},
    {"ThreeWay18dBAsBuilt", kThreeWay + kModels + "--wire 1 --series E12 --built", "18dB", "E12-", kThreeWayDrivers},
    {"ThreeWayLr4", kThreeWay + "--alignment LR4 --attenuation 3", "LR4", "", kThreeWayDrivers},
};

class NetlistPages : public FreshFolder, public ::testing::WithParamInterface<SpicePage> {};

TEST_P(NetlistPages, NgspiceGivesEveryDriverTheResponsesLevelAndPhase)
{
    if (!NgspiceInstalled())
        GTEST_SKIP() << "ngspice is not installed";
    const SpicePage& c = GetParam();
    const Outcome written = RunCli(c.options + " " + kGrid + "--netlist " + Path("page.cir") + " --page " + c.page
                                   + " --response " + Path("page.csv"));
    ASSERT_EQ(written.status, 0) << written.output;
    // Fifteen digits, so the comparison is of the circuits and not of ngspice's printing.
    std::ofstream(Path(".spiceinit")) << "set numdgt=15\n";
    const Outcome simulated = RunCommand("cd " + folder_.string() + " && ngspice -b page.cir 2>&1");
    ASSERT_EQ(simulated.status, 0) << simulated.output;

    const auto printed = PrintedColumns(simulated.output);
    const ResponseCsv csv(Path("page.csv"));
    const auto& frequencies = printed.at("frequency");
    ASSERT_EQ(frequencies.size(), csv.Rows());
    for (std::size_t k = 0; k < csv.Rows(); ++k)
        ASSERT_NEAR(frequencies[k] / csv["frequency-Hz"][k], 1.0L, 1e-9L) << k;
    for (const auto& [section, driver] : c.drivers) {
        const std::string column = c.csvPrefix + c.page + "-" + section;
        const auto& level = csv[column + "-level-dB"];
        const auto& phase = csv[column + "-phase-deg"];
        const auto& db = printed.at("vdb(" + driver + ")");
        const auto& radians = printed.at("vp(" + driver + ")");
        ASSERT_EQ(db.size(), csv.Rows()) << driver;
        long double worstDb = 0, worstDeg = 0;
        for (std::size_t k = 0; k < csv.Rows(); ++k) {
            worstDb = std::max(worstDb, std::fabs(db[k] - level[k]));
            worstDeg = std::max(worstDeg, DegreesApart(radians[k] * 180 / std::numbers::pi_v<long double>, phase[k]));
        }
        EXPECT_LT(worstDb, 1e-6L) << driver;
        EXPECT_LT(worstDeg, 1e-4L) << driver;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, NetlistPages, ::testing::ValuesIn(kSpicePages),
                         [](const auto& info) { return std::string(info.param.name); });

class NetlistFiles : public FreshFolder {};

TEST_F(NetlistFiles, AMeasuredImpedanceIsItsNominalResistanceAndSaysSo)
{
    const std::string zma = std::string(TEST_DATA) + "/woofer-model.zma";
    const Outcome written = RunCliErrors(kTwoWay + "--driver woofer:re=6.2,le=0.9,zma=" + zma + " --netlist "
                                         + Path("page.cir") + " --page 12dB");
    ASSERT_EQ(written.status, 0) << written.output;
    const std::string line = "the netlist's woofer is its nominal 8 ohm resistance: its measured impedance (" + zma
                             + ") is no SPICE element";
    EXPECT_EQ(written.output, "crossover-calc: " + line + "\n");
    std::ifstream in(Path("page.cir"));
    const std::string netlist((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(netlist.find("\n* " + line + "\n"), std::string::npos) << netlist;
    EXPECT_NE(netlist.find("\nR_woofer woofer 0 8\n"), std::string::npos) << netlist;
    // The Zobel stays across the stand-in, as it is across the measurement.
    EXPECT_NE(netlist.find("\nR_woofer_Rz woofer woofer_zobel1 6.2\n"), std::string::npos) << netlist;
}

TEST_F(NetlistFiles, FaultsAreWordedLikeTheOtherOptionsAndWriteNothing)
{
    const std::string file = Path("page.cir");
    ExpectCliFaults(kTwoWay, {
        {"--netlist " + file, 64, "--netlist needs --page"},
        {"--page 6dB", 64, "--page goes with --netlist, --build-sheet or an SVG --response"},
        {"--page 6dB --response " + Path("page.csv"), 64, "--page goes with --netlist, --build-sheet or an SVG --response"},
        {"--page 24dB --response " + Path("page.svg"), 64, "--page is 6dB, 12dB or 18dB for this design: 24dB"},
        {"--built --series E12", 64, "--built goes with --netlist"},
        {"--netlist " + file + " --page 24dB", 64, "--page is 6dB, 12dB or 18dB for this design: 24dB"},
        {"--netlist " + file + " --page LR4 --lowpass LR4 --highpass BW3", 64,
         "--page is 6dB, 12dB, 18dB or LR4/BW3 for this design: LR4"},
        {"--netlist " + file + " --page 6dB --built", 64, "--built needs --series"},
        {"--netlist " + file + " --page 6dB --save-design " + file, 64,
         "--netlist names the same file as --response, --save-design or --step: " + file},
        {"--netlist " + Path("missing/page.cir") + " --page 6dB", 73,
         "cannot write " + Path("missing/page.cir") + ": "},
    }, [&] { return Names().empty(); });
}

// A drawn curve: its pen and its points.
struct SvgCurve {
    std::string pen;
    std::vector<std::pair<double, double>> points;
};

// The solid curves of an SVG file; as built, dashed, a page alone draws apart.
std::vector<SvgCurve> SolidCurves(const std::string& path)
{
    std::ifstream in(path);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string open = "<path d=\"", unfilled = "\" fill=\"none\" ";
    std::vector<SvgCurve> curves;
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        const std::size_t from = at + open.size(), to = svg.find('"', from);
        if (svg.compare(to, unfilled.size(), unfilled) != 0)
            continue;
        const std::size_t penFrom = to + unfilled.size(), penTo = svg.find("/>", penFrom);
        SvgCurve curve{svg.substr(penFrom, penTo - penFrom), {}};
        if (curve.pen.find("dasharray") != std::string::npos)
            continue;
        // "M12.5 30L13 31.25…": a letter, x, a space, y.
        std::istringstream d(svg.substr(from, to - from));
        char command = 0;
        double x = 0, y = 0;
        while (d >> command >> x >> y)
            curve.points.push_back({x, y});
        curves.push_back(std::move(curve));
    }
    return curves;
}

// One page drawn alone has the curves of that page in the file of every page,
// point for point, one row lower there: the pages share their scales.
TEST_F(NetlistFiles, OnePagesSvgHasTheCurvesOfThatPageInTheFullFile)
{
    const std::string threeWay = "--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000 --series E12 "
                                 "--driver woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42 ";
    ASSERT_EQ(RunCliErrors(threeWay + "--response " + Path("all.svg")).status, 0);
    for (const char* page : {"6dB", "18dB"}) {
        ASSERT_EQ(RunCliErrors(threeWay + "--response " + Path("one.svg") + " --page " + page).status, 0);
        const std::vector<SvgCurve> all = SolidCurves(Path("all.svg")), one = SolidCurves(Path("one.svg"));
        ASSERT_GT(one.size(), 5u) << page;
        // A curve of the page's own, a row lower in the full file; the drivers' impedances are alike on every row.
        const auto lower = [&](const SvgCurve& curve, const SvgCurve& other, double dy) {
            if (other.pen != curve.pen || other.points.size() != curve.points.size())
                return false;
            for (std::size_t i = 0; i < curve.points.size(); ++i)
                if (other.points[i].first != curve.points[i].first
                    || std::fabs(other.points[i].second - curve.points[i].second - dy) > 0.11)
                    return false;
            return true;
        };
        const double shift = std::string(page) == "6dB" ? 0 : 2 * 272;
        for (const SvgCurve& curve : one)
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const SvgCurve& other) { return lower(curve, other, shift); }))
                << page << " " << curve.pen;
    }
}

}  // namespace

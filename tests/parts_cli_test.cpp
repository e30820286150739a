// crossover-calc's real parts: coil resistance, stress and tolerance bands.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "response_csv.h"
#include "run_command.h"

namespace {

// Sends standard error into the same stream, so the usage messages the tests compare arrive in
// Outcome.output. The arguments are joined into one command line without quoting, so a case that
// needs an empty argument has to write '' itself.
Outcome RunCli(const std::string& arguments) { return RunCommand(std::string(CROSSOVER_CALC) + " " + arguments + " 2>&1"); }

// An 8 Ω woofer and a 6 Ω tweeter crossed at 3 kHz, from which the expected numbers below are
// worked out. The separator is fixed so that values such as 0.5 read the same under any locale.
// The closing space is needed, because the tests append their options directly.
const std::string kTwoWay = "--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator . ";

// The process id keeps test processes that run at the same time apart; within one process the
// tests must choose different names. The extension matters: --response is read back as CSV, JSON
// or SVG according to it. Nothing deletes the file automatically, so each test removes its own.
std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "parts-" + std::to_string(getpid()) + "-" + name;
}

// Binary mode hands the bytes over unchanged, which the searches for "\r\n" and the byte-for-byte
// seed comparison rely on. A file that cannot be opened gives an empty string rather than an
// error, so it shows up only in the caller's expectations.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Each message must name the option and repeat the offending text. An id in --dcr is checked in
// two stages: LR5-LP-L1 is refused by its form alone, while LR4-LP-L1 is well formed and is
// refused only because the design has no such alignment page.
TEST(RealParts, BadValuesAreUsageErrors)
{
    // The rows probe the edges of each range. Zero is refused for wire, resistance, power and
    // voltage, but a tolerance may be 0 and must stay below 100. The largest seed is 2^64 − 1, so
    // the last row is one too many for 64 bits and must be refused rather than wrap to 0.
    const struct {
        std::string options;
        std::string message;
    } cases[] = {
        {"--wire 0", "--wire must be greater than 0: 0"},
        {"--wire -1", "--wire must be greater than 0: -1"},
        {"--wire abc", "--wire is not a number: abc"},
        {"--dcr 12dB-LP-L1=0", "--dcr 12dB-LP-L1 must be greater than 0: 0"},
        {"--dcr 12dB-LP-L1=x", "--dcr 12dB-LP-L1 is not a number: x"},
        {"--dcr 12dB-LP-C1=0.3", "--dcr takes inductor cells and ohms, e.g. 12dB-LP-L1=0.31: 12dB-LP-C1=0.3"},
        {"--dcr PAD-R1=0.3", "--dcr takes inductor cells and ohms, e.g. 12dB-LP-L1=0.31: PAD-R1=0.3"},
        {"--dcr 12dB-LP-L1", "--dcr takes inductor cells and ohms, e.g. 12dB-LP-L1=0.31: 12dB-LP-L1"},
        {"--dcr 12dB-LP-L1=0.3,12dB-LP-L1=0.4", "--dcr gives 12dB-LP-L1 twice: 12dB-LP-L1=0.3,12dB-LP-L1=0.4"},
        {"--dcr LR4-LP-L1=0.5", "--dcr LR4-LP-L1 is no coil of the design's alignment page"},
        {"--alignment LR4 --dcr LR4-LP-L3=0.5", "--dcr LR4-LP-L3 is no coil of the design's alignment page"},
        {"--alignment LR4 --dcr LR4-BP-L1=0.5", "--dcr LR4-BP-L1 is no coil of the design's alignment page"},
        {"--alignment LR4 --dcr LR4-LP-C1=0.5", "--dcr LR4-LP-C1 is no coil of the design's alignment page"},
        {"--alignment LR4 --dcr BW2-LP-L1=0.5", "--dcr BW2-LP-L1 is no coil of the design's alignment page"},
        {"--alignment LR4 --dcr LR4-LP-L1=0", "--dcr LR4-LP-L1 must be greater than 0: 0"},
        {"--dcr LR5-LP-L1=0.5", "--dcr takes inductor cells and ohms, e.g. 12dB-LP-L1=0.31: LR5-LP-L1=0.5"},
        {"--dcr LR4-LP-L1=0.3,LR4-LP-L1=0.4", "--dcr gives LR4-LP-L1 twice: LR4-LP-L1=0.3,LR4-LP-L1=0.4"},
        {"--power 0", "--power must be greater than 0: 0"},
        {"--voltage -3", "--voltage must be greater than 0: -3"},
        {"--power 10 --voltage 5", "--power and --voltage exclude each other"},
        {"--tolerance L=100", "--tolerance L is from 0 to below 100 percent: 100"},
        {"--tolerance C=-1", "--tolerance C is from 0 to below 100 percent: -1"},
        {"--tolerance R=five", "--tolerance R is not a number: five"},
        {"--tolerance X=5", "--tolerance takes L, C and R in percent, e.g. L=5,C=5,R=5: X=5"},
        {"--tolerance L=5,L=6", "--tolerance gives L twice: L=5,L=6"},
        {"--tolerance ''", "--tolerance takes L, C and R in percent, e.g. L=5,C=5,R=5: "},
        {"--samples 0", "--samples is a whole number from 1 to 100000: 0"},
        {"--samples 100001", "--samples is a whole number from 1 to 100000: 100001"},
        {"--samples 1.5", "--samples is a whole number from 1 to 100000: 1.5"},
        {"--seed -1", "--seed is a whole number from 0 to 18446744073709551615: -1"},
        {"--seed 18446744073709551616", "--seed is a whole number from 0 to 18446744073709551615: 18446744073709551616"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(kTwoWay + c.options);
        // 64 is EX_USAGE of sysexits.h, which tells a wrong command line from a failure during the
        // calculation.
        EXPECT_EQ(outcome.status, 64) << c.options;
        // Only the first line is compared, so further lines may follow the message. If there is no
        // line break, find gives npos and substr takes the whole output.
        EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')), "crossover-calc: " + c.message);
    }
}

TEST(RealParts, NumbersTakeTheDecimalSeparator)
{
    // With a comma, a new item starts only where a name and '=' follow.
    const Outcome outcome = RunCli("--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator , "
                                   "--dcr 6dB-LP-L1=0,5,12dB-LP-L1=0,25 --wire 1,2 --json");
    // In "0,5,12dB-LP-L1=0,25" the first comma is followed by "5", which has no '=' before the
    // next comma, so it is a decimal comma. The second is followed by "12dB-LP-L1=", so it starts
    // a new item. The result is 0.5 Ω and 0.25 Ω.
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const nlohmann::json json = nlohmann::json::parse(outcome.output);
    // The separator governs the options only: JSON numbers keep the point, or the parse above
    // would fail.
    EXPECT_EQ(json["coils"]["wire_mm"], 1.2);
    EXPECT_EQ(json["coils"]["cells"][0]["id"], "6dB-LP-L1");
    EXPECT_EQ(json["coils"]["cells"][0]["dcr_ohm"], 0.5);
    EXPECT_EQ(json["coils"]["cells"][0]["dcr"], "measured");
    EXPECT_EQ(json["coils"]["cells"][1]["id"], "12dB-LP-L1");
    EXPECT_EQ(json["coils"]["cells"][1]["dcr_ohm"], 0.25);
    // The third coil has no --dcr value, so its resistance comes from the 1.2 mm wire. A measured
    // value takes precedence over the estimate coil by coil, not for the whole design.
    EXPECT_EQ(json["coils"]["cells"][2]["dcr"], "estimated");
    // The separator is strict: with a comma chosen, "1.2" is a usage error and is not quietly read
    // as 1.2 or 12.
    EXPECT_EQ(RunCli("--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator , --wire 1.2").status, 64);
}

TEST(RealParts, WindingAndStressInTheListingAndTheJson)
{
    // The first-order coil is 8 Ω / (2π · 3 kHz) = 0.4244 mH. The search text runs from the
    // heading over the line break into the first coil, so it also fixes their order and the
    // wording.
    const Outcome listing = RunCli(kTwoWay + "--wire 1 --voltage 10");
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_NE(listing.output.find("Cievky: vzduchové, Brooksov tvar, medený drôt 1 mm\n  6dB-LP-L1 = 0.424413181578388 mH\n"),
              std::string::npos)
        << listing.output;
    EXPECT_NE(listing.output.find("sínus plného výkonu postupne pri každej frekvencii, najhorší prípad"), std::string::npos);

    // Starting the sweep at 1 Hz puts the worst case where it can be worked out by hand: the
    // coil's reactance is smallest there, so the current through coil and woofer is largest.
    const Outcome outcome = RunCli(kTwoWay + "--wire 1 --voltage 10 --from 1 --to 2 --json");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const nlohmann::json json = nlohmann::json::parse(outcome.output);
    const nlohmann::json& coil = json["coils"]["cells"][0];
    EXPECT_EQ(json["coils"]["enamel_allowance_mm"], 0.06);
    // No --dcr is given, so the resistance used in the circuit must be the one of the winding at
    // 20 °C.
    EXPECT_EQ(coil["winding"]["dcr_20c_ohm"], coil["dcr_ohm"]);
    // 1 mm copper: 0.017241 Ω·mm²/m over π/4 mm² is 21.952 mΩ per metre.
    const double perMetre = 0.017241 / (M_PI / 4);
    // The resistance follows the bare copper's 1 mm, not the diameter with the enamel allowance:
    // 10 m of wire would have 0.2195 Ω.
    EXPECT_NEAR(coil["dcr_ohm"].get<double>(), perMetre * coil["winding"]["wire_length_m"].get<double>(), 1e-9);
    EXPECT_NE(json["stress"]["convention"].get<std::string>().find("full-power sine"), std::string::npos);
    EXPECT_EQ(json["stress"]["volts_rms"], 10);
    // At 1 Hz the first-order low-pass is its coil and the woofer in series:
    // 10 V over 8 Ω and the coil's DCR (its reactance is 2.7 mΩ) is the current.
    const nlohmann::json& lowPass = json["stress"]["pages"][0]["sections"][0];
    EXPECT_EQ(lowPass["parts"][0]["id"], "6dB-LP-L1");
    EXPECT_EQ(lowPass["parts"][0]["measure"], "amperes_rms");
    EXPECT_EQ(lowPass["parts"][0]["frequency_hz"], 1);
    const double dcr = coil["dcr_ohm"].get<double>();
    // The 2.7 mΩ of reactance stands at right angles to more than 8 Ω, so it changes the current
    // by less than one part in a million and leaving it out stays within the tolerance.
    EXPECT_NEAR(lowPass["parts"][0]["value"].get<double>(), 10 / (8 + dcr), 1e-6);
    // The woofer's share of the 10 V is 10 · 8 / (8 + DCR), and its power is that voltage squared
    // over 8 Ω. Without coil resistance it would be 12.5 W.
    EXPECT_NEAR(lowPass["driver_watts"]["value"].get<double>(), std::pow(10 * 8 / (8 + dcr), 2) / 8, 1e-4);
}

// Taking the tweeter's 6 Ω instead would give √(50 · 6) = 17.32 V. The exit status is not asserted
// separately, since output that is not JSON makes the parse throw and the test fail.
TEST(RealParts, PowerIsIntoTheWoofersNominalImpedance)
{
    const nlohmann::json json = nlohmann::json::parse(RunCli(kTwoWay + "--power 50 --json").output);
    EXPECT_NEAR(json["stress"]["volts_rms"].get<double>(), 20.0, 1e-9);  // √(50 · 8)
    EXPECT_EQ(json["stress"]["watts_into_woofer_nominal"], 50);
}

TEST(RealParts, CoilResistanceLowersThePassBandByItsDivider)
{
    const std::string csv = TempPath("dcr.csv");
    // The sweep starts at 1 Hz, so row 0 of each column is the pass band. The E12 column must show
    // the same loss as the exact one: a measured resistance stays with its coil when the
    // inductance is rounded to a standard value.
    const Outcome outcome = RunCli(kTwoWay + "--dcr 6dB-LP-L1=0.5 --series E12 --from 1 --to 2 --response " + csv);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const ResponseCsv table(csv);
    std::filesystem::remove(csv);
    // 20·log10(8 / 8.5) = −0.526578774 dB; the coil's 2.7 mΩ of reactance at 1 Hz adds 4e-7 dB.
    for (const char* column : {"6dB-LP-level-dB", "E12-6dB-LP-level-dB"})
        EXPECT_NEAR(table[column].at(0), -0.526578774, 1e-6) << column;
    // The load shows the coil too: 8.5 Ω in parallel with the high-pass, open at 1 Hz.
    EXPECT_NEAR(table["12dB-LP-impedance-ohm"].at(0), 8.0, 1e-3);
    // Only the 6 dB coil was given a resistance and there is no --wire to estimate the others,
    // which is why the 12 dB section above stays at 8 Ω while this one shows 8 + 0.5.
    EXPECT_NEAR(table["6dB-LP-impedance-ohm"].at(0), 8.5, 1e-6);
}

TEST(RealParts, ToleranceBandsShrinkToTheExactCurveAndContainItOtherwise)
{
    const std::string zero = TempPath("zero.csv"), five = TempPath("five.csv");
    // With every tolerance at 0 each sample is the exact circuit, so both percentiles must equal
    // the curve without any rounding slack.
    ASSERT_EQ(RunCli(kTwoWay + "--tolerance L=0,C=0,R=0 --samples 40 --points-per-decade 8 --response " + zero).status, 0);
    ASSERT_EQ(RunCli(kTwoWay + "--tolerance L=5,C=5 --samples 200 --points-per-decade 8 --response " + five).status, 0);
    const ResponseCsv exact(zero), spread(five);
    std::filesystem::remove(zero);
    std::filesystem::remove(five);
    // The four traces cover a section's level, the sum, the load of a whole page and a section's
    // impedance, since each has a band of its own.
    for (const std::string trace : {"12dB-LP-level-dB", "12dB-SUM-level-dB", "18dB-LOAD-ohm", "6dB-HP-impedance-ohm"}) {
        EXPECT_EQ(exact[trace + "-p2.5"], exact[trace]) << trace;
        EXPECT_EQ(exact[trace + "-p97.5"], exact[trace]) << trace;
        const auto &value = spread[trace], &low = spread[trace + "-p2.5"], &high = spread[trace + "-p97.5"];
        // The loop below indexes all three columns by the length of the first, so a shorter band
        // column has to stop the test here.
        ASSERT_EQ(low.size(), value.size());
        ASSERT_EQ(high.size(), value.size());
        // One row with a visible width is enough. Deep in a pass band the parts hardly matter and
        // the band may close up, so asking for 0.01 dB or Ω in every row would be wrong.
        bool wider = false;
        for (std::size_t r = 0; r < value.size(); ++r) {
            EXPECT_LE(low[r], value[r] + 1e-12L) << trace << " row " << r;
            EXPECT_GE(high[r], value[r] - 1e-12L) << trace << " row " << r;
            wider = wider || high[r] - low[r] > 0.01L;
        }
        EXPECT_TRUE(wider) << trace;
    }
}

// The same seed must give the same file byte for byte, so nothing that changes from run to run,
// such as a time or the file's own name, may be written into it.
TEST(RealParts, ASeedRepeatsAndTheBandReachesEveryFormat)
{
    const std::string first = TempPath("first.json"), second = TempPath("second.json"), other = TempPath("other.json");
    const std::string options = kTwoWay + "--tolerance L=5,C=5,R=5 --samples 100 --points-per-decade 4 ";
    ASSERT_EQ(RunCli(options + "--seed 7 --response " + first).status, 0);
    ASSERT_EQ(RunCli(options + "--seed 7 --response " + second).status, 0);
    ASSERT_EQ(RunCli(options + "--seed 8 --response " + other).status, 0);
    const std::string text = Read(first);
    EXPECT_EQ(text, Read(second));
    EXPECT_NE(text, Read(other));
    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["tolerance"]["samples"], 100);
    EXPECT_EQ(json["tolerance"]["seed"], 7);
    EXPECT_EQ(json["tolerance"]["resistor_percent"], 5);
    const nlohmann::json& section = json["tolerance"]["pages"][1]["sections"][0];
    EXPECT_EQ(section["section"], "LP");
    // The band has one value for each frequency of the sweep, so readers can pair the arrays by
    // index.
    EXPECT_EQ(section["level_db_p2_5"].size(), json["frequencies_hz"].size());
    EXPECT_EQ(json["tolerance"]["pages"][1]["load_ohm_p97_5"].size(), json["frequencies_hz"].size());
    for (const std::string& path : {first, second, other})
        std::filesystem::remove(path);

    const std::string svg = TempPath("band.svg");
    ASSERT_EQ(RunCli(options + "--response " + svg).status, 0);
    const std::string plot = Read(svg);
    std::filesystem::remove(svg);
    // The plot is recognised by the opacity of its band and by the Slovak legend text, so a change
    // to either in the drawing has to be made here too.
    EXPECT_NE(plot.find("fill-opacity=\"0.18\""), std::string::npos);
    EXPECT_NE(plot.find("pásmo tolerancií"), std::string::npos);
}

// The alignment page's parts are real parts like the slope pages': their
// coils, their stress and their band, named "LR4-LP-L1".
TEST(RealParts, TheAlignmentPageHasItsCoilsAndItsStress)
{
    // The sweep from 1 to 1.01 Hz holds the worst case at practically one frequency, where the
    // expected current can be worked out from resistances alone.
    const Outcome outcome =
        RunCli(kTwoWay + "--alignment LR4 --wire 1 --dcr LR4-LP-L1=0.5 --power 10 --from 1 --to 1.01 --json");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const nlohmann::json json = nlohmann::json::parse(outcome.output);
    std::vector<std::string> coils;
    for (const nlohmann::json& coil : json["coils"]["cells"])
        if (coil["id"].get<std::string>().starts_with("LR4"))
            coils.push_back(coil["id"].get<std::string>() + " " + coil["dcr"].get<std::string>());
    // The coils come in the order low-pass, high-pass, and L1 before L2. The lookup of L2's
    // resistance further down depends on this and on the four being last in the list: size() − 3
    // is then LR4-LP-L2.
    EXPECT_EQ(coils, (std::vector<std::string>{"LR4-LP-L1 measured", "LR4-LP-L2 estimated", "LR4-HP-L1 estimated",
                                               "LR4-HP-L2 estimated"}));

    std::vector<std::string> pages;
    for (const nlohmann::json& page : json["stress"]["pages"])
        pages.push_back(page["id"]);
    EXPECT_EQ(pages, (std::vector<std::string>{"6dB", "12dB", "18dB", "LR4"}));
    const nlohmann::json& lowPass = json["stress"]["pages"][3]["sections"][0];
    std::vector<std::string> parts;
    for (const nlohmann::json& part : lowPass["parts"])
        parts.push_back(part["id"]);
    // The order is that of the ladder from the source to the woofer, so parts[0] is the coil that
    // carries the whole input current.
    EXPECT_EQ(parts, (std::vector<std::string>{"LR4-LP-L1", "LR4-LP-C1", "LR4-LP-L2", "LR4-LP-C2"}));
    // At 1 Hz the low-pass is its coils' resistances before the woofer: 0.5 Ω
    // measured and L2's estimate, whose reactances are a few milliohms.
    const double l2 = json["coils"]["cells"][json["coils"]["cells"].size() - 3]["dcr_ohm"].get<double>();
    // 10 W into the woofer's nominal 8 Ω is √80 = 8.944 V.
    const double volts = std::sqrt(10.0 * 8);
    EXPECT_NEAR(lowPass["parts"][0]["value"].get<double>(), volts / (8 + 0.5 + l2), 1e-4);
    // The tweeter behind the fourth-order high-pass takes next to nothing at 1 Hz.
    EXPECT_LT(json["stress"]["pages"][3]["sections"][1]["driver_watts"]["value"].get<double>(), 1e-9);

    const Outcome listing = RunCli(kTwoWay + "--alignment LR4 --power 10");
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_NE(listing.output.find("LR4\n  Dolný priepust\n    L1: "), std::string::npos) << listing.output;
    // The design has no --attenuation, so the pad's heading must not appear among the pages.
    EXPECT_EQ(listing.output.find("Zníženie citlivosti"), std::string::npos) << listing.output;
}

TEST(RealParts, TheAlignmentPageInTheResponsesPartsAndBand)
{
    const std::string ideal = TempPath("lr4-ideal.csv"), wound = TempPath("lr4-wound.csv");
    const std::string json = TempPath("lr4.json");
    const std::string options = kTwoWay + "--alignment LR4 --series E12 --points-per-decade 4 ";
    // Neither --wire nor --dcr is given, so these coils have no resistance and the table serves as
    // the reference for the wound coils of the next run.
    ASSERT_EQ(RunCli(options + "--response " + ideal).status, 0);
    ASSERT_EQ(RunCli(options + "--wire 0.5 --tolerance L=5,C=5 --samples 50 --response " + wound).status, 0);
    ASSERT_EQ(RunCli(options + "--tolerance L=5 --samples 20 --response " + json).status, 0);
    const ResponseCsv before(ideal), after(wound);
    // The wound table is kept as raw text as well, because the "#" lines are searched for in it
    // further down. Everything must be read before the files are removed.
    const std::string text = Read(wound), jsonText = Read(json);
    for (const std::string& path : {ideal, wound, json})
        std::filesystem::remove(path);

    // The coils' resistance lowers the woofer's pass band on the alignment page as on the slope pages.
    EXPECT_LT(after["LR4-LP-level-dB"].at(0), before["LR4-LP-level-dB"].at(0) - 0.1L);
    // The standard-value curves are compared with each other, not with the exact ones, so the drop
    // comes from the wire and not from rounding the parts.
    EXPECT_LT(after["E12-LR4-LP-level-dB"].at(0), before["E12-LR4-LP-level-dB"].at(0) - 0.1L);
    // The band has the alignment page's name and width; no page is named after the pad.
    const auto &value = after["LR4-SUM-level-dB"], &low = after["LR4-SUM-level-dB-p2.5"],
               &high = after["LR4-SUM-level-dB-p97.5"];
    bool wider = false;
    for (std::size_t r = 0; r < value.size(); ++r) {
        EXPECT_LE(low[r], value[r] + 1e-12L) << r;
        EXPECT_GE(high[r], value[r] - 1e-12L) << r;
        wider = wider || high[r] - low[r] > 0.01L;
    }
    EXPECT_TRUE(wider);
    for (const std::string& name : after.Names())
        EXPECT_FALSE(name.starts_with("PAD")) << name;
    // The "#" lines give every part, exact and as built.
    for (const char* line : {"\n# LR4-LP-L1-mH,", "\n# LR4-HP-C2-uF,", "\n# E12-LR4-LP-C2-uF,", "\n# E12-LR4-HP-L2-mH,"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    const nlohmann::json response = nlohmann::json::parse(jsonText);
    std::vector<std::string> cells, built;
    for (const nlohmann::json& cell : response["exact"]["cells"])
        cells.push_back(cell["id"]);
    for (const nlohmann::json& cell : response["as_built"]["cells"])
        built.push_back(cell["id"]);
    EXPECT_EQ(cells.size(), 20u);  // 2 + 4 + 6 slope cells, 4 + 4 alignment parts
    EXPECT_EQ(cells.back(), "LR4-HP-L2");
    // The ids carry no series prefix in JSON, unlike the "E12-" names in the CSV, so both lists
    // must agree in content and order.
    EXPECT_EQ(built, cells);
    EXPECT_EQ(response["tolerance"]["pages"][3]["id"], "LR4");
}

// A part of the user's choosing is built as chosen, and every output names the
// computed value beside it: 2·8 Ω / (2π·3 kHz) = 0.848826363 mH for the 12 dB
// low-pass coil, 0.9 mH / (6.2 Ω)² = 23.41 µF for the Zobel capacitor.
TEST(RealParts, AChosenPartIsMarkedWithItsComputedValueEverywhere)
{
    const std::string options = kTwoWay + "--attenuation 3 --series E12 --driver woofer:re=6.2,le=0.9 "
                                           "--part 12dB-LP-L1=0.82 --part woofer-Cz=22 --from 1 --to 2 ";
    const Outcome listing = RunCli(options);
    ASSERT_EQ(listing.status, 0) << listing.output;
    // The listing prints the chosen value first, then "zadané, vypočítané" (given, computed) with
    // the calculated one. The leading spaces and closing line break tie the match to the whole
    // line.
    EXPECT_NE(listing.output.find("    L1 = 0.82 mH   zadané, vypočítané 0.848826363156775 mH\n"), std::string::npos)
        << listing.output;
    EXPECT_NE(listing.output.find("    Cz = 22 uF   zadané, vypočítané 23.4131113423517 uF\n"), std::string::npos)
        << listing.output;

    const nlohmann::json json = nlohmann::json::parse(RunCli(options + "--json").output);
    EXPECT_EQ(json["overrides"]["12dB-LP-L1"]["value"], 0.82);
    EXPECT_NEAR(json["overrides"]["12dB-LP-L1"]["computed"].get<double>(), 0.848826363, 1e-9);
    EXPECT_NEAR(json["overrides"]["woofer-Cz"]["computed"].get<double>(), 23.41311134, 1e-8);

    const std::string csv = TempPath("chosen.csv");
    const std::string saved = TempPath("chosen.json");
    // One run writes both files, so the table and the saved design come from the same options. In
    // the table each computed line must directly follow its chosen one. The E12 lines keep the
    // chosen 0.82 mH, while C1, left to the calculation at 3.316 µF, becomes 3.3 µF.
    ASSERT_EQ(RunCli(options + "--response " + csv + " --save-design " + saved).status, 0);
    const std::string table = Read(csv);
    for (const char* line : {"# 12dB-LP-L1-mH,0.82\r\n# computed-12dB-LP-L1-mH,0.8488263632\r\n",
                             "# woofer-Cz-uF,22\r\n# computed-woofer-Cz-uF,23.41311134\r\n", "# E12-12dB-LP-L1-mH,0.82\r\n",
                             "# E12-12dB-LP-C1-uF,3.3\r\n"})
        EXPECT_NE(table.find(line), std::string::npos) << line;

    // The design file keeps the choice: the same listing from it.
    const Outcome fromFile = RunCli("--decimal-separator . --design " + saved);
    // Apart from the separator nothing is repeated on the command line, so the drivers, the pad,
    // the series and both chosen parts must all come back from the file for the listings to match.
    EXPECT_EQ(fromFile.output, listing.output);
    std::filesystem::remove(csv);
    std::filesystem::remove(saved);
}

// The alignment page's part is marked as the slope pages' are.
TEST(RealParts, AChosenAlignmentPartIsMarkedInTheListing)
{
    // The option takes the full id LR4-LP-C1, while the listing shows the bare label C1 with the
    // calculated 10.55 µF beside the chosen 10 µF.
    const Outcome listing = RunCli(kTwoWay + "--alignment LR4 --series E12 --part LR4-LP-C1=10");
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_NE(listing.output.find("    C1 = 10 uF   zadané, vypočítané 10.5505818299661 uF\n"), std::string::npos)
        << listing.output;
}

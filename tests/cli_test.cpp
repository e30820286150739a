/*
 * Runs the crossover-calc program as a user or a script would and checks what comes back: exit
 * status, listing, JSON and written files. Option strings go through the shell and the captured
 * text is compared, often to the last character, so a changed word or digit in a message shows up
 * here. Written files are read back with ResponseCsv, Python, rsvg-convert or plain streams, and
 * many tests then compare the names in their fresh folder to catch a leftover temporary file. The
 * signal test spawns the program directly, because it needs the process id while the file is being
 * written.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <array>
#include <cctype>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fresh_folder.h"

#include "crossover_version.h"
#include "response_csv.h"
#include "run_command.h"

namespace {

// Standard error joins the output, so messages and results arrive as one text. Tests that need one
// stream alone call RunCommand with their own redirection.
Outcome RunCli(const std::string& arguments) { return RunCommand(std::string(CROSSOVER_CALC) + " " + arguments + " 2>&1"); }

// A fresh empty folder for the files one test writes.
class ResponseFiles : public FreshFolder {
protected:
    // The plot is a valid SVG with content: rsvg-convert draws it at its full width.
    void ExpectRenders(const std::string& svg) const
    {
        // The PNG lies beside the SVG under the same name, so it shows up in Names(): a test that
        // lists the folder after this call has to expect it.
        const std::string png = std::filesystem::path(svg).replace_extension(".png").string();
        const Outcome render = RunCommand("rsvg-convert -o " + png + " " + svg + " 2>&1");
        EXPECT_EQ(render.status, 0) << render.output;
        // A plot without traces could still render with status 0, so size and width are checked
        // too. The height is left open, as the compared text stops after the x.
        EXPECT_GT(std::filesystem::file_size(png), 10000u);
        EXPECT_EQ(RunCommand("file -b " + png).output.rfind("PNG image data, 980 x ", 0), 0u);
    }
};

// This is a plain char pointer without a trailing space: callers wrap it in std::string and start
// their options with a space. An option repeated after it replaces the first, as --base 0 does in
// the exit status test.
const char* const kTwoWay = "--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator .";

}  // namespace

TEST(CommandLine, JsonOfATwoWayCalculation)
{
    const Outcome outcome = RunCli(std::string(kTwoWay) + " --json");
    EXPECT_EQ(outcome.status, 0);
    // For 8 ohms at 3 kHz, R/ω is 0.4244 mH and 1/(ωR) is 6.631 uF. The 12 dB low-pass takes 2 and
    // 1/2 of them, 0.8488 mH and 3.316 uF; the 18 dB one takes 3/2 and 1/2 of the first and 4/3 of
    // the second, 0.6366 mH, 0.2122 mH and 8.842 uF. Band-pass cells have no value in a two-way
    // system and carry a text in place of a number.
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
    // Status 2 goes with missing or unreadable input, 1 with an error in the calculation. With
    // --base 0 the pad is already calculated when the frequency is refused, so its cells stay in
    // "writes": for 6 ohms and 6 dB, R1 = 6 · (1 - 0.5012) = 2.993 and R2 = 6 · 0.5012 / 0.4988 =
    // 6.029. An attenuation of 100000 dB asks for 10^5000, beyond the roughly 10^4932 that
    // extended precision reaches.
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
    // The cells have to stand under their section, in page order and with the separator that was
    // asked for. A number is followed by its unit, the two-way text is not.
    EXPECT_NE(outcome.output.find("6 dB/okt.\n  Dolný priepust\n    L1 = 0,424413181578388 mH\n"
                                  "  Pásmový priepust\n    L2 = 2-pásmová\n"),
              std::string::npos)
        << outcome.output;
}

TEST(CommandLine, UsageErrors)
{
    for (const char* arguments : {"--bogus", "--woofer", "--bands 4", "--decimal-separator ab", "--json=1", "--version=2", "--help=3"}) {
        const Outcome outcome = RunCli(arguments);
        EXPECT_EQ(outcome.status, 64) << arguments;
        EXPECT_TRUE(outcome.output.starts_with("crossover-calc: ")) << arguments;
        EXPECT_TRUE(outcome.output.ends_with("\nTry 'crossover-calc --help' for more information.\n")) << arguments;
        // Two line breaks mean the message and the hint and nothing else, so neither a result nor
        // the full help text was printed.
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 2) << outcome.output;
    }
    const Outcome help = RunCli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: crossover-calc", 0), 0u);
}

TEST(CommandLine, VersionIsTheProjectsAndNothingIsCalculated)
{
    // The second run has a complete calculation on its command line: --version must win, and exact
    // equality shows that no listing came with it. CROSSOVER_VERSION has to be a string literal,
    // since it is joined to its neighbours at compile time.
    for (const std::string& arguments : {std::string("--version"), std::string(kTwoWay) + " --version"}) {
        const Outcome outcome = RunCli(arguments);
        EXPECT_EQ(outcome.status, 0) << arguments;
        EXPECT_EQ(outcome.output, "crossover-calc " CROSSOVER_VERSION "\n") << arguments;
    }
}

TEST(CommandLine, SeriesAddsStandardValuesToTheListingAndTheJson)
{
    const Outcome listing = RunCli("--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator , --series E12");
    EXPECT_EQ(listing.status, 0);
    // 0.39 against 0.4244 is -8.11 %, closer than the next E12 value, 0.47 at +10.7 %. The listing
    // rounds the deviation to two decimals and uses the chosen separator; the JSON below keeps
    // more digits and a full stop.
    EXPECT_NE(listing.output.find("    L1 = 0,424413181578388 mH   E12: 0,39 mH (-8,11 %)\n"), std::string::npos)
        << listing.output;
    EXPECT_NE(listing.output.find("    C6 = 17,6838825657661 uF   E12: 18 uF (+1,79 %)\n"), std::string::npos);

    const Outcome json = RunCli(std::string(kTwoWay) + " --series e12 --json");
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.output.find("\"shown\": true, \"standard\": {\"series\": \"E12\", \"cells\": [{\"id\": \"6dB-LP-L1\", "
                               "\"text\": \"0.39\", \"deviation\": -8.108414882}, {\"id\": \"6dB-HP-C2\", \"text\": "
                               "\"8.2\", \"deviation\": -7.260184866}, "),
              std::string::npos)
        << json.output;
}

// The three formats, each read back by a reader that knows nothing of this program.
TEST_F(ResponseFiles, SvgRendersCsvAndJsonParse)
{
    const std::string threeWay =
        "--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000 --attenuation 3 --series E24 ";
    const std::string svg = Path("response.svg");
    ASSERT_EQ(RunCli(threeWay + "--response " + svg).status, 0);
    ExpectRenders(svg);

    // A decimal comma would split the cells, so the program then parts them with semicolons, and
    // the script is given the matching delimiter. It skips the lines with #, which hold the design
    // and not the traces.
    for (const char separator : {',', '.'}) {
        const std::string csv = Path(std::string("response") + (separator == ',' ? "-comma" : "-point") + ".csv");
        ASSERT_EQ(RunCli(threeWay + "--decimal-separator " + separator + " --from 20 --to 20000 --points-per-decade 10 "
                         "--response " + csv).status, 0);
        // 3 decades at 10 per decade, both ends; 1 + 3 pages × 3 sections × 4 + 3 × 4 sum and load, twice.
        const Outcome read = RunCommand("python3 -c 'import csv, sys\n"
                                 "rows = [r for r in csv.reader(open(sys.argv[1], newline=\"\"), delimiter=sys.argv[2]) "
                                 "if not r[0].startswith(\"#\")]\n"
                                 "print(len(rows), {len(r) for r in rows}, rows[0][0], rows[1][0], rows[-1][0], "
                                 "rows[0][-1])' " + csv + " '" + (separator == ',' ? ';' : ',') + "' 2>&1");
        // The 32 rows are the header and 31 frequencies. {97} is a set with one member, so no row
        // is shorter or longer than the others.
        EXPECT_EQ(read.output, std::string("32 {97} frequency-Hz 20 20000 E24-18dB-LOAD-phase-deg\n")) << separator;
    }

    const std::string json = Path("response.json");
    // --invert replaces the default polarities instead of adding to them: the midrange of a
    // three-way system is inverted by default on the 12 dB page, yet it must come out normal here.
    ASSERT_EQ(RunCli(threeWay + "--invert woofer,tweeter --response " + json).status, 0);
    const Outcome read = RunCommand("python3 -c 'import json, sys\n"
                             "d = json.load(open(sys.argv[1]))\n"
                             "n = len(d[\"frequencies_hz\"])\n"
                             "for key in (\"exact\", \"as_built\"):\n"
                             "  for p in d[key][\"pages\"]:\n"
                             "    print(key, p[\"id\"], [(s[\"section\"], s[\"driver\"], s[\"polarity\"], s[\"pad\"]) "
                             "for s in p[\"sections\"]], {len(s[\"level_db\"]) == n for s in p[\"sections\"]}, "
                             "len(p[\"load_ohm\"]) == n)\n"
                             "print(n, d[\"crossovers_hz\"], d[\"as_built\"][\"series\"])' " + json + " 2>&1");
    std::string expected;
    for (const char* key : {"exact", "as_built"})
        for (const char* page : {"6dB", "12dB", "18dB"})
            expected += std::string(key) + " " + page
                        + " [('LP', 'woofer', 'inverted', False), ('BP', 'midrange', 'normal', False), "
                          "('HP', 'tweeter', 'inverted', True)] {True} True\n";
    EXPECT_EQ(read.output, expected + "347 [500, 4000] E24\n");
    // The folder holds the four responses and the PNG from ExpectRenders, with no temporary file
    // left.
    EXPECT_EQ(Names(), (std::vector<std::string>{"response-comma.csv", "response-point.csv", "response.json",
                                                 "response.png", "response.svg"}));
}

TEST_F(ResponseFiles, BadOptionValuesAreUsageErrorsAndWriteNothing)
{
    const std::string out = " --response " + Path("r.svg");
    // Equal ends are refused like reversed ones, and the points per decade are a whole number from
    // 1 to 10000. In the last case the values are fine one by one, but 600 decades at 10000 points
    // make six million frequencies.
    const char* const cases[] = {
        "--from abc", "--to 1,5,", "--from 0", "--to -20", "--from 20000 --to 20", "--from 100 --to 100",
        "--points-per-decade 0", "--points-per-decade 10001", "--points-per-decade 2.5", "--points-per-decade x",
        "--series E13", "--series 12", "--invert bass", "--invert none,tweeter", "--invert ''", "--invert woofer,",
        "--from 1E-300 --to 1E300 --points-per-decade 10000",
    };
    for (const char* options : cases) {
        const Outcome outcome = RunCli(std::string(kTwoWay) + " " + options + out);
        EXPECT_EQ(outcome.status, 64) << options;
        EXPECT_EQ(outcome.output.rfind("crossover-calc: --", 0), 0u) << outcome.output;
    }
    // The last extension decides, so r.svg.bak is refused although it contains .svg, and so is a
    // name without a dot.
    for (const char* name : {"r.png", "r", "svg", "r.svg.bak"}) {
        const Outcome outcome = RunCli(std::string(kTwoWay) + " --response " + Path(name));
        EXPECT_EQ(outcome.status, 64) << name;
        EXPECT_NE(outcome.output.find(Path(name)), std::string::npos) << outcome.output;
    }
    // A bare name that is only an extension names no file, in the working folder too.
    for (const char* name : {".svg", ".csv", ".json"}) {
        const Outcome outcome = RunCommand("cd " + folder_.string() + " && " + CROSSOVER_CALC + " " + kTwoWay
                                           + " --response " + name + " 2>&1");
        EXPECT_EQ(outcome.status, 64) << name;
        EXPECT_EQ(outcome.output.rfind(std::string("crossover-calc: --response FILE must end in"), 0), 0u) << outcome.output;
    }
    EXPECT_TRUE(Names().empty());
}

TEST_F(ResponseFiles, UnwritableFileIsExitSeventyThreeAndLeavesNothingBehind)
{
    const std::string missing = Path("no-such-folder/r.csv");
    const Outcome outcome = RunCli(std::string(kTwoWay) + " --response " + missing);
    EXPECT_EQ(outcome.status, 73);
    EXPECT_NE(outcome.output.find("crossover-calc: cannot write " + missing + ": "), std::string::npos)
        << outcome.output;

    // A folder where the file should go: replacing it must fail and keep it whole.
    std::filesystem::create_directory(Path("taken.svg"));
    std::ofstream(Path("taken.svg/keep")) << "kept";
    EXPECT_EQ(RunCli(std::string(kTwoWay) + " --response " + Path("taken.svg")).status, 73);
    // Names() shows that no temporary file stayed behind, and the file inside shows that the
    // folder was not emptied to make room.
    EXPECT_EQ(Names(), (std::vector<std::string>{"taken.svg"}));
    EXPECT_TRUE(std::filesystem::exists(Path("taken.svg/keep")));
}

TEST_F(ResponseFiles, OnlyACalculationWithResultsWritesAndAnEarlierFileSurvivesTheRest)
{
    const std::string path = Path("r.json");
    std::ofstream(path) << "earlier";
    // A value that is no number, a frequency of 0 and a calculation without --bands are three ways
    // to end without results. The file is read after each one, so a run that truncates it before
    // failing would show.
    for (const char* arguments : {"--bands 2 --woofer 8 --tweeter 6 --base abc", "--bands 2 --woofer 8 --tweeter 6 --base 0",
                                  "--woofer 8"}) {
        const Outcome outcome = RunCli(std::string(arguments) + " --response " + path);
        EXPECT_NE(outcome.status, 0) << arguments;
        std::ifstream file(path);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "earlier") << arguments;
    }
    EXPECT_EQ(RunCli(std::string(kTwoWay) + " --response " + path).status, 0);
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The umask can be read just by setting it, so it is set to 0 and put back at once. With a
    // umask of 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    EXPECT_EQ(Names(), (std::vector<std::string>{"r.json"}));
}

TEST(CommandLine, HelpNamesEveryOptionTheDefaultPolaritiesAndTheExitStatuses)
{
    // Read as prose: the wrapping of the help text is not what this pins down.
    std::string help;
    // A run of white space becomes one space and leading white space vanishes, because a blank is
    // added just when the text so far ends in something else. The cast matters: isspace is
    // undefined for the negative values that bytes above 127 can have as char.
    for (const char c : RunCli("--help").output)
        if (!std::isspace(static_cast<unsigned char>(c)) || (!help.empty() && help.back() != ' '))
            help += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    for (const char* text : {" --response FILE ", " --from HZ ", " --to HZ ", " --points-per-decade N ",
                             " --invert LIST ", " --series NAME ", " --driver NAME:re=R,le=L[,fs=F,qms=Q,qes=Q] ",
                             " --compensate LIST ",
                             "second order inverts the tweeter of a two-way and the midrange of a three-way system;"
                             " first and third order connect every driver in phase",
                             " --design FILE ", " --save-design FILE ", " --netlist FILE ", " --page ID ",
                             " --built ", " --build-sheet FILE ",
                             " 65 a design or measurement file holds no valid content",
                             "or the response cannot be computed at some frequency of the grid",
                             " 66 a design or measurement file cannot be read",
                             " 73 the response, netlist, build sheet or design file cannot be written"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

const char* const kWoofer = " --driver woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42";

TEST(CommandLine, DriverAddsItsNetworksAfterTheUnchangedCellsAndTheirStandardValues)
{
    // The run without a driver is the expected beginning: the crossover cells come from the
    // nominal impedances and must not move when a driver is described.
    const std::string plain = RunCli(std::string(kTwoWay) + " --series E12").output;
    const Outcome outcome = RunCli(std::string(kTwoWay) + " --series E12" + kWoofer);
    // With ωs = 2π · 38 = 238.76 the notch is Rc = 6.2 + 6.2 · 0.42 / 3.1 = 7.04 ohms, Lc = 0.42 ·
    // 6.2 / 238.76 = 10.906 mH and Cc = 1 / (238.76 · 6.2 · 0.42) = 1608.4 uF.
    EXPECT_EQ(outcome.status, 0);
    // Rz = Re, Cz = Le/Re², Rc = Re + Re·Qes/Qms, Lc = Qes·Re/ωs, Cc = 1/(ωs·Re·Qes).
    EXPECT_EQ(outcome.output, plain
                                  + "\nHlbokotónový reproduktor: Re = 6.2 Ohm, Le = 0.9 mH, fs = 38 Hz, Qms = 3.1, "
                                    "Qes = 0.42\n"
                                    "  Zobelov člen\n"
                                    "    Rz = 6.2 Ohm   E12: 6.8 Ohm (+9.68 %)\n"
                                    "    Cz = 23.4131113423517 uF   E12: 22 uF (-6.04 %)\n"
                                    "  Kompenzácia rezonancie\n"
                                    "    Rc = 7.04 Ohm   E12: 6.8 Ohm (-3.41 %)\n"
                                    "    Lc = 10.9063018897709 mH   E12: 10 mH (-8.31 %)\n"
                                    "    Cc = 1608.40552077669 uF   E12: 1500 uF (-6.74 %)\n");

    // With a comma as decimal separator the parameters keep their commas.
    const Outcome comma = RunCli("--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator , "
                                 "--driver tweeter:re=5,4,le=0,05 --driver woofer:le=0,9,re=6,2 --compensate notch");
    EXPECT_EQ(comma.status, 0);
    // The comma is both decimal separator and divider here, so re=5,4,le=0,05 has to be split
    // where a key follows, not at each comma. The woofer is listed first although the tweeter was
    // given first. --compensate notch leaves both without a network, because neither has fs, qms
    // and qes.
    EXPECT_NE(comma.output.find("\nHlbokotónový reproduktor: Re = 6,2 Ohm, Le = 0,9 mH\n  bez kompenzácie\n"
                                "\nVysokotónový reproduktor: Re = 5,4 Ohm, Le = 0,05 mH\n  bez kompenzácie\n"),
              std::string::npos)
        << comma.output;

    const Outcome json = RunCli(std::string(kTwoWay) + " --json --compensate zobel --series E24" + kWoofer);
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.output.find(
                  "\"shown\": true, \"standard\": {\"series\": \"E24\", \"cells\": [{\"id\": \"6dB-LP-L1\", "),
              std::string::npos);
    // kWoofer's parameters allow both networks, but --compensate zobel leaves just the one. 6.2 is
    // itself an E24 value, hence the deviation 0, and 24 against 23.413 gives 2.5067 %.
    EXPECT_NE(json.output.find("]}, \"drivers\": [{\"driver\": \"woofer\", \"re_ohm\": 6.2, \"le_mh\": 0.9, "
                               "\"fs_hz\": 38, \"qms\": 3.1, \"qes\": 0.42, \"networks\": [{\"network\": \"zobel\", "
                               "\"parts\": [{\"label\": \"Rz\", \"unit\": \"Ohm\", \"text\": \"6.2\", \"standard\": "
                               "{\"text\": \"6.2\", \"deviation\": 0}}, {\"label\": \"Cz\", \"unit\": \"uF\", "
                               "\"text\": \"23.4131113423517\", \"standard\": {\"text\": \"24\", \"deviation\": "
                               "2.506666667}}]}]}]}\n"),
              std::string::npos)
        << json.output;
}

// As built, the Zobel is of standard parts too: E12 gives 8.2 ohms and 15 uF
// where 8 ohms and 14.0625 uF hold the woofer of 8 ohms and 0.9 mH at exactly
// 8 ohms. The compensated impedance is the voice coil in parallel with it.
TEST_F(ResponseFiles, AsBuiltTheNetworksAcrossADriverAreOfStandardPartsToo)
{
    const std::string csv = Path("zobel.csv");
    ASSERT_EQ(RunCli(std::string(kTwoWay) + " --driver woofer:re=8,le=0.9 --compensate zobel --series E12 "
                     "--from 100 --to 20000 --points-per-decade 3 --response " + csv)
                  .status,
              0);
    const ResponseCsv table(csv);
    const auto& hertz = table["frequency-Hz"];
    ASSERT_GT(hertz.size(), 5u);
    for (std::size_t r = 0; r < hertz.size(); ++r) {
        using C = std::complex<long double>;
        const long double omega = 2 * std::numbers::pi_v<long double> * hertz[r];
        // Both branches are R + jX at this frequency: X is ωL for the coil and -1/(ωC) for the
        // network, which has the rounded 8.2 ohms and 15 uF in it.
        const C coil(8, omega * 0.9e-3L), zobel(8.2L, -1 / (omega * 15e-6L));
        // With Cz = Le/Re² and Rz = Re the rise of the coil and the fall of the network cancel at
        // any frequency, so the exact parts give 8 ohms in every row. The rounded ones miss this
        // and follow product over sum.
        EXPECT_NEAR(table["woofer-compensated-ohm"][r], 8, 1e-7L) << hertz[r];
        EXPECT_NEAR(table["E12-woofer-compensated-ohm"][r], std::abs(coil * zobel / (coil + zobel)), 1e-7L) << hertz[r];
    }
}

TEST_F(ResponseFiles, ModelledDriversReachEveryFormat)
{
    const std::string twoWay = std::string(kTwoWay) + kWoofer + " --series E12 --points-per-decade 10 ";
    const std::string svg = Path("w.svg");
    ASSERT_EQ(RunCli(twoWay + "--response " + svg).status, 0);
    ExpectRenders(svg);

    const std::string csv = Path("w.csv");
    ASSERT_EQ(RunCli(twoWay + "--response " + csv).status, 0);
    // 1 + (3 pages × 2 sections × 4 + 3 × 4 sum and load + 4 of the woofer) × 2.
    const Outcome table = RunCommand("python3 -c 'import csv, sys\n"
                                     "rows = [r for r in csv.reader(open(sys.argv[1], newline=\"\")) if not r[0].startswith(\"#\")]\n"
                                     "print({len(r) for r in rows}, rows[0][37:41], rows[0][-1])' " + csv + " 2>&1");
    // Index 37 comes after the frequency, 24 section columns and 12 for sum and load, so the
    // woofer's columns close the exact set. The last name shows that they close the E12 set too.
    EXPECT_EQ(table.output, "{81} ['woofer-impedance-ohm', 'woofer-impedance-phase-deg', 'woofer-compensated-ohm', "
                            "'woofer-compensated-phase-deg'] E12-woofer-compensated-phase-deg\n");

    const std::string json = Path("w.json");
    ASSERT_EQ(RunCli(twoWay + "--response " + json).status, 0);
    // Below the voice coil's rise the own impedance peaks at Re·(1 + Qms/Qes) = 52 ohms at fs, which
    // lies near the grid's 39.8 Hz; the exact networks hold it near Re.
    const Outcome data = RunCommand("python3 -c 'import json, sys\n"
                                    "d = json.load(open(sys.argv[1]))\n"
                                    "n = len(d[\"frequencies_hz\"])\n"
                                    "w = d[\"exact\"][\"drivers\"][0]\n"
                                    "print(w[\"driver\"], len(w[\"compensated_ohm\"]) == n, "
                                    "round(max(z for f, z in zip(d[\"frequencies_hz\"], w[\"impedance_ohm\"]) "
                                    "if f < 200)), "
                                    "all(abs(z - 6.2) < 0.9 for z in w[\"compensated_ohm\"]), "
                                    "[x[\"network\"] for x in d[\"drivers\"][0][\"model\"][\"networks\"]], "
                                    "\"model\" in d[\"drivers\"][1], d[\"as_built\"][\"drivers\"][0][\"driver\"])' "
                                    + json + " 2>&1");
    // 6.2 · (1 + 3.1 / 0.42) = 51.96, printed as 52. The script looks for this peak below 200 Hz,
    // because at 40 kHz the coil alone has 2π · 40000 · 0.9 mH = 226 ohms and would be the largest
    // value. drivers[1] is the tweeter, which was not described and so has no "model".
    EXPECT_EQ(data.output, "woofer True 52 True ['zobel', 'notch'] False woofer\n");
}

TEST_F(ResponseFiles, BadDriversAreUsageErrorsAndWriteNothing)
{
    // Keys are case-sensitive, so Re is unknown rather than a repeat of re. Under a full stop as
    // separator 6,2 is one bad value, not two entries. re must be above 0, while le may be 0. With
    // re = 1E-4000 the number itself is readable, but Cz = Le/Re² would be near 1E7997, out of
    // range.
    const struct {
        const char* options;
        const char* message;
    } cases[] = {
        {"--driver bass:re=6,le=1", "--driver is woofer, midrange or tweeter, a colon and the parameters: bass:re=6,le=1"},
        {"--driver woofer", "--driver is woofer, midrange or tweeter, a colon and the parameters: woofer"},
        {"--driver woofer:le=0.9", "--driver woofer needs re and le: woofer:le=0.9"},
        {"--driver woofer:re=6.2", "--driver woofer needs re and le: woofer:re=6.2"},
        {"--driver woofer:", "--driver woofer: unknown key '' (the keys are re, le, fs, qms, qes, zma, frd, offset): woofer:"},
        {"--driver woofer:re=6.2,le=0.9,bl=7",
         "--driver woofer: unknown key 'bl' (the keys are re, le, fs, qms, qes, zma, frd, offset): woofer:re=6.2,le=0.9,bl=7"},
        {"--driver woofer:re=6.2,le=0.9,Re=5",
         "--driver woofer: unknown key 'Re' (the keys are re, le, fs, qms, qes, zma, frd, offset): woofer:re=6.2,le=0.9,Re=5"},
        {"--driver woofer:re=6.2,le=0.9,re=5", "--driver woofer: re is given twice: woofer:re=6.2,le=0.9,re=5"},
        {"--driver woofer:re=abc,le=0.9", "--driver woofer: re is not a number: abc"},
        {"--driver woofer:re=6.2,le=", "--driver woofer: le is not a number: "},
        {"--driver woofer:re=6,2,le=0.9", "--driver woofer: re is not a number: 6,2"},
        {"--driver woofer:re=0,le=0.9", "--driver woofer: re must be greater than 0: 0"},
        {"--driver woofer:re=-6.2,le=0.9", "--driver woofer: re must be greater than 0: -6.2"},
        {"--driver woofer:re=6.2,le=-0.1", "--driver woofer: le must be 0 or greater: -0.1"},
        {"--driver woofer:re=6.2,le=0.9,fs=38",
         "--driver woofer: the resonance needs all of fs, qms and qes: woofer:re=6.2,le=0.9,fs=38"},
        {"--driver woofer:re=6.2,le=0.9,qms=3,qes=0.4",
         "--driver woofer: the resonance needs all of fs, qms and qes: woofer:re=6.2,le=0.9,qms=3,qes=0.4"},
        {"--driver woofer:re=6.2,le=0.9,fs=38,qms=0,qes=0.4", "--driver woofer: qms must be greater than 0: 0"},
        {"--driver woofer:re=6.2,le=0.9,fs=0,qms=3,qes=0.4", "--driver woofer: fs must be greater than 0: 0"},
        {"--driver woofer:re=6.2,le=0.9 --driver woofer:re=6,le=1", "--driver woofer is given twice"},
        {"--driver midrange:re=6,le=0.5", "--driver midrange has no use in a two-way system (--bands 2)"},
        {"--driver woofer:re=1E-4000,le=0.9",
         "--driver woofer: the parameters give parts out of range: woofer:re=1E-4000,le=0.9"},
        {"--compensate zobl", "--compensate is zobel, notch, zobel,notch or none: zobl"},
        {"--compensate none,zobel", "--compensate is zobel, notch, zobel,notch or none: none,zobel"},
        {"--compensate ''", "--compensate is zobel, notch, zobel,notch or none: "},
    };
    const std::string out = " --response " + Path("r.svg");
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(std::string(kTwoWay) + " " + c.options + out);
        EXPECT_EQ(outcome.status, 64) << c.options;
        EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')), std::string("crossover-calc: ") + c.message);
    }
    EXPECT_TRUE(Names().empty());
}

// 8 and 6 ohms at 3 kHz, first order: exact L1 = 0.4244 mH and C2 = 8.842 uF put
// both drivers at -3.0103 dB and ±45°; E12's 0.39 mH and 8.2 uF give
// 8/|8 + j7.351| = -2.659 dB at -42.58° and 6/|6 - j6.470| = -3.350 dB at +47.16°.
TEST_F(ResponseFiles, CsvHoldsTheLevelsAndPhasesAtTheCrossoverExactAndAsBuilt)
{
    const std::string csv = Path("x.csv");
    // One point per decade over one decade gives the rows 3000 and 30000 Hz; the first is the
    // crossover itself.
    ASSERT_EQ(RunCli(std::string(kTwoWay) + " --series E12 --from 3000 --to 30000 --points-per-decade 1 --response "
                     + csv).status, 0);
    const ResponseCsv row(csv);
    // The tolerances follow the expected values: the exact parts give closed forms, such as 8 · √2
    // = 11.3137 ohms and -10 · log10(2) = -3.0103 dB, while the E12 values are rounded to two or
    // three decimals. The frequency has a tolerance of 0, so the grid must begin at exactly 3000.
    const struct {
        const char* column;
        long double value, tolerance;
    } cases[] = {
        {"frequency-Hz", 3000, 0},
        {"6dB-LP-level-dB", -3.0102999566L, 1e-9L},    {"6dB-LP-phase-deg", -45, 1e-8L},
        {"6dB-HP-level-dB", -3.0102999566L, 1e-9L},    {"6dB-HP-phase-deg", 45, 1e-8L},
        {"6dB-LP-impedance-ohm", 11.3137084990L, 1e-8L}, {"6dB-LP-impedance-phase-deg", 45, 1e-8L},
        {"6dB-HP-impedance-ohm", 8.4852813742L, 1e-8L},  {"6dB-HP-impedance-phase-deg", -45, 1e-8L},
        {"E12-6dB-LP-level-dB", -2.659L, 5e-4L},       {"E12-6dB-LP-phase-deg", -42.58L, 5e-3L},
        {"E12-6dB-HP-level-dB", -3.350L, 5e-4L},       {"E12-6dB-HP-phase-deg", 47.16L, 5e-3L},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(row.Has(c.column)) << c.column;
        EXPECT_NEAR(row[c.column].at(0), c.value, c.tolerance) << c.column;
    }
}

// The reported minimum is the least magnitude of the load trace, at its own frequency.
TEST_F(ResponseFiles, JsonMinimumLoadIsTheLeastOfTheLoadAtItsFrequency)
{
    const std::string json = Path("x.json");
    ASSERT_EQ(RunCli("--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 1000 --upper 1300 --decimal-separator . "
                     "--points-per-decade 48 --response " + json).status, 0);
    const Outcome check = RunCommand("python3 -c 'import json, sys\n"
                                     "d = json.load(open(sys.argv[1]))\n"
                                     "f = d[\"frequencies_hz\"]\n"
                                     "for p in d[\"exact\"][\"pages\"]:\n"
                                     "  z = p[\"load_ohm\"]; k = z.index(min(z))\n"
                                     "  print(p[\"id\"], p[\"minimum_load_ohm\"] == z[k], "
                                     "p[\"minimum_load_frequency_hz\"] == f[k], 0 < k < len(z) - 1)' " + json + " 2>&1");
    // The script compares with ==, so the reported minimum has to be a point of the trace, written
    // with the same digits; a value interpolated between points would fail. The last flag rules
    // out a minimum at either end of the grid.
    EXPECT_EQ(check.output, "6dB True True True\n12dB True True True\n18dB True True True\n");
}

TEST_F(ResponseFiles, FileModeFollowsTheUmaskNotAFixedMode)
{
    const std::string path = Path("r.csv");
    // The umask is set in the shell that runs the program, so the test process keeps its own. 0666
    // & ~027 is 0640.
    ASSERT_EQ(RunCommand("umask 027; " + std::string(CROSSOVER_CALC) + " " + kTwoWay + " --response " + path).status, 0);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The temporary file lies beside the target: renamed from anywhere else, a file
// on another file system could not replace it.
TEST_F(ResponseFiles, TemporaryFileIsMadeInTheTargetsFolder)
{
    struct stat here, shm;
    // The test needs two file systems, its own folder's and /dev/shm; on a single one a rename
    // would succeed from either place and prove nothing.
    if (stat(folder_.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system to write to";
    // mkdtemp replaces the six X in place, so the pattern has to be a writable array. The new
    // folder lies outside folder_, so the test removes it itself at the end.
    char pattern[] = "/dev/shm/crossover-calc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string target = std::string(pattern) + "/r.json";
    // The working folder and TMPDIR both point away from the target. A temporary file made in
    // either could not be renamed onto /dev/shm, and one left there would show up in Names().
    const Outcome outcome = RunCommand("cd " + folder_.string() + " && TMPDIR=" + folder_.string() + " "
                                       + CROSSOVER_CALC + " " + kTwoWay + " --response " + target + " 2>&1");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_TRUE(Names().empty());
    std::filesystem::remove_all(pattern);
}

// A bare name is in the working folder, and so is its temporary file: one made
// anywhere else, such as the root, could not be renamed onto another file system.
TEST_F(ResponseFiles, ABareNameIsWrittenInTheWorkingFolder)
{
    struct stat root, shm;
    if (stat("/", &root) != 0 || stat("/dev/shm", &shm) != 0 || root.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system to write to";
    char pattern[] = "/dev/shm/crossover-calc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The root is on another file system than the working folder here, so a bare name whose empty
    // folder part is taken for the root would make the write fail.
    const Outcome outcome = RunCommand("cd " + std::string(pattern) + " && " + CROSSOVER_CALC + " " + kTwoWay
                                       + " --response r.json 2>&1");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pattern))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"r.json"});
    std::filesystem::remove_all(pattern);
}

// Results lost on the way out are no results: a full disk or a closed pipe under
// the listing is exit 74 with one line, not 0.
TEST(CommandLine, AStandardOutputThatCannotBeWrittenIsExitSeventyFour)
{
    for (const char* options : {"", " --json", " --help"}) {
        // The order of the redirections matters: standard error is first joined to the captured
        // output, then standard output alone goes to /dev/full, where a write fails for lack of
        // space. The other way round the message would be lost too.
        const Outcome outcome = RunCommand(std::string(CROSSOVER_CALC) + " " + kTwoWay + options + " 2>&1 >/dev/full");
        EXPECT_EQ(outcome.status, 74) << options;
        EXPECT_EQ(outcome.output, "crossover-calc: cannot write the standard output: No space left on device\n") << options;
    }
}

// The amplifier's load is checked against half the lowest nominal impedance,
// here 3 ohms: the 18 dB page of this three-way falls to 2.096 ohms, between
// that limit and half of it.
TEST(CommandLine, ALoadBetweenTheLimitAndHalfOfItIsWarnedOf)
{
    const Outcome outcome = RunCli("--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 800 --upper 3000 "
                                   "--decimal-separator .");
    // A warning leaves the status at 0, since the results stand. In the text below the heading is
    // followed directly by the 18 dB line, so neither of the pages before it is listed.
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("\nPozor: záťaž zosilňovača klesá pod 3 Ohm (polovica najnižšej menovitej impedancie)\n"
                                  "  18 dB/okt.: 2.095917313 Ohm pri 906.1261539 Hz\n"),
              std::string::npos)
        << outcome.output;
}

TEST_F(ResponseFiles, TheLargestPointsPerDecadeIsAccepted)
{
    // 10000 is the upper limit, next to the 10001 refused in the test of bad option values. The
    // narrow range keeps the run short: log10(1.1) · 10000 is about 414 steps.
    EXPECT_EQ(RunCli(std::string(kTwoWay) + " --from 1000 --to 1100 --points-per-decade 10000 --response "
                     + Path("r.csv")).status, 0);
}

TEST(CommandLine, ValuesThatDependOnOtherOptionsOrCouldBeMistakenAreUsageErrors)
{
    // Long enough to be cut: the message quotes 64 characters and then gives the full length, 300
    // for the value. In the unknown option the two dashes count, so 62 x are left and the length
    // is 302.
    const std::string longName(300, 'x');
    const struct {
        std::string options;
        std::string message;
    } cases[] = {
        {"--invert midrange", "--invert midrange has no use in a two-way system (--bands 2)"},
        {"--invert woofer,midrange", "--invert midrange has no use in a two-way system (--bands 2)"},
        {"--decimal-separator 5", "--decimal-separator is . or ,: 5"},
        {"--decimal-separator e", "--decimal-separator is . or ,: e"},
        {"--decimal-separator -", "--decimal-separator is . or ,: -"},
        {"--decimal-separator ';'", "--decimal-separator is . or ,: ;"},
        {"--decimal-separator \"'\"", "--decimal-separator is . or ,: '"},
        {"--series " + longName,
         "--series is E6, E12, E24, E48, E96 or E192: " + std::string(64, 'x') + "… (300 characters)"},
        {"--" + longName, "unknown option --" + std::string(62, 'x') + "… (302 characters)"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli("--bands 2 --woofer 8 --tweeter 6 --base 3000 " + c.options);
        EXPECT_EQ(outcome.status, 64) << c.options;
        EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')), "crossover-calc: " + c.message);
    }
    // Three-way, the midrange may be inverted.
    EXPECT_EQ(RunCli("--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000 --invert midrange").status,
              0);
}

namespace {

// Reads in binary, so two files compare byte for byte. A file that cannot be opened reads as
// empty, so the design tests first assert the status of the run that wrote it.
std::string Contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The override test searches this string for the woofer's parameters and replaces 43 characters
// there, so a change to them has to be made in both places.
const char* const kThreeWayDesign =
    "--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000 --attenuation 3 --series E12 "
    "--driver woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42 --compensate zobel --invert tweeter "
    "--points-per-decade 24 --decimal-separator .";

}  // namespace

TEST_F(ResponseFiles, ADesignFileStandsForItsOptionsAndTheCommandLineOverridesIt)
{
    const std::string design = Path("d.json");
    const Outcome saved = RunCli(std::string(kThreeWayDesign) + " --json --save-design " + design);
    ASSERT_EQ(saved.status, 0) << saved.output;
    EXPECT_EQ(RunCli("--design " + design + " --decimal-separator . --json").output, saved.output);

    for (const char* extension : {".csv", ".json", ".svg"}) {
        const std::string direct = Path(std::string("direct") + extension);
        const std::string fromFile = Path(std::string("file") + extension);
        ASSERT_EQ(RunCli(std::string(kThreeWayDesign) + " --response " + direct).status, 0);
        ASSERT_EQ(RunCli("--design " + design + " --decimal-separator . --response " + fromFile).status, 0);
        EXPECT_EQ(Contents(fromFile), Contents(direct)) << extension;
    }

    // The override replaces the woofer's whole entry: fs, qms and qes from the file must not
    // linger beside the new re and le. The Zobel, the series and the other options still come from
    // the file.
    const Outcome overridden = RunCli("--design " + design + " --decimal-separator . --woofer 4 --driver "
                                      "woofer:re=3.1,le=0.5 --json");
    std::string replaced = kThreeWayDesign;
    replaced.replace(replaced.find("woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42"), 43, "woofer:re=3.1,le=0.5");
    EXPECT_EQ(overridden.output, RunCli(replaced + " --woofer 4 --json").output);
}

// Saved under a comma and read under a full stop, the design gives the same bits.
TEST_F(ResponseFiles, SavingADesignAgainGivesTheSameFileWhateverTheSeparator)
{
    // The design is typed under a comma, read and saved under a full stop, then read and saved
    // under a comma again. Numbers stored as typed would fail at the second step, where 6,2 is no
    // number.
    const std::string first = Path("first.json"), second = Path("second.json"), third = Path("third.json");
    ASSERT_EQ(RunCli("--bands 2 --woofer 6,2 --tweeter 4 --base 2500,5 --decimal-separator , --save-design " + first)
                  .status, 0);
    ASSERT_EQ(RunCli("--design " + first + " --decimal-separator . --save-design " + second).status, 0);
    ASSERT_EQ(RunCli("--design " + second + " --decimal-separator , --save-design " + third).status, 0);
    EXPECT_EQ(Contents(second), Contents(first));
    EXPECT_EQ(Contents(third), Contents(first));
    EXPECT_NE(Contents(first).find("\"woofer\": 6.2,"), std::string::npos) << Contents(first);
    EXPECT_EQ(RunCli("--design " + first + " --decimal-separator . --json").output,
              RunCli("--bands 2 --woofer 6.2 --tweeter 4 --base 2500.5 --decimal-separator . --json").output);
}

TEST_F(ResponseFiles, AMissingDesignExitsSixtySixAndABadOneSixtyFive)
{
    const std::string missing = Path("none.json");
    const Outcome none = RunCli("--design " + missing);
    EXPECT_EQ(none.status, 66);
    EXPECT_EQ(none.output, "crossover-calc: " + missing + ": cannot be read: No such file or directory\n");

    // Column 2 is the place after the lone brace, where the text ends. The other two are valid
    // JSON with bad values: the message is worded as for the option, with the file's name before
    // it, but the status is 65 for a fault in the file, not 64 for one on the command line.
    const struct {
        const char* content;
        std::string message;
    } cases[] = {
        {"{", ": line 1, column 2: invalid JSON"},
        {R"({"format": "crossover-design", "version": 1, "system": {"bands": 2, "woofer": 8, "tweeter": 6,
           "base": 3000}, "drivers": {"woofer": {"re": "abc", "le": 1}}})",
         ": --driver woofer: re is not a number: abc"},
        {R"({"format": "crossover-design", "version": 1, "system": {"bands": 2, "woofer": 8, "tweeter": 6,
           "base": 3000}, "grid": {"from": 100, "to": 10}})",
         ": --from must be below --to: 100 10"},
    };
    const std::string bad = Path("bad.json");
    for (const auto& c : cases) {
        std::ofstream(bad) << c.content;
        const Outcome outcome = RunCli("--design " + bad + " --decimal-separator .");
        EXPECT_EQ(outcome.status, 65) << c.content;
        EXPECT_EQ(outcome.output, "crossover-calc: " + bad + c.message + "\n");
    }
    EXPECT_EQ(RunCli(std::string(kTwoWay) + " --save-design " + Path("no/such/folder.json")).status, 73);
}

// Values the extended arithmetic cannot carry through the networks: no file
// with a missing trace, a phase of 0 or a sum without a driver, whatever the format.
TEST_F(ResponseFiles, ValuesOutsideTheArithmeticStopTheResponseWithSixtyFiveAndKeepTheEarlierFile)
{
    // Extended precision ends near 1E±4932. The squares of 1E-2500 and 1E2500 are 1E-5000 and
    // 1E5000, so those cases fail at all 347 default frequencies. The last case fails at part of
    // its grid: one point per decade from 1E-4000 to 1E-819 makes 4000 - 819 + 1 = 3182 points,
    // out of 4000 + 3 + 1 = 4004 up to 1000 Hz.
    const struct {
        const char* options;
        const char* range;
    } cases[] = {
        {"--bands 2 --woofer 1E-2500 --tweeter 6 --base 3000", "347 of 347 frequencies, from 10 to 40000 Hz"},
        {"--bands 2 --woofer 1E2500 --tweeter 6 --base 3000", "347 of 347 frequencies, from 10 to 40000 Hz"},
        {"--bands 2 --woofer 8 --tweeter 6 --base 3000 --from 1E-4940 --to 1E-4930 --points-per-decade 1",
         "11 of 11 frequencies, from 1e-4940 to 1e-4930 Hz"},
        // Only the lowest points: the 18 dB high-pass's chain grows as 1/ω³, and its square
        // (the magnitude taken for a reciprocal) leaves the range below about 1e-819 Hz.
        {"--bands 2 --woofer 8 --tweeter 6 --base 3000 --from 1E-4000 --to 1000 --points-per-decade 1",
         "3182 of 4004 frequencies, from 1e-4000 to 1e-819 Hz"},
    };
    for (const char* name : {"r.svg", "r.csv", "r.json"}) {
        std::ofstream(Path(name)) << "earlier";
        for (const auto& c : cases) {
            const Outcome outcome = RunCommand(std::string(CROSSOVER_CALC) + " " + c.options
                                               + " --decimal-separator . --response " + Path(name) + " 2>&1 >/dev/null");
            EXPECT_EQ(outcome.status, 65) << c.options << " " << name;
            EXPECT_EQ(outcome.output, std::string("crossover-calc: the response cannot be computed at ") + c.range
                                          + ": the values there leave the range of the arithmetic; nothing was written\n")
                << c.options;
            std::ifstream file(Path(name));
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "earlier") << c.options << " " << name;
        }
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"r.csv", "r.json", "r.svg"}));

    // Without a file the results stand, and the load check says it could not be made.
    const Outcome listing =
        RunCommand(std::string(CROSSOVER_CALC) + " --bands 2 --woofer 1E2500 --tweeter 6 --base 3000 2>&1 >/dev/null");
    // The parts themselves can still be calculated, so the run succeeds; the message about the
    // load check goes to standard error and does not change the status.
    EXPECT_EQ(listing.status, 0);
    EXPECT_EQ(listing.output.rfind("crossover-calc: the amplifier load cannot be checked: the response cannot be "
                                   "computed at 347 of 347 frequencies", 0), 0u) << listing.output;
}

// A first-order section into a resistance passes R/(R + jωL) with L = R/(2π·3 kHz):
// the same level and phase for any woofer impedance the arithmetic can carry.
TEST_F(ResponseFiles, AnImpedanceNearTheEdgeOfTheRangeGivesTheSameLevelsAsEightOhms)
{
    const std::string grid = " --tweeter 6 --base 3000 --decimal-separator . --from 3000 --to 30000 "
                             "--points-per-decade 1 --response ";
    ASSERT_EQ(RunCli("--bands 2 --woofer 8" + grid + Path("8.csv")).status, 0);
    const ResponseCsv eight(Path("8.csv"));
    // The squares, 1E-4920 and 1E4920, just fit within 1E±4932, while the 2500 of the test before
    // leaves that range.
    for (const char* ohms : {"1E-2460", "1E2460"}) {
        ASSERT_EQ(RunCli(std::string("--bands 2 --woofer ") + ohms + grid + Path("x.csv")).status, 0) << ohms;
        const ResponseCsv row(Path("x.csv"));
        for (const char* column : {"6dB-LP-level-dB", "6dB-LP-phase-deg", "6dB-SUM-level-dB", "6dB-SUM-phase-deg",
                                   "18dB-LP-level-dB", "18dB-LP-phase-deg", "18dB-SUM-level-dB"})
            EXPECT_NEAR(row[column].at(0), eight[column].at(0), 1e-8L) << ohms << " " << column;
    }
}

TEST(CommandLine, ListingAndJsonWarnOfALoadBelowHalfTheLowestNominalImpedance)
{
    // The band-pass of close crossovers: 0.2047 Ohm at 547.7 Hz and 0.03236 Ohm at 410.8 Hz, against 6/2 Ohm.
    const std::string close = "--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 1000 --upper 1300 "
                              "--decimal-separator ,";
    const Outcome listing = RunCli(close);
    EXPECT_EQ(listing.status, 0);
    // The 6 dB page is not named, since its load stays above the limit, and ends_with shows that
    // the warning is the last part of the listing.
    EXPECT_TRUE(listing.output.ends_with(
        "\nPozor: záťaž zosilňovača klesá pod 3 Ohm (polovica najnižšej menovitej impedancie)\n"
        "  12 dB/okt.: 0,2046632004 Ohm pri 547,7299988 Hz\n"
        "  18 dB/okt.: 0,03236068379 Ohm pri 410,8086613 Hz\n"))
        << listing.output;

    const Outcome json = RunCli(close + " --json");
    EXPECT_TRUE(json.output.ends_with(
        "\"shown\": true, \"load_warning\": {\"limit_ohm\": 3, \"pages\": [{\"page\": \"12dB\", "
        "\"minimum_load_ohm\": 0.2046632004, \"minimum_load_frequency_hz\": 547.7299988}, {\"page\": \"18dB\", "
        "\"minimum_load_ohm\": 0.03236068379, \"minimum_load_frequency_hz\": 410.8086613}]}}\n"))
        << json.output;

    // Crossovers far apart keep every page above the limit: nothing is added.
    const Outcome apart = RunCli("--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000 --json");
    EXPECT_EQ(apart.output.find("load_warning"), std::string::npos);
    EXPECT_EQ(RunCli("--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000").output.find("Pozor"),
              std::string::npos);
}

namespace {

// Starts crossover-calc writing a large JSON to path and returns its process
// id once its temporary file has appeared, or -1 after two minutes without.
pid_t StartLongWrite(const std::filesystem::path& folder, const std::string& path)
{
    // 40 decades at 10000 points make some 400000 frequencies, which gives the test time to find
    // the file while it is being written. No shell stands between, so the returned process id is
    // the program's own and a signal sent to it reaches the program.
    std::vector<std::string> arguments{CROSSOVER_CALC, "--bands", "3", "--woofer", "8", "--midrange", "8",
                                       "--tweeter", "6", "--lower", "500", "--upper", "4000",
                                       "--decimal-separator", ".", "--from", "1.001", "--to", "1E40",
                                       "--points-per-decade", "10000", "--response", path};
    // The pointers lead into the strings of arguments, so that vector must stay unchanged until
    // the process is started. posix_spawn expects a null pointer at the end.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The test's own dispositions reach the child: every signal at its default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    // An ignored signal stays ignored across exec: without this a test run under nohup would pass
    // on an ignored SIGHUP. The set takes effect just with the POSIX_SPAWN_SETSIGDEF flag.
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // The error comes as the return value. Once the function returns a process id, the caller has
    // to wait for that process; on the timeout below it is killed and waited for here.
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return -1;
    // 12000 turns of 10 ms are the two minutes. An empty file does not count yet: the signal is
    // meant to arrive after the first bytes are out.
    for (int waited = 0; waited < 12000; ++waited) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".crossover-calc-") && entry.file_size() > 0)
                return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

}  // namespace

TEST_F(ResponseFiles, SignalsDuringTheWriteRemoveTheTemporaryFileAndKeepTheEarlierOne)
{
    const std::string path = Path("r.json");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::ofstream(path) << "earlier";
        const pid_t pid = StartLongWrite(folder_, path);
        ASSERT_NE(pid, -1) << "no temporary file appeared";
        kill(pid, signal);
        int status = 0;
        // Waits before looking at the folder, because the clean-up is over once the process has
        // ended.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Ended by the signal itself, as without the clean-up.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " " << status;
        EXPECT_EQ(Names(), std::vector<std::string>{"r.json"}) << signal;
        EXPECT_EQ(Contents(path), "earlier") << signal;
    }

    // A file size limit ends the write with SIGXFSZ part of the way through.
    std::ofstream(path) << "earlier";
    // The limit holds for this shell and its child alone. 3.6 decades at 1000 points outgrow the
    // 64 blocks, and the shell reports a child ended by a signal as 128 plus the signal's number,
    // which echo passes on.
    const Outcome limited = RunCommand("ulimit -f 64; " + std::string(CROSSOVER_CALC) + " " + kTwoWay
                                       + " --points-per-decade 1000 --response " + path + " >/dev/null 2>&1; echo $?");
    EXPECT_EQ(limited.output, std::to_string(128 + SIGXFSZ) + "\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"r.json"});
    EXPECT_EQ(Contents(path), "earlier");
}

// What the columns cannot show: the crossovers, the pad, the limit of the load,
// the inverted sections and every part, exact and as built.
TEST_F(ResponseFiles, CsvAndJsonRecordTheDesignBesideTheTraces)
{
    const std::string twoWay = "--bands 2 --woofer 8 --tweeter 6 --base 3000 --attenuation 3 --series E12 "
                               "--points-per-decade 1 --from 1000 --to 10000 --response ";
    ASSERT_EQ(RunCli(twoWay + Path("r.csv") + " --decimal-separator ,").status, 0);
    std::ifstream file(Path("r.csv"));
    std::string lines, line;
    // getline removes the line feed and keeps the carriage return, so adding a line feed restores
    // the file's own line ends. The loop stops with the first line that has no #, which stays in
    // line for the header check below.
    while (std::getline(file, line) && line.starts_with("#"))
        lines += line + "\n";
    // The limit of 3 ohms is half of the tweeter's 6, and 12dB-HP is the section inverted by
    // default. With a decimal comma these lines use semicolons too.
    EXPECT_TRUE(lines.starts_with("# crossovers-Hz;3000\r\n# attenuation-dB;3\r\n# load-limit-ohm;3\r\n"
                                  "# inverted;12dB-HP\r\n# 6dB-LP-L1-mH;0,4244131816\r\n"))
        << lines;
    for (const char* expected : {"\n# 18dB-HP-C6-uF;17,68388257\r\n", "\n# PAD-R1-Ohm;", "\n# E12-6dB-LP-L1-mH;0,39\r\n"})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << lines;
    EXPECT_TRUE(line.starts_with("frequency-Hz;")) << line;

    // --invert woofer replaces the default, so on the 12 dB page the woofer is inverted and the
    // tweeter turns normal.
    ASSERT_EQ(RunCli(twoWay + Path("r.json") + " --decimal-separator . --invert woofer").status, 0);
    const Outcome read = RunCommand("python3 -c 'import json, sys\n"
                                    "d = json.load(open(sys.argv[1]))\n"
                                    "e, b = d[\"exact\"], d[\"as_built\"]\n"
                                    "print(d[\"crossovers_hz\"], d[\"attenuation_db\"], d[\"load_limit_ohm\"], "
                                    "e[\"cells\"][0], b[\"cells\"][0], len(e[\"cells\"]) == len(b[\"cells\"]), "
                                    "[s[\"polarity\"] for s in e[\"pages\"][1][\"sections\"]])' "
                                    + Path("r.json") + " 2>&1");
    EXPECT_EQ(read.output, "[3000] 3 3 {'id': '6dB-LP-L1', 'unit': 'mH', 'value': 0.4244131816} "
                           "{'id': '6dB-LP-L1', 'unit': 'mH', 'value': 0.39} True ['inverted', 'normal']\n");
}

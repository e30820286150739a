// crossover-calc with measured drivers: --driver NAME:zma=FILE,frd=FILE,offset=MM.
#include <sys/stat.h>
#include <unistd.h>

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

// Both folders come from macros the build defines. kData goes into the commands and the expected
// texts alike, so the tests rely on the program printing a path exactly as it was typed.
const std::string kData = MEASURED_DATA;
const std::string kExample = MEASURED_EXAMPLE;

// Standard error joins standard output, so one comparison covers results and messages. The
// arguments are a piece of a command line: a file name put into them must need no quoting.
Outcome RunCli(const std::string& arguments)
{
    return RunCommand(std::string(CROSSOVER_CALC) + " " + arguments + " 2>&1");
}

// The trailing space matters, because the tests append their options directly. With a full stop as
// decimal separator the commas in --driver can only part its keys.
const std::string kTwoWay = "--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator . ";

// A fresh empty folder for the files one test writes.
class MeasuredCli : public FreshFolder {
protected:
    std::string Write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps the line breaks as given, since the expected messages count lines. The
        // temporary stream closes at the end of this statement, so the file is complete before its
        // path is used.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
};

}  // namespace

TEST(MeasuredCommandLine, ListingNamesEachFileItsRangeAndWhereThePhaseCameFrom)
{
    const Outcome outcome =
        RunCli(kTwoWay + "--series E12 --compensate zobel --driver woofer:zma=" + kData + "/woofer-model.zma,re=6.2,le=0.9,frd="
               + kData + "/band-pass-no-phase.frd --driver tweeter:frd=" + kData + "/flat-90.frd,offset=-12.5");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    // The listing without drivers is the expected beginning of the other: measured files add
    // blocks at the end and must leave the cells and their E12 values alone.
    const std::string plain = RunCli(kTwoWay + "--series E12").output;
    // The Zobel follows from re and le, not from the impedance file: Rz = 6.2 ohms and Cz = 0.9 mH
    // / 6.2² = 23.41 uF, with 6.8 lying 9.68 % above and 22 lying 6.04 % below. The tweeter has no
    // re and le, so it gets no network although --compensate asks for zobel.
    EXPECT_EQ(outcome.output, plain
                                  + "\nHlbokotónový reproduktor: Re = 6.2 Ohm, Le = 0.9 mH (pre kompenzáciu)\n"
                                    "  impedancia: " + kData + "/woofer-model.zma, 10 až 40000 Hz, fáza meraná\n"
                                    "  frekvenčná charakteristika: " + kData + "/band-pass-no-phase.frd, 10 až 40000 Hz, "
                                    "fáza vypočítaná (minimálna fáza)\n"
                                    "  Zobelov člen\n"
                                    "    Rz = 6.2 Ohm   E12: 6.8 Ohm (+9.68 %)\n"
                                    "    Cz = 23.4131113423517 uF   E12: 22 uF (-6.04 %)\n"
                                    "\nVysokotónový reproduktor: merané súbory\n"
                                    "  frekvenčná charakteristika: " + kData + "/flat-90.frd, 10 až 40000 Hz, fáza meraná\n"
                                    "  posun akustického stredu: -12.5 mm\n");

    // Without --series and driver parameters the "measured" list follows "shown" directly. An
    // entry holds just the kind of file that was given, while offset_mm is written for both
    // drivers, as 0 where none was named.
    const Outcome json = RunCli(kTwoWay + "--json --driver woofer:zma=" + kData + "/woofer-model.zma --driver tweeter:frd="
                                + kData + "/band-pass-no-phase.frd,offset=20");
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.output.find(", \"shown\": true, \"measured\": [{\"driver\": \"woofer\", \"impedance\": {\"file\": \""
                               + kData + "/woofer-model.zma\", \"from_hz\": 10, \"to_hz\": 40000, \"rows\": 576, "
                               "\"phase\": \"measured\"}, \"offset_mm\": 0}, {\"driver\": \"tweeter\", \"pressure\": "
                               "{\"file\": \"" + kData + "/band-pass-no-phase.frd\", \"from_hz\": 10, \"to_hz\": 40000, "
                               "\"rows\": 576, \"phase\": \"computed\"}, \"offset_mm\": 20}]"),
              std::string::npos)
        << json.output;
}

TEST_F(MeasuredCli, CsvHasEverySectionsSplItsSumAndTheExtrapolatedMarks)
{
    // A flat 90 dB, 0° driver puts each SPL 90 dB above the electrical level; the
    // grid runs past the files' 10 Hz to 40 kHz at both ends.
    const std::string csv = Path("r.csv");
    const std::string flat = kData + "/flat-90.frd";
    // Both drivers get the same flat file, so the acoustic sum too is the electrical sum moved up
    // by 90 dB. Different files would break the + 90 on the SUM columns.
    ASSERT_EQ(RunCli(kTwoWay + "--from 5 --to 80000 --points-per-decade 4 --series E12 --driver woofer:frd=" + flat
                     + " --driver tweeter:frd=" + flat + " --response " + csv)
                  .status,
              0);
    const ResponseCsv columns(csv);
    const std::vector<std::string> names{"12dB-LP-spl-dB", "12dB-LP-spl-phase-deg", "12dB-SUM-spl-dB",
                                         "12dB-SUM-spl-phase-deg", "E12-18dB-HP-spl-dB", "E12-6dB-SUM-spl-dB",
                                         "woofer-pressure-extrapolated", "tweeter-pressure-extrapolated"};
    for (const std::string& name : names)
        EXPECT_TRUE(columns.Has(name)) << name;
    EXPECT_FALSE(columns.Has("woofer-impedance-extrapolated"));
    const auto& f = columns["frequency-Hz"];
    // log10(80000 / 5) is 4.204, times 4 is 16.8 steps; the part step counts as a whole one, which
    // gives 17 steps and 18 points.
    ASSERT_EQ(f.size(), 18u);  // 4.2 decades at 4 per decade: 17 steps
    for (std::size_t k = 0; k < f.size(); ++k) {
        for (const char* page : {"6dB", "12dB", "18dB", "E12-18dB"}) {
            const std::string p(page);
            EXPECT_NEAR(columns[p + "-HP-spl-dB"][k], columns[p + "-HP-level-dB"][k] + 90, 1e-6) << p << " " << f[k];
            EXPECT_NEAR(columns[p + "-SUM-spl-dB"][k], columns[p + "-SUM-level-dB"][k] + 90, 1e-6) << p << " " << f[k];
        }
        // The 12 dB/okt. tweeter is inverted: its SPL is half a turn from its gain.
        EXPECT_NEAR(std::fabs(std::remainder(columns["12dB-HP-spl-phase-deg"][k] - columns["12dB-HP-phase-deg"][k], 360.0L)),
                    180, 1e-6);
        const bool outside = f[k] < 10 || f[k] > 40000;
        EXPECT_EQ(columns["woofer-pressure-extrapolated"][k], outside ? 1 : 0) << f[k];
        EXPECT_EQ(columns["tweeter-pressure-extrapolated"][k], outside ? 1 : 0) << f[k];
    }
}

// Compares two runs that differ just in the tweeter's offset. 343 mm at 343 m/s is 1 ms of delay,
// which turns the phase by -360 · f / 1000 degrees and leaves the level alone.
TEST_F(MeasuredCli, OffsetOf343MillimetresTurnsTheTweetersSplPhaseByOneMillisecond)
{
    // At 100 Hz one millisecond is a tenth of a period, -36°; at 250 Hz a quarter, -90°.
    const std::string flat = kData + "/flat-90.frd";
    const std::string near = Path("near.csv"), behind = Path("behind.csv");
    // The tweeter's --driver value has to stay last in this string: the second run appends
    // ",offset=343" straight to it.
    const std::string grid = "--from 100 --to 1000 --points-per-decade 10 --driver tweeter:frd=" + flat;
    ASSERT_EQ(RunCli(kTwoWay + grid + " --response " + near).status, 0);
    ASSERT_EQ(RunCli(kTwoWay + grid + ",offset=343 --response " + behind).status, 0);
    const ResponseCsv a(near), b(behind);
    const auto& f = a["frequency-Hz"];
    for (std::size_t k = 0; k < f.size(); ++k) {
        const long double turn = b["6dB-HP-spl-phase-deg"][k] - a["6dB-HP-spl-phase-deg"][k];
        // Phases are compared up to whole turns, so the difference is wrapped: at 1000 Hz the
        // delay turns the phase by -360°, which must count as 0.
        EXPECT_NEAR(std::remainder(turn + 0.360L * f[k], 360.0L), 0, 1e-6) << f[k];
        EXPECT_NEAR(b["6dB-HP-spl-dB"][k], a["6dB-HP-spl-dB"][k], 1e-9) << f[k];
    }
    EXPECT_NEAR(std::remainder(b["6dB-HP-spl-phase-deg"][0] - a["6dB-HP-spl-phase-deg"][0], 360.0L), -36, 1e-6);
}

TEST_F(MeasuredCli, WithoutEveryDriversPressureTheSplSumIsMissingInEveryFormatAndTheElectricalSumStays)
{
    const std::string options = kTwoWay + "--points-per-decade 2 --driver woofer:frd=" + kData + "/flat-90.frd --response ";
    const std::string csv = Path("r.csv"), json = Path("r.json"), svg = Path("r.svg");
    ASSERT_EQ(RunCli(options + csv).status, 0);
    ASSERT_EQ(RunCli(options + json).status, 0);
    ASSERT_EQ(RunCli(options + svg).status, 0);

    const ResponseCsv columns(csv);
    // Two kinds of absence: the sum keeps its columns without numbers in them, while the tweeter,
    // which has no pressure file, gets no SPL column at all.
    ASSERT_TRUE(columns.Has("12dB-SUM-spl-dB"));
    EXPECT_FALSE(columns.Has("12dB-HP-spl-dB"));
    for (std::size_t k = 0; k < columns["frequency-Hz"].size(); ++k) {
        EXPECT_TRUE(std::isnan(columns["12dB-SUM-spl-dB"][k]));
        EXPECT_TRUE(std::isnan(columns["12dB-SUM-spl-phase-deg"][k]));
        EXPECT_FALSE(std::isnan(columns["12dB-SUM-level-dB"][k]));
        EXPECT_FALSE(std::isnan(columns["12dB-LP-spl-dB"][k]));
    }
    // pages[1] is the 12 dB page, with the woofer's section before the tweeter's, and None is
    // JSON's null. The default grid from 10 to 40000 Hz spans 3.6 decades; at 2 per decade that is
    // 7.2 steps, taken as 8, hence 9 values.
    const Outcome data = RunCommand("python3 -c 'import json, sys\n"
                                    "p = json.load(open(sys.argv[1]))[\"exact\"][\"pages\"][1]\n"
                                    "print(p[\"spl_sum_missing_pressure\"], p[\"sum_spl_db\"], len(p[\"sum_level_db\"]), "
                                    "\"spl_db\" in p[\"sections\"][0], \"spl_db\" in p[\"sections\"][1])' "
                                    + json + " 2>&1");
    EXPECT_EQ(data.output, "['tweeter'] None 9 True False\n");

    std::ifstream in(svg);
    const std::string plot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(plot.find("Súčet SPL chýba: bez frekvenčnej charakteristiky (.frd) je vysokotónový"), std::string::npos);
    // One missing pressure keeps the whole plot on electrical levels: the axis reads plain dB, and
    // "dB SPL" may not appear even for the woofer.
    EXPECT_NE(plot.find(">Úroveň [dB]<"), std::string::npos);
    EXPECT_EQ(plot.find("dB SPL"), std::string::npos);
}

TEST_F(MeasuredCli, ThreeMeasuredDriversPlotInDbSplAndReachTheJson)
{
    const std::string m = kExample + "/";
    // The woofer's re and le stand after its file keys, so the order of keys is free. With both
    // given it gets a Zobel without --compensate.
    const std::string options = "--bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000 "
                                "--decimal-separator . --points-per-decade 12 --driver woofer:zma=" + m + "woofer.zma,frd="
                                + m + "woofer.frd,offset=20,re=6.2,le=0.9 --driver midrange:zma=" + m + "midrange.zma,frd="
                                + m + "midrange.frd --driver tweeter:zma=" + m + "tweeter.zma,frd=" + m
                                + "tweeter.frd --response ";
    const std::string svg = Path("m.svg"), json = Path("m.json");
    ASSERT_EQ(RunCli(options + svg).status, 0);
    ASSERT_EQ(RunCli(options + json).status, 0);
    std::ifstream in(svg);
    const std::string plot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(plot.find(">Úroveň [dB SPL]<"), std::string::npos);
    EXPECT_NE(plot.find(">mimo merania<"), std::string::npos);
    EXPECT_NE(plot.find("Hlbokotónový: merané, impedancia woofer.zma, frekvenčná charakteristika woofer.frd "
                        "(minimálna fáza), akustický stred 20 mm za ostatnými; Zobelov člen (Rz = 6.2 Ω"),
              std::string::npos);
    const Outcome render = RunCommand("rsvg-convert -o " + Path("m.png") + " " + svg + " 2>&1");
    EXPECT_EQ(render.status, 0) << render.output;

    // The woofer's pressure file ends at 10 kHz, the tweeter's impedance file starts at 200 Hz.
    const Outcome data = RunCommand(
        "python3 -c 'import json, sys\n"
        "d = json.load(open(sys.argv[1]))\n"
        "f = d[\"frequencies_hz\"]\n"
        "w, m, t = d[\"measured\"]\n"
        "print(w[\"pressure_phase\"], m[\"pressure_phase\"], w[\"offset_mm\"], "
        "all(x == (g > 10000 or g < 15) for g, x in zip(f, w[\"pressure_extrapolated\"])), "
        "all(x == (g < 200) for g, x in zip(f, t[\"impedance_extrapolated\"])), "
        "len(d[\"exact\"][\"pages\"][2][\"sum_spl_db\"]) == len(f), d[\"drivers\"][0][\"model\"][\"networks_across\"])' "
        + json + " 2>&1");
    // The unpacking into w, m and t also demands exactly three entries. The marks are compared
    // point by point with the files' ranges, 15 Hz to 10 kHz for the woofer's pressure and from
    // 200 Hz for the tweeter's impedance. The last text says that the networks lie across the
    // measured impedance, not the re and le model.
    EXPECT_EQ(data.output, "computed measured 20 True True True measured impedance\n");
}

TEST_F(MeasuredCli, BadFilesAreExitSixtyFiveWithFileLineAndFaultAndWriteNothing)
{
    const struct {
        const char* key;
        const char* name;
        const char* text;
        const char* problem;  // after "FILE"
    } cases[] = {
        {"frd", "falling.frd", "100 85 0\n50 86 0\n", ":2: the frequency \"50\" does not rise above line 1's"},
        {"frd", "word.frd", "Hz dB\n100 85\n200 abc\n", ":3: \"abc\" is not a number"},
        {"frd", "short.frd", "100 85 0\n200 86\n", ":2: has 2 numbers where line 1 has 3"},
        {"frd", "empty.frd", "* nothing\n", ": has no rows of numbers"},
        {"zma", "zero.zma", "100 6 0\n200 0 0\n", ":2: the impedance \"0\" is not above 0"},
        {"zma", "no-phase.zma", "100 6\n200 7\n",
         ":1: has 2 numbers where an impedance file has frequency, magnitude and phase"},
    };
    const std::string out = " --response " + Path("r.svg");
    for (const auto& c : cases) {
        const std::string file = Write(c.name, c.text);
        const Outcome outcome =
            RunCli(kTwoWay + "--driver woofer:frd=" + kData + "/flat-90.frd --driver tweeter:" + c.key + "=" + file + out);
        EXPECT_EQ(outcome.status, 65) << c.name;
        EXPECT_EQ(outcome.output, "crossover-calc: " + file + c.problem + "\n");
    }

    // A file that is not there or cannot be read is missing input, 66.
    const std::string folder = Path("a-folder.frd");
    // A folder exists and can be opened for reading on Linux, but reading it fails, so this is a
    // different case from the missing file with the same status.
    std::filesystem::create_directory(folder);
    const std::string missing = Path("missing.zma");
    const Outcome absent = RunCli(kTwoWay + "--driver woofer:zma=" + missing + out);
    EXPECT_EQ(absent.status, 66);
    EXPECT_EQ(absent.output, "crossover-calc: " + missing + ": cannot be read: No such file or directory\n");
    const Outcome directory = RunCli(kTwoWay + "--driver woofer:frd=" + folder + out);
    EXPECT_EQ(directory.status, 66);
    EXPECT_EQ(directory.output, "crossover-calc: " + folder + ": cannot be read: Is a directory\n");
    EXPECT_FALSE(std::filesystem::exists(Path("r.svg")));
}

// A FIFO without a writer would be waited on forever, and a device read
// without end: anything but a regular file is refused at once, as is a loop
// of links, each with its reason.
TEST_F(MeasuredCli, WhatIsNoRegularFileIsRefusedAtOnce)
{
    const std::string fifo = Path("fifo.frd"), loop = Path("loop.zma");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The link names itself as its target, so it cannot be resolved and the system reports ELOOP,
    // whose text is expected below.
    std::filesystem::create_symlink(loop, loop);
    const struct {
        std::string option;
        std::string message;
    } cases[] = {
        {"--driver woofer:frd=" + fifo, fifo + ": is not a regular file"},
        {"--driver woofer:zma=/dev/zero", "/dev/zero: is not a regular file"},
        {"--driver woofer:zma=" + loop, loop + ": cannot be read: Too many levels of symbolic links"},
        {"--design " + fifo, fifo + ": is not a regular file"},
    };
    for (const auto& c : cases) {
        // timeout ends a hanging run after 20 seconds with status 124, which fails the check for
        // 66 instead of blocking the tests. It has to stand before the program, so RunCli does not
        // fit here.
        const Outcome outcome = RunCommand("timeout 20 " + std::string(CROSSOVER_CALC) + " " + kTwoWay + c.option + " 2>&1");
        EXPECT_EQ(outcome.status, 66) << c.option;
        EXPECT_EQ(outcome.output, "crossover-calc: " + c.message + "\n") << c.option;
    }
}

TEST(MeasuredCommandLine, FileKeysThatCannotWorkAreUsageErrors)
{
    // The test creates none of these files: status 64 instead of 66 shows that the keys are
    // checked before a file is opened. A measured file alone needs no re and le, but naming one of
    // the two, or a resonance, asks for both. An offset alone brings no file and falls under the
    // same rule.
    const struct {
        const char* driver;
        const char* message;
    } cases[] = {
        {"woofer:frd=a.frd,offset=abc", "--driver woofer: offset is not a number: abc"},
        {"woofer:zma=a.zma,offset=5", "--driver woofer: offset needs frd: woofer:zma=a.zma,offset=5"},
        {"woofer:zma=", "--driver woofer: zma needs a file name: woofer:zma="},
        {"woofer:zma=a.zma,frd=a.frd,frd=b.frd", "--driver woofer: frd is given twice: woofer:zma=a.zma,frd=a.frd,frd=b.frd"},
        {"woofer:zma=a.zma,fs=38,qms=3,qes=0.4", "--driver woofer needs re and le: woofer:zma=a.zma,fs=38,qms=3,qes=0.4"},
        {"woofer:zma=a.zma,re=6", "--driver woofer needs re and le: woofer:zma=a.zma,re=6"},
        {"woofer:offset=5", "--driver woofer needs re and le: woofer:offset=5"},
        {"woofer:frq=a.frd",
         "--driver woofer: unknown key 'frq' (the keys are re, le, fs, qms, qes, zma, frd, offset): woofer:frq=a.frd"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(kTwoWay + "--driver " + c.driver);
        EXPECT_EQ(outcome.status, 64) << c.driver;
        EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')), std::string("crossover-calc: ") + c.message);
    }
}

// A design file names its measured files from its own folder, so it opens the
// same from anywhere, and saving it again elsewhere keeps it pointing at them.
TEST_F(MeasuredCli, ADesignFindsItsMeasuredFilesFromItsOwnFolder)
{
    std::filesystem::create_directories(Path("designs/again"));
    const std::string options = kTwoWay + "--driver woofer:zma=" + kData + "/woofer-model.zma,re=6.2,le=0.9";
    const Outcome direct = RunCli(options + " --json");
    ASSERT_EQ(direct.status, 0) << direct.output;
    ASSERT_EQ(RunCli(options + " --save-design " + Path("designs/d.json")).status, 0);

    std::ifstream file(Path("designs/d.json"));
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The path is stored relative to the design's folder, not to the folder the program ran in, so
    // it climbs out with "../".
    EXPECT_NE(text.find("\"zma\": \"../"), std::string::npos) << text;

    // From / a path taken relative to the working folder would not reach the data. CROSSOVER_CALC
    // has to be an absolute path for this.
    const std::string elsewhere = "cd / && ";
    EXPECT_EQ(RunCommand(elsewhere + CROSSOVER_CALC + " --design " + Path("designs/d.json") + " --json 2>&1").output,
              direct.output);
    // The second design lies one folder deeper, so the relative paths of the first cannot be
    // copied; they have to be worked out anew.
    ASSERT_EQ(RunCommand(elsewhere + CROSSOVER_CALC + " --design " + Path("designs/d.json") + " --save-design "
                         + Path("designs/again/e.json") + " 2>&1").status, 0);
    EXPECT_EQ(RunCli("--design " + Path("designs/again/e.json") + " --json").output, direct.output);
}

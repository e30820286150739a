#include <gtest/gtest.h>

#include "fresh_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cfenv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bits.h"
#include "design_file.h"
#include "number_text.h"

namespace {

using namespace crossover::design;

// The text with every ',' as `separator`: a fixture typed under either locale.
std::string Typed(std::string text, char separator)
{
    for (char& c : text)
        if (c == ',')
            c = separator;
    return text;
}

// Every field set, each to a value of its own.
DesignSettings EveryField(char separator)
{
    const auto t = [separator](const char* text) { return Typed(text, separator); };
    DesignSettings design;
    design.title = "Regálová trojpásmová";
    design.notes = "Prvý pokus.\nVýškový \"A\"";
    design.bands = Bands::ThreeWay;
    design.woofer = "8";
    design.midrange = t("7,5");
    design.tweeter = "6";
    design.base = "3000";  // typed while the design was two-way
    design.lower = "500";
    design.upper = t("4000,25");
    design.attenuation = t("3,5");
    // The last digit of qes is below double's precision but not below extended's.
    design.drivers[0] = DriverSettings{t("6,2"), t("0,9"), "38", t("3,1"), t("0,4200000000000000001"),
                                       "merania/woofer.frd", "merania/woofer.zma", t("-12,5")};
    design.drivers[1] = DriverSettings{t("5,8"), "0", {}, {}, {}, {}, {}, {}};
    design.drivers[2] = DriverSettings{{}, {}, {}, {}, {}, {}, "tweeter.zma", "18"};
    design.compensation = {true, false};
    design.series = crossover::analysis::ESeries::E24;
    design.inversion = crossover::analysis::Inversion{false, true, false};
    design.grid = {"20", "20000", "48"};
    design.alignment = AlignmentSettings{"LR4", "BW3"};
    design.realParts = RealPartsSettings{t("0,8"), {{"12dB-LP-L1", t("0,31")}, {"LR4-LP-L2", t("0,2")}},
                                         "50", "20", "5", t("2,5"), "1", "1000", "42"};
    // A value that is no number stays the text typed, for the calculation to answer.
    design.parts = {{"woofer-Rz", t("5,6")}, {"12dB-LP-L1", t("0,82")}, {"PAD-R2", "abc"}};
    design.plot = PlotSettings{"18dB", true, true, false, true};
    return design;
}

// Worked out from the format's rules, not printed by the writer.
constexpr const char* kEveryFieldJson = R"({
  "format": "crossover-design",
  "version": 1,
  "title": "Regálová trojpásmová",
  "notes": "Prvý pokus.\nVýškový \"A\"",
  "system": {
    "bands": 3,
    "woofer": 8,
    "midrange": 7.5,
    "tweeter": 6,
    "base": 3000,
    "lower": 500,
    "upper": 4000.25,
    "attenuation": 3.5
  },
  "drivers": {
    "woofer": {
      "re": 6.2,
      "le": 0.9,
      "fs": 38,
      "qms": 3.1,
      "qes": 0.4200000000000000001,
      "frd": "merania/woofer.frd",
      "zma": "merania/woofer.zma",
      "offset": -12.5
    },
    "midrange": {
      "re": 5.8,
      "le": 0
    },
    "tweeter": {
      "zma": "tweeter.zma",
      "offset": 18
    }
  },
  "compensation": ["zobel"],
  "series": "E24",
  "invert": ["midrange"],
  "grid": {
    "from": 20,
    "to": 20000,
    "pointsPerDecade": 48
  },
  "alignment": {
    "lowpass": "LR4",
    "highpass": "BW3"
  },
  "realParts": {
    "wire": 0.8,
    "dcr": {
      "12dB-LP-L1": 0.31,
      "LR4-LP-L2": 0.2
    },
    "power": 50,
    "voltage": 20,
    "tolerance": {
      "L": 5,
      "C": 2.5,
      "R": 1
    },
    "samples": 1000,
    "seed": 42
  },
  "parts": {
    "12dB-LP-L1": 0.82,
    "PAD-R2": "abc",
    "woofer-Rz": 5.6
  },
  "plot": {
    "page": "18dB",
    "panels": ["level", "phase", "groupDelay"]
  }
}
)";

TEST(DesignFile, EveryFieldIsWrittenAsTheFormatSaysUnderEitherSeparator)
{
    EXPECT_EQ(DesignJson(EveryField(','), ','), kEveryFieldJson);
    EXPECT_EQ(DesignJson(EveryField('.'), '.'), kEveryFieldJson);
}

TEST(DesignFile, EveryFieldReadsBackWithTheReadersSeparator)
{
    EXPECT_EQ(ParseDesign(kEveryFieldJson, "d.json", ','), EveryField(','));
    EXPECT_EQ(ParseDesign(kEveryFieldJson, "d.json", '.'), EveryField('.'));
}

TEST(DesignFile, ANumberSavedUnderACommaHasTheSameBitsUnderAFullStop)
{
    const std::string saved = DesignJson(EveryField(','), ',');
    const std::string typed = EveryField(',').drivers[0]->qes.value();
    const std::string read = ParseDesign(saved, "d.json", '.').drivers[0]->qes.value();

    crossover::SetDecimalSeparator(',');
    const long double before = crossover::TextToNumber(typed);
    crossover::SetDecimalSeparator('.');
    const long double after = crossover::TextToNumber(read);
    EXPECT_EQ(Bits(after), Bits(before));
    // Through double it would have become 0.42.
    EXPECT_NE(Bits(after), Bits(crossover::TextToNumber("0.42")));
}

TEST(DesignFile, ADesignOfDefaultsIsTheSmallestFile)
{
    DesignSettings design;
    design.woofer = "8";
    design.tweeter = "8";
    design.base = "3000";
    const std::string json = DesignJson(design, '.');
    EXPECT_EQ(json, R"({
  "format": "crossover-design",
  "version": 1,
  "title": "",
  "notes": "",
  "system": {
    "bands": 2,
    "woofer": 8,
    "tweeter": 8,
    "base": 3000
  },
  "compensation": ["zobel", "notch"],
  "grid": {
    "from": 10,
    "to": 40000,
    "pointsPerDecade": 96
  }
}
)");
    EXPECT_EQ(ParseDesign(json, "d.json", '.'), design);
}

// How a text typed under a comma is kept: a JSON number when it is one, else a
// JSON string; both with '.' and ',' traded, so each keeps its meaning under a full stop.
struct KeptText {
    const char* typed;       // with ',' as the separator
    const char* inFile;      // the JSON value written for it
    const char* fullStop;    // what a reader with '.' gets
};

// Every page is "all", which no page is named; the default page is "", and the default plot is no member.
TEST(DesignFile, ThePlotsPageAndPanelsReadBackAndTheDefaultIsLeftOut)
{
    const struct {
        PlotSettings plot;
        std::string member;  // as written; empty: none
    } cases[] = {
        {PlotSettings{}, ""},
        {PlotSettings{std::nullopt, true, false, true, false}, R"("plot": {
    "page": "all",
    "panels": ["level", "load"]
  })"},
        {PlotSettings{"", false, false, false, false, false}, R"("plot": {
    "page": "",
    "panels": []
  })"},
        {PlotSettings{"LR4/BW3", false, false, true, true, true}, R"("plot": {
    "page": "LR4/BW3",
    "panels": ["load", "groupDelay", "step"]
  })"},
    };
    for (const auto& c : cases) {
        DesignSettings design;
        design.bands = Bands::TwoWay;
        design.plot = c.plot;
        const std::string json = DesignJson(design, '.');
        EXPECT_EQ(json.find("\"plot\""), c.member.empty() ? std::string::npos : json.find(c.member)) << json;
        EXPECT_EQ(ParseDesign(json, "d.json", '.'), design) << json;
    }
}

TEST(DesignFile, ATextKeepsItsMeaningUnderTheOtherSeparator)
{
    const KeptText cases[] = {
        {"6,2", "6.2", "6.2"},
        {"-0,0", "-0.0", "-0.0"},
        {"1E+5", "1E+5", "1E+5"},
        {"123456789012345678901234567890", "123456789012345678901234567890", "123456789012345678901234567890"},
        {"1e307", "1e307", "1e307"},
        {",5", "\".5\"", ".5"},           // a number, not in JSON's form
        {"+5", "\"+5\"", "+5"},
        {"08", "\"08\"", "08"},
        {" 8", "\" 8\"", " 8"},
        {"-0", "\"-0\"", "-0"},           // read as an integer it would lose its sign
        {"1e400", "\"1e400\"", "1e400"},  // beyond double, which the JSON reader refuses
        {"6.2", "\"6,2\"", "6,2"},        // not a number under a comma, nor then under a full stop
        {"abc", "\"abc\"", "abc"},
        {"", "\"\"", ""},
    };
    for (const KeptText& c : cases) {
        SCOPED_TRACE(c.typed);
        DesignSettings design;
        design.woofer = c.typed;
        const std::string json = DesignJson(design, ',');
        EXPECT_NE(json.find(std::string("\"woofer\": ") + c.inFile + ",\n"), std::string::npos) << json;
        EXPECT_EQ(ParseDesign(json, "d.json", ',').woofer, c.typed);
        EXPECT_EQ(ParseDesign(json, "d.json", '.').woofer, c.fullStop);
    }
}

// The head of a valid design, for files that go wrong after it.
constexpr const char* kHead = R"({"format": "crossover-design", "version": 1, )";
constexpr const char* kTwoWay = R"("system": {"bands": 2, "woofer": 8, "tweeter": 8, "base": 3000})";

std::string File(const std::string& rest) { return kHead + std::string(kTwoWay) + rest + "}"; }

struct BadFile {
    std::string content;
    std::string message;
};

TEST(DesignFile, ABadFileIsRefusedWithWhereAndWhy)
{
    const BadFile cases[] = {
        {"", "bad.json: line 1, column 1: invalid JSON"},
        {"{", "bad.json: line 1, column 2: invalid JSON"},
        {"{\"format\": \"crossover-design\",\n \"version\": 1,\n \"title\": tru}",
         "bad.json: line 3, column 14: invalid JSON"},
        {File("") + " x", "bad.json: line 1, column 111: invalid JSON"},
        {File(", \"title\": \"a\xff\""), "bad.json: line 1, column 122: invalid JSON"},
        // Beyond the extended range, where the calculation could not read it either.
        {File(", \"grid\": {\"from\": 1e5000}"), "bad.json: line 1, column 133: number too large"},
        {std::string(17, '[') + std::string(17, ']'), "bad.json: values nested more than 16 deep"},
        {"[]", "bad.json: a design is a JSON object"},
        {"{}", "bad.json: format: missing"},
        {R"({"format": "crossover-project", "version": 1})", "bad.json: format: must be \"crossover-design\""},
        {R"({"format": "crossover-design"})", "bad.json: version: missing"},
        {R"({"format": "crossover-design", "version": "1"})", "bad.json: version: must be a whole number"},
        {R"({"format": "crossover-design", "version": 1.0})", "bad.json: version: must be a whole number"},
        {R"({"format": "crossover-design", "version": 0})", "bad.json: version: must be 1 or more"},
        // A newer file is named as such, before any field it may have added.
        {R"({"format": "crossover-design", "version": 2, "crossover": {}})",
         "bad.json: version: 2 is newer than 1, the newest this program reads"},
        {std::string(kHead) + "\"title\": \"\"}", "bad.json: system: missing"},
        {File(", \"colour\": \"red\""), "bad.json: colour: unknown field"},
        {File(", \"title\": \"a\", \"title\": \"b\""), "bad.json: title: given twice"},
        {File(", \"title\": 5"), "bad.json: title: must be a text"},
        {std::string(kHead) + R"("system": []})", "bad.json: system: must be an object"},
        {std::string(kHead) + R"("system": {"woofer": 8}})", "bad.json: system.bands: missing"},
        {std::string(kHead) + R"("system": {"bands": 4}})", "bad.json: system.bands: must be 2 or 3"},
        {std::string(kHead) + R"("system": {"bands": "2"}})", "bad.json: system.bands: must be 2 or 3"},
        {std::string(kHead) + R"("system": {"bands": 2, "woofer": 8, "tweeter": 8}})",
         "bad.json: system.base: missing"},
        {std::string(kHead) + R"("system": {"bands": 3, "woofer": 8, "tweeter": 8, "lower": 1, "upper": 2}})",
         "bad.json: system.midrange: missing"},
        {std::string(kHead) + R"("system": {"bands": 2, "woofer": true, "tweeter": 8, "base": 1}})",
         "bad.json: system.woofer: must be a number or a text"},
        {std::string(kHead) + R"("system": {"bands": 2, "woofer": 8, "woofer": 6, "tweeter": 8, "base": 1}})",
         "bad.json: system.woofer: given twice"},
        {std::string(kHead) + R"("system": {"bands": 2, "woofer": 8, "tweeter": 8, "base": 1, "pad": 3}})",
         "bad.json: system.pad: unknown field"},
        {File(", \"drivers\": []"), "bad.json: drivers: must be an object"},
        {File(", \"drivers\": {\"subwoofer\": {}}"), "bad.json: drivers.subwoofer: unknown field"},
        {File(", \"drivers\": {\"woofer\": {\"re\": [6]}}"), "bad.json: drivers.woofer.re: must be a number or a text"},
        {File(", \"drivers\": {\"woofer\": {\"rs\": 6}}"), "bad.json: drivers.woofer.rs: unknown field"},
        {File(", \"drivers\": {\"woofer\": {\"frd\": 5}}"), "bad.json: drivers.woofer.frd: must be a text"},
        {File(", \"compensation\": \"zobel\""), "bad.json: compensation: must be a list"},
        {File(", \"compensation\": [\"zobel\", \"bass\"]"), "bad.json: compensation[1]: must be zobel or notch"},
        {File(", \"compensation\": [\"zobel\", \"zobel\"]"), "bad.json: compensation[1]: given twice"},
        {File(", \"invert\": [1]"), "bad.json: invert[0]: must be a text"},
        {File(", \"invert\": [\"bass\"]"), "bad.json: invert[0]: must be woofer, midrange or tweeter"},
        {File(", \"series\": \"E13\""), "bad.json: series: must be E6, E12, E24, E48, E96 or E192"},
        {File(", \"grid\": 5"), "bad.json: grid: must be an object"},
        {File(", \"grid\": {\"points\": 5}"), "bad.json: grid.points: unknown field"},
        {File(", \"alignment\": {\"lowpass\": \"LR4\"}"), "bad.json: alignment.highpass: missing"},
        {File(", \"alignment\": {\"lowpass\": \"LR4\", \"highpass\": 4}"),
         "bad.json: alignment.highpass: must be a text"},
        {File(", \"realParts\": {\"dcr\": {\"12dB-LP-L1\": null}}"),
         "bad.json: realParts.dcr.12dB-LP-L1: must be a number or a text"},
        {File(", \"realParts\": {\"dcr\": {\"12dB-LP-L1\": 1, \"12dB-LP-L1\": 2}}"),
         "bad.json: realParts.dcr.12dB-LP-L1: given twice"},
        {File(", \"parts\": [\"12dB-LP-L1\"]"), "bad.json: parts: must be an object"},
        {File(", \"plot\": {\"page\": 18}"), "bad.json: plot.page: must be a text"},
        {File(", \"plot\": {\"panels\": [\"impulse\"]}"),
         "bad.json: plot.panels[0]: must be level, phase, load, groupDelay or step"},
        {File(", \"plot\": {\"zoom\": 2}"), "bad.json: plot.zoom: unknown field"},
        {File(", \"parts\": {\"12dB-LP-L1\": true}"), "bad.json: parts.12dB-LP-L1: must be a number or a text"},
        {File(", \"parts\": {\"PAD-R1\": 1, \"PAD-R1\": 2}"), "bad.json: parts.PAD-R1: given twice"},
        {File(", \"realParts\": {\"tolerance\": {\"L\": 5, \"X\": 5}}"),
         "bad.json: realParts.tolerance.X: unknown field"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.content);
        try {
            ParseDesign(c.content, "bad.json", '.');
            ADD_FAILURE() << "read";
        } catch (const DesignContentError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

// A file of its own in a fresh folder, removed afterwards.
class DesignFileOnDisk : public FreshFolder {
protected:
    static void Write(const std::string& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }

    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(DesignFileOnDisk, AFileUpToTheLimitIsReadAndOneByteMoreIsNot)
{
    const std::string design = File("");
    const std::string atLimit = design + std::string(kMaximumDesignBytes - design.size(), ' ');
    Write(Path("limit.json"), atLimit);
    EXPECT_EQ(ReadDesign(Path("limit.json"), '.').base, "3000");

    Write(Path("over.json"), atLimit + " ");
    try {
        ReadDesign(Path("over.json"), '.');
        ADD_FAILURE() << "read";
    } catch (const DesignContentError& error) {
        EXPECT_EQ(error.Message(), Path("over.json") + ": larger than 1 MiB, which no design is");
    }
}

TEST_F(DesignFileOnDisk, AFileThatCannotBeReadIsNotInvalidContent)
{
    const std::pair<std::string, std::string> cases[] = {
        {Path("missing.json"), Path("missing.json") + ": cannot be read: No such file or directory"},
        {folder_.string(), folder_.string() + ": cannot be read: Is a directory"},
    };
    for (const auto& [path, message] : cases) {
        try {
            ReadDesign(path, '.');
            ADD_FAILURE() << path << " read";
        } catch (const DesignReadError& error) {
            EXPECT_EQ(error.Message(), message);
        }
    }
}

TEST_F(DesignFileOnDisk, SavingWritesTheWholeFileWithTheUsualMode)
{
    const mode_t mask = umask(022);
    SaveDesign(Path("saved.json"), EveryField(','), ',');
    umask(mask);
    EXPECT_EQ(Contents(Path("saved.json")), kEveryFieldJson);
    struct stat status {};
    ASSERT_EQ(stat(Path("saved.json").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(ReadDesign(Path("saved.json"), ','), EveryField(','));
}

TEST_F(DesignFileOnDisk, AFailedSaveSaysWhyAndLeavesTheEarlierFile)
{
    Write(Path("kept.json"), "earlier");
    DesignSettings notUtf8;
    notUtf8.title = "a\xff";
    try {
        SaveDesign(Path("kept.json"), notUtf8, '.');
        ADD_FAILURE() << "saved";
    } catch (const DesignWriteError& error) {
        EXPECT_EQ(error.Message(), Path("kept.json") + ": title: not UTF-8 text");
    }
    EXPECT_EQ(Contents(Path("kept.json")), "earlier");

    try {
        SaveDesign(Path("no-such-folder/d.json"), DesignSettings{}, '.');
        ADD_FAILURE() << "saved";
    } catch (const DesignWriteError& error) {
        EXPECT_EQ(error.Message(), Path("no-such-folder/d.json") + ": cannot be written: No such file or directory");
    }
    // Nothing but the earlier file: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

// strtod, inside the JSON reader, rounds a number just above double's largest
// up to infinity under an upward rounding mode, and the reader then refuses it.
TEST(DesignFile, ReadingDoesNotDependOnTheCallersRoundingMode)
{
    // Near double's limit and near the extended one, where rounding upward
    // would overflow: a number is read as typed under any mode.
    for (const std::string typed : {"1.7976931348623158e308", "1.18973149535723176502e4932"}) {
        const std::string json = File(", \"grid\": {\"to\": " + typed + "}");
        std::fesetround(FE_UPWARD);
        std::string to;
        try {
            to = ParseDesign(json, "d.json", '.').grid.to;
        } catch (const DesignError& error) {
            to = error.Message();
        }
        const int mode = std::fegetround();
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(to, typed);
        EXPECT_EQ(mode, FE_UPWARD);
    }
}

// A number beyond double's range is a number like any other: its text is
// kept, for the calculation to read as it reads the entry field.
TEST(DesignFile, ANumberBeyondDoublesRangeIsKeptAsTyped)
{
    const DesignSettings settings =
        ParseDesign(kHead + std::string(R"("system": {"bands": 2, "woofer": 1e400, "tweeter": -2.5E-400, "base": 3000}})"),
                    "d.json", ',');
    EXPECT_EQ(settings.woofer, "1e400");
    EXPECT_EQ(settings.tweeter, "-2,5E-400");
}

// The example of the format's documentation reads, and writes back byte for byte.
TEST(DesignFile, TheDocumentedExampleIsADesignInItsOwnForm)
{
    std::ifstream in(CROSSOVER_SOURCE_DIR "/docs/design-format.md");
    const std::string doc{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = doc.find("```\n", start + 8);
    ASSERT_NE(end, std::string::npos);
    const std::string example = doc.substr(start + 8, end - start - 8);
    EXPECT_EQ(DesignJson(ParseDesign(example, "example", ','), ','), example);
}

}  // namespace

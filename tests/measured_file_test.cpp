#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "measured_file.h"

namespace {

using namespace crossover::analysis;

const std::filesystem::path kData = MEASURED_DATA;

struct Rows {
    std::vector<long double> hertz, magnitude, phaseDeg;
    bool operator==(const Rows&) const = default;
};

Rows RowsOf(const Measurement& m) { return {m.hertz, m.magnitude, m.phaseDeg}; }

struct GoodCase {
    const char* name;
    const char* text;
    MeasurementKind kind;
    Rows rows;
};

const GoodCase kGood[] = {
    {"spaces", "100 85 -10\n200 86 -20\n", MeasurementKind::Pressure, {{100, 200}, {85, 86}, {-10, -20}}},
    {"tabs and no phase", "100\t85.5\n200\t86.25\n", MeasurementKind::Pressure, {{100, 200}, {85.5L, 86.25L}, {}}},
    {"commas", "100,85.5,-10\n200, 86.25, -20\n", MeasurementKind::Pressure,
     {{100, 200}, {85.5L, 86.25L}, {-10, -20}}},
    {"semicolons with decimal commas", "100;85,5;-10,5\n200 ; 86,25 ; +20\n", MeasurementKind::Impedance,
     {{100, 200}, {85.5L, 86.25L}, {-10.5L, 20}}},
    {"blanks with decimal commas", "100,5 85,5 -10\n200 86,25 -20\n", MeasurementKind::Pressure,
     {{100.5L, 200}, {85.5L, 86.25L}, {-10, -20}}},
    {"header, comments and blank lines",
     "\xEF\xBB\xBFMeasured by hand, 1 m\nFreq (Hz)  SPL (dB)  Phase\n* note\n# note\n; note\n' note\n\n"
     "100 85 0\n  # between rows\n\n200 86 0\n",
     MeasurementKind::Pressure, {{100, 200}, {85, 86}, {0, 0}}},
    {"CR LF and lone CR line ends", "freq\r\n100 85\r\n200 86\r300 87", MeasurementKind::Pressure,
     {{100, 200, 300}, {85, 86, 87}, {}}},
    {"exponents", "1e2 8.5E1 -1e1\n2e+2 86 2.5e-1\n", MeasurementKind::Pressure,
     {{100, 200}, {85, 86}, {-10, 0.25L}}},
    {"beyond double's range", "1e-400 85 1e400\n1e4000 86 0\n", MeasurementKind::Pressure,
     {{1e-400L, 1e4000L}, {85, 86}, {1e400L, 0}}},
    {"every comment mark between rows", "100 85 0\n* a\n# b\n; c\n' d\n  ' e\n200 86 0\n", MeasurementKind::Pressure,
     {{100, 200}, {85, 86}, {0, 0}}},
    {"a single number before the rows is header", "577\n100 6.2 0\n200 6.3 1\n", MeasurementKind::Impedance,
     {{100, 200}, {6.2L, 6.3L}, {0, 1}}},
};

TEST(MeasuredFile, ReadsEverySeparatorCommentAndHeaderForm)
{
    for (const GoodCase& c : kGood)
        EXPECT_EQ(RowsOf(ParseMeasurement(c.text, c.kind, "f")), c.rows) << c.name;
}

struct BadCase {
    const char* text;
    MeasurementKind kind;
    const char* message;
};

constexpr MeasurementKind P = MeasurementKind::Pressure;
constexpr MeasurementKind Z = MeasurementKind::Impedance;

const BadCase kBad[] = {
    {"", P, "f.frd: has no rows of numbers"},
    {"* only a comment\nFreq SPL\n", P, "f.frd: has no rows of numbers"},
    {"head\n100 85 0\n", P, "f.frd:2: has only one row of numbers; at least two are needed"},
    {"100 90 0 dB\n200 91 0 dB\n", P, "f.frd:1: has no rows of numbers: \"dB\" after a number is not a number"},
    {"Freq SPL\n100Hz 90dB\n100 Hz 90 dB\n", P, "f.frd:3: has no rows of numbers: \"Hz\" after a number is not a number"},
    {"\xFF\xFE" "1", P, "f.frd: is UTF-16 text, or holds zero bytes; ASCII or UTF-8 text is read"},
    {"\xFE\xFF", P, "f.frd: is UTF-16 text, or holds zero bytes; ASCII or UTF-8 text is read"},
    {"100 85 0\n200 86 0\nend\n", P, "f.frd:3: \"end\" is not a number"},
    {"100 85 0\n200 86 x1\n", P, "f.frd:2: \"x1\" is not a number"},
    {"100 85 0\n200 86,5,0\n", P, "f.frd:2: \"86,5,0\" is not a number"},
    {"100 85 0\n200 1.000,5 0\n", P, "f.frd:2: \"1.000,5\" is not a number"},
    {"100 85 0\n200 86 0 4\n", P, "f.frd:2: has 4 numbers where line 1 has 3"},
    {"100 85\n200 86 0\n", P, "f.frd:2: has 3 numbers where line 1 has 2"},
    {"100 85 0 1\n200 86 0 1\n", P,
     "f.frd:1: has 4 numbers where a pressure file has frequency, level and phase (optional)"},
    {"100 6.2\n200 6.3\n", Z, "f.zma:1: has 2 numbers where an impedance file has frequency, magnitude and phase"},
    {"0 85\n200 86\n", P, "f.frd:1: the frequency \"0\" is not above 0"},
    {"-100 85\n200 86\n", P, "f.frd:1: the frequency \"-100\" is not above 0"},
    {"100 85\n\n100 86\n", P, "f.frd:3: the frequency \"100\" does not rise above line 1's"},
    {"100 85\n200 86\n150 87\n", P, "f.frd:3: the frequency \"150\" does not rise above line 2's"},
    {"100 85\n200 nan\n", P, "f.frd:2: \"nan\" is not a finite number"},
    {"100 85\n200 inf\n", P, "f.frd:2: \"inf\" is not a finite number"},
    {"100 85\n1e5000 86\n", P, "f.frd:2: \"1e5000\" is out of range"},
    {"100 85\n200 1e-5000\n", P, "f.frd:2: \"1e-5000\" is out of range"},
    {"100 6.2 0\n200 0 0\n", Z, "f.zma:2: the impedance \"0\" is not above 0"},
    {"100 6.2 0\n200 -6 0\n", Z, "f.zma:2: the impedance \"-6\" is not above 0"},
    {"100;;85\n200;86\n", P, "f.frd:1: a field is empty"},
    {"100,85,\n200,86\n", P, "f.frd:1: a field is empty"},
    {"100 85\n200 86\n\x01\xFFlong-text-beyond-the-shown-part and more\n", P,
     "f.frd:3: \"??long-text-beyond-the-s...\" is not a number"},
};

TEST(MeasuredFile, NamesTheFileTheLineAndTheFault)
{
    for (const BadCase& c : kBad) {
        const std::string name = c.kind == P ? "f.frd" : "f.zma";
        try {
            ParseMeasurement(c.text, c.kind, name);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EMeasurementFile& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.File(), name);
        }
    }
}

TEST(MeasuredFile, ReadsTheFixturesAndRefusesMissingAndOversizedFiles)
{
    const Measurement z = ReadMeasurement(kData / "woofer-model.zma", MeasurementKind::Impedance);
    ASSERT_EQ(z.hertz.size(), 576u);
    EXPECT_EQ(z.hertz.front(), 10.0L);
    EXPECT_EQ(z.hertz.back(), 40000.0L);
    EXPECT_EQ(z.phaseDeg.size(), 576u);
    EXPECT_FALSE(ReadMeasurement(kData / "band-pass-no-phase.frd", MeasurementKind::Pressure).HasPhase());

    const std::filesystem::path missing = kData / "no-such-file.frd";
    EXPECT_THROW(
        {
            try {
                ReadMeasurement(missing, MeasurementKind::Pressure);
            } catch (const EMeasurementFile& e) {
                EXPECT_EQ(e.Message(), missing.string() + ": cannot be read: No such file or directory");
                throw;
            }
        },
        EMeasurementFile);

    // Comments all the way, which would read as a file without rows.
    const std::filesystem::path big = std::filesystem::temp_directory_path() / "measured-file-test-big.frd";
    {
        std::ofstream out(big, std::ios::binary);
        const std::string comment(1023, '*');
        for (std::size_t written = 0; written <= kMeasurementFileLimit; written += 1024)
            out << comment << '\n';
    }
    try {
        ReadMeasurement(big, MeasurementKind::Pressure);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const EMeasurementFile& e) {
        EXPECT_EQ(e.Message(), big.string() + ": is larger than 16 MiB");
    }
    std::filesystem::remove(big);
}

// A locale whose decimal separator is a comma: an installed one, or one made
// from the system's locale sources for this test.
bool UseCommaLocale()
{
    for (const char* name : {"sk_SK.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "measured-file-test-locale";
    std::filesystem::create_directories(dir);
    const std::string command = "localedef -i sk_SK -f UTF-8 " + (dir / "sk_SK.UTF-8").string() + " >/dev/null 2>&1";
    if (!std::filesystem::exists(dir / "sk_SK.UTF-8") && std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "sk_SK.UTF-8") != nullptr;
}

TEST(MeasuredFile, ReadsTheSameUnderACommaLocale)
{
    if (!UseCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    const Measurement m = ParseMeasurement("100.5 85.25 -1.5\n200,5 86,75 2,5\n", P, "f");
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(RowsOf(m), (Rows{{100.5L, 200.5L}, {85.25L, 86.75L}, {-1.5L, 2.5L}}));
}

}  // namespace

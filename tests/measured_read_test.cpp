#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "fresh_folder.h"
#include "measured_file.h"

namespace {

using namespace crossover::analysis;

using MeasuredRead = FreshFolder;

// The reader takes a file in pieces of 64 KiB; the text in memory is whole.
constexpr std::size_t kPiece = 64 * 1024;

// Rows of numbers with `ending` after each, the first ones padded so that the
// ending of some row straddles the end of the first piece.
std::string RowsAcrossAPiece(const std::string& ending)
{
    std::string text = "* Hz dB deg" + ending;
    for (int row = 1; text.size() < 3 * kPiece; ++row) {
        std::string line = std::to_string(row) + " " + std::to_string(80 + row % 7) + ".25 -" + std::to_string(row % 90);
        const std::size_t after = text.size() + line.size();
        // The row that would end across the piece, moved to end one byte into its ending.
        if (after < kPiece && after + ending.size() + 40 > kPiece)
            line += std::string(kPiece - after - 1, ' ');
        text += line + ending;
    }
    return text;
}

TEST_F(MeasuredRead, FileInPiecesReadsAsTheWholeText)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", RowsAcrossAPiece("\n")},
        {"CR LF split by the piece", RowsAcrossAPiece("\r\n")},
        {"lone CR", RowsAcrossAPiece("\r")},
        {"a header line longer than a piece", "\xEF\xBB\xBF* " + std::string(3 * kPiece, 'x') + "\r\n1 2 3\r\n4 5 6"},
    };
    for (const auto& c : cases) {
        const std::string path = Path("pieces.frd");
        std::ofstream(path, std::ios::binary) << c.text;
        const Measurement read = ReadMeasurement(path, MeasurementKind::Pressure);
        const Measurement whole = ParseMeasurement(c.text, MeasurementKind::Pressure, path);
        EXPECT_EQ(read.hertz, whole.hertz) << c.name;
        EXPECT_EQ(read.magnitude, whole.magnitude) << c.name;
        EXPECT_EQ(read.phaseDeg, whole.phaseDeg) << c.name;
        EXPECT_GT(read.hertz.size(), 1u) << c.name;

        // A fault past the first piece names the same line either way.
        const std::string bad = c.text + "\n1 2 3\n";
        std::ofstream(path, std::ios::binary) << bad;
        std::string fromFile, fromText;
        try {
            ReadMeasurement(path, MeasurementKind::Pressure);
        } catch (const EMeasurementFile& e) {
            fromFile = e.Message();
        }
        try {
            ParseMeasurement(bad, MeasurementKind::Pressure, path);
        } catch (const EMeasurementFile& e) {
            fromText = e.Message();
        }
        EXPECT_NE(fromFile, "") << c.name;
        EXPECT_EQ(fromFile, fromText) << c.name;
    }
}

}  // namespace

#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "comma_locale.h"
#include "design_fixture.h"
#include "load_warnings.h"
#include "report.h"
#include "response_files.h"
#include "response_report.h"

namespace {

using namespace crossover::analysis;
using namespace crossover::report;

ResponseReport TwoWayReport()
{
    const Design design = DesignOf(TwoWayRequest("8", "6", "3000"));
    ResponseReport report;
    report.exact = AnalyseResponse(design, LogGrid(10.0L, 40000.0L, 12));
    report.asBuilt = AnalyseResponse(AsBuilt(design, ESeries::E12), LogGrid(10.0L, 40000.0L, 12));
    report.seriesName = "E12";
    report.impedance = design.impedance;
    report.crossovers = design.crossovers;
    return report;
}

// A band point some sample could not reach is as unknown as an exact value
// out of range: the response that would show it is refused.
TEST(ResponseReport, ABandPointThatCannotBeComputedIsMissing)
{
    // The first-order page alone, its coil so large that a sample drawn 10 %
    // larger overflows, at frequencies so low that the exact page is known.
    Design design = DesignOf(TwoWayRequest("8", "8", "3000"));
    design.cells = {};
    design.cells[static_cast<std::size_t>(crossover::ResultCell::LP6_L1)] = 1.1e4932L;
    design.cells[static_cast<std::size_t>(crossover::ResultCell::HP6_C2)] = 1.1e4932L;
    const std::vector<long double> at{1e-2470L, 1e-2469L};
    ResponseReport report;
    report.exact = AnalyseResponse(design, at);
    EXPECT_EQ(MissingValuesMessage(report), std::nullopt);
    report.bands = AnalyseTolerances(design, at, std::nullopt, {{10.0L, {}, {}}, 200, 1, 1});
    EXPECT_EQ(MissingValuesMessage(report),
              std::optional<std::string>("the response cannot be computed at 2 of 2 frequencies, from 1e-2470 to "
                                         "1e-2469 Hz: the values there leave the range of the arithmetic"));
}

using WritersUnderACommaLocale = CommaLocale;

// printf would write "6,2" here, and a CSV of commas would gain a column per number.
// At 40 kHz the first-order woofer gives 8/|8 + j106.67| = -22.523 dB at -85.71°.
TEST_F(WritersUnderACommaLocale, WriteFullStopsWhereTheSeparatorIsOne)
{
    const ResponseReport report = TwoWayReport();
    std::ostringstream csv;
    WriteResponseCsv(csv, report, '.');
    std::istringstream rows(csv.str());
    std::string header, row;
    while (std::getline(rows, header) && header.starts_with("#")) {
    }
    const auto fields = [](const std::string& line) { return std::count(line.begin(), line.end(), ',') + 1; };
    while (std::getline(rows, row))
        ASSERT_EQ(fields(row), fields(header)) << row;
    EXPECT_NE(csv.str().find("\r\n40000,-22.52313535,-85.71084667,"), std::string::npos);

    std::ostringstream json;
    WriteResponseJson(json, report);
    const nlohmann::json data = nlohmann::json::parse(json.str());
    EXPECT_EQ(data["crossovers_hz"][0], 3000);
    EXPECT_NEAR(data["exact"]["pages"][0]["sections"][0]["level_db"][0].get<double>(), 0, 1e-3);

    EXPECT_EQ(PercentText(-8.108L, '.'), "-8.11");
    EXPECT_EQ(PercentText(6.81L, ','), "+6,81");
}

TEST(NumberFormat, ValuesThatCouldNotBeComputedNeverLookLikeNumbers)
{
    const struct {
        long double x;
        const char *json, *csv;
    } cases[] = {
        {-6.0205999132796239L, "-6.020599913", "-6,020599913"},
        {1e-300L, "1e-300", "1e-300"},
        {0.0L / 0.0L, "null", ""},
        {-1.0L / 0.0L, "\"-inf\"", "-inf"},
        {1.0L / 0.0L, "\"inf\"", "inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonNumber(c.x), c.json);
        EXPECT_EQ(CsvNumber(c.x, ','), c.csv);
    }
}

}  // namespace

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "separator.h"
#include "standard_values.h"

namespace {

using namespace crossover;
using namespace crossover::analysis;

TEST(StandardValues, TablesHaveTheirLengthsAndPublishedMembers)
{
    const struct {
        ESeries series;
        std::size_t length;
        std::vector<short> members;  // among them the ones 10^(i/n) does not give
    } cases[] = {
        {ESeries::E6, 6, {10, 15, 22, 33, 47, 68}},
        {ESeries::E12, 12, {27, 33, 39, 47, 82}},
        {ESeries::E24, 24, {27, 30, 33, 36, 39, 43, 47, 82, 91}},
        {ESeries::E48, 48, {100, 105, 953}},
        {ESeries::E96, 96, {100, 102, 976}},
        {ESeries::E192, 192, {100, 101, 920, 988}},
    };
    for (const auto& c : cases) {
        const auto members = SeriesMembers(c.series);
        EXPECT_EQ(members.size(), c.length) << SeriesName(c.series);
        for (const short member : c.members)
            EXPECT_NE(std::find(members.begin(), members.end(), member), members.end()) << member;
        EXPECT_TRUE(std::is_sorted(members.begin(), members.end()));
    }
    // Each of E48, E96 is every second member of the next finer series, E12 and E6 likewise of E24 and E12.
    const auto everySecond = [](ESeries fine, ESeries coarse) {
        const auto f = SeriesMembers(fine), c = SeriesMembers(coarse);
        for (std::size_t i = 0; i < c.size(); ++i)
            if (f[2 * i] != c[i])
                return false;
        return true;
    };
    EXPECT_TRUE(everySecond(ESeries::E192, ESeries::E96));
    EXPECT_TRUE(everySecond(ESeries::E96, ESeries::E48));
    EXPECT_TRUE(everySecond(ESeries::E24, ESeries::E12));
    EXPECT_TRUE(everySecond(ESeries::E12, ESeries::E6));
}

TEST(StandardValues, NearestByRatioInTheValuesUnit)
{
    SetDecimalSeparator('.');
    const struct {
        long double value;
        ESeries series;
        const char* text;
    } cases[] = {
        {0.424413181578388L, ESeries::E12, "0.39"},  // 0.39 is 8.1 % below, 0.47 10.7 % above
        {8.84194128288307L, ESeries::E12, "8.2"},
        {9.6L, ESeries::E12, "10"},                   // past sqrt(8.2 × 10) = 9.055: the next decade
        {9.05L, ESeries::E12, "8.2"},
        {9.06L, ESeries::E12, "10"},
        {0.00091L, ESeries::E12, "0.001"},
        {1234.0L, ESeries::E12, "1200"},
        {3.0L, ESeries::E12, "3.3"},                 // sqrt(2.7 × 3.3) = 2.985
        {2.98L, ESeries::E12, "2.7"},
        {3.0L, ESeries::E24, "3"},
        {4.65L, ESeries::E24, "4.7"},
        {1.0L, ESeries::E6, "1"},
        {0.01L, ESeries::E6, "0.01"},
        {100000.0L, ESeries::E96, "100000"},
        {9.19L, ESeries::E192, "9.2"},
        {9.87L, ESeries::E192, "9.88"},
        {9.95L, ESeries::E192, "10"},
        {17.6838825657661L, ESeries::E48, "17.8"},
        {0.0212206590789194L, ESeries::E96, "0.021"},  // sqrt(2.10 × 2.15) = 2.1249,
    };
    for (const auto& c : cases) {
        const StandardValue standard = NearestStandardValue(c.value, c.series);
        EXPECT_EQ(standard.text, c.text) << static_cast<double>(c.value) << " " << SeriesName(c.series);
        EXPECT_NEAR(standard.deviationPercent, (std::stold(c.text) - c.value) / c.value * 100, 1e-12L);
    }
}

TEST(StandardValues, AValueOnTheGeometricMeanGoesToTheLargerNeighbour)
{
    SetDecimalSeparator('.');
    // Between 1.0 and 1.2 in E12, and across the decade between 8.2 and 10.
    for (const auto& [lower, upper, decade, lowerText, upperText] :
         {std::tuple{10, 12, 1.0L, "1", "1.2"}, std::tuple{82, 100, 1.0L, "8.2", "10"},
          std::tuple{10, 12, 100.0L, "100", "120"}}) {
        const long double boundary = std::sqrt(static_cast<long double>(lower) * upper) / 10 * decade;
        EXPECT_EQ(NearestStandardValue(boundary, ESeries::E12).text, upperText);
        EXPECT_EQ(NearestStandardValue(std::nextafter(boundary, 0.0L), ESeries::E12).text, lowerText);
    }
}

TEST(StandardValues, TextsFollowTheDecimalSeparator)
{
    SetDecimalSeparator(',');
    EXPECT_EQ(NearestStandardValue(0.47L, ESeries::E6).text, "0,47");
    EXPECT_EQ(NearestStandardValue(47.0L, ESeries::E6).text, "47");
    SetDecimalSeparator('.');
}

TEST(StandardValues, SeriesNames)
{
    EXPECT_EQ(SeriesByName("E12"), ESeries::E12);
    EXPECT_EQ(SeriesByName("e192"), ESeries::E192);
    for (const char* bad : {"E", "E13", "12", "E1", "E1920", "F12", ""})
        EXPECT_FALSE(SeriesByName(bad).has_value()) << bad;
}

}  // namespace

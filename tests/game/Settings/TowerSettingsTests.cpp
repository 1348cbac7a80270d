/*
 * Checks how tower tables are read from comma-separated text: the constant list of towers, the
 * levels built from the columns, the layout differences the reader accepts and the messages it
 * fails with. Most tests read a fixture as raw bytes and hand it to the parser together with its
 * path, which then shows up in error messages. The last test goes through the engine's file layer
 * instead and expects the same table. Levels are stored from the top down, so level n of a tower
 * sits at index 6 - n.
 */
#include "game/Settings/TowerSettings.h"

#include "tests/engine/platform/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace Velmora::Settings
{
namespace
{

using Amount = TowerSettings::LevelAmount;
using Level = TowerSettings::Level;
using testing::HasSubstr;

std::string FixturePath(const std::string& name)
{
    return std::string(VELMORA_FIXTURES_DIR) + "/" + name;
}

// Binary mode keeps CR LF line ends and the byte-order mark as they are in the file, which the
// parser tests depend on. A file that cannot be opened gives an empty string, so a misspelt
// fixture name shows up as a missing header.
std::string ReadFixture(const std::string& name)
{
    std::ifstream file(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TowerSettings ParseFixture(const std::string& name)
{
    return TowerSettings::Parse(ReadFixture(name), FixturePath(name));
}

// The message of the error parsing `text` throws, or "" when it parses.
std::string ErrorOf(const std::string& text, const std::string& fileName)
{
    try
    {
        (void)TowerSettings::Parse(text, fileName);
    }
    catch (const std::exception& error)
    {
        // The text is copied into the returned string while the exception still exists; what()
        // points into that object.
        return error.what();
    }
    return "";
}

TEST(TowerSettings, ConstantListOfSixtyTwoTowers)
{
    const auto& towers = TowerSettings::BuiltInTowers();
    ASSERT_EQ(towers.size(), 62U);
    long long numbers = 0;
    for (std::size_t i = 0; i < towers.size(); ++i)
    {
        const TowerSettings::Tower& tower = towers[i];
        EXPECT_EQ(tower.Id, "Tower" + std::to_string(i + 1));
        EXPECT_EQ(tower.Key, tower.Id);
        EXPECT_EQ(tower.Ordinal, static_cast<int>(i + 1));
        // Each tower names the job of the one before it, so the list forms a chain: the second
        // tower's previous job is the first tower's Job1.1.
        EXPECT_EQ(tower.PreviousJob, i == 0 ? std::string_view() : towers[i - 1].Job);
        // The constant list carries no levels; they are filled in from the parsed file.
        EXPECT_TRUE(tower.Levels.empty());
        numbers += tower.Number;
    }
    EXPECT_EQ(numbers, 1192000);
    EXPECT_EQ(towers[0].PreviousJob, "");
    // An empty view may hold a null pointer and still compare equal to an empty string, so the
    // line above cannot tell the difference. This one requires a real pointer.
    EXPECT_NE(towers[0].PreviousJob.data(), nullptr);
    EXPECT_EQ(towers[1].PreviousJob, "Job1.1");
    EXPECT_EQ(towers[6].Job, "AdditionalJob1.1");
    EXPECT_EQ(towers[36].Job, "AdditionalJob5.1");
    EXPECT_EQ(towers[45].Job, "AdditionalJob6.1");
    EXPECT_EQ(towers[61].Job, "Job7.9");
    EXPECT_EQ(towers[9].Number, 1400);
    EXPECT_EQ(towers[39].Number, 1600);
    EXPECT_EQ(towers[61].Number, 300000);
}

TEST(TowerSettings, LevelsAreBuiltTopFirstWithoutZeroAmounts)
{
    const TowerSettings table = ParseFixture("towers_valid.csv");
    ASSERT_EQ(table.size(), 62U);
    const TowerSettings::Tower& first = table.GetTowers()[0];
    EXPECT_EQ(first.Id, "Tower1");
    EXPECT_EQ(first.Number, 1000);
    // The first entry is level 6 and the last is level 1. The order of the amounts is compared
    // too, and it differs between levels: kind 0 leads in level 6, kind 3 in level 5. Level 1
    // holds kind 3 twice, the second time for its divisor column, so the kind cannot be used as a
    // unique key.
    const std::vector<Level> expected{
        {{{0, 106.0F}, {3, 1.6F}, {1, 12.0F}, {2, 6.0F}, {4, 2.0F}}, true},
        {{{3, 1.5F}, {0, 105.0F}, {1, 10.0F}, {2, 5.0F}, {4, 1.0F}}, true},
        {{{0, 104.0F}, {3, 1.4F}, {1, 8.0F}, {2, 4.0F}}, true},
        {{{3, 1.3F}, {0, 103.0F}, {1, 6.0F}, {2, 3.0F}}, false},
        {{{0, 102.0F}, {3, 1.2F}, {2, 2.0F}, {1, 4.0F}}, false},
        {{{3, 1.1F}, {0, 101.0F}, {2, 1.0F}, {1, 2.0F}, {3, 0.5F}}, false},
    };
    EXPECT_EQ(first.Levels, expected);

    // Tower2: level 3 all zero (mu3 written 0.0), a negative mu4, empty and sign-only fields in level 1.
    const TowerSettings::Tower& second = table.GetTowers()[1];
    ASSERT_EQ(second.Levels.size(), 6U);
    // A level whose amounts are all zero stays in the list with no amounts, so the indices of the
    // other levels do not shift.
    EXPECT_TRUE(second.Levels[3].Amounts.empty());
    EXPECT_FALSE(second.Levels[3].Flag);
    // Only zeros are dropped. The negative amount is kept in its usual place.
    EXPECT_EQ(second.Levels[2].Amounts, (std::vector<Amount>{{0, 204.0F}, {3, -1.5F}, {1, 8.0F}, {2, 4.0F}}));
    EXPECT_TRUE(second.Levels[5].Amounts.empty());

    const TowerSettings::Tower& last = table.GetTowers()[61];
    EXPECT_EQ(last.Levels[0].Amounts,
              (std::vector<Amount>{{0, 6206.0F}, {3, 62.6F}, {1, 12.0F}, {2, 6.0F}, {4, 124.0F}}));
    // Also exercises iterating over the table itself instead of its tower list.
    for (const TowerSettings::Tower& tower : table)
    {
        EXPECT_EQ(tower.Levels.size(), 6U);
    }
}

TEST(TowerSettings, ColumnOrderExtraColumnsLineEndsAndTrailingLinesDoNotMatter)
{
    // Shuffled header with a note column, spaces and tabs around fields, CR LF line ends, a
    // byte-order mark, and a 63rd line that would not parse.
    EXPECT_EQ(ParseFixture("towers_reordered.csv"), ParseFixture("towers_valid.csv"));

    // The last line may lack its line end; a CR alone before it is dropped too.
    std::string text = ReadFixture("towers_valid.csv");
    // The loop below needs a line feed after each row: without one, find would return npos and end
    // + 1 would wrap to 0.
    ASSERT_EQ(text.back(), '\n');
    const std::string header = text.substr(0, text.find('\n') + 1);
    const std::string rows = text.substr(header.size());
    std::string sixtyTwo = header;
    std::size_t begin = 0;
    for (int line = 0; line < 62; ++line)
    {
        const std::size_t end = rows.find('\n', begin);
        // The first 61 rows get their line feed back, and the 62nd ends in a lone CR with nothing
        // after it.
        sixtyTwo += rows.substr(begin, end - begin) + (line < 61 ? "\n" : "\r");
        begin = end + 1;
    }
    EXPECT_EQ(TowerSettings::Parse(sixtyTwo, "Towers.csv"), ParseFixture("towers_valid.csv"));
}

TEST(TowerSettings, BrokenFilesFailWithTheReadersMessages)
{
    // The messages contain the fixture folder, which differs between machines, so they are matched
    // in pieces around it. Each piece has to occur, but their order is not checked. The two range
    // cases lie one step outside a signed 32-bit integer: 2147483648 and -2147483649.
    const struct
    {
        const char* fixture;
        std::vector<std::string> parts;
    } cases[] = {
        {"towers_missing_column.csv",
         {"Missing column \"li6\" in header of file \"", "towers_missing_column.csv\"."}},
        {"towers_duplicated_column.csv", {"Duplicated column \"co3\" in header of file \""}},
        {"towers_short_line.csv", {"Too few columns in line 6 in file \"", "towers_short_line.csv\"."}},
        {"towers_bad_number.csv",
         {"The integer \"12x\" contains an invalid digit in column \"co4\" in file \"",
          "\" in line \"11\"."}},
        {"towers_bad_decimal.csv",
         {"The integer \"1.5.2\" contains an invalid digit in column \"mu2\"", "\"11\""}},
        {"towers_overflow.csv",
         {"The integer \"2147483648\" overflows in column \"he5\" in file \"", "\"4\"."}},
        {"towers_underflow.csv", {"The integer \"-2147483649\" underflows in column \"ha2\""}},
        {"towers_few_lines.csv", {"towers_few_lines.csv", "40 data lines", "62 towers"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        const std::string message = ErrorOf(ReadFixture(c.fixture), FixturePath(c.fixture));
        for (const std::string& part : c.parts)
        {
            EXPECT_THAT(message, HasSubstr(part));
        }
    }
    // The helper above keeps only the text of an error, so the exception type is checked
    // separately.
    EXPECT_THROW(ParseFixture("towers_few_lines.csv"), TowerSettings::TooFewLines);
}

TEST(TowerSettings, MissingHeaderTooLongLinesAndEmptyLines)
{
    EXPECT_EQ(ErrorOf("", "Towers.csv"), "Header missing in file \"Towers.csv\".");
    const std::string header =
        ReadFixture("towers_valid.csv").substr(0, ReadFixture("towers_valid.csv").find('\n'));
    EXPECT_THAT(ErrorOf(header + "\n\n", "Towers.csv"), HasSubstr("Too few columns in line 2 in file"));
    const std::string tooLong = header + "\n" + std::string(1048576, '1') + "\n";
    EXPECT_EQ(ErrorOf(tooLong, "Towers.csv"),
              "Line number 2 in file \"Towers.csv\" exceeds the maximum length of 2^24-1.");
    // One byte shorter is within the limit: the line is then read (and has too few fields).
    const std::string longest = header + "\n" + std::string(1048575, '1') + "\n";
    EXPECT_THAT(ErrorOf(longest, "Towers.csv"), HasSubstr("Too few columns in line 2"));
    // A long file name is cut in messages.
    const std::string name(400, 'n');
    const std::string message = ErrorOf("", name);
    // Only the name is cut, from 400 characters to 255; the closing quote and the full stop still
    // follow it.
    EXPECT_EQ(message, "Header missing in file \"" + std::string(255, 'n') + "\".");
}

TEST(TowerSettings, ExtremeDecimalsSaturateAtTheFloatRange)
{
    const TowerSettings table = ParseFixture("towers_extreme_decimals.csv");
    const TowerSettings::Tower& first = table.GetTowers()[0];
    constexpr float kMax = std::numeric_limits<float>::max();
    // mu6 1e400 and mu1 3.5e38 saturate; mu5 -1e-99999999999 and div1 1e-400 are zero and dropped.
    EXPECT_EQ(first.Levels[0].Amounts[1], (Amount{3, kMax}));
    // The mu5 amount normally comes first in this level. With it dropped as zero, the amount of
    // kind 0 moves up to index 0.
    EXPECT_EQ(first.Levels[1].Amounts[0], (Amount{0, 105.0F}));
    // The divisor would have been the fifth entry. It counts as zero once it is below the float
    // range, so four amounts remain.
    EXPECT_EQ(first.Levels[5].Amounts, (std::vector<Amount>{{3, kMax}, {0, 101.0F}, {2, 1.0F}, {1, 2.0F}}));
}

TEST(TowerSettings, LoadReadsThroughTheFileLayer)
{
    const TowerSettings table = TowerSettings::Load(FixturePath("towers_valid.csv"));
    EXPECT_EQ(table, ParseFixture("towers_valid.csv"));
    try
    {
        (void)TowerSettings::Load(FixturePath("no_such_file.csv"));
        // Reached only when nothing was thrown; without it a load that succeeds would pass
        // unnoticed.
        ADD_FAILURE() << "a missing file loaded";
    }
    catch (const std::exception& error)
    {
        // The message says the file is missing, not that it lacks a header.
        EXPECT_EQ(std::string(error.what()), "Can not open file \"" + FixturePath("no_such_file.csv") +
                                                 "\" because \"No such file or directory\".");
    }
    // An empty file is there but has no header.
    kiln::testing::TempFolder folder;
    const std::string empty = folder.write("Towers.csv", "");
    try
    {
        (void)TowerSettings::Load(empty);
        ADD_FAILURE() << "an empty file loaded";
    }
    catch (const std::exception& error)
    {
        // Comparing the whole path works as long as it has at most 255 characters, because the
        // reader cuts longer names in its messages.
        EXPECT_EQ(std::string(error.what()), "Header missing in file \"" + empty + "\".");
    }
}

} // namespace
} // namespace Velmora::Settings

// Proposed names: the draws, the length limit in characters and the bound on draws that never fit.
#include "game/NewGameScene/NameGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/Utils/Randomizer.h"

namespace Velmora::NewGameScene
{
namespace
{

// Gives the scripted numbers in turn, again from the first when they run out.
struct ScriptedRandomizer : QethGames::Utils::IRandomizer
{
    // The script needs at least one number, because Next takes the remainder by its length.
    explicit ScriptedRandomizer(std::vector<double> script) : draws(std::move(script)) {}
    double Next() override
    {
        const double value = draws[count % draws.size()];
        ++count;
        return value;
    }
    std::vector<double> draws;
    // Counts the calls over the whole life and is not set back when the script starts again, so
    // tests can read the number of draws from it.
    std::size_t count = 0;
};

// Fixes the length limit at 20 for all tests here; the names, the draws and, where needed, the
// pattern vary.
NameGenerator Generator(std::vector<std::string> first, std::vector<std::string> last,
                        std::shared_ptr<ScriptedRandomizer> randomizer, std::string_view pattern = "$0 $1")
{
    return NameGenerator(pattern, std::move(first), std::move(last), std::move(randomizer), 20u);
}

TEST(NameGeneratorTest, TheDrawsPickTheNamesFirstNameFirstIntoThePattern)
{
    // The first draw belongs to the first name even though this pattern puts it last: $0 is the
    // first name and $1 the last name.
    auto randomizer = std::make_shared<ScriptedRandomizer>(std::vector<double>{0.5, 0.99});
    NameGenerator generator = Generator({"Ann", "Ben", "Cid"}, {"Ash", "Bay"}, randomizer, "$1, $0");
    // 0.5 x 3 = 1.5: "Ben"; 0.99 x 2 = 1.98: "Bay".
    EXPECT_EQ(generator.Generate(), "Bay, Ben");
    EXPECT_EQ(randomizer->count, 2u);

    // With one entry in each list every draw leads to index 0. The five names take ten draws, so
    // the script of three repeats along the way.
    NameGenerator single = Generator(
        {"Ada"}, {"Lovelace"}, std::make_shared<ScriptedRandomizer>(std::vector<double>{0.0, 0.7, 0.3}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(single.Generate(), "Ada Lovelace");
}

TEST(NameGeneratorTest, OnlyNamesOfAtMostTwentyCharactersAreReturned)
{
    const std::string fifteen = "Maximilianusxyz";
    ASSERT_EQ(fifteen.size(), 15u);
    // The first draw takes the long last name (26 characters): the generator draws again.
    auto randomizer = std::make_shared<ScriptedRandomizer>(std::vector<double>{0.0, 0.9, 0.0, 0.0});
    NameGenerator generator = Generator({fifteen}, {"Lee", "Washington"}, randomizer);
    EXPECT_EQ(generator.Generate(), fifteen + " Lee");
    // Two attempts of two draws. 0.9 x 2 = 1.8 picks "Washington": 15 + 1 + 10 = 26, too long. The
    // second attempt picks "Lee": 15 + 1 + 3 = 19.
    EXPECT_EQ(randomizer->count, 4u);

    // Twenty characters of Cyrillic letters take 39 bytes.
    const std::string cyrillic = "Александра Пушкинаяя";
    // 19 letters of two bytes and one space: 38 + 1. A limit counted in bytes would refuse this
    // name, although it has exactly the 20 characters allowed.
    ASSERT_EQ(cyrillic.size(), 39u);
    NameGenerator letters = Generator({"Александра"}, {"Пушкинаяя"},
                                      std::make_shared<ScriptedRandomizer>(std::vector<double>{0.0}));
    EXPECT_EQ(letters.Generate(), cyrillic);
}

TEST(NameGeneratorTest, NoListsOrNoFittingNameGiveTheEmptyTextAfterABoundedNumberOfDraws)
{
    auto empty = std::make_shared<ScriptedRandomizer>(std::vector<double>{0.0});
    EXPECT_EQ(Generator({}, {"Lee"}, empty).Generate(), "");
    EXPECT_EQ(Generator({"Ann"}, {}, empty).Generate(), "");

    auto randomizer = std::make_shared<ScriptedRandomizer>(std::vector<double>{0.2});
    NameGenerator never = Generator({"Bartholomew"}, {"Washingtonian"}, randomizer);
    EXPECT_EQ(never.Generate(), "");
    // "Bartholomew Washingtonian" has 11 + 1 + 13 = 25 characters, so each attempt fails after its
    // two draws until the attempts run out.
    EXPECT_EQ(randomizer->count, 2u * NameGenerator::kMaxAttempts);

    // Text that is not UTF-8 is not measured.
    NameGenerator broken = Generator({"\xff\xfe long enough to pass the limit"}, {"x"}, randomizer);
    // The text is well over 20 characters and is still returned, after the first attempt.
    EXPECT_EQ(broken.Generate(), "\xff\xfe long enough to pass the limit x");
}

TEST(NameGeneratorTest, ADrawOutsideTheUnitRangeStaysInsideTheList)
{
    // With two names, 1.0 gives index 2, one past the end, and -0.5 falls before the start. NaN
    // and infinity have no integer value at all, so they must be caught before the conversion.
    const double cases[] = {1.0, 7.5, -0.5, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (double draw : cases)
    {
        SCOPED_TRACE(draw);
        NameGenerator generator = Generator({"Ann", "Ben"}, {"Ash"},
                                            std::make_shared<ScriptedRandomizer>(std::vector<double>{draw}));
        const std::string name = generator.Generate();
        // Either name is accepted: the rule is only that the index stays within the list, not
        // which end it is moved to.
        EXPECT_TRUE(name == "Ann Ash" || name == "Ben Ash") << name;
    }
}

} // namespace
} // namespace Velmora::NewGameScene

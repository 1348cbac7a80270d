/*
 * Checks the pieces of the main scene's context that work without a game model: the name
 * formatters, the tutorial slot and the reading of buff names. The fixture supplies an application
 * with English texts, while the plain tests pass no application at all, so the years-left
 * formatter is seen both with its noun and without it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/MainScene/Context.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/MainScene/FakeContext.h"
#include "tests/game/Text/TextTestSupport.h"
#include "tests/game/TutorialV3/MainTutorialStub.h"

namespace Velmora::MainScene
{
namespace
{

class MainSceneContextTest : public Velmora::Testing::FixtureFilesTest
{
protected:
    std::shared_ptr<Testing::FakeContext> Make()
    {
        // The text context is built on the settings this application context holds, so the
        // application context comes first and its text is filled in before the fake receives it.
        auto services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(), nullptr);
        services->text = std::make_shared<TextContext>(
            services->settings,
            std::make_shared<Velmora::Testing::FakeApplication>(std::vector<std::string>{"en"}));
        return std::make_shared<Testing::FakeContext>(services);
    }
};

TEST_F(MainSceneContextTest, TheNameFormattersWriteNameAgeAndTheYearsLeftWithTheirNoun)
{
    const auto context = Make();
    EXPECT_EQ(context->GetTextContext(), context->GetApplicationContext()->text);
    EXPECT_EQ(context->GetNameAndAgeFormatter()("Ann", 30), "Ann, 30/");
    EXPECT_EQ(context->GetNameAgeAndYearsLeftFormatter()("Ann", 30, 45), "Ann, 30/45 years");
    // One takes the singular noun; 45 and 0 take the plural.
    EXPECT_EQ(context->GetNameAgeAndYearsLeftFormatter()("Ann", 99, 1), "Ann, 99/1 year");
    EXPECT_EQ(context->GetNameAgeAndYearsLeftFormatter()("", 30, 0), ", 30/0 years")
        << "an empty name leaves the comma first";
}

TEST(MainSceneContextWithoutTexts, WritesTheYearsLeftAsABareNumber)
{
    // With no application there is no text context to supply the noun, so 7 years left end the
    // line as "20/7".
    Testing::FakeContext context(nullptr);
    EXPECT_EQ(context.GetTextContext(), nullptr);
    EXPECT_EQ(context.GetNameAgeAndYearsLeftFormatter()("Bo", 20, 7), "Bo, 20/7");
}

TEST(MainSceneContextTutorial, IsEmptyUntilTheOwnerSetsIt)
{
    Testing::FakeContext context(nullptr);
    EXPECT_EQ(context.GetTutorial(), nullptr);
    const auto tutorial = std::make_shared<TutorialV3::MainTutorialStub>();
    context.SetTutorial(tutorial);
    EXPECT_EQ(context.GetTutorial(), tutorial);
}

TEST(BuffTypeNames, MatchExactly)
{
    struct Case
    {
        const char* name;
        std::optional<BuffType> type;
    };
    // A different case, a trailing space and an empty name each give nullopt: the match neither
    // folds case nor trims.
    const Case cases[] = {
        {"Welfare", BuffType::Welfare}, {"Income", BuffType::Income}, {"Immortal", BuffType::Immortal},
        {"immortal", std::nullopt},     {"", std::nullopt},           {"Immortal ", std::nullopt},
        {"Premium", std::nullopt},
    };
    for (const Case& each : cases)
        EXPECT_EQ(ToBuffType(each.name), each.type) << '"' << each.name << '"';
}

} // namespace
} // namespace Velmora::MainScene

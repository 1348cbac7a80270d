/*
 * Tests how the nodes of a loaded layout are tied to the main screen's values through the handler
 * names written in the layout. A test prepares the fake context, calls Bind so that the loader
 * knows the handlers, then loads a tree of elements, keeps its root in screen and looks nodes up
 * by name beneath it. Several handlers on one node are separated by semicolons and take their
 * argument in parentheses. After loading, Testing::Change alters a context value and the nodes are
 * expected to follow, while the name is read at binding and does not update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Kiln/ValueBinder.h"
#include "game/MainScene/Labels.h"
#include "game/MainScene/Panels.h"
#include "game/MainScene/ProgressBars.h"
#include "game/Text/Languages.h"
#include "tests/game/MainScene/MainSceneTestSupport.h"

namespace Velmora::MainScene
{
namespace
{

using Velmora::Testing::Custom;
using Velmora::Testing::Element;
using Velmora::Testing::Label;
using Velmora::Testing::Plain;
using Velmora::Testing::Sprite;

class BindNodeLoaderTest : public Testing::MainSceneTest
{
protected:
    // A missing label is reported by name and read as empty text, so the test goes on. Where the
    // expected text is itself empty, that report is what still fails the test.
    std::string TextOf(const std::string& name) const
    {
        auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(screen, name));
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->getString() : std::string();
    }
    kiln::Node* Find(const std::string& name) const { return QethGames::Kiln::FindNode(screen, name); }

    // Not owned here: the node lives as long as its parent or the release pool holds it. The
    // lookups start from it, so it must be set from a load first.
    kiln::Node* screen = nullptr;
};

TEST_F(BindNodeLoaderTest, TheLabelsShowTheContextsValuesAndFollowTheirChanges)
{
    Bind();
    screen = Load(
        Plain("Screen", "",
              {Label("nameAge", "NameAndAgeLabel"), Label("name", "NameLabel"),
               Label("yearsLeft", "YearsLeftLabel"), Label("all", "NameAndAgeAndYearsLeftLabel"),
               Label("dayMonth", "DayAndMonthLabel"), Label("age", "AgeLabel"), Label("year", "YearLabel"),
               Label("left", "LeftLabel"), Label("full", "FullDateLabel"), Label("income", "IncomeLabel"),
               Label("expenses", "ExpensesLabel"), Label("stats", "StatsCoinsLabel"),
               Label("health", "HealthProcent"), Label("happiness", "HappinessProcent"),
               Label("untouched", "healthprocent;Unknown(1)", "as loaded")}));
    ASSERT_NE(screen, nullptr);
    // The label ends in a slash, ready for the years left; the combined label below puts the two
    // together as Ann, 30/45 years.
    EXPECT_EQ(TextOf("nameAge"), "Ann, 30/");
    EXPECT_EQ(TextOf("name"), "Ann");
    EXPECT_EQ(TextOf("yearsLeft"), "45 years");
    EXPECT_EQ(TextOf("all"), "Ann, 30/45 years");
    EXPECT_EQ(TextOf("dayMonth"), "Jan 1");
    EXPECT_EQ(TextOf("age"), "30 years");
    EXPECT_EQ(TextOf("year"), "Year 2020");
    EXPECT_EQ(TextOf("left"), "45 left");
    EXPECT_EQ(TextOf("full"), "Jan 1, 2020");
    EXPECT_EQ(TextOf("income"), "300");
    EXPECT_EQ(TextOf("expenses"), "120");
    EXPECT_EQ(TextOf("stats"), "$180");
    EXPECT_EQ(TextOf("health"), "100%");
    EXPECT_EQ(TextOf("untouched"), "as loaded") << "wrong-case and unknown handlers are ignored";

    context->name = "Bo";
    Testing::Change(context->age, 31);
    EXPECT_EQ(TextOf("nameAge"), "Ann, 31/") << "the name was read when the loader was bound";
    EXPECT_EQ(TextOf("age"), "31 years");
    EXPECT_EQ(TextOf("all"), "Ann, 31/45 years");
    Testing::Change(context->yearsLeft, 1);
    EXPECT_EQ(TextOf("yearsLeft"), "1 year");
    // Each of the three fields is shown one higher than it is stored: day 14 is the 15th, month 11
    // is December and year 2020 appears as 2021.
    Testing::Change(context->date, Date{14, 11, 2020});
    EXPECT_EQ(TextOf("full"), "Dec 15, 2021");
    Testing::Change(context->profit, Coins(-50));
    EXPECT_EQ(TextOf("stats"), "$-50");
    // Percentages are cut, not rounded: 99.99 shows 99%, and the health of 80.9 below shows 80%.
    Testing::Change(context->happiness, HappinessPoints(99.99));
    EXPECT_EQ(TextOf("happiness"), "99%");
    Testing::Change(context->health, HealthPoints(80.9));
    EXPECT_EQ(TextOf("health"), "80%");
}

// The age is said with the language's own age noun; the years left, a duration, stay in years.
TEST_F(BindNodeLoaderTest, TheAgeIsSaidWithTheLanguagesAgeNounAndTheYearsLeftInYears)
{
    // The format joins number and noun with no space between, and the two nouns differ, so the
    // test can tell an age from a duration.
    root.write("Localization/ja/texts.json",
               R"({"Years": ["年"], "Age": ["歳"], "PluralNounFormat": "$0$1"})");
    // The case settings of Text are global. They are noted before a Japanese TextContext is made
    // and put back right after it, so that other tests do not inherit what it sets.
    const bool keepCase = Text::KeepCase();
    const std::string caseLanguage = Text::CaseLanguage();
    services->text = std::make_shared<TextContext>(
        std::make_shared<SettingsContext>(),
        std::make_shared<Velmora::Testing::FakeApplication>(std::vector<std::string>{"ja"}));
    Text::SetKeepCase(keepCase);
    Text::SetCaseLanguage(caseLanguage);
    // The context is made anew on the services that now hold the Japanese text, and Bind comes
    // after it so that the loader uses this one.
    context = std::make_shared<Testing::FakeContext>(services);
    Bind();
    screen = Load(Plain("Screen", "", {Label("age", "AgeLabel"), Label("yearsLeft", "YearsLeftLabel")}));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf("age"), "30歳");
    EXPECT_EQ(TextOf("yearsLeft"), "45年");
}

TEST_F(BindNodeLoaderTest, TheNameTakesTheFontOfItsLanguageOrTheDefaultOne)
{
    EXPECT_EQ(FontOfLanguage("ja"), LanguageFonts.at("ja").Regular);
    // A language without a font entry, and an empty one, fall back to the regular English font.
    EXPECT_EQ(FontOfLanguage("xx"), LanguageFonts.at("en").Regular);
    EXPECT_EQ(FontOfLanguage(""), LanguageFonts.at("en").Regular);
    context->language = "zz";
    context->name = "";
    Bind();
    screen = Load(Plain("Screen", "", {Label("name", "NameLabel"), Label("nameAge", "NameAndAgeLabel")}));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf("name"), "");
    // An empty name leaves the rest of the pattern standing.
    EXPECT_EQ(TextOf("nameAge"), ", 30/");
    EXPECT_EQ(static_cast<kiln::ui::Text*>(Find("name"))->getFontName(), LanguageFonts.at("en").Regular);
}

// Bar and fill image are both 200 wide, so one point of a parameter out of 100 is 2 units of fill:
// 50 gives 100 and 75 gives 150.
Element Bar(const std::string& name, const std::string& handlers)
{
    Element bar = Custom("LinearProgressBar", name, handlers, {Plain("Image")});
    bar.width = 200;
    bar.height = 20;
    bar.children[0].width = 200;
    bar.children[0].height = 20;
    return bar;
}

TEST_F(BindNodeLoaderTest, TheParameterBarsFillToTheirParameterAndAnimateItsChanges)
{
    Testing::Change(context->health, HealthPoints(50.0));
    Bind();
    screen = Load(Plain("Screen", "", {Bar("health", "HealthBar"), Bar("happiness", "HappinessBar")}));
    ASSERT_NE(screen, nullptr);
    auto* health = dynamic_cast<LinearProgressBar*>(Find("health"));
    auto* happiness = dynamic_cast<LinearProgressBar*>(Find("happiness"));
    ASSERT_NE(health, nullptr);
    ASSERT_NE(happiness, nullptr);
    EXPECT_FLOAT_EQ(health->GetFill()->getContentSize().width, 100.0f) << "set at once by the load pass";
    EXPECT_FLOAT_EQ(happiness->GetFill()->getContentSize().width, 200.0f);

    Testing::Change(context->health, HealthPoints(75.0));
    EXPECT_FLOAT_EQ(health->GetFill()->getContentSize().width, 100.0f) << "a change animates";
    Run(1.0f);
    EXPECT_FLOAT_EQ(health->GetFill()->getContentSize().width, 150.0f);
    EXPECT_FLOAT_EQ(happiness->GetFill()->getContentSize().width, 200.0f) << "happiness did not change";
}

TEST_F(BindNodeLoaderTest, AParameterAnimationLoopsTheLevelOfItsParameter)
{
    Bind();
    Element panel = Plain("Screen", "HealthAnimation");
    // Five clips of ten frames each share one timeline. The alpha stays at 255 throughout, so the
    // test goes by which clip plays, not by how the panel looks.
    const std::string animation =
        R"(<Animation Duration="50" Speed="1.0">)"
        R"(<Timeline ActionTag="7" Property="Alpha">)"
        R"(<Frame Index="0" Value="255"/><Frame Index="50" Value="255"/></Timeline>)"
        R"(<Clip Name="BarPanelAnimation" Start="0" End="10"/>)"
        R"(<Clip Name="Normal" Start="10" End="20"/>)"
        R"(<Clip Name="80Percents" Start="20" End="30"/>)"
        R"(<Clip Name="50Percents" Start="30" End="40"/>)"
        R"(<Clip Name="30Percents" Start="40" End="50"/></Animation>)";
    // Must equal the ActionTag of the timeline above, which is how the animation finds its node.
    panel.attributes = R"(ActionTag="7")";
    // A layout with its own animation is converted and written to a file here, then loaded by
    // path, and the test adds the root to the scene itself, where Run can advance it.
    const std::vector<std::uint8_t> bytes = kilnstudio::XmlLayoutConverter::getInstance()->convertScene(
        Velmora::Testing::SceneXml(panel.Xml(true), animation));
    ASSERT_FALSE(bytes.empty());
    const std::string path = kilnstudio::testing::writeFile(root.path() + "/animated.ksb", bytes);
    screen = loader->Create(path);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    Run(0.05f);
    EXPECT_EQ(Velmora::Testing::Playing(screen), "Normal");
    // 45 lies between 30 and 50 and plays 50Percents, so the clip is named by the level above the
    // value. At the full health of the start it was Normal.
    Testing::Change(context->health, HealthPoints(45.0));
    Run(0.05f);
    EXPECT_EQ(Velmora::Testing::Playing(screen), "50Percents");
}

TEST_F(BindNodeLoaderTest, InventorySlotsAcceptOnlyTheFiveInventoryCategories)
{
    context->inventory[static_cast<int>(InventoryCategory::Food)]->value = "Food3";
    Bind();
    Element hidden = Plain("hidden", "InventoryImage(Food);PlayersInventory(Food)");
    hidden.attributes = R"(VisibleForFrame="False")";
    // Handlers work in pairs here: one says what the node does with an item, such as drawing it or
    // being visible, the other which slot the item comes from.
    screen = Load(Plain(
        "Screen", "",
        {Sprite("food", "InventoryImage(Food);PlayersInventory(Food)"),
         Plain("job", "InventoryImage(Job);PlayersInventory(Job)"), Plain("lower", "PlayersInventory(food)"),
         Plain("owned", "ItemVisibility;PlayersInventory(Food)"),
         Plain("none", "ReversedItemVisibility;PlayersInventory(Food)"), Plain("empty", "PlayersInventory()"),
         hidden, Sprite("collection", "CollectionsImage;PlayersCollections")}));
    ASSERT_NE(screen, nullptr);
    const auto* image =
        dynamic_cast<Kiln::ImageComponent*>(QethGames::Kiln::GetComponent<Kiln::ItemComponent>(Find("food")));
    ASSERT_NE(image, nullptr);
    // The category becomes the folder of the picture: item X of Food is Food/X.png.
    EXPECT_EQ(std::static_pointer_cast<Kiln::SpriteAtlasFormatDecorator>(image->GetAtlas())->Format("X"),
              "Food/X.png");
    // Job is not accepted as an inventory category: no item component is attached and the node is
    // hidden, as it is for a miscased or empty argument.
    EXPECT_EQ(QethGames::Kiln::GetComponent<Kiln::ItemComponent>(Find("job")), nullptr);
    EXPECT_FALSE(Find("job")->isVisible());
    EXPECT_FALSE(Find("lower")->isVisible()) << "names match in their own case only";
    EXPECT_FALSE(Find("empty")->isVisible());
    EXPECT_TRUE(Find("owned")->isVisible());
    EXPECT_FALSE(Find("none")->isVisible());
    EXPECT_NE(dynamic_cast<Kiln::ImageComponent*>(
                  QethGames::Kiln::GetComponent<Kiln::ItemComponent>(Find("collection"))),
              nullptr);

    // An empty string stands for an empty slot, so ItemVisibility and its reversed twin swap
    // places.
    Testing::Change(context->inventory[static_cast<int>(InventoryCategory::Food)], std::string());
    EXPECT_FALSE(Find("owned")->isVisible()) << "sold";
    EXPECT_TRUE(Find("none")->isVisible());
    EXPECT_FALSE(Find("food")->isVisible()) << "the empty slot has no picture";
}

TEST_F(BindNodeLoaderTest, BadgesFollowTheirFlagsAndUnknownArgumentsBindNothing)
{
    context->challenge = std::make_shared<Testing::FakeChallenge>();
    Bind();
    screen = Load(
        Plain("Screen", "",
              {Plain("immortal", "BuffIndicator(Immortal)"), Plain("income", "BuffIndicator(Income)"),
               Plain("wrong", "BuffIndicator(immortal)"), Plain("deposit", "DepositBadge"),
               Plain("challenge", "DailyChallengeVisible"), Plain("mainButton", "DailyChallengeMainBtn")}));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Find("immortal")->isVisible());
    EXPECT_TRUE(Find("wrong")->isVisible()) << "left as loaded";
    // Unlike an unknown inventory slot, an unknown buff name does not hide the node: it gets no
    // binder and keeps the state it was loaded with.
    EXPECT_EQ(QethGames::Kiln::GetComponent<Kiln::ValueBinder>(Find("wrong")), nullptr);
    EXPECT_FALSE(Find("deposit")->isVisible());
    EXPECT_TRUE(Find("challenge")->isVisible());

    Testing::Change(context->premiums[static_cast<int>(BuffType::Immortal)], true);
    EXPECT_TRUE(Find("immortal")->isVisible()) << "a purchase while the screen is open";
    EXPECT_FALSE(Find("income")->isVisible());
    Testing::Change(context->deposit, true);
    EXPECT_TRUE(Find("deposit")->isVisible());
    auto challenge = std::static_pointer_cast<Testing::FakeChallenge>(context->challenge);
    Testing::Change(challenge->state, DailyChallenge::ChallengeState::Disabled);
    EXPECT_FALSE(Find("challenge")->isVisible());
    EXPECT_FALSE(Find("mainButton")->isVisible());
    Testing::Change(challenge->state, DailyChallenge::ChallengeState::Completed);
    EXPECT_TRUE(Find("challenge")->isVisible());
}

TEST_F(BindNodeLoaderTest, WithoutADailyChallengeItsEntriesStayHidden)
{
    Bind();
    // The handler hides the node rather than leaving it as loaded, although there is no challenge
    // to follow.
    screen = Load(Plain("Screen", "", {Plain("challenge", "DailyChallengeVisible")}));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Find("challenge")->isVisible());
}

TEST_F(BindNodeLoaderTest, FactoriesAndComponentHandlersBuildTheirNodes)
{
    Bind();
    Element stats = Custom("StatsPanel", "stats", "", {Plain("ImageIncrease")});
    Element time = Plain("time", "TimePanelStoreComponent", {Plain("Left")});
    screen = Load(
        Plain("Screen", "",
              {Custom("Pointer", "pointer"), stats, time, Label("clock", "TimeFormatLabel"),
               Plain("education", "ExperienceTimer(Education)"), Plain("nothing", "ExperienceTimer(Nope)"),
               Custom("RadialProgressBar", "ring", "", {Sprite("Sprite", "")})}));
    ASSERT_NE(screen, nullptr);
    auto* pointer = dynamic_cast<Pointer*>(Find("pointer"));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->getOpacity(), 0);
    EXPECT_FALSE(pointer->IsRegistered());
    ASSERT_NE(dynamic_cast<StatsPanel*>(Find("stats")), nullptr);
    EXPECT_EQ(Find("ImageIncrease")->getOpacity(), 255);
    EXPECT_TRUE(Find("Left")->isVisible());
    // With the Immortal premium bought, the panel hides its Left part at once, without being
    // reloaded.
    Testing::Change(context->premiums[static_cast<int>(BuffType::Immortal)], true);
    EXPECT_FALSE(Find("Left")->isVisible());

    auto* clock = Kiln::FormatterComponent<double>::Of(Find("clock"));
    ASSERT_NE(clock, nullptr);
    // The test sets the value through the formatter itself, and 7 seconds become 00:07.
    clock->Set(7.0);
    EXPECT_EQ(TextOf("clock"), "00:07") << "seconds through the localized time format";

    EXPECT_NE(QethGames::Kiln::GetComponent<ExperienceBar>(Find("education")), nullptr);
    EXPECT_FALSE(Find("education")->isVisible()) << "nothing to count without a game";
    EXPECT_EQ(QethGames::Kiln::GetComponent<ExperienceBar>(Find("nothing")), nullptr);
    auto* ring = dynamic_cast<RadialProgressBar*>(Find("ring"));
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->GetRing(), nullptr);
}

TEST_F(BindNodeLoaderTest, TheBindingsEndWithTheScreen)
{
    Bind();
    screen = Load(Plain("Screen", "",
                        {Label("age", "AgeLabel"), Plain("immortal", "BuffIndicator(Immortal)"),
                         Custom("StatsPanel", "stats", "", {Plain("ImageIncrease")})}));
    ASSERT_NE(screen, nullptr);
    // Shows that a handler was there, since the empty lists below would otherwise prove nothing.
    EXPECT_FALSE(context->age->GetHandlers().IsEmpty());
    screen->removeFromParent();
    // New nodes are also held by the autorelease pool until it is cleared. Without this the screen
    // could outlive its removal and keep its handlers; after it, screen must not be used.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(context->age->GetHandlers().IsEmpty());
    EXPECT_TRUE(context->premiums[2]->GetHandlers().IsEmpty());
    EXPECT_TRUE(context->profit->GetHandlers().IsEmpty());
}

} // namespace
} // namespace Velmora::MainScene

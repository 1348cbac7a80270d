// The game-over screen: its formatters over the texts (a printf conversion from the texts only where it
// suits the value; no context without texts), and the bundle's layout filled from a record: labels, item
// lines, the portrait and the "NoBequest" timeline, with a drawn frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Character/CharacterComponent.h"
#include "game/GameOverScene/Context.h"
#include "game/GameOverScene/GameComponent.h"
#include "game/GameOverScene/LayerFactory.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/PortraitTestSupport.h"
#include "tests/game/RefusedService.h"
#include "tests/game/ScreenTestSupport.h"

namespace Velmora::GameOverScene
{
namespace
{

const kiln::Vec2 kLayoutSize(Testing::kScreenWidth, Testing::kScreenHeight);

// A recording atlas stands behind the loader, so that a test can read from atlas->heads which
// portraits the layout asked for.
class GameOverScreenTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        // Built after the base class has set up, because the loader is made from its services. The
        // atlas is a member initialiser and exists by then.
        loader = Testing::ScreenLoader(services, atlas);
    }

    void TearDown() override
    {
        // Dropped before the base class tears down, the reverse of the order in SetUp.
        loader.reset();
        BundleSceneTest::TearDown();
    }

    // The texts replaced by the table (a JSON object) before the formatters read them.
    std::shared_ptr<Context> ContextOver(const std::string& table)
    {
        // Clearing first leaves the table's keys alone in the localization. Without it the empty
        // table would still find the bundle's own "StatisticsFormat" and the fallback to the key
        // could not be seen. The change stays in the shared texts for the rest of the test, so
        // tests over the real texts build their Context directly.
        services->text->GetLocalization()->Clear();
        services->text->GetLocalization()->LoadText(table);
        return std::make_shared<Context>(services->text);
    }

    // A life whose numbers agree with each other. Days and months count from zero, so it runs from
    // 5 May 1990 to 10 November 2038, which is 48 whole years, and the bequest is a quarter of
    // 2001 coins without the fraction.
    static GameInfo Record()
    {
        GameInfo info;
        info.name = "Ada Ash";
        info.portrait.model = CharacterModel::Marcus;
        info.portrait.age = 48;
        info.portrait.happiness = 70.0;
        info.birth = Date{4, 4, 1990};
        info.death = Date{9, 10, 2038};
        info.balance = 2001;
        info.bequest = 500;
        // 62.5 has an exact binary form, so the expected texts need no allowance for rounding.
        info.statistics = 62.5f;
        // The slot index is the category's value. Slots that get no id below stand for things the
        // character never had, and their labels are expected to be hidden.
        for (std::size_t i = 0; i < info.items.size(); ++i)
            info.items[i].category = static_cast<ItemCategory>(i);
        info.items[static_cast<std::size_t>(ItemCategory::Clothes)].id = "Clothes1";
        info.items[static_cast<std::size_t>(ItemCategory::Education)].id = "Education1";
        // An id with no title in the texts: the line still shows, with its prefix and nothing
        // after it.
        info.items[static_cast<std::size_t>(ItemCategory::Job)].id = "NoSuchJob";
        return info;
    }

    static std::string TextOf(kiln::Node* screen, const char* name)
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(screen, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    std::shared_ptr<Testing::RecordingCharacterAtlas> atlas =
        std::make_shared<Testing::RecordingCharacterAtlas>();
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
};

TEST_F(GameOverScreenTest, TheStatisticsPatternOfTheTextsIsUsedOnlyWhereItSuitsAFloat)
{
    // "$0" prints the value in its default form, while "$(0:...)" carries a conversion. In
    // "$(0:%.1f)% of lives" the second percent sign is outside the brackets and is plain text.
    // "%6.2f" pads "62.50" to six characters, hence the two spaces after "Rating".
    const struct
    {
        const char* table;
        const char* shown;
    } cases[] = {
        {R"j({"StatisticsFormat": "$0"})j", "62.500000"},
        {R"j({"StatisticsFormat": "$(0:%.1f)% of lives"})j", "62.5% of lives"},
        {R"j({"StatisticsFormat": "Rating $(0:%6.2f)"})j", "Rating  62.50"},
        {R"j({"StatisticsFormat": "$(0:%e)"})j", "6.250000e+01"},
        // A conversion for another type, or one that writes, prints the value in its default form.
        {R"j({"StatisticsFormat": "$(0:%02d)"})j", "62.500000"},
        {R"j({"StatisticsFormat": "$(0:%s)"})j", "62.500000"},
        {R"j({"StatisticsFormat": "$(0:%n)"})j", "62.500000"},
        {R"j({"StatisticsFormat": "$(0:%f%f)"})j", "62.500000"},
        {R"j({"StatisticsFormat": "$(0:%*f)"})j", "62.500000"},
        // A missing key is its own pattern.
        {R"j({})j", "StatisticsFormat"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.table);
        // A new Context is built for each row, after its table has been loaded.
        EXPECT_EQ(ContextOver(c.table)->statistics(62.5f), c.shown);
    }
}

TEST_F(GameOverScreenTest, TheValueFormattersFillTheirPatterns)
{
    const std::shared_ptr<Context> context = std::make_shared<Context>(services->text);
    const auto coins = services->text->ResolveCoinsFormatter();
    const auto date = services->text->ResolveDateShortFormatter();
    EXPECT_EQ(context->bequest(Coins(500)), coins(Coins(500)));
    // Nothing left behind is still written as an amount of coins, not as an empty text.
    EXPECT_EQ(context->bequest(Coins(0)), coins(Coins(0)));
    EXPECT_EQ(context->balance(Coins(2001)), "Balance: " + coins(Coins(2001)));
    EXPECT_EQ(context->age(48), "Lived 48 years");
    // One year takes the singular form, so the pattern depends on the number.
    EXPECT_EQ(context->age(1), "Lived 1 year");
    const Date birth{4, 4, 1990};
    const Date death{9, 10, 2038};
    EXPECT_EQ(context->datesOfLife(birth, death), date(birth) + " \u2013 " + date(death));
    // Guards the check above: if both dates gave the same text, a formatter that swapped birth and
    // death would pass unnoticed.
    EXPECT_NE(date(birth), date(death));

    using Category = ItemCategory;
    // An item formatter takes the item's id, looks up its title and puts the category's caption
    // before it.
    EXPECT_EQ(context->items[static_cast<std::size_t>(Category::Clothes)].formatter("Clothes1"),
              "Clothes: T-shirt");
    EXPECT_EQ(context->items[static_cast<std::size_t>(Category::Marital)].formatter("Marital1"),
              "Family: Dating");
    EXPECT_EQ(context->items[static_cast<std::size_t>(Category::Job)].formatter("NoSuchJob"), "Job: ");
    EXPECT_TRUE(context->items[static_cast<std::size_t>(Category::Investition)].formatter);
    // These categories have no line on the screen and their formatter is empty, so it has to be
    // tested before it is called.
    for (Category none : {Category::TowerItem, Category::Health, Category::Happiness})
        EXPECT_FALSE(context->items[static_cast<std::size_t>(none)].formatter) << ToString(none);
    // Keeps the rule the lookups above rely on: the entry at index i belongs to the category with
    // value i.
    for (std::size_t i = 0; i < context->items.size(); ++i)
        EXPECT_EQ(context->items[i].category, static_cast<Category>(i));
}

// Needs no fixture, since each case has to fail before any real service is used.
TEST(GameOverTexts, TheContextAndTheScreenRefuseMissingTextsOrContextByName)
{
    QethGames::KilnStudio::NodeLoader loader;
    // The construction is wrapped in a function so that it runs inside ExpectRefused, where the
    // refusal is checked against the expected name.
    struct Case
    {
        std::function<void()> build;
        std::string service;
    };
    // The second case passes null for both arguments, and the context is the one that gets named.
    const std::vector<Case> cases{
        {[] { (void)Context(nullptr); }, "texts"},
        {[] { (void)LayerFactory(nullptr, nullptr); }, "context"},
        {[&loader] { LayerFactory::BindNodeLoader(nullptr, loader); }, "context"},
    };
    for (const Case& c : cases)
        Testing::ExpectRefused(c.build, "GameOverScene", c.service);
}

TEST_F(GameOverScreenTest, TheLayoutShowsTheRecordAndPlaysNoBequest)
{
    // Started before the layout is loaded, so that a message logged while loading, binding or
    // playing counts against the final check for zero lines.
    kiln::ScopedLogCapture capture;
    LayerFactory factory(std::make_shared<Context>(services->text), loader);
    kiln::Node* screen = factory.Create(Record(), kLayoutSize);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    EXPECT_EQ(screen->getContentSize(), kiln::Size(kLayoutSize.x, kLayoutSize.y));

    const auto coins = services->text->ResolveCoinsFormatter();
    EXPECT_EQ(TextOf(screen, "NameLabel"), "Ada Ash");
    EXPECT_EQ(TextOf(screen, "BalanceLabel"), "Balance: " + coins(Coins(2001)));
    EXPECT_EQ(TextOf(screen, "BequestLabel"), coins(Coins(500)));
    EXPECT_EQ(TextOf(screen, "AgeLabel"), "Lived 48 years");
    EXPECT_EQ(TextOf(screen, "StatisticsLabel"), "Chance of living this long: 62.5%");
    // A new life starts with its own coins: the bequest is this life's score, promised to no one.
    EXPECT_EQ(TextOf(screen, "BequestTitle"), "Your legacy: a quarter of your coins");
    EXPECT_EQ(TextOf(screen, "ClothesLabel"), "Clothes: T-shirt");
    EXPECT_EQ(TextOf(screen, "EducationLabel"), "Education: Primary school");
    EXPECT_EQ(TextOf(screen, "JobLabel"), "Job: ") << "an id without a title";
    for (const char* shown : {"ClothesLabel", "EducationLabel", "JobLabel"})
        EXPECT_TRUE(QethGames::Kiln::FindNode(screen, shown)->isVisible()) << shown;
    for (const char* hidden :
         {"MaritalLabel", "TransportLabel", "FoodLabel", "AccommodationLabel", "NothingOwnedLabel"})
        EXPECT_FALSE(QethGames::Kiln::FindNode(screen, hidden)->isVisible()) << hidden;
    // The lines shown fill the rows from the top, in the layout's order.
    const auto y = [&](const char* name) { return QethGames::Kiln::FindNode(screen, name)->getPositionY(); };
    // A screen for an empty record serves as the ruler: with no items to show, its labels give the
    // row positions to compare with. It never joins the scene, so the RefPtr keeps it alive.
    const kiln::RefPtr<kiln::Node> blank(factory.Create(GameInfo{}, kLayoutSize));
    ASSERT_NE(blank, nullptr);
    const auto rowOf = [&](const char* name)
    { return QethGames::Kiln::FindNode(blank.get(), name)->getPositionY(); };
    // The first three rows belong to marital, transport and food, all hidden here. Clothes,
    // education and job move up into them, so hidden lines leave no gaps.
    EXPECT_EQ(y("ClothesLabel"), rowOf("MaritalLabel"));
    EXPECT_EQ(y("EducationLabel"), rowOf("TransportLabel"));
    EXPECT_EQ(y("JobLabel"), rowOf("FoodLabel"));
    // A life that owned nothing says so in place of the lines.
    EXPECT_TRUE(QethGames::Kiln::FindNode(blank.get(), "NothingOwnedLabel")->isVisible());
    EXPECT_EQ(TextOf(blank.get(), "NothingOwnedLabel"),
              "Nothing owned in this life: no home, no job, no family.");
    // One head for each Create call: the record's screen came first, the blank one second. Another
    // screen built earlier in this test would change both the count and the index.
    ASSERT_EQ(atlas->heads.size(), 2u);
    EXPECT_EQ(atlas->heads[0], Record().portrait);

    // The layout's "ActivateButton" and music node are there for the composition to bind.
    EXPECT_NE(dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(screen, "ActivateButton")), nullptr);
    EXPECT_NE(QethGames::Kiln::FindNode(screen, "GameOverMusic"), nullptr);

    // "NoBequest" fades the bequest in, whatever the bequest.
    kiln::Node* bequest = QethGames::Kiln::FindNode(screen, "BequestPanel");
    ASSERT_NE(bequest, nullptr);
    frame();
    // After a single frame the fade is still in its lower half, under 128 of 255. Half a second
    // later it has to be complete.
    EXPECT_LT(bequest->getOpacity(), 128);
    Run(0.5f);
    EXPECT_EQ(bequest->getOpacity(), 255);
    // The streamed message is evaluated when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_EQ(capture.lines().size(), 0u) << capture.lines().front();
    screen->removeFromParent();
}

// ---- Drawn ----------------------------------------------------------------------------------------------

TEST_F(GameOverScreenTest, DrawnTheBequestPanelAndTheButtonShowOverTheBackground)
{
    kiln::Scene* shown = Testing::ShowOnHeadlessScreen(*startup());
    LayerFactory factory(std::make_shared<Context>(services->text), loader);
    kiln::Node* screen = factory.Create(Record(), kLayoutSize);
    ASSERT_NE(screen, nullptr);
    shown->addChild(screen);
    startup()->step(40);
    const kiln::backend::PixelBuffer picture = Testing::CaptureScreen(*startup(), "game_over_screen");
    ASSERT_EQ(picture.width, 828);

    auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(screen, "ActivateButton"));
    // Node coordinates are turned into world coordinates before sampling, because the button sits
    // inside the layout and its own origin is not the screen's.
    const kiln::Vec2 below =
        button->convertToWorldSpace(kiln::Vec2(button->getContentSize().width / 2.0f, 20.0f));
    const kiln::Color4B green = Testing::PixelAt(picture, below.x, below.y);
    // Compares channels with a margin of 40 instead of an exact colour, so small rendering
    // differences do not matter. The casts make the byte channels print as numbers and not as
    // characters.
    EXPECT_GT(green.g, green.r + 40) << int(green.r) << "," << int(green.g) << "," << int(green.b);
    // The summary panel is light where the background is a dark teal.
    kiln::Node* summary = QethGames::Kiln::FindNode(screen, "Summary");
    const kiln::Vec2 inside = summary->convertToWorldSpace(kiln::Vec2(30.0f, 30.0f));
    const kiln::Color4B panel = Testing::PixelAt(picture, inside.x, inside.y);
    // Taken at the same height as the panel sample, near the left edge, so the two points differ
    // in x alone.
    const kiln::Color4B background = Testing::PixelAt(picture, 5.0f, inside.y);
    EXPECT_GT(panel.r, background.r + 80) << int(panel.r) << " over " << int(background.r);
    screen->removeFromParent();
}

} // namespace
} // namespace Velmora::GameOverScene

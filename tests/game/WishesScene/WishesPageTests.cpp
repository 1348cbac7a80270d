// The wishes page over the bundle's layouts: its texts, the rows it lists for each shape of the game
// (placeholder alone; warning, odd and even wishes, then the notice), each row's state and value, the
// pools the rows go back to, and the one-row placeholder source.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "game/Kiln/NodeCache.h"
#include "game/Kiln/PlaceholderListItemsSource.h"
#include "game/SceneContext/SceneContext.h"
#include "game/WishesScene/LayerFactory.h"
#include "game/WishesScene/WishesSceneContext.h"
#include "game/WishesSystem/Wishes.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/RefusedService.h"

namespace Velmora::WishesScene
{
namespace
{

// Stands in for the running game: the page lists whatever a test puts in items, and asked counts
// how often they are fetched. The counter is mutable because GetItems is const.
class FixedGame : public GameContext
{
public:
    using GameContext::GameContext;

    QethGames::Utils::Value<Portrait> GetPortrait() const override { return Portrait{}; }
    std::shared_ptr<Items> GetItems() const override
    {
        ++asked;
        return std::make_shared<QethGames::Utils::VectorList<Item>>(items);
    }

    std::vector<Item> items;
    mutable int asked = 0;
};

// Rows() recognises a row only by these names, so a row layout that is added or renamed must be
// entered here or the tests will not see it.
constexpr const char* kRowNames[] = {"JobItem", "OddDebuffItem", "EvenDebuffItem", "DebuffNotify",
                                     "Placeholder"};

class WishesPageTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the application and the loader are both built from its
        // services.
        BundleSceneTest::SetUp();
        application = std::make_shared<ApplicationContext>(services->text);
        game = std::make_shared<FixedGame>(application);
        loader =
            SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
        root->setScale(0.5f);
    }

    void TearDown() override
    {
        // The page leaves the scene first, while the factory, game and loader behind it are still
        // held; the base goes last because its services were handed to them.
        Close();
        factory.reset();
        application.reset();
        game.reset();
        loader.reset();
        BundleSceneTest::TearDown();
    }

    void Show()
    {
        // The factory is made on the first opening and kept, so a page that is opened again comes
        // from the same factory and game, with the same row pools.
        if (factory == nullptr)
            factory = std::make_unique<LayerFactory>(game, loader);
        screen = factory->Create(kiln::Vec2(828, 1792));
        // A failed ASSERT returns from Show alone. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops too, before it walks a null screen.
        ASSERT_NE(screen, nullptr);
        root->addChild(screen);
        Run(0.2f);
    }

    void Close()
    {
        // The pointer is cleared after removal, so TearDown can call this whether or not the test
        // has closed its page.
        if (screen != nullptr)
            screen->removeFromParent();
        screen = nullptr;
        Run(0.05f);
    }

    // The list's rows from top to bottom, by layout name.
    std::vector<kiln::Node*> Rows() const
    {
        std::vector<kiln::Node*> rows;
        // An explicit stack walks the whole tree below the page, so screen must be set. The order
        // of the walk does not matter, as the sort settles the result.
        std::vector<kiln::Node*> open{screen};
        while (!open.empty())
        {
            kiln::Node* node = open.back();
            open.pop_back();
            for (const char* name : kRowNames)
                if (node->getName() == name)
                    rows.push_back(node);
            for (kiln::Node* child : node->getChildren())
                open.push_back(child);
        }
        std::sort(rows.begin(), rows.end(),
                  [](kiln::Node* a, kiln::Node* b) {
                      // World y grows upwards, so the larger y is the higher row. World space
                      // makes rows comparable even if their parents differ.
                      return a->convertToWorldSpace({0, 0}).y > b->convertToWorldSpace({0, 0}).y;
                  });
        return rows;
    }

    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (kiln::Node* row : Rows())
            names.push_back(row->getName());
        return names;
    }

    static std::string Label(const kiln::Node* row, const char* name)
    {
        const auto* text = dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(row, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    static kiln::Color3B ColourOf(const kiln::Node* row, const char* name)
    {
        const kiln::Node* node = QethGames::Kiln::FindNode(row, name);
        // Black stands for a missing node. No test expects black, so a missing node fails the
        // colour comparison.
        return node != nullptr ? node->getColor() : kiln::Color3B(0, 0, 0);
    }

    std::shared_ptr<ApplicationContext> application;
    std::shared_ptr<FixedGame> game;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::unique_ptr<LayerFactory> factory;
    kiln::Node* screen = nullptr;
};

TEST_F(WishesPageTest, TheTextsComeFromTheLocalizationAndTheValueIsAMultiplier)
{
    EXPECT_EQ(application->valueFormatter(2), "x2");
    EXPECT_EQ(application->valueFormatter(0), "x0");

    const Item wish = application->composer->CreateWish("Accommodation1", 2);
    EXPECT_EQ(wish.message, "I dream of a better home.");
    EXPECT_EQ(wish.value, 2);
    EXPECT_FALSE(wish.isJobWarning);
    EXPECT_EQ(application->composer->CreateWish("NoSuchWish", 1).message, "") << "a missing name is empty";

    const Item warning = application->composer->CreateWarning(CategorySet::FromBits(0b1), 3);
    EXPECT_TRUE(warning.isJobWarning);
    EXPECT_FALSE(warning.value.has_value());
    EXPECT_NE(warning.message, "");
}

struct ListCase
{
    const char* name;
    std::vector<Item> items;
    std::vector<std::string> rows;
};

// A row's layout follows the item's place in the list, counted from 0 with the warning included.
// After a warning, home has index 1 and takes OddDebuffItem; without one it has index 0 and takes
// EvenDebuffItem. The notice is added only when there are items.
TEST_F(WishesPageTest, TheListHoldsTheWarningThenAlternatingWishesThenTheNoticeOrThePlaceholderAlone)
{
    const Item warning{std::nullopt, true, "Your job is at risk"};
    const Item home{2, false, "A home"};
    const Item love{1, false, "Love"};
    const std::vector<ListCase> cases{
        {"nothing to list", {}, {"Placeholder"}},
        {"warning and two wishes",
         {warning, home, love},
         {"JobItem", "OddDebuffItem", "EvenDebuffItem", "DebuffNotify"}},
        {"wishes without a warning", {home, love}, {"EvenDebuffItem", "OddDebuffItem", "DebuffNotify"}},
    };
    for (const ListCase& listCase : cases)
    {
        SCOPED_TRACE(listCase.name);
        game->items = listCase.items;
        ASSERT_NO_FATAL_FAILURE(Show());
        EXPECT_EQ(RowNames(), listCase.rows);
        // The old page must leave the root before the next Show overwrites screen, the only
        // pointer the test has to it.
        Close();
    }
    EXPECT_EQ(game->asked, 3) << "the rows are taken once per opening";
}

TEST_F(WishesPageTest, EachRowShowsItsMessageStateAndValue)
{
    // Each item picks a different state: no value for the warning, zero for the first wish, above
    // zero for the second. The notice comes on top, hence four rows for three items.
    game->items = {{std::nullopt, true, "Your job is at risk"}, {0, false, "A home"}, {4, false, "Love"}};
    ASSERT_NO_FATAL_FAILURE(Show());
    const std::vector<kiln::Node*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);

    EXPECT_EQ(Label(rows[0], "MsgLabel"), "Your job is at risk");
    EXPECT_EQ(ColourOf(rows[0], "WarningMark"), kiln::Color3B(200, 120, 30)) << "the warning plays NoValue";

    EXPECT_EQ(Label(rows[1], "MsgLabel"), "A home");
    EXPECT_EQ(Label(rows[1], "ValueLabel"), "x0");
    EXPECT_EQ(ColourOf(rows[1], "ValueLabel"), kiln::Color3B(120, 126, 134))
        << "a zero value plays HasZeroValue";

    EXPECT_EQ(Label(rows[2], "MsgLabel"), "Love");
    EXPECT_EQ(Label(rows[2], "ValueLabel"), "x4");
    EXPECT_EQ(ColourOf(rows[2], "ValueLabel"), kiln::Color3B(200, 50, 50)) << "a value plays HasValue";

    EXPECT_NE(Label(rows[3], "MsgLabel"), "") << "the notice has its text";
    EXPECT_EQ(rows[1]->getContentSize().width, rows[3]->getContentSize().width)
        << "rows take the list's width";
}

TEST_F(WishesPageTest, ARowTheListLetsGoReturnsToItsPoolAndTheNextPageTakesIt)
{
    game->items = {{std::nullopt, true, "Warning"}, {2, false, "First"}, {1, false, "Second"}};
    ASSERT_NO_FATAL_FAILURE(Show());
    std::vector<kiln::Node*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    // "Second" has index 2, so it sits in an even row. The RefPtr keeps that node alive after the
    // page closes; otherwise a new node could reuse its address and the pointer comparison below
    // would prove nothing.
    kiln::RefPtr<kiln::Node> even(rows[2]);
    // What the list does with a row that scrolls out of view.
    Kiln::NodeCache<kiln::Node>::Recycle(even.get());
    EXPECT_EQ(game->evenPool->GetPooledCount(), 1u);
    EXPECT_EQ(game->oddPool->GetPooledCount(), 0u);
    Close();

    // A single wish has index 0 and needs an even row, the kind just pooled. With the notice that
    // makes two rows.
    game->items = {{3, false, "Only"}};
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(game->evenPool->GetPooledCount(), 0u) << "the even row came out of its pool";
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], even.get());
    EXPECT_EQ(Label(rows[0], "MsgLabel"), "Only") << "a pooled row shows its new item";
    EXPECT_EQ(Label(rows[0], "ValueLabel"), "x3");
}

TEST_F(WishesPageTest, ThePageRefusesAMissingServiceByName)
{
    const auto model =
        std::make_shared<Game::ApplicationContext>(services->settings, services->remoteCalendar);
    const auto played =
        std::make_shared<Game::Context>(model, nullptr, model->GetSettings()->CreateState({0, 0, 2024}));
    const auto wishes = std::make_shared<WishesSystem::Context>(services->settings, played);
    // Each construction gets null for the one argument its case names, and real objects for any
    // others. The lambdas delay the construction until ExpectRefused runs it.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"application", [] { (void)FixedGame(nullptr); }},
        {"context", [this] { (void)LayerFactory(nullptr, loader); }},
        {"game", [&] { (void)FullVersion::WishesSceneContext(application, wishes, nullptr, Portrait{}); }},
        {"wishes", [&] { (void)FullVersion::WishesSceneContext(application, nullptr, played, Portrait{}); }},
    };
    for (const auto& [service, build] : cases)
        Testing::ExpectRefused(build, "WishesScene", service);
}

} // namespace
} // namespace Velmora::WishesScene

namespace Velmora::Kiln
{
namespace
{

class PlaceholderSourceTest : public kiln::testing::UITest
{
};

// The factory sets 300 by 120 on the first call. The second call asks for width 400 and gets the
// same widget at 400 by 120: the source changes the width itself and leaves the factory's height
// alone.
TEST_F(PlaceholderSourceTest, TheWidgetIsMadeOnceAndThenOnlyResized)
{
    int made = 0;
    PlaceholderListItemsSource source(
        [&made](float width)
        {
            ++made;
            auto* widget = kiln::ui::Widget::create();
            widget->setContentSize(kiln::Size(width, 120.0f));
            return widget;
        });
    EXPECT_EQ(source.GetCount(), 1);
    kiln::ui::Widget* first = source.CreateItem(0, 300.0f);
    ASSERT_NE(first, nullptr);
    // Releasing must not make the source forget the widget, or the next CreateItem would call the
    // factory again.
    source.ReleaseItem(first, 0);
    kiln::ui::Widget* second = source.CreateItem(0, 400.0f);
    EXPECT_EQ(second, first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(second->getContentSize().width, 400.0f);
    EXPECT_EQ(second->getContentSize().height, 120.0f);
    EXPECT_EQ(source.GetCount(), 1);
}

// A null from the factory is passed on to the caller but not remembered as the widget. The first
// call therefore returns null, and the second asks again and gets a real one.
TEST_F(PlaceholderSourceTest, AFailedFactoryIsAskedAgainNextTime)
{
    int asked = 0;
    PlaceholderListItemsSource source(
        [&asked](float) -> kiln::ui::Widget*
        {
            ++asked;
            return asked == 1 ? nullptr : kiln::ui::Widget::create();
        });
    EXPECT_EQ(source.CreateItem(0, 300.0f), nullptr);
    EXPECT_NE(source.CreateItem(0, 300.0f), nullptr);
    EXPECT_EQ(asked, 2);
}

} // namespace
} // namespace Velmora::Kiln

// The registration of the play-through's items screens: nine locations in order, the wraps where they
// belong, and entries that build their category's layer. Then the bundle's job screen under a bottom
// banner: the list area gives up the banner's strip, and drags turn the pages and scroll their lists.
// Last, the record of the loader each of the screens' layouts loads with.
#include "game/ItemsScene/ItemsScreens.h"

#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Ads/AdsComponents.h"
#include "game/FullVersion/StoreContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/ItemsScene/ItemsSceneContext.h"
#include "game/Kiln/List.h"
#include "game/KilnContext/KilnContext.h"
#include "tests/game/Ads/AdsFakes.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/ItemsScene/ItemsScreenTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/SceneContextTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

using Testing::Element;
using Testing::Panel;
using Testing::Sized;

// The items screens' sources over a play-through model, without neighbours, on the fixture's loader.
// Hands each registration to the test as it is made.
class RegistrationSpy final : public IScreenRegistrar
{
public:
    explicit RegistrationSpy(std::function<void(Scene::Location, LayerFactory)> onRegister)
        : onRegister_(std::move(onRegister))
    {
    }
    void Register(Scene::Location location, LayerFactory factory) override
    {
        // The entry is moved on to the callback, so the test alone decides how long it lives.
        // Nothing is stored here, which is why an entry the callback merely counts is gone when
        // the call returns.
        onRegister_(location, std::move(factory));
    }
    // Nothing can be looked up through the spy: it gives back an empty factory for any location,
    // also for one just registered.
    LayerFactory Get(Scene::Location) const override { return {}; }

private:
    std::function<void(Scene::Location, LayerFactory)> onRegister_;
};

// Base of the screen tests that build layers on the toolkit fixture. It owns the sources but
// neither the model nor the bundle; a derived fixture picks those and then calls Serve.
class ItemsScreensFixture : public Testing::ToolkitTest
{
protected:
    // Fills the sources from a model. Both derived fixtures set up the application's bundle first
    // and call this last in SetUp. The null arguments leave out parts these tests don't supply,
    // and sceneContext stays unset as well. The screen and items contexts are also kept in
    // members, so dropping the scene context from the sources doesn't end them.
    void Serve(const Testing::PlayThroughModel& play)
    {
        screen = std::make_shared<ItemsScene::ApplicationContext>(play.application);
        items = std::make_shared<ItemsContext>(ItemsContext::DialogFactory(), play.application->settings,
                                               play.game, nullptr, play.predicates, nullptr);
        sources.itemsSceneContext =
            std::make_shared<ItemsSceneContext>(screen, play.game, items, std::make_shared<StoreContext>(),
                                                nullptr, nullptr, nullptr, nullptr, nullptr);
        sources.cache = std::make_shared<ItemsScene::Cache>();
        sources.loader = loader;
    }
    void TearDown() override
    {
        // The sources let go of their shared objects before the file utilities go away. The
        // instance and the resource root are process-wide, so both are reset here; otherwise the
        // next test would start on this test's bundle.
        sources = {};
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
        ToolkitTest::TearDown();
    }

    std::shared_ptr<ItemsScene::ApplicationContext> screen;
    std::shared_ptr<ItemsContext> items;
    ItemsScreenSources sources;
};

class ItemsScreensTest : public ItemsScreensFixture
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Titles are given for Food and Job only. The Food title is read back below to prove that
        // an entry builds the layer of its own category.
        bundle.write("Localization/en/texts.json",
                     R"({"PluralNounFormat": "$0 $1", "ItemCategory": {"Food": "Food", "Job": "Work"}})");
        const Element row = Sized(Panel("Row", "", {Panel("Content")}), 300, 120);
        // One row stands in for the four item layouts, since these tests look at the list under
        // the layer and not at what a row shows.
        for (const char* path :
             {"PropertyItems/Item.ksb", "PropertyItems/PremiumItem.ksb", "PropertyItems/InvestitionItem.ksb",
              "PropertyItems/InvestitionItemPremium.ksb"})
            Testing::WriteItemsLayout(bundle, path, row);
        Testing::WriteItemsLayout(bundle, "PropertyItems/SeparatorItem.ksb",
                                  Sized(Panel("Separator"), 300, 30));
        Testing::WriteItemsLayout(bundle, "PropertyItems/List.ksb", Testing::ItemsListLayout());
        // The layer needs the two nodes the tests look up: "Title" for the category's name and
        // "ListPlacement", under which the loaded list is put.
        Testing::WriteItemsLayout(
            bundle, "Layer.ksb",
            Sized(Panel("Layer", "",
                        {Testing::Label("Title", "Title"), Sized(Panel("ListPlacement"), 400, 600)}),
                  960, 640));
        Testing::UseItemsBundle(*play.application, bundle.path());
        Serve(play);
    }

    kiln::testing::TempFolder bundle;
    Testing::PlayThroughModel play;
};

// Both wraps hand their entry back unchanged and only count, so the counters show which entries
// went through which wrap while the registrations stay usable.
TEST_F(ItemsScreensTest, NineLocationsInOrderWithTheTriggerWrapOnTransportAndJobOnly)
{
    int tutorialWraps = 0;
    int triggerWraps = 0;
    sources.tutorialWrap = [&](ItemsLayerEntry entry)
    {
        ++tutorialWraps;
        return entry;
    };
    sources.triggerWrap = [&](ItemsLayerEntry entry)
    {
        ++triggerWraps;
        return entry;
    };
    std::vector<std::pair<Scene::Location, int>> registered;
    RegistrationSpy spy(
        [&](Scene::Location location, ItemsLayerEntry entry)
        {
            EXPECT_TRUE(static_cast<bool>(entry));
            // The trigger count is taken at the moment of registration. An entry is wrapped before
            // it is registered, so a wrapped location is the first to show the raised count.
            registered.emplace_back(location, triggerWraps);
        });
    RegisterItemsScreens(sources, spy);
    using Scene::Location;
    // Read the numbers as a running total: it goes from 0 to 1 at TransportScene and from 1 to 2
    // at JobScene. The locations after them repeat the total because they add no wrap. A trigger
    // wrap on any other location, or a changed order, would break the comparison.
    const std::vector<std::pair<Location, int>> expected{
        {Location::HealthScene, 0},    {Location::HappinessScene, 0}, {Location::FoodScene, 0},
        {Location::MaritalScene, 0},   {Location::TransportScene, 1}, {Location::AccommodationScene, 1},
        {Location::EducationScene, 1}, {Location::JobScene, 2},       {Location::ClothesScene, 2}};
    EXPECT_EQ(registered, expected);
    EXPECT_EQ(tutorialWraps, 9);

    // Without wraps the entries are the plain layers.
    sources.tutorialWrap = nullptr;
    sources.triggerWrap = nullptr;
    int count = 0;
    RegistrationSpy counter([&](Scene::Location, ItemsLayerEntry) { ++count; });
    RegisterItemsScreens(sources, counter);
    EXPECT_EQ(count, 9);
    // The counters were not reset, so the unchanged 9 and 2 prove that the second registration ran
    // no wrap.
    EXPECT_EQ(tutorialWraps, 9);
    EXPECT_EQ(triggerWraps, 2);
}

TEST_F(ItemsScreensTest, AnEntryBuildsItsCategorysLayerAndNothingWithoutAContext)
{
    std::vector<std::pair<Scene::Location, ItemsLayerEntry>> entries;
    RegistrationSpy spy([&](Scene::Location location, ItemsLayerEntry entry)
                        { entries.emplace_back(location, std::move(entry)); });
    RegisterItemsScreens(sources, spy);
    ASSERT_EQ(entries.size(), 9u);
    // The food entry is found by its place in the registration order, index 2, so this check must
    // hold before the entry is used.
    ASSERT_EQ(entries[2].first, Scene::Location::FoodScene);
    kiln::RefPtr<kiln::Node> food(entries[2].second.Create(kiln::Vec2(960, 640)));
    ASSERT_NE(food, nullptr);
    scene->addChild(food.get());
    auto* title = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(food, "Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Food");
    // One child means that the list was created and placed once; an empty placement would give 0.
    EXPECT_EQ(QethGames::Kiln::FindNode(food, "ListPlacement")->getChildren().size(), 1u);

    // Each factory below is built from the sources as they are at that moment: first with the
    // loader but no context, then with neither. Both cases must end in a null node and not in a
    // crash, so callers have to check what Create returns.
    sources.itemsSceneContext.reset();
    EXPECT_EQ(CreateItemsLayerFactory(sources, ItemCategory::Food).Create(kiln::Vec2(960, 640)), nullptr);
    sources.loader.reset();
    EXPECT_EQ(CreateItemsLayerFactory(sources, ItemCategory::Food).Create(kiln::Vec2(960, 640)), nullptr);
}

// The bundle's job screen at the design size under a banner at the bottom of the screen, with the
// handler the play-through's advertising registers.
class ItemsScreenBannerTest : public ItemsScreensFixture
{
protected:
    // The banner's height is also the expected lower edge of the list area: 100 while the banner
    // shows and 0 while it is hidden.
    static constexpr float kBannerHeight = 100.0f;
    static constexpr float kScreenWidth = 828.0f;
    static constexpr float kScreenHeight = 1792.0f;

    void SetUp() override
    {
        ToolkitTest::SetUp();
        Testing::UseItemsBundle(*play.application, VELMORA_BUNDLE_DIR);
        // The call must give back the same loader, because the banner handler is registered on
        // this one and the screens load with it too.
        ASSERT_EQ(KilnContext::BindNodeLoader(loader), loader);
        const BannerHeight height = [](Ads::IBanner&) { return kBannerHeight; };
        // Registered before any screen is created, since a layout's handler names are resolved
        // while it loads. A node that names the handler gets two components, both on the shared
        // banner: one that resizes it and one that lays out its content again.
        loader->RegisterHandler("HandleAdsBanner",
                                [this, height](kiln::Node* node, std::string_view, std::string_view)
                                {
                                    node->addComponent(ResizeAccordingToAdsBanner::Create(banner, height));
                                    node->addComponent(BannerAutoLayout::Create(banner, height));
                                });
        Serve(play);
    }

    // The banner shown or hidden, as its platform view reports it.
    void SetBanner(bool visible)
    {
        // The flag is set before the handlers are told, so one that asks the banner itself gets
        // the same answer as its argument. The loop runs over a copy of the list, which stays
        // valid if a handler adds or removes handlers while it is called.
        banner->visible = visible;
        for (Ads::IBannerHandler* handler : std::vector<Ads::IBannerHandler*>(banner->handlers))
            handler->OnChangeVisibility(visible);
    }

    static kiln::Rect WorldBounds(kiln::Node* node)
    {
        // The origin is carried into world space but the size is taken as it stands, so the
        // rectangle is right only while nothing above the node scales or rotates it.
        const kiln::Vec2 origin = node->convertToWorldSpace(kiln::Vec2::ZERO);
        return kiln::Rect(origin, node->getContentSize());
    }

    // The job screen at the design size in the scene, laid out once; null when it cannot be made.
    kiln::RefPtr<kiln::Node> OpenJobScreen()
    {
        kiln::RefPtr<kiln::Node> layer(CreateItemsLayerFactory(sources, ItemCategory::Job)
                                           .Create(kiln::Vec2(kScreenWidth, kScreenHeight)));
        if (layer)
        {
            scene->addChild(layer.get());
            // The layer joins the scene first and is then laid out, so the positions the tests
            // read next are settled ones. A failed creation skips both steps and reaches the
            // caller as null.
            QethGames::Kiln::RunLayoutPass(layer.get());
        }
        return layer;
    }

    // The first loaded list under the node, null when there is none.
    static Kiln::List* ShownList(kiln::Node* layer)
    {
        // Pages have lists of the same name, so the first match need not be the right one. A node
        // counts only if it is a Kiln::List and already has its scroll view.
        std::vector<kiln::Node*> found;
        for (kiln::Node* node : QethGames::Kiln::FindNodes(layer, "List", found))
            if (auto* list = dynamic_cast<Kiln::List*>(node);
                list != nullptr && list->GetScrollView() != nullptr)
                return list;
        return nullptr;
    }

    // The shipped career, whose pages are taller than the screen.
    static void ShippedTables(Settings::Balance& balance) { balance = Settings::Balance(Settings::kBuiltIn); }

    // The tables are chosen when the member is constructed, which is before SetUp and so before
    // Serve reads the model.
    Testing::PlayThroughModel play{ShippedTables};
    std::shared_ptr<Ads::Testing::FakeBanner> banner = std::make_shared<Ads::Testing::FakeBanner>();
};

TEST_F(ItemsScreenBannerTest, TheListEndsAboveTheBannerSoThatAJobPagesLastRowScrollsWhollyIntoView)
{
    // Set directly and not through SetBanner: no component listens yet, and the screen has to come
    // up already shortened for a banner that was there first.
    banner->visible = true;
    const kiln::RefPtr<kiln::Node> layer = OpenJobScreen();
    ASSERT_NE(layer, nullptr);
    kiln::Node* placement = QethGames::Kiln::FindNode(layer, "ListPlacement");
    kiln::Node* tabs = QethGames::Kiln::FindNode(layer, "ButtonsPanel");
    kiln::Node* pages = QethGames::Kiln::FindNode(layer, "PageView");
    ASSERT_NE(placement, nullptr);
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(pages, nullptr);
    // Measured once, with the banner shown. The later rounds compare against it, so a list area
    // that moved as a whole instead of giving up its lower strip would fail.
    const float top = WorldBounds(placement).getMaxY();

    // Shown, hidden and shown again: each pass starts from the designed geometry.
    for (const bool visible : {true, false, true})
    {
        SCOPED_TRACE(visible ? "banner shown" : "banner hidden");
        // The first round reports a banner that is already shown. If a pass started from the
        // current geometry, the strip would be taken twice and the lower edge would lie at 200
        // instead of 100.
        SetBanner(visible);
        const float bottom = visible ? kBannerHeight : 0.0f;
        EXPECT_FLOAT_EQ(WorldBounds(placement).getMinY(), bottom);
        EXPECT_FLOAT_EQ(WorldBounds(placement).getMaxY(), top) << "the list area keeps its top";
        EXPECT_FLOAT_EQ(WorldBounds(tabs).getMaxY(), top) << "the page tabs stay at the top";
        EXPECT_FLOAT_EQ(WorldBounds(pages).getMinY(), bottom) << "the pages stretch down to the banner";
        EXPECT_LT(WorldBounds(pages).getMaxY(), WorldBounds(tabs).getMinY()) << "below the tabs";

        // Looked up again in each round, so that no list pointer is kept across a change of size.
        Kiln::List* list = ShownList(layer.get());
        ASSERT_NE(list, nullptr);
        const int count = list->GetSource()->GetCount();
        ASSERT_GT(count, 3) << "the investments, the separator and the jobs";
        list->ScrollToItem(count - 1);
        ASSERT_GT(list->GetCreatedCount(), 0);
        kiln::Node* last = list->GetCreatedItem(list->GetCreatedCount() - 1);
        // The list creates rows only for a stretch of its items, so the last created row need not
        // be the last item. With 12 items, a first index of 7 and 5 created rows, 7 + 5 = 12 shows
        // that the stretch reaches the end.
        ASSERT_EQ(list->GetFirstIndex() + list->GetCreatedCount(), count) << "the last row is made";
        const kiln::Rect row = WorldBounds(last);
        // The whole row has to fit between the page's lower and upper edges. A list still reaching
        // down to 0 would leave the row's foot under the banner.
        EXPECT_GE(row.getMinY(), bottom) << "the last row's foot is above the banner";
        EXPECT_LE(row.getMaxY(), WorldBounds(pages).getMaxY()) << "and its head within the page";
    }
}

TEST_F(ItemsScreenBannerTest, AFingerDrawnSidewaysTurnsTheJobPageAndOneDrawnUpScrollsItsList)
{
    const kiln::RefPtr<kiln::Node> layer = OpenJobScreen();
    ASSERT_NE(layer, nullptr);
    auto* pages = dynamic_cast<kiln::ui::PageView*>(QethGames::Kiln::FindNode(layer, "PageView"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getCurrentPageIndex(), 0);

    // Rows lie under the finger: the page view and the list take the moves all the same.
    const auto draw = [this](kiln::Vec2 from, kiln::Vec2 by)
    {
        // The drag is cut into ten moves with a frame before each, so a 600 unit drag arrives as
        // steps of 60 and not as one jump. The wait after the release gives the page turn or the
        // scrolling time to come to rest before anything is read.
        kiln::Touch* touch = touchAt(from);
        dispatch(kiln::EventTouch::EventCode::BEGAN, touch);
        for (int step = 1; step <= 10; ++step)
        {
            frame();
            moveTouch(touch, from + by * (static_cast<float>(step) / 10.0f));
            dispatch(kiln::EventTouch::EventCode::MOVED, touch);
        }
        dispatch(kiln::EventTouch::EventCode::ENDED, touch);
        Run(1.5f);
    };
    // From x 728 to x 128, which is well over half of the 828 wide screen, at an unchanged height.
    draw(kiln::Vec2(kScreenWidth - 100, 400), kiln::Vec2(-600, 0));
    EXPECT_EQ(pages->getCurrentPageIndex(), 1) << "the next page";

    // The last group's page is taller than the view.
    pages->setCurrentPageIndex(6);
    // A few frames pass between the jump to the last page, index 6 of seven, and the search for
    // its list.
    Run(0.1f);
    Kiln::List* list = ShownList(pages->getItem(6));
    ASSERT_NE(list, nullptr);
    const float offset = list->GetOffset();
    draw(kiln::Vec2(kScreenWidth / 2, 300), kiln::Vec2(0, 300));
    // Only the direction is checked, because the list may roll on after the release. In this list
    // the offset falls as later rows come into view.
    EXPECT_LT(list->GetOffset(), offset) << "the rows below came up";
    // The upward drag must not turn the page as well.
    EXPECT_EQ(pages->getCurrentPageIndex(), 6);
}

// The record of the loaders the items screens' layouts load with, over a running scene's context (its
// presenter shows the item dialogs) and the play-through model.
class ItemsLayoutsRecordTest : public Testing::SceneContextTest
{
protected:
    void SetUp() override
    {
        SceneContextTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function. Without this check the
        // lines below would go on to use services and scenes that may not have been made.
        if (HasFatalFailure())
            return;
        // The model takes over the running scene's text, so the layouts and the items are worded
        // from one text context.
        play.application->text = services->text;
        auto screen = std::make_shared<ItemsScene::ApplicationContext>(play.application);
        auto items = std::make_shared<ItemsContext>(ItemsContext::DialogFactory(), play.application->settings,
                                                    play.game, nullptr, play.predicates, nullptr);
        sources.sceneContext = scenes;
        sources.itemsSceneContext =
            std::make_shared<ItemsSceneContext>(screen, play.game, items, std::make_shared<StoreContext>(),
                                                nullptr, nullptr, nullptr, nullptr, nullptr);
        sources.cache = std::make_shared<ItemsScene::Cache>();
        sources.loader = scenes->nodeLoader;
        // Comes last, when the sources are complete. The plain loader set just above is the one
        // the cells are compared with later.
        RecordItemsLayouts(sources, layouts);
    }
    void TearDown() override
    {
        // Released before the base tears down the scene context these sources point to.
        sources = {};
        SceneContextTest::TearDown();
    }

    // Tells the loaders apart by the handler names they know, so no layout has to be loaded for
    // the check.
    bool Binds(const std::shared_ptr<const QethGames::KilnStudio::NodeLoader>& loader,
               const std::string& name)
    {
        const std::vector<std::string> names = loader->HandlerNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    Testing::PlayThroughModel play;
    ItemsScreenSources sources;
    LayoutLoaders layouts;
};

// Each case pairs a name its loader must know with one that belongs to another part of the screen.
// The second matters as much as the first: a single loader holding every name would pass without
// it.
TEST_F(ItemsLayoutsRecordTest, EachLayoutLoadsWithThePartOfAScreenThatLoadsItAndTheCellsWithThePlainLoader)
{
    const struct
    {
        const char* layout;
        const char* bound;
        const char* notBound;
    } cases[] = {
        {"Scenes/ItemsScene/Layer.ksb", "Title", "ItemPriceLabel"},
        {"Scenes/ItemsScene/Job/Layer.ksb", "SectionsSwitcher", "ItemPriceLabel"},
        {"Scenes/ItemsScene/PropertyItems/Item.ksb", "ItemPriceLabel", "Requirement"},
        {"Scenes/ItemsScene/PropertyItems/TransportItem.ksb", "TransportSellButton", "Title"},
        {"Scenes/ItemsScene/WelfareItem/Item.ksb", "CooldownLabel", "Title"},
        {"Scenes/ItemsScene/Job/JobItem.ksb", "JobProgressLabel", "SectionsSwitcher"},
        {"Scenes/ItemsScene/GarageItem/Item.ksb", "GarageTitleFormat", "ItemPriceLabel"},
        {"Scenes/ItemsScene/Dialog/PopUp.ksb", "AcceptButton", "Title"},
        {"Scenes/ItemsScene/Dialog/Panel.ksb", "ItemPriceLabel", "Title"},
        {"Scenes/ItemsScene/Dialog/Requirements/Panel.ksb", "Requirement", "ItemPriceLabel"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layout);
        const LayoutLoaders::Entry* entry = layouts.For(c.layout);
        ASSERT_NE(entry, nullptr);
        const std::shared_ptr<const QethGames::KilnStudio::NodeLoader> loader = entry->loader();
        ASSERT_NE(loader, nullptr);
        // A screen part must load with a loader of its own that adds its names; the plain one is
        // kept for the cells checked below.
        EXPECT_NE(loader, sources.loader);
        EXPECT_TRUE(Binds(loader, c.bound));
        EXPECT_FALSE(Binds(loader, c.notBound));
    }
    for (const char* cell :
         {"Scenes/ItemsScene/WelfareItem/Row.ksb", "Scenes/ItemsScene/PropertyItems/SeparatorItem.ksb",
          "Scenes/ItemsScene/Job/ListSeparator.ksb"})
    {
        ASSERT_NE(layouts.For(cell), nullptr) << cell;
        // The same object is expected here, not merely one that knows the same names.
        EXPECT_EQ(layouts.For(cell)->loader(), sources.loader) << cell;
    }
    // The lists load theirs with their own "List".
    const std::shared_ptr<const QethGames::KilnStudio::NodeLoader> list =
        layouts.For("Scenes/ItemsScene/PropertyItems/List.ksb")->loader();
    ASSERT_NE(list, nullptr);
    // Loaded for real, because only the created node shows that "List" became a Kiln::List.
    const kiln::RefPtr<kiln::Node> page(list->Load("Scenes/ItemsScene/PropertyItems/List.ksb"));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(page.get(), "List")), nullptr);
}

TEST_F(ItemsLayoutsRecordTest, TheRecordKeepsNothingAliveAndHasNoLoaderOnceTheScreensAreGone)
{
    // The sources hold the last strong reference, so the weak pointer runs out on the reset only
    // if neither the record nor its loaders keep the context alive.
    const std::weak_ptr<ItemsSceneContext> context = sources.itemsSceneContext;
    sources.itemsSceneContext.reset();
    EXPECT_TRUE(context.expired());
    for (const char* layout : {"Scenes/ItemsScene/Layer.ksb", "Scenes/ItemsScene/PropertyItems/Item.ksb",
                               "Scenes/ItemsScene/Dialog/PopUp.ksb"})
    {
        // The entry outlives the screens and only its loader becomes null, so a user of the record
        // has to check both the entry and the loader.
        ASSERT_NE(layouts.For(layout), nullptr) << layout;
        EXPECT_EQ(layouts.For(layout)->loader(), nullptr) << layout;
    }
}

} // namespace
} // namespace Velmora::FullVersion

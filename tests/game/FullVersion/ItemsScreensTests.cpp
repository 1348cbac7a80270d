// The registration of the play-through's items screens: nine locations in order, the wraps where they
// belong, and entries that build their category's layer.
#include "game/FullVersion/ItemsScreens.h"

#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/FullVersion/ItemsContext.h"
#include "game/FullVersion/ItemsSceneContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/ItemsScene/ItemsScreenTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

#include <gtest/gtest.h>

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

// Writes a small set of layouts and texts to a temporary folder and builds the items contexts over
// it, so that entries can create real layers.
class ItemsScreensTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        bundle.write("Localization/en/texts.json",
                     R"({"PluralNounFormat": "$0 $1", "ItemCategory": {"Food": "Food", "Job": "Work"}})");
        // One plain row serves all four item layouts, because the tests look at the layer and its
        // list, not at the rows.
        const Element row = Sized(Panel("Row", "", {Panel("Content")}), 300, 120);
        for (const char* path :
             {"PropertyItems/Item.ksb", "PropertyItems/PremiumItem.ksb", "PropertyItems/InvestitionItem.ksb",
              "PropertyItems/InvestitionItemPremium.ksb"})
            Testing::WriteItemsLayout(bundle, path, row);
        Testing::WriteItemsLayout(bundle, "PropertyItems/SeparatorItem.ksb",
                                  Sized(Panel("Separator"), 300, 30));
        Testing::WriteItemsLayout(bundle, "PropertyItems/List.ksb", Testing::ItemsListLayout());
        Testing::WriteItemsLayout(
            bundle, "Layer.ksb",
            Sized(Panel("Layer", "",
                        {Testing::Label("Title", "Title"), Sized(Panel("ListPlacement"), 400, 600)}),
                  960, 640));
        // Points the application at the folder once the files are in it; the contexts below are
        // then built on that application.
        Testing::UseItemsBundle(*play.application, bundle.path());
        screen = std::make_shared<ItemsScene::ApplicationContext>(play.application);
        items = std::make_shared<ItemsContext>(ItemsContext::DialogFactory(), play.application->settings,
                                               play.game, nullptr, play.predicates, nullptr);
        // The services passed as null play no part in building a plain layer.
        sources.itemsSceneContext =
            std::make_shared<ItemsSceneContext>(screen, play.game, items, std::make_shared<StoreContext>(),
                                                nullptr, nullptr, nullptr, nullptr, nullptr);
        sources.cache = std::make_shared<ItemsScene::Cache>();
        sources.loader = loader;
    }
    void TearDown() override
    {
        // Lets go of the contexts, the cache and the loader before the base class tears the
        // toolkit down.
        sources = {};
        // The file utilities and the resource root are shared by the whole process. Without these
        // two lines a later test would still search this test's temporary folder.
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
        ToolkitTest::TearDown();
    }

    kiln::testing::TempFolder bundle;
    Testing::PlayThroughModel play;
    std::shared_ptr<ItemsScene::ApplicationContext> screen;
    std::shared_ptr<ItemsContext> items;
    ItemsScreenSources sources;
};

TEST_F(ItemsScreensTest, NineLocationsInOrderWithTheTriggerWrapOnTransportAndJobOnly)
{
    int tutorialWraps = 0;
    int triggerWraps = 0;
    // Both wraps return the entry unchanged and only count their calls, so the registration itself
    // is not altered.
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
    // Pairs each location with the number of trigger wraps made so far. A wrapped entry shows as a
    // step in that number at its own position, which also proves that the wrap comes before the
    // entry is handed over.
    std::vector<std::pair<Scene::Location, int>> registered;
    RegisterItemsScreens(sources,
                         [&](Scene::Location location, ItemsLayerEntry entry)
                         {
                             EXPECT_TRUE(static_cast<bool>(entry));
                             registered.emplace_back(location, triggerWraps);
                         });
    using Scene::Location;
    // The number rises from 0 to 1 at TransportScene and from 1 to 2 at JobScene. Elsewhere it
    // repeats the value before it, so no other location was wrapped.
    const std::vector<std::pair<Location, int>> expected{
        {Location::HealthScene, 0},    {Location::HappinessScene, 0}, {Location::FoodScene, 0},
        {Location::MaritalScene, 0},   {Location::TransportScene, 1}, {Location::AccommodationScene, 1},
        {Location::EducationScene, 1}, {Location::JobScene, 2},       {Location::ClothesScene, 2}};
    EXPECT_EQ(registered, expected);
    // One call per location, including the two that get the trigger wrap as well.
    EXPECT_EQ(tutorialWraps, 9);

    // Without wraps the entries are the plain layers.
    sources.tutorialWrap = nullptr;
    sources.triggerWrap = nullptr;
    int count = 0;
    RegisterItemsScreens(sources, [&](Scene::Location, ItemsLayerEntry) { ++count; });
    EXPECT_EQ(count, 9);
    // Both counters keep their values from the first registration: an empty wrap is skipped and
    // not called.
    EXPECT_EQ(tutorialWraps, 9);
    EXPECT_EQ(triggerWraps, 2);
}

TEST_F(ItemsScreensTest, AnEntryBuildsItsCategorysLayerAndNothingWithoutAContext)
{
    std::vector<std::pair<Scene::Location, ItemsLayerEntry>> entries;
    RegisterItemsScreens(sources, [&](Scene::Location location, ItemsLayerEntry entry)
                         { entries.emplace_back(location, std::move(entry)); });
    // Stops the test here if entries are missing, since the lines below index the third one.
    ASSERT_EQ(entries.size(), 9u);
    ASSERT_EQ(entries[2].first, Scene::Location::FoodScene);
    // The reference keeps the created layer alive for the whole test, apart from the scene it is
    // added to.
    kiln::RefPtr<kiln::Node> food(entries[2].second.Create(kiln::Vec2(960, 640)));
    ASSERT_NE(food, nullptr);
    scene->addChild(food.get());
    // The cast gives null both for a missing node and for one that is not a text, so the check
    // below covers both.
    auto* title = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(food, "Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Food");
    // The placement panel was written without children, so the single child is the list that the
    // layer put there.
    EXPECT_EQ(QethGames::Kiln::FindNode(food, "ListPlacement")->getChildren().size(), 1u);

    // A missing context yields no layer instead of an exception, so whoever calls Create has to
    // expect null. With the loader gone as well, the answer is the same.
    sources.itemsSceneContext.reset();
    EXPECT_EQ(CreateItemsLayerFactory(sources, ItemCategory::Food).Create(kiln::Vec2(960, 640)), nullptr);
    sources.loader.reset();
    EXPECT_EQ(CreateItemsLayerFactory(sources, ItemCategory::Food).Create(kiln::Vec2(960, 640)), nullptr);
}

} // namespace
} // namespace Velmora::FullVersion

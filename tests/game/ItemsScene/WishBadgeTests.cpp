// Wish badges on a layout the items context binds: shown while a wish of the category's kind is open.
#include "game/ItemsScene/WishBadge.h"

#include "engine/platform/FileUtils.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/PropertyManager.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemContext.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/ItemsScene/ItemsSceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Settings/Wishes.h"
#include "game/WishesSystem/Wishes.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/ItemsScene/ItemsScreenTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

// The text in brackets is a category name. Garage and House are the two that must get no badge
// component: the first has no kind of wish, the second is no known category.
const char* kWishBadges =
    R"xml(<ObjectData Name="screen" ctype="NodeObjectData"><Size X="400" Y="400"/><Children>
    <AbstractNodeData Name="home" UserData="WishBadge(Accommodation)" ctype="NodeObjectData">
      <Size X="10" Y="10"/></AbstractNodeData>
    <AbstractNodeData Name="food" UserData="WishBadge(Food)" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
    <AbstractNodeData Name="garage" UserData="WishBadge(Garage)" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
    <AbstractNodeData Name="unknown" UserData="WishBadge(House)" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
  </Children></ObjectData>)xml";

// Runs the badges against a game model with a single property wish, for Accommodation1, and no
// education wishes.
class WishBadgeTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        Testing::ToolkitTest::SetUp();
        // Goes in before the wishes context is built, which is given these settings. The object is
        // shared with play.application, so both refer to this one wish.
        settings->wishes = std::make_shared<Settings::Wishes>(
            std::vector<Settings::Wishes::PropertyWish>{{"Accommodation1", 2, 3, 0, 1, 0}},
            std::vector<Settings::Wishes::EducationWish>{});
        wishes = std::make_shared<WishesSystem::Context>(settings, play.game);
        items = std::make_shared<ItemsContext>(ItemsContext::DialogFactory(), settings, play.game, wishes,
                                               play.predicates, nullptr);
        // Must come before Load: the badge components are attached while the layout is read, so
        // nodes loaded earlier would have none.
        items->BindNodeLoader(loader);
        screen = Load(kWishBadges);
        ASSERT_NE(screen, nullptr);
        // Load hands back a raw pointer; this reference keeps the nodes alive until TearDown.
        held.reset(screen);
    }
    void TearDown() override
    {
        // As a member, held would otherwise release the nodes only when the fixture is destroyed,
        // after the toolkit's own TearDown.
        held.reset();
        Testing::ToolkitTest::TearDown();
    }

    kiln::Node* Child(const char* name) const { return screen->getChildByName(name); }

    Testing::PlayThroughModel play;
    // Taken from play, so play has to be declared first.
    std::shared_ptr<SettingsContext> settings = play.application->settings;
    std::shared_ptr<WishesSystem::Context> wishes;
    std::shared_ptr<ItemsContext> items;
    kiln::Node* screen = nullptr;
    kiln::RefPtr<kiln::Node> held;
};

TEST_F(WishBadgeTest, ShownWhileAWishOfTheKindIsOpen)
{
    EXPECT_NE(QethGames::Kiln::GetComponent<WishBadge>(Child("home")), nullptr);
    EXPECT_NE(QethGames::Kiln::GetComponent<WishBadge>(Child("food")), nullptr);
    EXPECT_EQ(QethGames::Kiln::GetComponent<WishBadge>(Child("garage")), nullptr);
    EXPECT_EQ(QethGames::Kiln::GetComponent<WishBadge>(Child("unknown")), nullptr);

    // The level is announced directly, which makes the badge update. The wish is open at Level{0,
    // 0} and met at Level{1, 0}, so the same call both shows and hides it.
    play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{0, 0});
    EXPECT_TRUE(Child("home")->isVisible());
    EXPECT_FALSE(Child("food")->isVisible()) << "food has no wishes";
    play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{1, 0});
    EXPECT_FALSE(Child("home")->isVisible()) << "reached";

    // A badge outliving the contexts keeps what it reads.
    items.reset();
    wishes.reset();
    // The badge was hidden a moment ago, so its return shows that the change still reaches it
    // after the fixture has let both contexts go.
    play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{0, 0});
    EXPECT_TRUE(Child("home")->isVisible());
}

TEST_F(WishBadgeTest, ARowsWishBadgeShowsOnlyOnTheItemTheOpenWishNames)
{
    // Declared first and so destroyed last, after the cleanup at the end has let go of its path.
    kiln::testing::TempFolder bundle;
    bundle.write("Localization/en/texts.json", R"({"PluralNounFormat": "$0 $1"})");
    Testing::UseItemsBundle(*play.application, bundle.path());
    auto itemsScreen = std::make_shared<ItemsScene::ApplicationContext>(play.application);
    auto rows =
        std::make_shared<ItemsSceneContext>(itemsScreen, play.game, items, std::make_shared<StoreContext>(),
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
    // The row context takes its wishes from items; it was given none itself.
    EXPECT_EQ(rows->GetWishes(), wishes);

    const std::string layout = Write(Testing::SceneXml(
        R"xml(<ObjectData Name="row" ctype="NodeObjectData"><Size X="100" Y="100"/><Children>
        <AbstractNodeData Name="badge" UserData="BadgeWishItem" ctype="NodeObjectData"><Size X="10" Y="10"/>
        </AbstractNodeData></Children></ObjectData>)xml"));
    // Accommodation2 shares the category of the open wish but not its id, which separates a match
    // by item from a match by category.
    const std::vector<std::string> ids = {"Accommodation1", "Accommodation2", "Transport1", "Nothing"};
    std::vector<kiln::RefPtr<kiln::Node>> loaded;
    for (const std::string& id : ids)
    {
        // The id Nothing belongs to no category, so its row is created with -1.
        const std::optional<ItemCategory> category = play.application->settings->library->GetCategory(id);
        kiln::RefPtr<ItemsScene::ItemContext> row(ItemsScene::ItemContext::Create(
            rows, id, category ? static_cast<int>(*category) : -1, nullptr, {}));
        // Each row binds to its own copy of the loader, so that BadgeWishItem is resolved for that
        // row and not for the one before.
        auto rowLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader);
        ItemsScene::ItemContext::BindNodeLoader(row.get(), rowLoader);
        kiln::Node* node = rowLoader->Create(layout);
        ASSERT_NE(node, nullptr) << id;
        (void)node->addComponent(row.get());
        loaded.emplace_back(node);
    }
    const auto shown = [&]
    {
        std::vector<bool> visible;
        for (const kiln::RefPtr<kiln::Node>& node : loaded)
            visible.push_back(node->getChildByName("badge")->isVisible());
        return visible;
    };

    // The open accommodation wish names Accommodation1; a transport has no wish kind, an unknown id no
    // category.
    play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{0, 0});
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{1, 0});
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false})) << "the wish is reached";

    // The nodes go first, while the resources still exist. The file utilities and the resource
    // root are global to the process and would otherwise keep pointing later tests at the deleted
    // folder.
    loaded.clear();
    kiln::FileUtils::destroyInstance();
    platform::filesystem::setResourceRoot("");
}

} // namespace
} // namespace Velmora::FullVersion

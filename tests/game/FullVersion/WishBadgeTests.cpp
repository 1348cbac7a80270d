// Wish badges on a layout the items context binds: shown while a wish of the category's kind is open.
#include "game/FullVersion/WishBadge.h"

#include "framework/Kiln/Component.h"
#include "game/FullVersion/ItemsContext.h"
#include "game/Game/PropertyManager.h"
#include "game/Settings/SettingsContext.h"
#include "game/Settings/Wishes.h"
#include "game/WishesSystem/Wishes.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace Velmora::FullVersion
{
namespace
{

// Four nodes ask for a badge by category. Accommodation and Food receive the component; Garage and
// House do not, which covers both a category without badges and a word that is not accepted.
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

class WishBadgeTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        Testing::ToolkitTest::SetUp();
        // The sole wish belongs to Accommodation1 and the education list is empty, so the food
        // badge exists but has nothing to show.
        settings->wishes = std::make_shared<Settings::Wishes>(
            std::vector<Settings::Wishes::PropertyWish>{{"Accommodation1", 2, 3, 0, 1, 0}},
            std::vector<Settings::Wishes::EducationWish>{});
        wishes = std::make_shared<WishesSystem::Context>(settings, play.game);
        items = std::make_shared<ItemsContext>(ItemsContext::DialogFactory(), settings, play.game, wishes,
                                               play.predicates, nullptr);
        // The loader is bound before the layout is loaded, because the badges are attached while
        // the nodes are being built from their UserData.
        items->BindNodeLoader(loader);
        screen = Load(kWishBadges);
        ASSERT_NE(screen, nullptr);
        // screen is a plain pointer for lookups; held owns a reference that keeps the tree alive
        // for the whole test.
        held.reset(screen);
    }
    void TearDown() override
    {
        // The nodes are released before the base class takes down the toolkit they were loaded
        // with.
        held.reset();
        Testing::ToolkitTest::TearDown();
    }

    kiln::Node* Child(const char* name) const { return screen->getChildByName(name); }

    // Declared first because settings is initialized from it; members are built in the order of
    // their declaration.
    Testing::PlayThroughModel play;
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

    // The badge reacts to the change signal: level 0 leaves the accommodation wish open, while
    // level 1 below fulfils it and hides the badge without a reload.
    play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{0, 0});
    EXPECT_TRUE(Child("home")->isVisible());
    EXPECT_FALSE(Child("food")->isVisible()) << "food has no wishes";
    play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{1, 0});
    EXPECT_FALSE(Child("home")->isVisible()) << "reached";

    // A badge outliving the contexts keeps what it reads.
    items.reset();
    wishes.reset();
    // Both contexts have been dropped by the fixture, yet the signal still reaches the badge and
    // turns it visible again after it was hidden at level 1.
    play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{0, 0});
    EXPECT_TRUE(Child("home")->isVisible());
}

} // namespace
} // namespace Velmora::FullVersion

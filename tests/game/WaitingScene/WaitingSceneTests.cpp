// The waiting screen on the bundle's layout: the VIP guest's greeting only for a player who owns the VIP
// product, read once when a shownLayer loads; the timer always hidden and its label as laid out.
#include "game/WaitingScene/LayerFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Slots/GameContext.h"
#include "game/StoreScene/Store.h"
#include "tests/game/DialogSceneTest.h"
#include "tests/game/StoreScene/StoreSceneTestSupport.h"

namespace Velmora::WaitingScene
{
namespace
{

// Only the id is filled in; the cases below tell products apart by nothing else.
StoreScene::Product Product(const char* id)
{
    StoreScene::Product product;
    product.id = id;
    return product;
}

class WaitingSceneTest : public Testing::DialogSceneTest
{
protected:
    // The factory shares the context pointer, so a test can still set context->store after this
    // point and the next Create works with it.
    void SetUp() override
    {
        DialogSceneTest::SetUp();
        factory = std::make_shared<LayerFactory>(context, loader);
    }

    // Returns null and leaves root untouched when the factory fails. A layer that was made stays
    // under root until the caller removes it.
    kiln::Node* Open()
    {
        kiln::Node* made = factory->Create(kiln::Vec2(828.0f, 1792.0f));
        if (made != nullptr)
            root->addChild(made);
        return made;
    }

    // A missing node reads as not shown, so false alone does not prove that the layout has the
    // node; the cases expecting true for the same names do that.
    static bool Shown(kiln::Node* screen, std::string_view name)
    {
        kiln::Node* node = QethGames::Kiln::FindNode(screen, name);
        return node != nullptr && node->isVisible();
    }

    std::shared_ptr<StoreScene::Testing::ScriptedProcessor> processor =
        std::make_shared<StoreScene::Testing::ScriptedProcessor>();
    std::shared_ptr<Context> context = std::make_shared<Context>(
        Context{std::make_shared<OLSlots::GameContext>(
                    nullptr, std::make_shared<FullVersion::MinigameState>(), nullptr),
                nullptr});
    std::shared_ptr<LayerFactory> factory;
};

TEST_F(WaitingSceneTest, TheVipGreetingShowsOnlyForAnOwnedVipProductReadWhenALayerLoads)
{
    struct Case
    {
        const char* name;
        bool store;
        std::vector<StoreScene::Product> products;
        bool owned;
        bool vip;
    };
    // The greeting needs the product both listed by the store and active in the processor: the
    // second case marks VipSlot active while the store lists only Coins1, and NodeVip stays
    // hidden.
    const Case cases[] = {
        {"no store", false, {}, false, false},
        {"no VIP product", true, {Product("Coins1")}, true, false},
        {"not bought", true, {Product("VipSlot")}, false, false},
        {"bought", true, {Product("VipSlot")}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The processor is shared by all the cases, so ownership left by an earlier one must be
        // cleared before the next store is built over it.
        processor->active.clear();
        if (c.owned)
            processor->active.insert("VipSlot");
        context->store = c.store ? std::make_shared<StoreScene::Store>(processor, c.products) : nullptr;
        kiln::Node* shownLayer = Open();
        ASSERT_NE(shownLayer, nullptr);
        EXPECT_EQ(Shown(shownLayer, "NodeVip"), c.vip);
        EXPECT_EQ(Shown(shownLayer, "NodeNone"), !c.vip);
        EXPECT_FALSE(QethGames::Kiln::FindNode(shownLayer, "LayoutTimer")->isVisible());
        auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(shownLayer, "Label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "00:00") << "the label is never written";
        shownLayer->removeFromParent();
    }
}

TEST_F(WaitingSceneTest, APurchaseWhileTheLayerShowsReachesOnlyTheNextLayer)
{
    context->store = std::make_shared<StoreScene::Store>(processor, std::vector{Product("VipSlot")});
    kiln::Node* shown = Open();
    ASSERT_NE(shown, nullptr);
    // The purchase comes after the first layer was built, so that layer keeps NodeNone; only a
    // layer created from here on sees VipSlot as owned.
    processor->Activate("VipSlot");
    EXPECT_TRUE(Shown(shown, "NodeNone"));
    EXPECT_FALSE(Shown(shown, "NodeVip"));
    // Both layers now hang under root, but each lookup starts from the layer passed in, so the two
    // do not mix.
    kiln::Node* next = Open();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Shown(next, "NodeVip"));
    EXPECT_FALSE(Shown(next, "NodeNone"));
}

TEST_F(WaitingSceneTest, ALayoutThatCannotBeLoadedGivesNoLayerAndSaysWhy)
{
    kiln::ScopedLogCapture capture;
    // The factory was already built in SetUp; the failure shows that the layout is looked up when
    // Create runs, not when the factory is made. The capture starts first so that it receives the
    // message.
    UseBundle("/nonexistent");
    EXPECT_EQ(factory->Create(kiln::Vec2(828.0f, 1792.0f)), nullptr);
    EXPECT_TRUE(
        capture.contains("WAITING: the waiting screen Scenes/WaitingScene/Layer.ksb could not be loaded"));
}

} // namespace
} // namespace Velmora::WaitingScene

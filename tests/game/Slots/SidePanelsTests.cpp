// The slot screen's panels over the store on the bundle's layouts: the boost panel's four looks from the
// boosted spins, the VIP guest and the allowance, its rewarded boost and its cooldown counting down; the
// VIP dialog's price, cooldown and purchase.
#include "game/Slots/SidePanels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Kiln/NodeUtils.h"
#include "tests/game/Slots/SlotScreenTestSupport.h"

namespace Velmora::OLSlots
{
namespace
{

class SidePanelsTest : public SlotScreenTest
{
protected:
    kiln::Node* Panel() const { return QethGames::Kiln::FindNode(screen, "AdsPanel"); }

    bool Shown(kiln::Node* node, std::string_view name) const
    {
        kiln::Node* found = QethGames::Kiln::FindNode(node, name);
        return found != nullptr && found->isVisible();
    }

    // The look the panel shows, from what its nodes show.
    std::string Look() const
    {
        kiln::Node* panel = Panel();
        if (Shown(panel, "TextSpins"))
            return "Active";
        if (Shown(panel, "VipBadge"))
            return "IdleVip";
        if (Shown(panel, "TextTimer"))
            return "Dialog";
        return Shown(panel, "OfferText") ? "Idle" : "<none>";
    }

    bool BoostOffered() const
    {
        kiln::ui::Widget* button = WidgetOf(Panel(), "Button");
        return button != nullptr && button->isVisible() && button->isEnabled();
    }

    // Spins on the game and settles the spin, as the screen does once the reels stop.
    void SpinOnce()
    {
        (void)session->game->Spin();
        session->game->FinishSpin();
        session->game->ClearSpinning();
        Run(0.1f);
    }
};

TEST_F(SidePanelsTest, TheBoostPanelOffersThreeBoostedSpinsForAWatchedVideoAndCountsThemDown)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Look(), "Idle") << "a fresh record allows three boosts";
    EXPECT_TRUE(BoostOffered());

    ads->video->grant = false;
    Press(Panel(), "Button");
    Run(0.1f);
    EXPECT_EQ(context->GetBoostCount(), 0) << "a video not watched to the end boosts nothing";
    EXPECT_EQ(Look(), "Idle");

    ads->video->grant = true;
    Press(Panel(), "Button");
    Run(0.1f);
    EXPECT_EQ(ads->video->placements.back(), "Slots");
    EXPECT_EQ(context->GetBoostCount(), 3);
    EXPECT_EQ(context->GetAdsCount(), 2);
    EXPECT_EQ(Look(), "Active");
    EXPECT_FALSE(BoostOffered()) << "no second boost while one runs";
    for (const char* left : {"Boosted spins left: 3", "Boosted spins left: 2", "Boosted spins left: 1"})
    {
        EXPECT_EQ(TextOf(Panel(), "TextSpins"), left);
        SpinOnce();
    }
    EXPECT_EQ(context->GetBoostCount(), 0);
    EXPECT_EQ(Look(), "Idle") << "two boosts are still allowed";
    EXPECT_TRUE(BoostOffered());
}

TEST_F(SidePanelsTest, WithTheAllowanceSpentThePanelCountsTheCooldownAndTheVipGuestBoostsAnyway)
{
    ASSERT_NE(Open(), nullptr);
    for (int boost = 0; boost < 3; ++boost)
        context->StartBoost(0, 0);
    ASSERT_EQ(context->GetAdsCount(), 0);
    SpinOnce(); // each settled spin looks again
    EXPECT_EQ(Look(), "Dialog");
    EXPECT_FALSE(BoostOffered());

    // The cooldown of 12 hours from the last boost, rewritten every second.
    Run(1.0f);
    EXPECT_EQ(TextOf(Panel(), "TextTimer"), "12:00:00");
    clock->now += 1;
    Run(1.0f);
    EXPECT_EQ(TextOf(Panel(), "TextTimer"), "11:59:59");
    clock->now += 12 * 3600;
    Run(1.0f);
    EXPECT_EQ(TextOf(Panel(), "TextTimer"), "00:00:00") << "over: nothing is left to wait";

    // The store's notice of the VIP guest bought changes the look at once, allowance or not.
    processor->Activate("VipSlot");
    EXPECT_EQ(Look(), "IdleVip");
    EXPECT_TRUE(BoostOffered());
    Press(Panel(), "Button");
    Run(0.1f);
    EXPECT_EQ(context->GetBoostCount(), 3);
    EXPECT_EQ(Look(), "Active") << "boosted spins come before the VIP look";
}

TEST_F(SidePanelsTest, TheVipDialogShowsThePriceOnceKnownAndItsPurchaseClosesTheDialogAtOnce)
{
    ASSERT_NE(Open(), nullptr);
    context->StartBoost(0, 0);
    Press(screen, "VipButton");
    Run(0.5f);
    kiln::Node* dialog = Top();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "VipSlotDialog");
    EXPECT_EQ(TextOf(dialog, "PriceLabel"), "...") << "no price yet: the layout's text";
    EXPECT_EQ(TextOf(dialog, "TimerText"), "12:00:00");

    processor->Load();
    EXPECT_EQ(TextOf(dialog, "PriceLabel"), "$4.99");

    // Closed without buying: nothing is bought.
    Press(dialog, "CloseButton");
    Run(0.6f);
    EXPECT_EQ(presenter->GetTop(), nullptr);
    EXPECT_TRUE(processor->purchased.empty());

    ASSERT_TRUE(factory->CreateVipDialog());
    Run(0.5f);
    dialog = Top();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog, "PriceLabel"), "$4.99") << "a new dialog reads the known price";
    Press(dialog, "ActivateButton");
    EXPECT_EQ(processor->purchased, std::vector<std::string>{"VipSlot"});
    Run(0.6f);
    EXPECT_EQ(presenter->GetTop(), nullptr) << "closed whatever the purchase does";
}

TEST_F(SidePanelsTest, AStoreWithoutTheVipGuestLeavesItsPriceAsLaidOutAndThePanelWithoutItsLook)
{
    // The store sells something else only, and the player "owns" the VIP guest on the platform.
    processor->active.insert("VipSlot");
    StoreScene::Product other;
    other.id = "Coins1";
    session->store = std::make_shared<StoreScene::Store>(processor, std::vector<StoreScene::Product>{other});
    processor->Load();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Look(), "Idle");
    ASSERT_TRUE(factory->CreateVipDialog());
    Run(0.5f);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(TextOf(Top(), "PriceLabel"), "...");

    // No store at all: the same.
    presenter->ForceCloseAll();
    screen->removeFromParent();
    session->store = nullptr;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Look(), "Idle");
    ASSERT_TRUE(factory->CreateVipDialog());
    Run(0.5f);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(TextOf(Top(), "PriceLabel"), "...");
}

} // namespace
} // namespace Velmora::OLSlots

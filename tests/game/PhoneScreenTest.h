#pragma once

// A screen of the bundle laid out at the phone's design size (828 x 1792) and fitted into the test's view
// with its dialogs, so taps land where the layouts put buttons; the server calendar and the coins that
// screens over the game's money read, and the looks a test asks of a node.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Game/Balance.h"
#include "game/Remote/RemoteCalendar.h"
#include "tests/game/DialogSceneTest.h"

namespace Velmora::Testing
{

class PhoneScreenTest : public DialogSceneTest
{
protected:
    static constexpr float kFit = 0.35f;

    void SetUp() override
    {
        DialogSceneTest::SetUp();
        root->setScale(kFit);
    }

    void TearDown() override
    {
        if (screen != nullptr)
            screen->removeFromParent();
        screen = nullptr;
        DialogSceneTest::TearDown();
    }

    // Shows the screen on the test's root and runs a frame; fails on a screen that was not made.
    void Show(kiln::Node* made)
    {
        ASSERT_NE(made, nullptr);
        screen = made;
        root->addChild(screen);
        frame(1.0f / 60.0f);
    }

    static std::string TextOf(const kiln::Node* within, const char* name)
    {
        const auto* text = dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(within, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    // Shown with every parent up to `within`.
    static bool Shown(const kiln::Node* within, const char* name)
    {
        const kiln::Node* node = QethGames::Kiln::FindNode(within, name);
        for (; node != nullptr && node != within; node = node->getParent())
            if (!node->isVisible())
                return false;
        return node != nullptr;
    }

    static bool Enabled(const kiln::Node* within, const char* name)
    {
        const auto* widget = dynamic_cast<const kiln::ui::Widget*>(QethGames::Kiln::FindNode(within, name));
        return widget != nullptr && widget->isEnabled();
    }

    // A finger down and up at the middle of the named node, then a frame.
    void PressAndStep(kiln::Node* within, const char* name)
    {
        ASSERT_NO_FATAL_FAILURE(Press(within, name));
        frame(1.0f / 60.0f);
    }

    long long CoinCount() const { return RawCoins(balance->GetCoins()); }

    std::shared_ptr<RemoteCalendar> remote = std::make_shared<RemoteCalendar>();
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Velmora::Coins(1000));
    kiln::Node* screen = nullptr;
};

} // namespace Velmora::Testing

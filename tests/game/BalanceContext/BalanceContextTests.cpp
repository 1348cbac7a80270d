/*
 * Checks that a coin label follows a shared balance, whether it is bound directly or by a node
 * loader that recognises it in a layout file. The fixture owns the balance and the formatter, and
 * its change method writes a new value and then notifies the handlers, which is what updates a
 * bound label. A binding shows nothing until the load pass has run over the node tree, so the
 * tests bind first, load next and change the balance last. The balance's handler list serves as
 * the measure of how many bindings are alive and whether they ended with their labels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/BalanceContext/BalanceContext.h"
#include "game/Kiln/ValueBinder.h"
#include "game/Utils/ValueDispatcher.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace Velmora
{
namespace
{

using kiln::RefPtr;
using kiln::testing::GameFonts;

// Prints a coin count with a suffix, so that the label's text follows from the count alone.
struct CoinsPrinter
{
    // No grouping or localisation, so 1000000 prints as "1000000 c".
    std::string Print(Coins coins) const { return std::to_string(coins.Get()) + " c"; }
};

using Balance = Utils::SharedValue<std::pair<Coins, bool>>;

class BalanceContextTest : public kiln::testing::TextTest
{
protected:
    // Assigning the value alone tells nobody; Notify has to come after it so that the handlers
    // read the new pair.
    void change(long long coins, bool flag)
    {
        balance->value = {Coins(coins), flag};
        balance->Notify();
    }

    // Starts at 120, a figure that differs from the "0" the labels are created with, so a label
    // that was never updated cannot pass.
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(std::pair{Coins(120), false});
    QethGames::Text::Formatter<Coins> formatter{CoinsPrinter{}};
};

TEST_F(BalanceContextTest, TheLabelShowsTheBalanceFromLoadingOnAndFollowsEveryChange)
{
    RefPtr<kiln::Node> screen(kiln::Node::create());
    auto* label = kiln::ui::Text::create("0", GameFonts::roboto, 20);
    screen->addChild(label);
    BalanceContext::BindBalanceLabel(label, BalanceContext::BalanceValue(balance), formatter);
    EXPECT_EQ(label->getString(), "0") << "nothing before the layout has loaded";

    // Runs the load step by hand, because this tree is built in code and not by a loader.
    QethGames::Kiln::RunLoadPass(screen.get());
    EXPECT_EQ(label->getString(), "120 c");
    change(95, true);
    EXPECT_EQ(label->getString(), "95 c");
    change(1000000, false);
    EXPECT_EQ(label->getString(), "1000000 c");

    screen->removeChild(label);
    // Nodes from create are autoreleased, so the pool may still hold the label after its removal.
    // Clearing the pool releases that hold, and the handler list can then be checked at once.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(balance->GetHandlers().IsEmpty()) << "the binding ends with the label";
}

TEST_F(BalanceContextTest, ASecondBindingOnTheSameLabelIsRefused)
{
    // The RefPtr keeps the label alive through the pool clear below, so the one handler counted
    // there belongs to a living label.
    RefPtr<kiln::ui::Text> label(kiln::ui::Text::create("0", GameFonts::roboto, 20));
    BalanceContext::BindBalanceLabel(label.get(), BalanceContext::BalanceValue(balance), formatter);
    BalanceContext::BindBalanceLabel(label.get(), BalanceContext::BalanceValue(balance), formatter);
    // Releases what only the pool still holds, so that nothing left over from the second attempt
    // can blur the count.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(balance->GetHandlers().Count(), 1u);
    ASSERT_NE(QethGames::Kiln::GetComponent<Kiln::ValueBinder>(label.get()), nullptr);
}

TEST_F(BalanceContextTest, ALoadedLayoutsBalanceLabelFollowsTheBalanceUntilTheScreenGoes)
{
    using kilnstudio::testing::LayoutBuilder;
    LayoutBuilder builder;
    LayoutBuilder::Common screenOptions;
    screenOptions.name = "screen";
    LayoutBuilder::Common coinsOptions;
    coinsOptions.name = "coins";
    // The user data marks the label for binding. The title gets none, which makes it the
    // counter-example in the same layout.
    coinsOptions.userData = "BalanceLabel";
    LayoutBuilder::Common titleOptions;
    titleOptions.name = "title";
    const std::string path = kilnstudio::testing::writeFile(
        root.path() + "/screen.ksb",
        builder.finish(builder.plain(
            screenOptions, {builder.text(coinsOptions, "0", 20), builder.text(titleOptions, "Shop", 20)})));

    auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>();
    loader->RegisterFactory<kiln::ui::Text>("Text");
    // The loader passed in is extended and handed back, not replaced by another one.
    EXPECT_EQ(BalanceContext::BindNodeLoader(BalanceContext::BalanceValue(balance), formatter, loader),
              loader);
    {
        // The inner scope ends the screen's last strong reference here in the test, before the
        // pool is cleared and the handlers are checked.
        RefPtr<kiln::Node> screen(loader->Create(path));
        ASSERT_NE(screen, nullptr);
        auto* coins = dynamic_cast<kiln::ui::Text*>(screen->getChildByName("coins"));
        auto* title = dynamic_cast<kiln::ui::Text*>(screen->getChildByName("title"));
        ASSERT_NE(coins, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(coins->getString(), "120 c") << "shown by the load pass";
        change(7, false);
        EXPECT_EQ(coins->getString(), "7 c");
        EXPECT_EQ(title->getString(), "Shop");
        // An unchanged text could also come from a binder that has not fired, so the absence of
        // the component is checked as well.
        EXPECT_EQ(QethGames::Kiln::GetComponent<Kiln::ValueBinder>(title), nullptr);
    }
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(balance->GetHandlers().IsEmpty());
}

} // namespace
} // namespace Velmora

// The main screen's labels bound over the full game's main scene context: they show the play-through
// and follow its moves, the premium status included.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/DailyChallenge/Context.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/FullVersion/MainSceneContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/IWelfare.h"
#include "game/Store/IPremium.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/FullVersion/ScriptedStoreSupport.h"
#include "tests/game/MainScene/MainSceneTestSupport.h"

namespace Velmora::MainScene
{
namespace
{

using Velmora::Testing::Label;
using Velmora::Testing::Plain;

// Joins a play-through model to the real main scene context, then loads six labels through the
// loader, so a change in the model has to travel through the context to reach the text on a node.
class PlayThroughLabelsTest : public Testing::MainSceneTest
{
protected:
    void SetUp() override
    {
        // The base creates the loader, the scene and the fonts, so it has to run before anything
        // here is bound or loaded.
        MainSceneTest::SetUp();
        // The context must share the process-wide texts, because the text readers stay bound to
        // the first text context they were given.
        play.application->text = Texts();
        screenContext = std::make_shared<FullVersion::MainSceneContext>(
            play.application, play.game, store,
            std::make_shared<FullVersion::CharacterInfo>(CharacterModel::Marcus, "Noor", "en"),
            std::make_shared<DailyChallenge::Context>(), std::make_shared<FullVersion::IdlePointerContext>(),
            nullptr, std::weak_ptr<FullVersion::AdsContext>(), nullptr, nullptr);
        // The label classes are known to the loader only after this call, so it must come before
        // the layout is loaded.
        ASSERT_EQ(Context::BindNodeLoader(screenContext, nullptr, loader), loader);
        // Each pair is the node's name, used by TextOf, and the class that decides what the label
        // shows.
        screen = Load(Plain("Screen", "",
                            {Label("name", "NameLabel"), Label("income", "IncomeLabel"),
                             Label("expenses", "ExpensesLabel"), Label("stats", "StatsCoinsLabel"),
                             Label("health", "HealthProcent"), Label("full", "FullDateLabel")}));
        ASSERT_NE(screen, nullptr);
    }

    void TearDown() override
    {
        // The scene owns the node, so the pointer is only cleared. The context goes before the
        // base releases the loader and the services.
        screen = nullptr;
        screenContext = nullptr;
        MainSceneTest::TearDown();
    }

    std::string TextOf(const std::string& name) const
    {
        // A missing node and a node that is not a text both end as null, so either one fails the
        // test and reads as an empty string.
        auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(screen, name));
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->getString() : std::string();
    }

    Velmora::Testing::PlayThroughModel play;
    std::shared_ptr<Velmora::Testing::ScriptedStore> store =
        std::make_shared<Velmora::Testing::ScriptedStore>();
    std::shared_ptr<FullVersion::MainSceneContext> screenContext;
    kiln::Node* screen = nullptr;
};

TEST_F(PlayThroughLabelsTest, TheLabelsFollowThePlayThroughAndThePremiumStatus)
{
    EXPECT_EQ(TextOf("name"), "Noor");
    EXPECT_EQ(TextOf("income"), "0");
    const std::string start = TextOf("full");

    play.TakeJob("Job1.1"); // a salary of 100
    EXPECT_EQ(TextOf("income"), "100");
    // Read from the screen instead of being written out, so the check holds whatever the expenses
    // are. With expenses of 30, the stats would read $70 now and $170 once the salary is doubled.
    const std::string expenses = TextOf("expenses");
    EXPECT_EQ(TextOf("stats"), "$" + std::to_string(100 - std::stoll(expenses)));

    store->premium->Set(Store::IPremium::IncomeSubscription, true);
    EXPECT_EQ(TextOf("income"), "200") << "the subscription doubles the salary";
    EXPECT_EQ(TextOf("stats"), "$" + std::to_string(200 - std::stoll(expenses)));
    // Ending the subscription must undo the doubling, not just stop later raises.
    store->premium->Set(Store::IPremium::IncomeSubscription, false);
    EXPECT_EQ(TextOf("income"), "100");

    const std::string health = TextOf("health");
    // Only a difference is checked for the health and the date, so their exact format is free to
    // change.
    play.game->welfare->Add(Parameter{Parameter::Type::Health, -10.0});
    EXPECT_NE(TextOf("health"), health);
    play.game->calendar->NextDay();
    EXPECT_NE(TextOf("full"), start);
}

} // namespace
} // namespace Velmora::MainScene

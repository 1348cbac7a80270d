// The main screen's vocabulary bound over the full game's main scene context and items context: labels
// and badges, on code-built nodes and on the bundle's main layout, show the play-through and follow its
// moves, the premium status included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/DailyChallenge/Context.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/IPremium.h"
#include "game/Game/IWelfare.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/MainScene/MainSceneContext.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/FullVersion/ScriptedStoreSupport.h"
#include "tests/game/MainScene/MainSceneTestSupport.h"

namespace Velmora::MainScene
{
namespace
{

using Velmora::Testing::Label;
using Velmora::Testing::Plain;

// Binds two contexts to one loader, the main scene's and the items', over the same game model. It
// loads no screen itself: a test or a derived fixture must set the screen before calling TextOf.
class PlayThroughScreenTest : public Testing::MainSceneTest
{
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        play.application->text = Texts();
        screenContext = std::make_shared<FullVersion::MainSceneContext>(
            play.application, play.game, store,
            std::make_shared<FullVersion::CharacterInfo>(CharacterModel::Marcus, "Noor", "en"),
            std::make_shared<DailyChallenge::Context>(), std::make_shared<FullVersion::IdlePointerContext>(),
            nullptr, std::weak_ptr<FullVersion::AdsContext>(), nullptr, nullptr);
        // Takes its settings, game and predicates from the play-through used by the screen
        // context, so both contexts see the same moves.
        items = std::make_shared<FullVersion::ItemsContext>(FullVersion::ItemsContext::DialogFactory(),
                                                            play.application->settings, play.game, nullptr,
                                                            play.predicates, nullptr);
        // Both calls must hand back the loader they were given. They add to it, so the two
        // vocabularies end up side by side.
        ASSERT_EQ(Context::BindNodeLoader(screenContext, nullptr, loader), loader);
        ASSERT_EQ(items->BindNodeLoader(loader), loader);
    }

    void TearDown() override
    {
        // Released in the reverse order of their creation, while the base's scene and loader still
        // exist.
        screen = nullptr;
        items = nullptr;
        screenContext = nullptr;
        MainSceneTest::TearDown();
    }

    std::string TextOf(const std::string& name) const
    {
        // The name is looked up through the whole screen, so it works for the flat test layout as
        // well as for labels nested in the main one.
        auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(screen, name));
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->getString() : std::string();
    }

    Velmora::Testing::PlayThroughModel play;
    std::shared_ptr<Velmora::Testing::ScriptedStore> store =
        std::make_shared<Velmora::Testing::ScriptedStore>();
    std::shared_ptr<FullVersion::MainSceneContext> screenContext;
    std::shared_ptr<FullVersion::ItemsContext> items;
    kiln::Node* screen = nullptr;
};

TEST_F(PlayThroughScreenTest, TheLabelsFollowThePlayThroughAndThePremiumStatus)
{
    // Loaded before any move is made, so each later text is an update of a living label and not a
    // first drawing.
    screen = Load(Plain("Screen", "",
                        {Label("name", "NameLabel"), Label("income", "IncomeLabel"),
                         Label("expenses", "ExpensesLabel"), Label("stats", "StatsCoinsLabel"),
                         Label("health", "HealthProcent"), Label("full", "FullDateLabel")}));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf("name"), "Noor");
    EXPECT_EQ(TextOf("income"), "0");
    const std::string start = TextOf("full");

    play.TakeJob("Job1.1"); // a salary of 100
    EXPECT_EQ(TextOf("income"), "100");
    const std::string expenses = TextOf("expenses");
    // The expenses come from their own label: the stats must equal the income shown minus the
    // expenses shown, with a leading $.
    EXPECT_EQ(TextOf("stats"), "$" + std::to_string(100 - std::stoll(expenses)));

    store->premium->Set(Store::IPremium::IncomeSubscription, true);
    EXPECT_EQ(TextOf("income"), "200") << "the subscription doubles the salary";
    // Uses the expenses read before the purchase, so it also requires that the subscription raises
    // the income and leaves the expenses alone.
    EXPECT_EQ(TextOf("stats"), "$" + std::to_string(200 - std::stoll(expenses)));
    store->premium->Set(Store::IPremium::IncomeSubscription, false);
    EXPECT_EQ(TextOf("income"), "100");

    const std::string health = TextOf("health");
    // The welfare is changed directly, without a day passing, so the label has to react to the
    // parameter itself.
    play.game->welfare->Add(Parameter{Parameter::Type::Health, -10.0});
    EXPECT_NE(TextOf("health"), health);
    play.game->calendar->NextDay();
    EXPECT_NE(TextOf("full"), start);
}

// The bundle's main layout, its art found through the bundle's search paths.
class PlayThroughMainLayoutTest : public PlayThroughScreenTest
{
protected:
    void SetUp() override
    {
        PlayThroughScreenTest::SetUp();
        kiln::FileUtils* fileUtils = kiln::FileUtils::getInstance();
        // The search paths belong to a process-wide object. They are saved before the change so
        // that TearDown can put them back and later tests do not find the bundle's files.
        savedSearchPaths = fileUtils->getSearchPaths();
        std::vector<std::string> paths = savedSearchPaths;
        // Added at the end, so the paths already in place are tried first and the bundle only
        // fills in what they lack.
        paths.push_back(VELMORA_BUNDLE_DIR);
        paths.push_back(std::string(VELMORA_BUNDLE_DIR) + "/2x");
        fileUtils->setSearchPaths(paths);
        // The size is that of the 400 x 800 view set up by the base. The node comes back without a
        // parent and must be added to the scene to stay alive.
        screen = loader->Create(std::string(VELMORA_BUNDLE_DIR) + "/Scenes/MainScene/Layer.ksb",
                                kiln::Vec2(400, 800));
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
    }

    void TearDown() override
    {
        // Runs even when loading the layout failed in SetUp, since the paths were saved before
        // that check.
        kiln::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        PlayThroughScreenTest::TearDown();
    }

    // The badge node of a screen button.
    bool Shown(const std::string& button, const std::string& badge) const
    {
        // Badge names repeat from button to button, so the button is found first and the badge is
        // then taken from its own children.
        kiln::Node* node = QethGames::Kiln::FindNode(screen, button);
        EXPECT_NE(node, nullptr) << button;
        kiln::Node* child = node != nullptr ? node->getChildByName(badge) : nullptr;
        // A missing badge is reported as a failure of its own, so a misspelled name cannot pass as
        // a hidden badge.
        EXPECT_NE(child, nullptr) << button << "/" << badge;
        return child != nullptr && child->isVisible();
    }

    std::vector<std::string> savedSearchPaths;
};

// Walks through three states of one loaded screen. Badges mark the category where the next step
// lies, so they move as the requirements change.
TEST_F(PlayThroughMainLayoutTest, TheLayoutsLabelsAndBadgesFollowACareer)
{
    EXPECT_EQ(TextOf("Name"), "Noor");
    EXPECT_EQ(TextOf("Income"), "0");
    // The starting state: no job is held, nothing is earned, and only the job button of the three
    // checked asks for attention.
    EXPECT_TRUE(Shown("JobSceneButton", "Badge0")) << "the first job can be taken";
    EXPECT_FALSE(Shown("FoodSceneButton", "Badge0"));
    EXPECT_FALSE(Shown("BusinessSceneButton", "Badge1"));

    play.TakeJob("Job1.1"); // the next job asks for food of level 2 and two months of experience
    EXPECT_EQ(TextOf("Income"), "100");
    // The job badge goes out because the next job cannot be taken yet, and the food badge lights
    // up because food is one of the things it lacks. Transport is not required, so its badge stays
    // hidden.
    EXPECT_FALSE(Shown("JobSceneButton", "Badge0"));
    EXPECT_TRUE(Shown("FoodSceneButton", "Badge0"));
    EXPECT_FALSE(Shown("TransportSceneButton", "Badge0"));

    // The second job line uses a different badge on the business button, the one checked as hidden
    // at the start, so this move alone has to turn it on.
    play.TakeJob("AdditionalJob1.1"); // its next job needs a business that is not bought
    EXPECT_TRUE(Shown("BusinessSceneButton", "Badge1"));
}

} // namespace
} // namespace Velmora::MainScene

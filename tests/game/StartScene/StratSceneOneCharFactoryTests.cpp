// The start screen on the bundle's layout, with a fake delegate and a consent step whose client answers
// when the test says so.
#include "game/StartScene/StratSceneOneCharFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Required.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Utils/Factory.h"
#include "game/Character/CharacterComponent.h"
#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/GDPR_IDFA/Context.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/GameOverScene/GamePreviewComposer.h"
#include "game/LoadGameScene/Game.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/FullVersion/PortraitTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace Velmora::FullVersion
{
namespace
{

constexpr const char* kStartScreenLayout = "Scenes/StartScene/LayerOneCharacter.ksb";
// The layout's own size: its two buttons are apart; both lie within the window.
const kiln::Vec2 kStartScreenSize(828.0f, 1792.0f);

// hasGame and lastGame are set apart from each other, so a test can claim that a game exists while
// GetLastGame still returns null, as ASecondScreenOfTheRunIsReadyAtOnce does. The two counters
// tell an ignored press from one delivered twice.
struct StartScreenDelegate : StratSceneOneCharFactory::IDelegate
{
    bool HasGame() const override { return hasGame; }
    void StartNewGame() override { ++newGames; }
    void ContinueGame() override { ++continued; }
    std::shared_ptr<Text::Localization> GetLocalization() const override { return nullptr; }
    std::shared_ptr<GameState> GetLastGame() const override { return lastGame; }

    bool hasGame = false;
    std::shared_ptr<GameState> lastGame;
    int newGames = 0;
    int continued = 0;
};

// Keeps the finish step of each launch; the client answers when the test runs it.
struct StartScreenLauncher : GDPR_IDFA::ILauncher
{
    // Nothing is run here, which gives the tests a stretch of time in which the screen exists but
    // the consent step is still open.
    void Launch(const std::string&, std::shared_ptr<GDPR_IDFA::ITrackingReporter>,
                std::function<void()> onFinished) override
    {
        finishes.push_back(std::move(onFinished));
    }
    // Running an entry does not remove it, so the size is also the number of launches since
    // NewRun.
    std::vector<std::function<void()>> finishes;
};

class StartScreenTest : public Testing::BundleSceneTest
{
protected:
    // The layout's "Character" nodes get their component from this handler, so it has to be
    // registered before the first Create. The lambda copies the atlas pointer instead of capturing
    // the fixture, and the atlas then records which heads the screen asks for.
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        loader = std::make_shared<QethGames::KilnStudio::NodeLoader>();
        loader->RegisterHandler("Character",
                                [atlas = atlas](kiln::Node* node, std::string_view, std::string_view)
                                { node->addComponent(CharacterComponent::Create(atlas)); });
        NewRun();
    }

    // A new application run: the consent step has not run yet.
    void NewRun()
    {
        // The raw pointer has to be taken before the move, because ownership then passes to the
        // consent step. launcher is therefore valid only while that consent step lives, and a
        // second NewRun points it at the new one.
        auto owned = std::make_unique<StartScreenLauncher>();
        launcher = owned.get();
        consent =
            std::make_shared<GDPR_IDFA::Context>(nullptr, nullptr, nullptr, nullptr, true, std::move(owned),
                                                 nullptr, GDPR_IDFA::Context::Options{});
        // The factory was built around the previous consent step, so a new run needs a new factory
        // as well; keeping the old one would leave the screen tied to a step that may already be
        // answered.
        factory = std::make_shared<StratSceneOneCharFactory>(loader, delegate, consent, composer,
                                                             kStartScreenLayout);
    }

    void TearDown() override
    {
        // The screen's own objects go before the base fixture tears down what they were built on.
        // A test may have reset some of them already; resetting an empty shared pointer does
        // nothing.
        factory.reset();
        consent.reset();
        loader.reset();
        BundleSceneTest::TearDown();
    }

    // A screen on the scene.
    kiln::Node* Show()
    {
        // Create gives null when the layout cannot be loaded. The null is passed on without
        // touching the scene, so the test can assert on it.
        kiln::Node* screen = factory->Create(kStartScreenSize);
        if (screen != nullptr)
            scene->addChild(screen);
        return screen;
    }

    static kiln::ui::Widget* Button(kiln::Node* screen, const char* name)
    {
        // A name that is not in the layout and a node that is not a widget both come back as null,
        // since dynamic_cast of null is null.
        return dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(screen, name));
    }

    void Press(kiln::ui::Widget* button)
    {
        // Taps the middle of the button in world coordinates: a button of 200 by 80 is tapped at
        // its local point (100, 40). Nothing here looks at the enabled state, so tests can press a
        // disabled button and check that the delegate hears nothing.
        const kiln::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    void Answer()
    {
        // Exactly one launch is required, so a screen that started the step twice fails here. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(launcher->finishes.size(), 1u);
        launcher->finishes.front()();
    }

    std::shared_ptr<GameState> SavedGame()
    {
        // The age is written straight into the model state after creation, so the portrait test
        // has a known value, 41, to look for.
        auto game = gameFactory.Create(1, Testing::Settings(CharacterModel::Marcus, "Ada"), Date{4, 4, 2020});
        Velmora::Game::State& state = *game->GetModelState();
        state.age = 41;
        state.happiness = 72.0;
        return game;
    }

    // Members are initialised in the order they are declared: gameModel reads model, gameFactory
    // reads gameModel, and composer reads the library in the settings of model. Moving one above
    // what it reads would use an object that is not built yet.
    std::shared_ptr<Velmora::ApplicationContext> model = Testing::MakeApplicationContext();
    std::shared_ptr<Velmora::Game::ApplicationContext> gameModel =
        std::make_shared<Velmora::Game::ApplicationContext>(model->settings, model->remoteCalendar);
    GameFactory gameFactory{gameModel->GetSettings(), nullptr, {}};
    // The factory and the tests share this composer, so an expected portrait can be composed
    // exactly as the screen composes its own.
    std::shared_ptr<const GamePreviewComposer> composer = std::make_shared<GamePreviewComposer>(
        std::make_shared<std::pair<int, int>>(17, 103), std::make_shared<BequestCounter>(0, 0.25f),
        model->settings->library);
    std::shared_ptr<Testing::RecordingCharacterAtlas> atlas =
        std::make_shared<Testing::RecordingCharacterAtlas>();
    std::shared_ptr<StartScreenDelegate> delegate = std::make_shared<StartScreenDelegate>();
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    StartScreenLauncher* launcher = nullptr;
    std::shared_ptr<GDPR_IDFA::Context> consent;
    std::shared_ptr<StratSceneOneCharFactory> factory;
};

TEST_F(StartScreenTest, WithoutASavedGameThePlaceholderShowsAndOnlyANewGameCanStart)
{
    kiln::Node* screen = Show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getContentSize(), kiln::Size(kStartScreenSize.x, kStartScreenSize.y));
    kiln::ui::Widget* newGame = Button(screen, "NewGameButton");
    kiln::ui::Widget* continueGame = Button(screen, "ContinueButton");
    ASSERT_NE(newGame, nullptr);
    ASSERT_NE(continueGame, nullptr);
    kiln::Node* character = QethGames::Kiln::FindNode(screen, "YesCharacter");
    kiln::Node* placeholder = QethGames::Kiln::FindNode(screen, "NoCharacter");
    ASSERT_NE(CharacterComponent::Find(screen, "YesCharacter"), nullptr);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(character->isVisible());
    // With no last game the atlas is not asked for a head at all; the portrait is not merely drawn
    // and hidden.
    EXPECT_TRUE(atlas->heads.empty());
    // A missing game disables the button but does not hide it.
    EXPECT_TRUE(continueGame->isVisible());

    // Until the client has answered neither button reacts.
    EXPECT_FALSE(newGame->isEnabled());
    EXPECT_FALSE(continueGame->isEnabled());
    Press(newGame);
    Press(continueGame);
    EXPECT_EQ(delegate->newGames, 0);
    EXPECT_EQ(delegate->continued, 0);

    // The answer frees the new game button unconditionally, while the continue button also needs
    // HasGame to be true, which it is not here.
    Answer();
    EXPECT_TRUE(newGame->isEnabled());
    EXPECT_FALSE(continueGame->isEnabled());
    Press(newGame);
    Press(continueGame);
    EXPECT_EQ(delegate->newGames, 1);
    EXPECT_EQ(delegate->continued, 0);
}

TEST_F(StartScreenTest, ASavedGameShowsThePortraitOfTheLastGame)
{
    delegate->hasGame = true;
    delegate->lastGame = SavedGame();
    kiln::Node* screen = Show();
    ASSERT_NE(screen, nullptr);

    // One head has been requested although the client has not answered yet: the portrait belongs
    // to creating the screen, not to the consent step.
    ASSERT_EQ(atlas->heads.size(), 1u);
    // The whole portrait is compared with the composer's own result. The checks of model and age
    // against fixed values below catch a mistake that both sides would share.
    EXPECT_EQ(atlas->heads[0], composer->ComposeGameEntry(*delegate->lastGame)->portrait);
    EXPECT_EQ(atlas->heads[0].model, CharacterModel::Marcus);
    EXPECT_EQ(atlas->heads[0].age, 41);
    EXPECT_TRUE(QethGames::Kiln::FindNode(screen, "YesCharacter")->isVisible());
    EXPECT_FALSE(QethGames::Kiln::FindNode(screen, "NoCharacter")->isVisible());

    kiln::ui::Widget* continueGame = Button(screen, "ContinueButton");
    ASSERT_NE(continueGame, nullptr);
    EXPECT_FALSE(continueGame->isEnabled());
    Answer();
    EXPECT_TRUE(continueGame->isEnabled());
    Press(continueGame);
    EXPECT_EQ(delegate->continued, 1);
}

TEST_F(StartScreenTest, ContinuingFollowsWhetherAGameExistsWhenTheClientAnswers)
{
    // HasGame changes between Create and the answer in both directions. A screen that remembered
    // the value from its creation would fail both rows: {false, true} must end enabled and {true,
    // false} disabled.
    const struct
    {
        bool atCreate;
        bool atAnswer;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.atCreate << " then " << c.atAnswer);
        // Each row needs a consent step that has not been answered, and a launcher with no
        // launches, because Answer insists on exactly one.
        NewRun();
        delegate->hasGame = c.atCreate;
        kiln::Node* screen = Show();
        ASSERT_NE(screen, nullptr);
        delegate->hasGame = c.atAnswer;
        Answer();
        EXPECT_EQ(Button(screen, "ContinueButton")->isEnabled(), c.atAnswer);
        EXPECT_TRUE(Button(screen, "NewGameButton")->isEnabled());
        screen->removeFromParent();
    }
}

TEST_F(StartScreenTest, ASecondScreenOfTheRunIsReadyAtOnce)
{
    // lastGame stays null, so the continue button is shown to depend on HasGame alone.
    delegate->hasGame = true;
    kiln::Node* first = Show();
    ASSERT_NE(first, nullptr);
    Answer();
    first->removeFromParent();

    kiln::Node* second = Show();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Button(second, "NewGameButton")->isEnabled());
    EXPECT_TRUE(Button(second, "ContinueButton")->isEnabled());
    // The list is not emptied by Answer, so a size of one after two screens means that the second
    // screen launched nothing.
    EXPECT_EQ(launcher->finishes.size(), 1u) << "the client is started once per run";
    Press(Button(second, "ContinueButton"));
    EXPECT_EQ(delegate->continued, 1);
}

TEST_F(StartScreenTest, TheAnswerLeavesAScreenDestroyedBeforeItAlone)
{
    kiln::Node* screen = Show();
    ASSERT_NE(screen, nullptr);
    // The handle expires together with the node, so destruction can be checked without touching
    // the screen's memory.
    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive =
        QethGames::Kiln::GetWeakReference(screen);
    frame(1.0f / 60.0f);
    screen->removeFromParent();
    ASSERT_TRUE(alive.expired());

    // The finish step still holds the delegate, whoever else lets it go.
    const std::weak_ptr<StartScreenDelegate> weakDelegate = delegate;
    // With the factory and the fixture's own pointer gone, the pending finish step is what keeps
    // the delegate alive. Running it must work although the screen no longer exists.
    factory.reset();
    delegate.reset();
    EXPECT_FALSE(weakDelegate.expired());
    Answer();
    // Releasing the consent step also destroys the launcher and its stored finish steps, and with
    // them the last hold on the delegate. launcher must not be used after this.
    consent.reset();
    EXPECT_TRUE(weakDelegate.expired());
}

TEST_F(StartScreenTest, AMissingLayoutGivesNoScreenAndStartsNoConsentStep)
{
    factory = std::make_shared<StratSceneOneCharFactory>(loader, delegate, consent, composer,
                                                         "Scenes/StartScene/Missing.ksb");
    // The layout has to be found before the consent step is started; otherwise the one answer of
    // the run would be spent on a screen that was never shown.
    EXPECT_EQ(factory->Create(kStartScreenSize), nullptr);
    EXPECT_TRUE(launcher->finishes.empty());

    // The factory serves the scene stack through a shared reference.
    const QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&> registered(
        std::make_shared<StratSceneOneCharFactory>(loader, delegate, consent, composer, kStartScreenLayout));
    kiln::Node* screen = registered.Create(kStartScreenSize);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(Button(screen, "NewGameButton"), nullptr);
    // The same consent step served both factories, so the single launch belongs to the second one.
    EXPECT_EQ(launcher->finishes.size(), 1u);
}

TEST_F(StartScreenTest, AMissingRequiredServiceIsRefusedByName)
{
    // Each row leaves out exactly one service, so the name in the message can only come from that
    // one.
    const struct
    {
        const char* service;
        bool loader, delegate, consent, composer; // which are given
    } cases[] = {
        {"loader", false, true, true, true},
        {"delegate", true, false, true, true},
        {"consent step", true, true, false, true},
        {"game preview", true, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.service);
        try
        {
            (void)StratSceneOneCharFactory(c.loader ? loader : nullptr, c.delegate ? delegate : nullptr,
                                           c.consent ? consent : nullptr, c.composer ? composer : nullptr,
                                           kStartScreenLayout);
            ADD_FAILURE() << "built without the " << c.service;
        }
        catch (const MissingService& missing)
        {
            // For the first row the whole text is "feature start screen requires the service
            // loader, which the composition does not have".
            EXPECT_EQ(std::string(missing.what()), std::string("feature start screen requires the service ") +
                                                       c.service + ", which the composition does not have");
        }
    }
    EXPECT_TRUE(launcher->finishes.empty()) << "no consent step was started";
}

} // namespace
} // namespace Velmora::FullVersion

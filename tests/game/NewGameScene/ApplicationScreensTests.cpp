// The composition's halves of the new-game and game-over screens: the new-game model over the saved
// games and the application defaults, and the game-over layer of a finished game with its activation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Character/CharacterComponent.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/GameOverScene/Context.h"
#include "game/GameOverScene/GameOverLayerFactory.h"
#include "game/GameOverScene/GamePreviewComposer.h"
#include "game/GameOverScene/LayerFactory.h"
#include "game/NewGameScene/LayerFactory.h"
#include "game/NewGameScene/NewGameSceneContext.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/FullVersion/PortraitTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/ScreenTestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

const kiln::Vec2 kScreenSize(828.0f, 1792.0f);
// Shrinks the 828 x 1792 screen to about 290 x 627. Press converts through world coordinates, so
// its taps follow the scale.
constexpr float kShownScale = 0.35f;

// Wires the application's halves of both screens to recording callbacks. The models and factories
// it hands out write into the fixture's vectors through a captured this, so they must not be used
// after the fixture is gone.
class ScreensCompositionTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        loader = Testing::ScreenLoader(services, atlas);
        // The scene takes the layer as a child, and the fixture keeps only a plain pointer to it;
        // the presenter is built on the same layer.
        layer = Scene::LoadablePresentableNode::create();
        layer->setContentSize(kiln::Size(kScreenSize.x, kScreenSize.y));
        scene->addChild(layer);
        presenter = std::make_shared<Scene::Presenter>(layer);
    }

    void TearDown() override
    {
        // The presenter is released while its layer is still in the scene, and the loader before
        // the base class takes down the services it was made from.
        presenter.reset();
        loader.reset();
        BundleSceneTest::TearDown();
    }

    // Makes games with the game factory, recording what it was asked for.
    struct RecordingFactory
    {
        // Records the request before deciding the outcome, so a refused game is counted too. The
        // count after recording becomes the first argument of the real factory: 1 for the first
        // request, 2 for the second.
        std::shared_ptr<GameState> Create(const GameSettings& settings)
        {
            asked->push_back(settings);
            return made ? factory->Create(static_cast<int>(asked->size()), settings, Date{4, 4, 2020})
                        : nullptr;
        }
        std::shared_ptr<const GameFactory> factory;
        // Shared with the fixture, because the functor is copied into the model's factory; every
        // copy then adds to the same list.
        std::shared_ptr<std::vector<GameSettings>> asked;
        bool made = true;
    };

    // Gives a fresh model over the fixture's current state on each call, so a test can read back
    // through a second model what the first one stored. Passing false for the last argument makes
    // the game factory return null.
    std::shared_ptr<NewGameSceneContext> NewGameModel(std::shared_ptr<GameState> previous = nullptr,
                                                      std::shared_ptr<const bool> choice = nullptr,
                                                      bool made = true)
    {
        return std::make_shared<NewGameSceneContext>(
            services, state, std::move(previous), std::move(choice),
            NewGameSceneContext::GameFactory(RecordingFactory{gameFactory, asked, made}),
            [this](const std::shared_ptr<GameState>& game, bool isNew)
            {
                opened.push_back(game);
                openedAsNew.push_back(isNew);
                // Takes the number of saved games at the moment of opening; a check made
                // afterwards could not tell whether the game was added before or after it was
                // opened.
                gamesWhenOpened.push_back(state->games.size());
            });
    }

    // Uses the game factory directly and not the recording one, so this game does not show up
    // among the requests. It is not added to the saved games either; a test that needs that does
    // it itself.
    std::shared_ptr<GameState> FinishedGame()
    {
        auto game =
            gameFactory->Create(7, Testing::Settings(CharacterModel::Marcus, "Ada Ash"), Date{4, 4, 2020});
        Velmora::Game::State& record = *game->GetModelState();
        record.age = 48;
        // Not a multiple of four on purpose of the check below: 2001 x 0.25 = 500.25, and the
        // screen must show the bequest as 500 whole coins.
        record.balance = 2001;
        return game;
    }

    // The factory is bound to one game for its whole life; each press of the activate button
    // reports the game it received to the activations list.
    std::shared_ptr<GameOverLayerFactory> GameOverFactory(const std::shared_ptr<GameState>& game)
    {
        return std::make_shared<GameOverLayerFactory>(
            std::make_shared<GameOverScene::Context>(services->text), loader, presenter, composer, game,
            [this](const std::shared_ptr<GameState>& activated) { activations.push_back(activated); });
    }

    // Passes null through, so the test's own assertion reports a screen that was not made. The
    // fixture does not remember the screen: each test removes it before it ends.
    kiln::Node* Shown(kiln::Node* screen)
    {
        if (screen == nullptr)
            return nullptr;
        screen->setScale(kShownScale);
        scene->addChild(screen);
        return screen;
    }

    // Taps the middle of the named widget, found through its own coordinates, so the scale and
    // position of the screen do not matter. A failed assertion leaves only this helper, not the
    // test that called it.
    void Press(kiln::Node* screen, const char* name)
    {
        auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(screen, name));
        ASSERT_NE(button, nullptr) << name;
        const kiln::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    static std::string TextOf(kiln::Node* screen, const char* name)
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(screen, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    // Members are initialised in the order of declaration: the game model reads this one, the game
    // factory reads the game model, and the composer reads this one's settings. Moving one above
    // what it reads would use a pointer that is not set yet.
    std::shared_ptr<Velmora::ApplicationContext> model = Testing::MakeApplicationContext();
    std::shared_ptr<Velmora::Game::ApplicationContext> gameModel =
        std::make_shared<Velmora::Game::ApplicationContext>(model->settings, model->remoteCalendar);
    std::shared_ptr<const GameFactory> gameFactory =
        std::make_shared<GameFactory>(gameModel->GetSettings(), nullptr, std::vector<std::string>{});
    // The bequest counter's 0.25 is the share of the balance that the game-over test expects as
    // the bequest.
    std::shared_ptr<const GamePreviewComposer> composer = std::make_shared<GamePreviewComposer>(
        std::make_shared<std::pair<int, int>>(17, 103), std::make_shared<BequestCounter>(0, 0.25f),
        model->settings->library);
    // Replaced by the restart test with a loaded copy. Models made later use the new state, while
    // earlier ones keep the state they were given.
    std::shared_ptr<ApplicationState> state = std::make_shared<ApplicationState>();
    std::shared_ptr<std::vector<GameSettings>> asked = std::make_shared<std::vector<GameSettings>>();
    std::vector<std::shared_ptr<GameState>> opened;
    std::vector<bool> openedAsNew;
    std::vector<std::size_t> gamesWhenOpened;
    std::vector<std::shared_ptr<GameState>> activations;
    std::shared_ptr<Testing::RecordingCharacterAtlas> atlas =
        std::make_shared<Testing::RecordingCharacterAtlas>();
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    Scene::PresentableNode* layer = nullptr;
    std::shared_ptr<Scene::Presenter> presenter;
};

// ---- New game -------------------------------------------------------------------------------------------

TEST_F(ScreensCompositionTest, TheCharacterModelOfTheDefaultsChoosesThePortraitWhenItNamesAModel)
{
    // Only an exact name counts: "marcus" in lower case, a number and a missing entry each fall
    // back to Jordan.
    const struct
    {
        const char* what;
        kiln::Value stored;
        CharacterModel model;
    } cases[] = {{"Marcus", kiln::Value("Marcus"), CharacterModel::Marcus},
                 {"Jordan", kiln::Value("Jordan"), CharacterModel::Jordan},
                 {"a number", kiln::Value(1), CharacterModel::Jordan},
                 {"no model's name", kiln::Value("marcus"), CharacterModel::Jordan},
                 {"nothing", kiln::Value(), CharacterModel::Jordan}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears what the previous case stored, so that the case with nothing really starts
        // without the key.
        state->defaults->clear();
        // A null value is not written at all: the last case is about an absent key, not about a
        // key that holds null.
        if (c.stored.getType() != kiln::Value::Null.getType())
            (*state->defaults)[NewGameSceneContext::kCharacterModelKey] = c.stored;
        const Portrait portrait = NewGameModel()->GetPortrait();
        EXPECT_EQ(portrait.model, c.model);
        // The stored entry chooses the model alone; age and happiness are the same in all five
        // cases.
        EXPECT_EQ(portrait.age, 18);
        EXPECT_EQ(portrait.happiness, 100.0);
    }
}

TEST_F(ScreensCompositionTest, AChosenModelIsKeptInTheDefaultsAcrossASaveAndARestart)
{
    std::shared_ptr<NewGameSceneContext> context = NewGameModel();
    context->OnModelSelected(CharacterModel::Marcus);
    EXPECT_EQ((*state->defaults)[NewGameSceneContext::kCharacterModelKey].asString(), "Marcus");
    EXPECT_EQ(context->GetPortrait().model, CharacterModel::Marcus);

    kiln::ValueMap document;
    state->Save(document);
    // Stands for the restart: the state is rebuilt from the saved document alone, so the next
    // model can know Marcus only from what was written there.
    state = ApplicationState::Load(document);
    EXPECT_EQ(NewGameModel()->GetPortrait().model, CharacterModel::Marcus);
    NewGameModel()->OnModelSelected(CharacterModel::Jordan);
    EXPECT_EQ((*state->defaults)[NewGameSceneContext::kCharacterModelKey].asString(), "Jordan");
}

TEST_F(ScreensCompositionTest, TheTutorialIsOfferedOnlyWhileTheAnalyticsAllowTheChoice)
{
    // The tutorial is forced when there is no choice object at all and when it holds false; only a
    // present true lifts it.
    EXPECT_TRUE(NewGameModel(nullptr, nullptr)->IsTutorialForced());
    EXPECT_TRUE(NewGameModel(nullptr, std::make_shared<const bool>(false))->IsTutorialForced());
    EXPECT_FALSE(NewGameModel(nullptr, std::make_shared<const bool>(true))->IsTutorialForced());
}

TEST_F(ScreensCompositionTest, StartingAppendsOneGameBeforeOpeningItAsNew)
{
    const std::shared_ptr<GameState> previous = FinishedGame();
    // One saved game is there beforehand, so starting must take the count from 1 to 2 and put the
    // new game at the end.
    state->games.push_back(previous);
    std::shared_ptr<NewGameSceneContext> context = NewGameModel(previous);
    context->StartGame({CharacterModel::Marcus, "Bo Reed", "ja", true});

    ASSERT_EQ(asked->size(), 1u);
    EXPECT_EQ((*asked)[0].model, CharacterModel::Marcus);
    EXPECT_EQ((*asked)[0].name, "Bo Reed");
    EXPECT_EQ((*asked)[0].nameLanguage, "ja");
    EXPECT_TRUE((*asked)[0].tutorial);
    // The game passed to the model reaches the factory as the previous game, as the same object.
    EXPECT_EQ((*asked)[0].previousGame, previous);
    ASSERT_EQ(state->games.size(), 2u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], state->games.back());
    EXPECT_EQ(gamesWhenOpened, std::vector<std::size_t>{2});
    EXPECT_EQ(openedAsNew, std::vector<bool>{true});
    EXPECT_EQ(opened[0]->GetCharacter()->GetName(), "Bo Reed");
    EXPECT_EQ(opened[0]->GetCharacter()->GetNameLanguage(), "ja");
    EXPECT_TRUE(opened[0]->HasTutorial());

    // A factory that makes no game leaves the saved games alone and opens nothing.
    kiln::ScopedLogCapture capture;
    // The log capture above is already open here, so the refusal's message is caught. The two
    // counts stay at the values reached by the first start.
    NewGameModel(nullptr, nullptr, false)->StartGame({CharacterModel::Jordan, "Cy", "en", false});
    EXPECT_EQ(state->games.size(), 2u);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(capture.contains("NEWGAME: new game refused: the game factory made no game"));
}

TEST_F(ScreensCompositionTest, TheNewGameScreenStartsTheGameItShows)
{
    // Starts without a stored model, so the entry checked below can only come from the screen
    // itself.
    state->defaults->clear();
    NewGameScene::LayerFactory factory(NewGameModel(), loader);
    kiln::Node* screen = Shown(factory.Create(kScreenSize));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ((*state->defaults)[NewGameSceneContext::kCharacterModelKey].asString(), "Jordan")
        << "entering the screen reports the first model";
    std::vector<kiln::Node*> buttons;
    QethGames::Kiln::FindNodes(screen, "ModelButton", buttons);
    ASSERT_EQ(buttons.size(), 2u);
    // Button 1 is the Marcus card. Toggling it reports the model to the defaults, and the short
    // run afterwards lets the screen settle before the start button is tapped.
    dynamic_cast<QethGames::Kiln::ISelectable*>(buttons[1])->Toggle();
    Run(0.3f);
    EXPECT_EQ((*state->defaults)[NewGameSceneContext::kCharacterModelKey].asString(), "Marcus");
    Press(screen, "StartButton");

    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(state->games.size(), 1u);
    EXPECT_EQ(opened[0], state->games[0]);
    EXPECT_EQ(opened[0]->GetCharacter()->GetModel(), CharacterModel::Marcus);
    EXPECT_FALSE(opened[0]->GetCharacter()->GetName().empty()) << "the proposed name";
    // The model was made without a tutorial choice, so the tutorial is forced and the started game
    // carries it.
    EXPECT_TRUE(opened[0]->HasTutorial()) << "the first game plays the tutorial";
    // The screen leaves the scene before TearDown releases the loader that built it.
    screen->removeFromParent();
}

// ---- Game over ------------------------------------------------------------------------------------------

TEST_F(ScreensCompositionTest, TheGameOverScreenClosesTheDialogsAndShowsTheFinishedGame)
{
    Scene::InfoDialogFactory dialogs(presenter, loader);
    ASSERT_NE(dialogs.Create("Title", "Message", nullptr), nullptr);
    // Proves that a dialog is open first; without this the later check for an empty presenter
    // could pass with nothing having been closed.
    ASSERT_NE(presenter->GetTop(), nullptr);

    const std::shared_ptr<GameState> game = FinishedGame();
    std::shared_ptr<GameOverLayerFactory> factory = GameOverFactory(game);
    kiln::Node* screen = Shown(factory->Create(kScreenSize));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(presenter->GetTop(), nullptr) << "the dialog is closed first";
    const auto coins = services->text->ResolveCoinsFormatter();
    EXPECT_EQ(TextOf(screen, "NameLabel"), "Ada Ash");
    // A quarter of the balance of 2001, without the fraction.
    EXPECT_EQ(TextOf(screen, "BequestLabel"), coins(Coins(500)));
    EXPECT_EQ(TextOf(screen, "BalanceLabel"), "Balance: " + coins(Coins(2001)));
    EXPECT_EQ(TextOf(screen, "AgeLabel"), "Lived 48 years");
    screen->removeFromParent();
}

TEST_F(ScreensCompositionTest, EachGameOverScreenHandsTheSameGameToTheActivation)
{
    const std::shared_ptr<GameState> game = FinishedGame();
    std::shared_ptr<GameOverLayerFactory> factory = GameOverFactory(game);
    kiln::Node* first = Shown(factory->Create(kScreenSize));
    ASSERT_NE(first, nullptr);
    // Dates and statistics joined into one text, to compare with the second screen: showing and
    // activating the game must not change what is reported about it.
    const std::string summary = TextOf(first, "DatesLabel") + TextOf(first, "StatisticsLabel");
    Press(first, "ActivateButton");
    // The first screen is taken away before the second appears at the same place, so the next tap
    // can only meet the second one's button.
    first->removeFromParent();
    kiln::Node* second = Shown(factory->Create(kScreenSize));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TextOf(second, "DatesLabel") + TextOf(second, "StatisticsLabel"), summary);
    Press(second, "ActivateButton");
    // Both presses hand over the same object; a copy of the game would fail this comparison of
    // pointers.
    EXPECT_EQ(activations, (std::vector<std::shared_ptr<GameState>>{game, game}));
    second->removeFromParent();

    // The application loader keeps its own meaning of the button.
    GameOverScene::LayerFactory plain(std::make_shared<GameOverScene::Context>(services->text), loader);
    // Built straight from the shared loader and a composed summary, with no activation passed in.
    // The count must stay at 2, which shows that the bindings of the two game-over factories did
    // not stay behind in the loader.
    kiln::Node* other = Shown(plain.Create(composer->ComposeGameOverSummary(*game), kScreenSize));
    ASSERT_NE(other, nullptr);
    Press(other, "ActivateButton");
    EXPECT_EQ(activations.size(), 2u);
    other->removeFromParent();
}

} // namespace
} // namespace Velmora::FullVersion

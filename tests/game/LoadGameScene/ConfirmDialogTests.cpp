// The replace-game confirmation on the bundle's layout: the saved character's name in its language's font,
// the bequest counted as the game-over screen counts it, one answer per dialog, and a caller that hears
// "no" when the dialog cannot be shown.
#include "game/LoadGameScene/ConfirmDialogFactory.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/LoadGameScene/GameStateImportFactory.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Languages.h"
#include "tests/game/DialogSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace Velmora::LoadGameScene
{
namespace
{

// Opens dialogs on factory-made games and gathers in answers what the caller is told. The tests
// compare the whole vector, so a missing, wrong or repeated answer fails alike.
class ConfirmDialogTest : public Testing::DialogSceneTest
{
protected:
    void SetUp() override
    {
        DialogSceneTest::SetUp();
        // The text services, presenter and loader come from the base fixture, so its SetUp has to
        // run before they are handed to the factory.
        factory = std::make_shared<ConfirmDialogFactory>(services->text, presenter, loader);
    }

    void TearDown() override
    {
        factory.reset();
        DialogSceneTest::TearDown();
    }

    std::shared_ptr<FullVersion::GameState> SavedGame(long long balance, std::string language = "en")
    {
        auto game = gameFactory.Create(1, Testing::Settings(CharacterModel::Marcus, "Ada Ash", language),
                                       Date{4, 4, 2020});
        game->GetModelState()->balance = balance;
        return game;
    }

    Scene::PresentableNode* Open(const std::shared_ptr<FullVersion::GameState>& game)
    {
        return factory->Create(game, [this](bool answer) { answers.push_back(answer); });
    }

    // Null means that the node is missing, or that it is there but is not a text.
    static kiln::ui::Text* Label(kiln::Node* dialog, const char* name)
    {
        return dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, name));
    }

    std::shared_ptr<Velmora::ApplicationContext> model = Testing::MakeApplicationContext();
    std::shared_ptr<Velmora::Game::ApplicationContext> gameModel =
        std::make_shared<Velmora::Game::ApplicationContext>(model->settings, model->remoteCalendar);
    FullVersion::GameFactory gameFactory{gameModel->GetSettings(), nullptr, {}};
    std::shared_ptr<ConfirmDialogFactory> factory;
    std::vector<bool> answers;
};

TEST_F(ConfirmDialogTest, TheBequestIsAQuarterOfTheBalanceTruncatedAndNeverBelowZero)
{
    const auto coins = services->text->ResolveCoinsFormatter();
    const long long most = std::numeric_limits<long long>::max();
    const struct
    {
        long long balance;
        // The quarter is cut toward zero: 1001 / 4 is 250.25 and gives 250, and 3 gives 0. For -5
        // plain integer division would give -1, so it is the floor at zero that yields 0, while -3
        // / 4 is 0 already. The largest long long must come through without overflow.
        long long bequest;
    } cases[] = {{1001, 250}, {2001, 500}, {3, 0}, {0, 0}, {-3, 0}, {-5, 0}, {most, most / 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.balance);
        Scene::PresentableNode* dialog = Open(SavedGame(c.balance));
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(Label(dialog, "BequestLabel"), nullptr);
        EXPECT_EQ(Label(dialog, "BequestLabel")->getString(), coins(Coins(c.bequest)));
        // Clears the presenter for the next case. The forced close also adds an answer, which this
        // test does not read.
        presenter->ForceCloseAll();
    }

    // A game whose bequest already went to a successor has none left.
    kiln::ValueMap record;
    // The flag is set by way of a saved record: save, change one key, load. With 4000 in the
    // balance the bequest would be 1000, so the zero expected below has to come from the flag.
    SavedGame(4000)->Save(record);
    record["WasUsingForCreatingSuccessorGame"] = kiln::Value(true);
    const std::shared_ptr<FullVersion::GameState> used = FullVersion::GameState::Load(record);
    ASSERT_NE(used, nullptr);
    EXPECT_TRUE(GameStateImportFactory().Create(used).successorCreated);
    Scene::PresentableNode* dialog = Open(used);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Label(dialog, "BequestLabel")->getString(), coins(Coins(0)));
}

TEST_F(ConfirmDialogTest, TheNameIsDrawnInTheFontOfTheLanguageItWasTypedIn)
{
    Scene::PresentableNode* dialog = Open(SavedGame(100, "ja"));
    ASSERT_NE(dialog, nullptr);
    kiln::ui::Text* name = Label(dialog, "NameLabel");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Ada Ash");
    EXPECT_EQ(name->getFontName(), LanguageFonts.at("ja").Bold);
    // Guards the font check above: if both languages shared a bold font, a name drawn in the wrong
    // one would pass unnoticed.
    EXPECT_NE(LanguageFonts.at("ja").Bold, LanguageFonts.at("en").Bold);
    ASSERT_NE(presenter->GetTop(), nullptr);
    EXPECT_EQ(presenter->GetTop()->GetDialogName(), ConfirmDialogFactory::kDialogName);
}

TEST_F(ConfirmDialogTest, EachWayOutAnswersOnce)
{
    const struct
    {
        const char* button;
        bool answer;
    } cases[] = {{"AcceptButton", true}, {"CancelButton", false}, {"CloseButton", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        answers.clear();
        Scene::PresentableNode* dialog = Open(SavedGame(100));
        ASSERT_NE(dialog, nullptr);
        Run(0.5f);
        Press(dialog, c.button);
        // Repeats the press, then tries the accepting button as well. After CancelButton a late
        // accept would make answers {false, true}, which the comparison with {false} catches.
        Press(dialog, c.button);
        Press(dialog, "AcceptButton");
        Run(0.5f);
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(presenter->GetTop(), nullptr);
    }

    // Closed by the presenter, it answers no.
    answers.clear();
    ASSERT_NE(Open(SavedGame(100)), nullptr);
    // No button was pressed and no time is run afterwards, so the answer has to come from within
    // the forced close itself.
    presenter->ForceCloseAll();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ConfirmDialogTest, ADialogThatCannotBeShownAnswersNoAtOnce)
{
    // Has to exist before Create runs, or the logged line would not be captured.
    kiln::ScopedLogCapture capture;
    // Without the scene vocabulary the layout's root is no presentable node.
    ConfirmDialogFactory bare(services->text, presenter,
                              std::make_shared<QethGames::KilnStudio::NodeLoader>());
    // The callback runs before Create returns null, so a caller that waits for an answer is not
    // left hanging.
    EXPECT_EQ(bare.Create(SavedGame(100), [this](bool answer) { answers.push_back(answer); }), nullptr);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(presenter->GetTop(), nullptr);
    EXPECT_TRUE(capture.contains("LOADGAME: the replace-game confirmation"));
}

} // namespace
} // namespace Velmora::LoadGameScene

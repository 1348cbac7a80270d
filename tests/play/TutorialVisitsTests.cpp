// The main tutorial in play: a new game with the tutorial opens on its start panel, whose nine texts the
// player confirms; the first home's stage then points at the accommodation button; the tutorial's
// progress survives a restart, and a finished tutorial puts no layer on the screens any more.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "base/HandlerRegistration.h"
#include "engine/base/Director.h"
#include "engine/math/AffineTransform.h"
#include "engine/platform/Image.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Composition/GameContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Context.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/InventoryItem.h"
#include "game/Game/JobItem.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Location.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Slots/Game.h"
#include "game/Slots/SlotScreen.h"
#include "game/Tutorial/MainTutorialStage.h"
#include "game/Tutorial/MainTutorialState.h"
#include "game/TutorialV3/DialogLayer.h"
#include "game/TutorialV3/Layer.h"
#include "game/TutorialV3/MessageLayer.h"
#include "game/TutorialV3/Progress.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{
using Velmora::Play::Player;
using Velmora::Play::Testing::kInWindow;
using Velmora::TutorialV3::Stage;

// What the slot machine's spins gave, in order: each settled line's pay multiplier and what it paid.
struct SpinLog : Velmora::OLSlots::IGameHandler
{
    void OnSpin() override { ++spins; }
    void OnResult(const Velmora::OLSlots::Line& line) override
    {
        multipliers.push_back(line ? line->GetMultiplier() : 0);
    }
    void OnWin(long long amount) override { wins.push_back(amount); }
    int spins = 0;
    std::vector<int> multipliers;
    std::vector<long long> wins;
};

// The first node of the class under the node, the node included.
template <class T> T* FindOfClass(kiln::Node* node)
{
    if (node == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(node))
        return found;
    for (kiln::Node* child : node->getChildren())
        if (T* found = FindOfClass<T>(child))
            return found;
    return nullptr;
}

// The names a tutorial text tells the player to tap: the capitalised words right after "Tap " or
// "tap " ("Tap Home to see" names "Home"; "Tap the first job" names nothing).
std::vector<std::string> NamedControls(const std::string& text)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t tap = std::min(text.find("Tap ", at), text.find("tap ", at));
        if (tap == std::string::npos)
            break;
        std::size_t end = tap + 4;
        std::string name;
        while (end < text.size() && std::isupper(static_cast<unsigned char>(text[end])))
        {
            std::size_t word = end;
            while (word < text.size() && std::isalpha(static_cast<unsigned char>(text[word])))
                ++word;
            name += (name.empty() ? "" : " ") + text.substr(end, word - end);
            end = word;
            if (end + 1 < text.size() && text[end] == ' ' &&
                std::isupper(static_cast<unsigned char>(text[end + 1])))
                ++end;
        }
        if (!name.empty())
            names.push_back(name);
        at = end;
    }
    return names;
}

// Whether a shown text of the screen, outside the tutorial's own layers, reads the name.
bool ShowsLabel(kiln::Node* node, const std::string& name)
{
    if (node == nullptr || !node->isVisible() || dynamic_cast<Velmora::TutorialV3::Layer*>(node) != nullptr ||
        dynamic_cast<Velmora::TutorialV3::DialogLayer*>(node) != nullptr)
        return false;
    if (const auto* text = dynamic_cast<const kiln::ui::Text*>(node);
        text != nullptr && text->getString() == name)
        return true;
    for (kiln::Node* child : node->getChildren())
        if (ShowsLabel(child, name))
            return true;
    return false;
}

// The text of the message panel a tutorial layer shows now, "" when none.
std::string ShownMessage(Velmora::TutorialV3::MessageLayer* messages)
{
    if (messages == nullptr || !messages->IsShown() || !messages->HasConfirmAction())
        return "";
    const auto* text =
        dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(messages->GetPanel(), "TextDetails"));
    return text != nullptr ? text->getString() : std::string();
}

// The mean difference of two screenshots over a box of the scene (design units, the visible area starting
// at `origin`), in channel steps from 0 to 255; empty when either cannot be read or their sizes differ.
std::optional<double> MeanDifference(const std::string& first, const std::string& second,
                                     const kiln::Rect& box, const kiln::Vec2& origin,
                                     const kiln::Size& visible)
{
    kiln::Image a, b;
    if (!a.initWithImageFile(first) || !b.initWithImageFile(second) || a.getWidth() != b.getWidth() ||
        a.getHeight() != b.getHeight() || a.getDataLen() != b.getDataLen() || a.getWidth() <= 0)
        return std::nullopt;
    const int w = a.getWidth(), h = a.getHeight();
    const long long channels = a.getDataLen() / (static_cast<long long>(w) * h);
    const double perUnit = static_cast<double>(w) / visible.width;
    const int x0 = std::clamp(static_cast<int>((box.getMinX() - origin.x) * perUnit), 0, w);
    const int x1 = std::clamp(static_cast<int>((box.getMaxX() - origin.x) * perUnit), 0, w);
    const int y0 = std::clamp(static_cast<int>((origin.y + visible.height - box.getMaxY()) * perUnit), 0, h);
    const int y1 = std::clamp(static_cast<int>((origin.y + visible.height - box.getMinY()) * perUnit), 0, h);
    double sum = 0.0;
    long long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c, ++count)
            {
                const long long at = (static_cast<long long>(y) * w + x) * channels + c;
                sum += std::abs(static_cast<int>(a.getData()[at]) - static_cast<int>(b.getData()[at]));
            }
    if (count == 0)
        return std::nullopt;
    return sum / static_cast<double>(count);
}

class TutorialVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                     "Scenes/TutorialV3/Layer.ksb"))
            GTEST_SKIP() << "the bundle has no tutorial layout";
    }

    Velmora::Play::PlayerOptions Options() const
    {
        Velmora::Play::PlayerOptions options;
        options.window = kInWindow;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "") + "/tutorial";
        options.tutorial = true;
        return options;
    }

    std::shared_ptr<Velmora::TutorialV3::Progress> Progress() const
    {
        const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
        return game ? game->GetGame()->mainTutorialProgress : nullptr;
    }

    Velmora::TutorialV3::Layer* TutorialLayer() const
    {
        return dynamic_cast<Velmora::TutorialV3::Layer*>(player->Find("TutorialLayer"));
    }

    // Presses the tutorial's confirm control that is shown now.
    bool Confirm()
    {
        kiln::Node* button = player->Find("ConfirmButton", "TutorialLayer");
        return button != nullptr && player->Tap(button);
    }

    std::optional<Velmora::Scene::Location> Location() const
    {
        const Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player->GetScene());
        const auto& scenes = root ? root->GetSceneContext() : nullptr;
        return scenes && scenes->stack ? scenes->stack->GetLocation(0) : std::nullopt;
    }

    void Shoot(const std::string& name)
    {
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, name));
    }

    // The first confirm control of the layer that takes a tap now, or null.
    static kiln::ui::Widget* ShownConfirm(kiln::Node* layer)
    {
        for (kiln::ui::Widget* button : Velmora::TutorialV3::FindConfirmButtons(layer))
        {
            bool shown = button->isTouchEnabled();
            for (const kiln::Node* node = button; shown && node != nullptr; node = node->getParent())
                shown = node->isVisible();
            if (shown)
                return button;
        }
        return nullptr;
    }

    // Does what the tutorial asks of the player now, as a player would: presses the shown message's
    // confirm, taps the control the pointer stands at (the open target of a blocker), confirms the item
    // dialog it points into; returns the name of what was tapped, "" when the tutorial asks nothing now.
    std::string Act()
    {
        Velmora::TutorialV3::Layer* layer = TutorialLayer();
        if (layer == nullptr)
            return "";
        const auto tap = [this](kiln::Node* node) -> std::string
        {
            // Named first: the tap may take the node away.
            const std::string name = node != nullptr ? std::string(node->getName()) : std::string();
            if (node == nullptr || !player->Tap(node))
                return "";
            return name.empty() ? "?" : name;
        };
        if (Velmora::TutorialV3::DialogLayer* overlay = layer->GetDialogLayer())
        {
            if (overlay->GetMessageLayer()->HasConfirmAction())
                return tap(ShownConfirm(overlay));
            if (overlay->GetBlocker()->isTouchEnabled() && overlay->GetBlocker()->GetTarget() != nullptr)
                return tap(overlay->GetBlocker()->GetTarget());
        }
        if (layer->GetMessageLayer()->HasConfirmAction())
            return tap(ShownConfirm(layer));
        const Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player->GetScene());
        const auto& scenes = root ? root->GetSceneContext() : nullptr;
        Velmora::Scene::DialogComponent* dialog = scenes ? scenes->presenter->GetTop() : nullptr;
        // Under an open dialog the screen's blocker waits, unless it lets a control of that dialog through.
        if (kiln::Node* target =
                layer->GetBlocker()->isTouchEnabled() ? layer->GetBlocker()->GetTarget() : nullptr;
            target != nullptr &&
            (dialog == nullptr || Velmora::Play::Testing::Within(target, dialog->getOwner())))
            return tap(target);
        if (player->Find("Pointer", "ItemDialog") != nullptr)
            return tap(player->Find("AcceptButton", "ItemDialog"));
        if (Location() == Velmora::Scene::Location::RurirodeScene && layer->GetPointer()->IsShown())
            return tap(player->Find("PanelTouch"));
        // A dialog the tutorial does not speak of (a slot machine's win, a reward) is answered the short way.
        if (dialog != nullptr)
            for (const char* name : {"CancelButton", "CloseButton", "OkButton", "Button"})
                if (kiln::Node* button = player->Find(name, dialog->getOwner()->getName()))
                    return tap(button);
        return "";
    }

    void TearDown() override
    {
        if (!screens.empty())
            Velmora::Play::Testing::ExpectPhoneScreens(screens);
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player;
    std::vector<std::string> screens;
};

TEST_F(TutorialVisits, TheStartPanelLeadsToTheFirstHomeAndTheProgressOutlivesARestart)
{
    player = Player::Start(GameScreens(), Options());
    ASSERT_NE(player, nullptr);
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 0));
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(
        player->StepUntil([&] { return Progress() && Progress()->GetRunningStage() == Stage::Start; }, 120))
        << "a new game with the tutorial starts it";
    ASSERT_NE(TutorialLayer(), nullptr);
    EXPECT_TRUE(game->GetExecutor()->IsPaused()) << "no day passes while a stage runs";
    player->Step(60);
    EXPECT_EQ(Player::Text(player->Find(kMainSceneNode)), date);
    Shoot("tutorial-01-start-panel");
    // Behind the story the player's own character looks as the main screen draws it without the
    // tutorial: the shade does not darken it into the other character.
    const auto unchanged = [&](const std::string& shot, const std::string& name)
    {
        kiln::Node* head = player->Find("Head", "Portrait");
        kiln::Node* layer = TutorialLayer();
        ASSERT_NE(head, nullptr);
        ASSERT_NE(layer, nullptr);
        layer->setVisible(false);
        const std::string bare = player->Screenshot(name + "-without-the-tutorial");
        layer->setVisible(true);
        // The face: the middle of the head's picture, above its centre.
        const kiln::Size& size = head->getContentSize();
        const kiln::Rect box = kiln::RectApplyTransform(
            {0.42f * size.width, 0.6f * size.height, 0.16f * size.width, 0.12f * size.height},
            head->getNodeToWorldTransform());
        kiln::Director* director = kiln::Director::getInstance();
        const std::optional<double> difference =
            MeanDifference(bare, shot, box, director->getVisibleOrigin(), director->getVisibleSize());
        ASSERT_TRUE(difference.has_value());
        EXPECT_LT(*difference, 12.0) << shot << ": the character is drawn otherwise than on the main screen";
    };
    unchanged(screens.back(), "tutorial-01-start-panel");

    // Nine texts, each until it is confirmed; a tap elsewhere changes nothing.
    ASSERT_TRUE(player->Tap("FullDate"));
    for (int text = 1; text <= 9; ++text)
    {
        SCOPED_TRACE(text);
        ASSERT_TRUE(player->StepUntil(
            [&] { return player->Find("ConfirmButton", "TutorialLayer") != nullptr; }, 120));
        player->Step(30);
        if (text == 2)
        {
            Shoot("tutorial-02-start-panel-second-text");
            unchanged(screens.back(), "tutorial-02-start-panel-second-text");
        }
        EXPECT_FALSE(Progress()->IsStageFinished(Stage::Start));
        ASSERT_TRUE(Confirm());
        player->Step(10);
    }
    ASSERT_TRUE(player->StepUntil([&] { return Progress()->IsStageFinished(Stage::Start); }, 120));
    ASSERT_TRUE(
        player->StepUntil([&] { return Progress()->GetRunningStage() == Stage::Accommodation; }, 120));
    EXPECT_EQ(game->GetExecutor()->GetPauseCount(), 1) << "one pause for the running stage";

    // The first home: its message, then the pointer at the accommodation button, the only control that
    // takes touches.
    ASSERT_TRUE(
        player->StepUntil([&] { return player->Find("ConfirmButton", "TutorialLayer") != nullptr; }, 240));
    player->Step(30);
    Shoot("tutorial-03-accommodation-message");
    ASSERT_TRUE(Confirm());
    ASSERT_TRUE(player->StepUntil(
        [&] { return TutorialLayer() && TutorialLayer()->GetBlocker()->GetTarget() != nullptr; }, 120));
    EXPECT_EQ(TutorialLayer()->GetBlocker()->GetTarget(), player->Find("AccommodationSceneButton"));
    EXPECT_TRUE(TutorialLayer()->GetPointer()->IsShown());
    player->Step(40);
    Shoot("tutorial-04-accommodation-pointer");
    ASSERT_TRUE(player->Tap("FoodSceneButton"));
    player->Step(20);
    EXPECT_EQ(Location(), Velmora::Scene::Location::MainScene) << "only the pointed control takes touches";
    ASSERT_TRUE(player->Tap("AccommodationSceneButton"));
    ASSERT_TRUE(
        player->StepUntil([&] { return Location() == Velmora::Scene::Location::AccommodationScene; }, 240));
    player->Step(60);
    Shoot("tutorial-05-accommodation-screen");
    player->Close();
    player.reset();

    // Started again: the tutorial goes on from the stage it reached.
    player = Player::Start(GameScreens(), Options());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(
        Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "tutorial-06-after-restart"));
    ASSERT_TRUE(player->StepUntil([&] { return Progress() && Progress()->GetRunningStage(); }, 120));
    EXPECT_TRUE(Progress()->IsStageFinished(Stage::Start));
    EXPECT_EQ(Progress()->GetRunningStage(), Stage::Accommodation);
    EXPECT_NE(TutorialLayer(), nullptr);
}

TEST_F(TutorialVisits, ANewGameIsLedThroughEveryStageToItsEndingAndNoLayerComesBackAfterARestart)
{
    player = Player::Start(GameScreens(), Options());
    ASSERT_NE(player, nullptr);
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 0));
    ASSERT_TRUE(
        player->StepUntil([&] { return Progress() && Progress()->GetRunningStage() == Stage::Start; }, 120));
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    const auto model = game->GetGame();

    // The player does what the tutorial asks, a second of play at a time; a screen the tutorial leaves
    // to the player is left by its back button. Each stage's first guided screen is shot.
    std::vector<Stage> started;
    std::vector<std::string> played;
    std::set<std::string> shot;
    std::map<Stage, std::vector<std::string>> taps;
    // The slot machine's game is listened to from its screen's first turn; the job list's car row is
    // looked for among the lit nodes while the collection stage runs there.
    SpinLog spinLog;
    std::optional<Velmora::HandlerRegistration<Velmora::OLSlots::Game, Velmora::OLSlots::IGameHandler>>
        spinning;
    bool carRowLit = false;
    std::set<std::string> told;
    int idle = 0;
    for (int turn = 0; turn < 400 && Progress() && Progress()->IsActive(); ++turn)
    {
        const std::optional<Stage> running = Progress()->GetRunningStage();
        if (running && (started.empty() || started.back() != *running))
        {
            started.push_back(*running);
        }
        const auto where = Location();
        Velmora::TutorialV3::Layer* layer = TutorialLayer();
        if (where == Velmora::Scene::Location::SlotsScene && !spinning)
            if (auto* slots = FindOfClass<Velmora::OLSlots::SlotGameLayer>(player->GetScene()))
                spinning.emplace(slots->GetGame(), &spinLog);
        if (running == Stage::Collection && where == Velmora::Scene::Location::JobScene && layer != nullptr)
        {
            const kiln::Node* row =
                Velmora::Kiln::FindMarkedNode(player->GetScene(), {"Tutorial", "Highlight", "Collection1"});
            const std::vector<kiln::Node*> lit = layer->GetHighlighter()->GetNodes();
            carRowLit = carRowLit || (row != nullptr && std::find(lit.begin(), lit.end(), row) != lit.end());
        }
        const bool guiding =
            layer != nullptr &&
            (layer->GetPointer()->IsShown() || layer->GetMessageLayer()->HasConfirmAction() ||
             (layer->GetDialogLayer() != nullptr &&
              layer->GetDialogLayer()->GetMessageLayer()->HasConfirmAction()));
        if (running && where && guiding)
        {
            const std::string name =
                std::string(Velmora::TutorialV3::ToString(*running)) + "-" + Velmora::Scene::ToString(*where);
            if (shot.insert(name).second)
            {
                player->Step(20);
                Shoot("tutorial-stage-" + std::to_string(shot.size() + 10) + "-" + name);
            }
        }
        // Every button a shown text tells the player to tap is on the screen under that name.
        if (layer != nullptr)
            for (Velmora::TutorialV3::MessageLayer* messages :
                 {layer->GetMessageLayer(),
                  layer->GetDialogLayer() ? layer->GetDialogLayer()->GetMessageLayer() : nullptr})
            {
                const std::string message = ShownMessage(messages);
                if (message.empty() || !told.insert(message).second)
                    continue;
                for (const std::string& control : NamedControls(message))
                {
                    EXPECT_TRUE(ShowsLabel(player->GetScene(), control))
                        << "\"" << message << "\" names " << control << ", which the screen "
                        << (where ? Velmora::Scene::ToString(*where) : "-") << " does not show";
                }
            }
        std::string did = Act();
        idle = did.empty() ? idle + 1 : 0;
        if (idle > 3 && where != Velmora::Scene::Location::MainScene && player->Find("BackButton") != nullptr)
        {
            did = player->Tap("BackButton") ? "back" : "";
            idle = 0;
        }
        played.push_back(std::to_string(turn) + " " + (where ? Velmora::Scene::ToString(*where) : "-") + " " +
                         did);
        if (running && !did.empty())
            taps[*running].push_back(did);
        player->PassSeconds(1);
    }
    if (Progress() && Progress()->IsActive())
    {
        // Where the player got stuck: the last turns played.
        std::string last;
        for (std::size_t i = played.size() > 40 ? played.size() - 40 : 0; i < played.size(); ++i)
            last += played[i] + "\n";
        FAIL() << "the tutorial did not end; the last turns:\n" << last;
    }
    const auto order = Velmora::TutorialV3::GetStageOrder();
    EXPECT_EQ(started, std::vector<Stage>(order.begin(), order.end())) << "every stage in its order, once";

    // What the stages gave: a home, a job and then the second, food, clothes, a course, spins of the slot
    // machine; the daily bonus dialog and the money clicker were played.
    const auto owned = [&](Velmora::InventoryCategory category)
    {
        const Velmora::Game::InventoryItem* item = model->inventory->Find(category);
        return item != nullptr ? item->id : std::string();
    };
    EXPECT_EQ(owned(Velmora::InventoryCategory::Accommodation), "Accommodation1");
    EXPECT_EQ(owned(Velmora::InventoryCategory::Food), "Food1");
    EXPECT_EQ(owned(Velmora::InventoryCategory::Clothes), "Clothes1");
    const Velmora::Game::JobItem* job = Velmora::Game::GetCurrentJob(*model->job);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->id, "Job1.2");
    EXPECT_NE(model->education->Find("Education1"), nullptr) << "the course was started";
    const auto count = [&](Stage stage, const std::string& name)
    { return std::count(taps[stage].begin(), taps[stage].end(), name); };
    // The course's row has its speed-up, and the education stage waits for it to be tapped.
    EXPECT_EQ(count(Stage::Education, "CourseSpeedUp"), 1)
        << ::testing::PrintToString(taps[Stage::Education]);
    // The boost panel's button plays a video, over which the first taps on the highest bet land.
    EXPECT_EQ(count(Stage::Slots, "Button"), 1) << ::testing::PrintToString(taps[Stage::Slots]);
    EXPECT_GE(count(Stage::Slots, "MaxBet"), 1) << ::testing::PrintToString(taps[Stage::Slots]);
    EXPECT_EQ(count(Stage::Slots, "SpinButton"), 3) << ::testing::PrintToString(taps[Stage::Slots]);
    // The boost the tutorial has the player take makes the first of its three spins the win, the others
    // losses.
    EXPECT_EQ(spinLog.spins, 3);
    ASSERT_EQ(spinLog.multipliers.size(), 3u) << "every spin settled";
    EXPECT_GT(spinLog.multipliers.front(), 0) << ::testing::PrintToString(spinLog.multipliers);
    EXPECT_EQ(
        std::count_if(spinLog.multipliers.begin(), spinLog.multipliers.end(), [](int m) { return m > 0; }), 1)
        << ::testing::PrintToString(spinLog.multipliers);
    ASSERT_EQ(spinLog.wins.size(), 3u);
    EXPECT_GT(spinLog.wins.front(), 0) << "the winning spin paid";
    // The collection stage shows the first car on the job list: its row is lit there.
    EXPECT_TRUE(carRowLit) << "the car's row was not lit on the job list";
    EXPECT_EQ(count(Stage::DailyBonus, "CloseButton"), 1)
        << ::testing::PrintToString(taps[Stage::DailyBonus]);
    EXPECT_EQ(count(Stage::Rurirode, "PanelTouch"), 1) << ::testing::PrintToString(taps[Stage::Rurirode]);
    EXPECT_EQ(game->GetExecutor()->GetPauseCount(), 0) << "the days go on after the tutorial";
    player->Step(30);
    Shoot("tutorial-stage-90-finished");

    player->Close();
    player.reset();
    player = Player::Start(GameScreens(), Options());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode,
                                                 "tutorial-stage-91-after-restart"));
    player->Step(30);
    EXPECT_EQ(player->Find("TutorialLayer"), nullptr);
    EXPECT_EQ(Progress(), nullptr) << "a finished tutorial has no context after a restart";
}

TEST_F(TutorialVisits, AFinishedTutorialPutsNoLayerOnTheScreensAndLetsTheDaysGo)
{
    Velmora::Play::Testing::WriteSavedGame(
        save.path(), "Ada", Velmora::Date{4, 2, 2005}, [](Velmora::Game::State&) {},
        [](Velmora::FullVersion::GameState& game)
        {
            for (Stage stage : Velmora::TutorialV3::GetStageOrder())
                game.GetMainTutorial()->SetFinished(stage, true);
        },
        Velmora::CharacterModel::Marcus, true);
    player = Player::Start(GameScreens(), Options());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "tutorial-07-finished"));
    player->Step(30);
    EXPECT_EQ(player->Find("TutorialLayer"), nullptr);
    EXPECT_EQ(Progress(), nullptr) << "a finished tutorial has no context";
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->GetExecutor()->IsPaused());
}

} // namespace

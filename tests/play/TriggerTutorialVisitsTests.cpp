// The triggered tutorials in the game itself: from a saved game whose main tutorial is over, with no car,
// no first business and two vehicles, the business list's tutorial is followed on the business list, the
// selling one on the transport list by selling a vehicle and the collection one on the garage list after
// collecting a car, each by tapping what the tutorial opens to touch (the blocker's target) or its
// message's confirm button; a message about an open dialog keeps off it. After a restart none of them
// comes back. Headless (label `play`); each stage is written to the build's screens folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/2d/ProtectedNode.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/math/AffineTransform.h"
#include "engine/ui/Widget.h"
#include "game/Composition/GameContext.h"
#include "game/Game/Context.h"
#include "game/Game/State.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "game/TriggerTutorial/Blocker.h"
#include "game/TriggerTutorial/Progress.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::Play::Player;
using Velmora::TriggerTutorial::Stage;

bool TutorialBundleReady()
{
    const std::filesystem::path bundle(VELMORA_BUNDLE_DIR);
    for (const char* layout : {"Scenes/TutorialV3/Layer.ksb", "Scenes/TutorialV3/DialogLayer.ksb",
                               "Scenes/BusinessScene/Layer.ksb", "Scenes/GarageDialog/Layer.ksb"})
        if (!std::filesystem::exists(bundle / layout))
            return false;
    return true;
}

// A game with the tutorial whose main tutorial is over: two vehicles, no car (the first one's job is
// reached), no business, and coins for what the tutorials show.
void WriteTriggerSave(const std::string& folder)
{
    Velmora::Play::Testing::WriteSavedGame(folder, "Ada Trigger", Velmora::Date{4, 0, 1990},
                                           [](Velmora::Game::State& state)
                                           {
                                               state.balance = 1000000;
                                               for (const char* item : {"Job1.6", "Transport1", "Transport2"})
                                                   state.items.push_back(item);
                                               state.SetTransportItems({"Transport1", "Transport2"});
                                           });
    // The tutorial flag on, every stage of the main tutorial finished, as the game writes them.
    Velmora::Storage::FileSerializer file(folder + "/Save");
    kiln::ValueMap document = file.Read();
    kiln::Value& games = document["Games"];
    ASSERT_EQ(games.getType() & kiln::Value::KindMask, kiln::Value::Vector);
    ASSERT_EQ(games.asValueVector().size(), 1u);
    kiln::ValueMap& game = games.asValueVector().front().asValueMap();
    game["Tutorial"] = kiln::Value(true);
    game["TutorialV4FinishedStages"] = kiln::Value(true);
    ASSERT_TRUE(file.Write(document));
}

// The saved finished flags of the triggered tutorials, in stage order; empty when the record is missing.
std::vector<bool> SavedStages(const std::string& folder)
{
    Velmora::Storage::FileSerializer file(folder + "/Save");
    const kiln::ValueMap document = file.Read();
    const kiln::Value& games = Velmora::Storage::Get(document, "Games");
    if ((games.getType() & kiln::Value::KindMask) != kiln::Value::Vector || games.asValueVector().empty())
        return {};
    const kiln::Value& record =
        Velmora::Storage::Get(games.asValueVector().front().asValueMap(), "TriggerTutoruailKey");
    if ((record.getType() & kiln::Value::KindMask) != kiln::Value::Map)
        return {};
    const kiln::Value& stages = Velmora::Storage::Get(record.asValueMap(), "TutorialV5FinishedStages");
    if ((stages.getType() & kiln::Value::KindMask) != kiln::Value::Map)
        return {};
    std::vector<bool> flags;
    for (const char* name : {"TransportSell", "Business", "Collection"})
        flags.push_back(Velmora::Storage::Get(stages.asValueMap(), name).asBool());
    return flags;
}

// Null counts as not shown.
bool Shown(const kiln::Node* node)
{
    if (node == nullptr)
        return false;
    for (; node != nullptr; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

// Every shown node under `root` that `match` accepts, in drawing order.
void Collect(kiln::Node* root, const std::function<bool(kiln::Node*)>& match, std::vector<kiln::Node*>* found)
{
    if (root == nullptr || !root->isVisible())
        return;
    if (match(root))
        found->push_back(root);
    for (kiln::Node* child : root->getChildren())
        Collect(child, match, found);
}

// The first shown node under the roots that `match` accepts, in drawing order; null when none.
kiln::Node* First(const std::vector<kiln::Node*>& roots, const std::function<bool(kiln::Node*)>& match)
{
    std::vector<kiln::Node*> found;
    for (kiln::Node* root : roots)
        Collect(root, match, &found);
    return found.empty() ? nullptr : found.front();
}

// What the tutorial lets the player touch now: the target its blocker opens, above the dialogs first, or
// else the confirm button of the message it shows; null while it waits on its own.
kiln::Node* TutorialTarget(Player& player)
{
    std::vector<kiln::Node*> layers;
    for (const char* layer : {"DialogTutorialLayer", "TutorialLayer"})
        Collect(
            player.GetScene(), [layer](kiln::Node* node) { return node->getName() == layer; }, &layers);
    for (kiln::Node* layer : layers)
        if (kiln::Node* blocker = First({layer},
                                        [](kiln::Node* node)
                                        {
                                            auto* found =
                                                dynamic_cast<Velmora::TriggerTutorial::Blocker*>(node);
                                            return found != nullptr && Shown(found->GetTarget());
                                        }))
            return static_cast<Velmora::TriggerTutorial::Blocker*>(blocker)->GetTarget();
    return First(layers,
                 [](kiln::Node* node)
                 {
                     auto* button = dynamic_cast<kiln::ui::Widget*>(node);
                     return node->getName() == "ConfirmButton" && button != nullptr && button->isEnabled() &&
                            node->getDisplayedOpacity() == 255;
                 });
}

// The box on the scene of the shown pictures under the node (sprites with a texture) that do not span the
// screen: what the player sees of a dialog or a panel; empty when there are none.
kiln::Rect PicturesBox(const kiln::Node* node, const kiln::Size& screen)
{
    kiln::Rect box;
    bool any = false;
    const std::function<void(const kiln::Node*)> walk = [&](const kiln::Node* at)
    {
        if (!at->isVisible() || at->getDisplayedOpacity() == 0)
            return;
        if (const auto* sprite = dynamic_cast<const kiln::Sprite*>(at);
            sprite != nullptr && sprite->getTexture())
        {
            const kiln::Size& size = at->getContentSize();
            const kiln::Rect r =
                kiln::RectApplyTransform({0.f, 0.f, size.width, size.height}, at->getNodeToWorldTransform());
            if (r.size.width * r.size.height < 0.9f * screen.width * screen.height)
            {
                if (any)
                {
                    const float x0 = std::min(box.getMinX(), r.getMinX()),
                                y0 = std::min(box.getMinY(), r.getMinY());
                    const float x1 = std::max(box.getMaxX(), r.getMaxX()),
                                y1 = std::max(box.getMaxY(), r.getMaxY());
                    box = {x0, y0, x1 - x0, y1 - y0};
                }
                else
                    box = r;
                any = true;
            }
        }
        for (const kiln::Node* child : at->getChildren())
            walk(child);
        if (const auto* guarded = dynamic_cast<const kiln::ProtectedNode*>(at))
            for (const kiln::Node* child : guarded->getProtectedChildren())
                walk(child);
    };
    walk(node);
    return box;
}

// While a message of the tutorial explains the open dialog, the message's panel and the dialog keep off
// each other; nothing when no message or no dialog is shown.
void ExpectMessageBesideTheDialog(Player& player, const std::string& name)
{
    const Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player.GetScene());
    if (root == nullptr || root->GetSceneContext() == nullptr)
        return;
    const Velmora::Scene::DialogComponent* dialog = root->GetSceneContext()->presenter->GetTop();
    kiln::Node* layer = player.Find("DialogTutorialLayer");
    if (dialog == nullptr || dialog->getOwner() == nullptr || layer == nullptr)
        return;
    std::vector<kiln::Node*> panels;
    Collect(
        layer,
        [](kiln::Node* node) { return node->getName() == "DialogPanel" && node->getDisplayedOpacity() > 0; },
        &panels);
    const kiln::Size screen = kiln::Director::getInstance()->getVisibleSize();
    const kiln::Rect window = PicturesBox(dialog->getOwner(), screen);
    for (const kiln::Node* panel : panels)
    {
        const kiln::Rect message = PicturesBox(panel, screen);
        constexpr float slack = 2.f;
        const bool apart =
            message.getMaxY() <= window.getMinY() + slack || window.getMaxY() <= message.getMinY() + slack ||
            message.getMaxX() <= window.getMinX() + slack || window.getMaxX() <= message.getMinX() + slack;
        EXPECT_TRUE(apart) << name << ": the message covers the dialog it explains";
    }
}

class TriggerTutorialVisits : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!TutorialBundleReady())
            GTEST_SKIP() << "the bundle has no tutorial, business or garage layout";
        WriteTriggerSave(save.path());
    }

    void Start(const char* screen)
    {
        player = Player::Start(GameScreens(), Velmora::Play::Testing::VisitOptions(save.path()));
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, screen));
    }

    std::shared_ptr<Velmora::TriggerTutorial::Progress> Progress()
    {
        const auto playThrough = Velmora::Play::Testing::OpenPlayThrough(*player);
        return playThrough && playThrough->GetGame() ? playThrough->GetGame()->triggerTutorialProgress
                                                     : nullptr;
    }

    // The screen behind a button of the main screen, once that is on the screen.
    void Open(const char* button)
    {
        ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(button); }, 240));
        ASSERT_TRUE(player->Tap(button));
    }

    // A picture of the screen, then back to the main screen.
    void LeaveAfterPicture(const std::string& name)
    {
        player->Step(30);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, name));
        player->Back();
        ASSERT_TRUE(player->WaitFor(kMainSceneNode, 240));
    }

    bool Running(Stage stage)
    {
        const auto progress = Progress();
        return progress && progress->GetRunningStage() == stage;
    }

    bool Finished(Stage stage)
    {
        const auto progress = Progress();
        return progress && progress->IsFinished(stage);
    }

    // Taps what the tutorial opens until its stage is finished, a PNG at each tap; `covering`, when set,
    // gives a control of the screen's own dialog over the tutorial layer, tapped first (a dialog that a
    // tapped control opened). False when the stage is still running after `taps` taps.
    bool FollowUntilFinished(Stage stage, const std::string& name, int taps,
                             const std::function<kiln::Node*()>& covering = {})
    {
        int shot = 0;
        for (int tap = 0; tap < taps && !Finished(stage); ++tap)
        {
            kiln::Node* target = nullptr;
            if (!player->StepUntil([&] { return Finished(stage) || (target = TutorialTarget(*player)); },
                                   5 * 60))
            {
                ADD_FAILURE() << name << ": the tutorial offers nothing to touch after " << tap << " taps";
                return false;
            }
            if (Finished(stage))
                break;
            // The panel's own animation settles before the picture.
            player->Step(20);
            if (kiln::Node* control = covering ? covering() : nullptr)
            {
                screens.push_back(
                    Velmora::Play::Testing::CheckedScreenshot(*player, name + "-" + std::to_string(++shot)));
                if (!player->Tap(control))
                    return false;
                player->Step(30);
                continue;
            }
            target = TutorialTarget(*player);
            if (target == nullptr)
                continue;
            ExpectMessageBesideTheDialog(*player, name + "-" + std::to_string(shot + 1));
            screens.push_back(
                Velmora::Play::Testing::CheckedScreenshot(*player, name + "-" + std::to_string(++shot)));
            if (!player->Tap(target))
                return false;
            player->Step(2);
        }
        return Finished(stage);
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player;
    std::vector<std::string> screens;
};

TEST_F(TriggerTutorialVisits, EachTriggeredTutorialIsFollowedOnItsScreenAndNoneReturnsAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(Start("trigger-00-main"));
    ASSERT_NE(Progress(), nullptr) << "a game with the tutorial whose stages are pending has them";
    EXPECT_FALSE(Running(Stage::Business));

    // The business list: its tutorial starts on arrival and shadows the screen.
    ASSERT_NO_FATAL_FAILURE(Open("BusinessSceneButton"));
    ASSERT_TRUE(player->WaitFor("BusinessScene"));
    ASSERT_TRUE(player->StepUntil([&] { return Running(Stage::Business); }, 120));
    ASSERT_TRUE(player->StepUntil([&] { return TutorialTarget(*player) != nullptr; }, 240));
    EXPECT_TRUE(FollowUntilFinished(Stage::Business, "trigger-10-business", 60));
    EXPECT_TRUE(Finished(Stage::Business));
    ASSERT_NO_FATAL_FAILURE(LeaveAfterPicture("trigger-19-business-done"));

    // The transport list: the selling tutorial ends when a vehicle is sold.
    ASSERT_NO_FATAL_FAILURE(Open("TransportSceneButton"));
    ASSERT_TRUE(player->StepUntil([&] { return Running(Stage::TransportSell); }, 240));
    EXPECT_TRUE(FollowUntilFinished(Stage::TransportSell, "trigger-20-transport", 10));
    ASSERT_NO_FATAL_FAILURE(LeaveAfterPicture("trigger-29-transport-done"));

    // The garage list: collecting the first car starts the collection tutorial at once.
    ASSERT_NO_FATAL_FAILURE(Open("GarageSceneButton"));
    ASSERT_TRUE(player->WaitFor("GarageTitle"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("GarageTitle"); }, 120));
    player->Step(40);
    EXPECT_FALSE(Running(Stage::Collection)) << "no car was set yet";
    ASSERT_TRUE(player->Tap(player->Find("ButtonUpdate", "GarageItem")));
    ASSERT_TRUE(player->StepUntil([&] { return Running(Stage::Collection); }, 120));
    // The new car's showcase comes over the list first; closing it shows the tutorial.
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("AnimatedDialogPanel"); }, 240));
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "trigger-30-garage-showcase"));
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "GarageDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AnimatedDialogPanel") == nullptr; }, 240));
    // Tapping the row's "Update" opens its upgrade dialog over the tutorial's last messages; the player
    // closes it to read them.
    const auto upgradeClose = [&] { return player->Find("CloseButton", "GarageDialog"); };
    EXPECT_TRUE(FollowUntilFinished(Stage::Collection, "trigger-31-garage", 30, upgradeClose));
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "trigger-39-garage-done"));

    // Written at once, not at the next save interval; then a restart brings none of them back.
    ASSERT_TRUE(player->StepUntil(
        [&] {
            return SavedStages(save.path()) == std::vector<bool>{true, true, true};
        },
        60));
    player->Close();
    player.reset();
    ASSERT_NO_FATAL_FAILURE(Start("trigger-40-main-again"));
    EXPECT_EQ(Progress(), nullptr) << "every stage finished: no triggered tutorials";
    ASSERT_TRUE(player->Tap("BusinessSceneButton"));
    ASSERT_TRUE(player->WaitFor("BusinessScene"));
    player->Step(60);
    EXPECT_EQ(player->Find("TutorialLayer"), nullptr);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "trigger-41-business-again"));
    player->Close();
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

} // namespace

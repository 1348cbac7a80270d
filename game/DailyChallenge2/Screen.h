#pragma once

// The quiz campaign on screen: the stage layouts with their components on a child of the game's loader,
// the three dialogs that end or pause a stage, and the entry of the challenges screen bound on the loader
// it is given. Handlers hold the campaign weakly: a layout loaded after the play-through went gets nothing.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Required.h"
#include "engine/math/Vec2.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora::Scene
{
template <class T> class DialogComponentWithResult;
class Presenter;
class Stack;
} // namespace Velmora::Scene
namespace Velmora::DailyChallenge2
{

class BalanceValue;
class Context;
class QuestAnsverState;
class QuestionController;
class TextContext;

// Builds and shows the result, stage-2 failure and relax dialogs: a frame with an "Anchor" and a panel
// centred in it, answered by accept or cancel.
class QuestionFactory
{
public:
    static constexpr std::string_view kFrame = "Scenes/DailyChallengeV2/Dialog/Dialog.ksb";
    static constexpr std::string_view kWinPanel = "Scenes/DailyChallengeV2/Dialog/WinPanel.ksb";
    static constexpr std::string_view kFailPanel = "Scenes/DailyChallengeV2/Dialog/FailPanel.ksb";
    static constexpr std::string_view kFail2StagePanel = "Scenes/DailyChallengeV2/Dialog/Fail2StagePanel.ksb";
    static constexpr std::string_view kRelaxPanel = "Scenes/DailyChallengeV2/Dialog/RelaxPanel.ksb";
    static constexpr const char* kWinAds = "DC2WinAds";
    static constexpr const char* kTimerSkipAds = "DC2AdsTimerSkip";

    QuestionFactory(std::shared_ptr<QuestionController> controller, std::shared_ptr<Context> context,
                    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                    std::shared_ptr<Scene::Presenter> presenter, std::shared_ptr<Scene::Stack> stack);

    // The result of the stage just played: closing it takes a won stage's reward, accept also plays the
    // video of 5000 coins, and the screen is left. The frame (owned by the presenter's layer once shown),
    // or null when it does not load.
    kiln::Node* Dialog(const std::shared_ptr<QuestAnsverState>& answers) const;
    kiln::Node* Fail2StageDialog(const std::shared_ptr<QuestAnsverState>& answers) const;
    // Accept plays the video that ends the wait and play goes on; any other answer leaves the screen.
    kiln::Node* RelaxDialog() const;

    // The loader each dialog opens with: a child of the factory's with the dialog's "CloseButton",
    // "AcceptButton" and "CancelButton" (for a dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponentWithResult<bool>* dialog = nullptr) const;

private:
    kiln::Node* Build(std::string_view name, std::string_view panel, bool relax) const;

    std::shared_ptr<QuestionController> controller_;
    std::shared_ptr<Context> context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<Scene::Stack> stack_;
};

class LayerFactory
{
public:
    static constexpr std::string_view kScreenLayout = "Scenes/DailyChallengeV2/Scene/Layer.ksb";

    // Makes the purse's value and a child of the loader with the stage layouts' handlers. The campaign and
    // the texts are required (MissingService naming the one missing).
    LayerFactory(std::shared_ptr<Context> context, const std::shared_ptr<Scene::Stack>& stack,
                 std::shared_ptr<Scene::Presenter> presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                 std::shared_ptr<TextContext> text);
    ~LayerFactory();
    LayerFactory(const LayerFactory&) = delete;
    LayerFactory& operator=(const LayerFactory&) = delete;

    // "Scenes/DailyChallengeV2/Layer<number>.ksb" of the current stage at the size; an empty node once
    // every stage is played, null when the layout does not load.
    kiln::Node* Create(const kiln::Vec2& size) const;

    // The stage layouts' handlers on the loader (the factory's own child has them): "DCV2StageFormat",
    // "DailyChallengeV2Layer", "DailyChallengeV2TaskPanel", "DailyChallengeV2AnswerPanel",
    // "DailyChallengeV2AnswerController", "ImageComponent", "DC2AdsReward", "BalanceHandler",
    // "WinDialogComponent", "FailDialogComponent", "CoinsFormatter", "DC2QuestionPanel". The dialogs load
    // through the factory's child.
    void BindScreenLoader(QethGames::KilnStudio::NodeLoader& loader,
                          const std::shared_ptr<Scene::Stack>& stack) const;
    // The entry's handlers on the loader: "StoreDailyChallenge2Item", "TimerFormatter",
    // "DC2ActionTransfer", "DC2ActionAlert", "DC2RelaxSkipTransfer", "DC2Visible".
    // `openScreen` opens the question screen (after the dialogs close) unless it is shown.
    void BindLoader(QethGames::KilnStudio::NodeLoader& loader, std::function<void()> openScreen) const;

    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }
    // The loader the question panel's dialogs open with.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeDialogLoader() const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    Required<Context> context_;
    Required<TextContext> text_;
    std::shared_ptr<BalanceValue> purse_;
};

} // namespace Velmora::DailyChallenge2

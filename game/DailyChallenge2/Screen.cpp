// The quiz campaign's layer factory and dialogs. The handlers registered here hold the campaign, its texts,
// the stack, the presenter and the loader weakly and lock them at each run; a dialog's result callback does
// the same, so a dialog or layout outliving its play-through does nothing. Main thread only.
#include "game/DailyChallenge2/Screen.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/DailyChallenge2/Components.h"
#include "game/DailyChallenge2/Context.h"
#include "game/DailyChallenge2/TextContext.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Kiln/ValueBinder.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"

namespace Velmora::DailyChallenge2
{

namespace
{

constexpr kiln::Logger logger{"DAILYCHALLENGE2"};
// Shared by the win, fail and second fail dialogs; the relax offer has its own name.
constexpr const char* kResultDialog = "DailyChallenge2Dialog";
constexpr const char* kRelaxDialog = "DailyChallenge2RelaxDialog";
// This and the next name are the placements passed to the rewarded video function from the
// challenges screen's buttons.
constexpr const char* kStartAds = "DC2AdsStart";
constexpr const char* kRelaxSkipAds = "DC2StartRelaxSkip";

using Loader = QethGames::KilnStudio::NodeLoader;

// Both pointers may be null, so handlers can pass on the result of a Create call without checking
// it.
template <class T> void Attach(kiln::Node* node, T* component)
{
    if (node != nullptr && component != nullptr)
        node->addComponent(component);
}

// The context must not be null. The reference points into it, so it is good only while the context
// lives.
const std::shared_ptr<QuestionController>& Controller(const std::shared_ptr<Context>& context)
{
    return context->GetQuestionController();
}

// The campaign and its texts as the handlers hold them: weakly, locked at each run.
struct Locks
{
    // A handler that attaches what `make` builds from the locked pair; nothing once either is gone.
    template <class Make> auto Attaching(Make make) const
    {
        // The weak pointers are copied into the lambda instead of capturing this, because a Locks
        // object is a local of the binding method and is gone before a layout is loaded. Both have
        // to lock, even for a component that uses just one of them.
        return [context = context, text = text, make](kiln::Node* node, std::string_view, std::string_view)
        {
            const std::shared_ptr<Context> lockedContext = context.lock();
            const std::shared_ptr<TextContext> lockedText = text.lock();
            if (lockedContext && lockedText)
                Attach(node, make(lockedContext, lockedText));
        };
    }

    // A widget handler whose clicks run `act` on the locked campaign; a click does nothing once it is gone.
    template <class Act> auto Clicking(Act act) const
    {
        // The click listener gets its own copy of the weak pointer and locks it at the click, not
        // when the layout loads, so a button that outlives the campaign keeps nothing alive.
        return [context = context, act](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            widget->addClickEventListener(
                [context, act](kiln::Ref*)
                {
                    if (const std::shared_ptr<Context> locked = context.lock())
                        act(*locked);
                });
        };
    }

    std::weak_ptr<Context> context;
    std::weak_ptr<TextContext> text;
};

} // namespace

// ---- Dialogs ---------------------------------------------------------------------------------------------

QuestionFactory::QuestionFactory(std::shared_ptr<QuestionController> controller,
                                 std::shared_ptr<Context> context, std::shared_ptr<Loader> loader,
                                 std::shared_ptr<Scene::Presenter> presenter,
                                 std::shared_ptr<Scene::Stack> stack)
    : controller_(std::move(controller)), context_(std::move(context)), loader_(std::move(loader)),
      presenter_(std::move(presenter)), stack_(std::move(stack))
{
}

// A null answer state counts as a loss and gets the fail panel.
kiln::Node* QuestionFactory::Dialog(const std::shared_ptr<QuestAnsverState>& answers) const
{
    return Build(kResultDialog, answers && answers->isWon ? kWinPanel : kFailPanel, false);
}

// The panel is fixed, so the answer state is not looked at. Closing it takes the same path as the
// other result dialogs.
kiln::Node* QuestionFactory::Fail2StageDialog(const std::shared_ptr<QuestAnsverState>&) const
{
    return Build(kResultDialog, kFail2StagePanel, false);
}

// The true marks the relax offer: its result skips the wait or leaves the screen, and never
// touches the stage reward.
kiln::Node* QuestionFactory::RelaxDialog() const
{
    return Build(kRelaxDialog, kRelaxPanel, true);
}

// Build calls this once for each dialog and reads both the frame and the panel through the loader
// it gets.
std::shared_ptr<Loader> QuestionFactory::MakeLoader(Scene::DialogComponentWithResult<bool>* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kResultDialog);
}

// Makes the dialog, loads the frame at the size of the presenter's layer, centres the panel in it,
// then attaches the dialog and shows it. The result callback is where a closed dialog acts on the
// campaign. Returns null when the loader, the presenter or the dialog is missing.
kiln::Node* QuestionFactory::Build(std::string_view name, std::string_view panelPath, bool relax) const
{
    KILN_CHECK_RETURN(loader_ != nullptr && presenter_ != nullptr, nullptr, logger,
                      "dialog {} refused: no loader or presenter", name);
    auto* dialog = Scene::DialogComponentWithResult<bool>::Create(presenter_, std::string(name));
    // Holds a reference until the method returns, so the dialog stays valid through the loading
    // steps whether or not the frame takes it as a component.
    const kiln::RefPtr<Scene::DialogComponentWithResult<bool>> keep(dialog);
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "dialog {} refused: it could not be made", name);
    const std::shared_ptr<Loader> child = MakeLoader(dialog);
    // Stays 0 by 0 when the presenter has no layer.
    kiln::Vec2 size(0.0f, 0.0f);
    if (const kiln::Node* layer = presenter_->GetLayer())
        size = kiln::Vec2(layer->getContentSize().width, layer->getContentSize().height);
    kiln::Node* frame = child->Create(kFrame, size);
    kiln::Node* panel = child->Create(panelPath);
    if (frame != nullptr && panel != nullptr)
    {
        if (kiln::Node* anchor = QethGames::Kiln::FindNode(frame, "Anchor"))
        {
            anchor->addChild(panel);
            // Puts the panel's middle on the anchor node's middle: in a node of 400 by 300 the
            // panel is centred at 200, 150, whatever its own size.
            panel->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
            panel->setNormalizedPosition(kiln::Vec2(0.5f, 0.5f));
        }
        // The dialog is attached and shown only on a frame that is a PresentableNode; with another
        // root node in the layout the frame is still returned, and a warning is logged.
        if (dialog != nullptr && dynamic_cast<Scene::PresentableNode*>(frame) != nullptr)
        {
            frame->addComponent(dialog);
            const std::weak_ptr<Context> context = context_;
            const std::weak_ptr<Scene::Stack> stack = stack_;
            dialog->SetResultCallback(
                [context, stack, relax](std::optional<bool> answer)
                {
                    const std::shared_ptr<Context> locked = context.lock();
                    if (!locked)
                        return;
                    // An empty answer, from a dialog closed without a choice, compares unequal to
                    // true and so counts as a refusal. Accepting the relax offer returns before
                    // the Pop below, so the question screen stays open while the video is
                    // requested; refusing it falls through and leaves the screen.
                    if (relax && answer == true)
                    {
                        locked->ActivateAdsTimerSkip(kTimerSkipAds, nullptr);
                        return;
                    }
                    if (!relax)
                    {
                        // Comes before the video, so the stage reward does not depend on one being
                        // watched. After a lost stage it does nothing, because the outcome is not
                        // won. A true answer then asks for the video that pays another 5000 coins.
                        locked->TakeStageReward();
                        if (answer == true)
                            locked->ActivateAds(kWinAds);
                    }
                    if (const std::shared_ptr<Scene::Stack> screens = stack.lock())
                        screens->Pop({});
                });
            // Shown only after the callback is set, so a result cannot arrive before there is
            // something to receive it.
            dialog->Show();
        }
        else
            logger.warning("dialog {} not shown: its frame is not presentable", name);
    }
    // Comes after the panel has joined the frame, so one pass covers both.
    QethGames::Kiln::RunLayoutPass(frame);
    return frame;
}

// ---- The screen ------------------------------------------------------------------------------------------

LayerFactory::LayerFactory(std::shared_ptr<Context> feature, const std::shared_ptr<Scene::Stack>& stack,
                           std::shared_ptr<Scene::Presenter> dialogs, const std::shared_ptr<Loader>& parent,
                           std::shared_ptr<TextContext> texts)
    : loader_(parent ? std::make_shared<Loader>(*parent) : std::make_shared<Loader>()),
      presenter_(std::move(dialogs)), context_(std::move(feature), "DailyChallenge2", "campaign"),
      text_(std::move(texts), "DailyChallenge2", "texts"),
      purse_(std::make_shared<BalanceValue>(context_->GetQuestionController()->GetPurse()))
{
    // Has to be the last step of construction: the handlers capture the loader, the presenter, the
    // campaign, the texts and the purse value, all set by the initializers above.
    BindScreenLoader(*loader_, stack);
}

// Registers the handlers for the names used in the stage and dialog layouts. Each runs when a node
// with its name is loaded and attaches a component or fills in a label.
void LayerFactory::BindScreenLoader(Loader& child, const std::shared_ptr<Scene::Stack>& stack) const
{
    const Locks locks{context_.Get(), text_.Get()};
    // The title function is copied at registration, so this handler needs no lock when it runs.
    child.RegisterHandler<kiln::ui::Text>(
        "DCV2StageFormat",
        [title = text_->StageTitle](kiln::ui::Text* label, std::string_view, std::string_view)
        { Attach(label, Kiln::FormatterComponent<int>::Create(title)); });
    child.RegisterHandler(
        "DailyChallengeV2Layer",
        locks.Attaching([](const std::shared_ptr<Context>& context, const std::shared_ptr<TextContext>& text)
                        { return DailyChallengeGameLayer::Create(context, Controller(context), text); }));
    child.RegisterHandler(
        "DailyChallengeV2TaskPanel",
        locks.Attaching([](const std::shared_ptr<Context>& context, const std::shared_ptr<TextContext>&)
                        { return TaskPanelComponent::Create(Controller(context)); }));
    // The panel is made without an answer index or a callback; the game layer hands both out by
    // the panels' order.
    child.RegisterHandler(
        "DailyChallengeV2AnswerPanel",
        locks.Attaching([](const std::shared_ptr<Context>& context, const std::shared_ptr<TextContext>& text)
                        { return AnswerPanelComponent::Create(Controller(context), text); }));
    child.RegisterHandler(
        "DailyChallengeV2AnswerController",
        locks.Attaching([](const std::shared_ptr<Context>& context, const std::shared_ptr<TextContext>& text)
                        { return AnswerControllerComponent::Create(Controller(context), text); }));
    // Uses nothing of the campaign or its texts, so it has nothing to lock.
    child.RegisterHandler("ImageComponent",
                          [](kiln::Node* node, std::string_view, std::string_view)
                          {
                              auto atlas = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
                                  "quest$0.png",
                                  QethGames::Kiln::SpriteAtlas::Create("DailyChallengeV2.plist"));
                              Attach(node, Kiln::ImageComponent::Create(std::move(atlas)));
                          });
    // Written once at loading, since the video's pay is a constant.
    child.RegisterHandler<kiln::ui::Text>(
        "DC2AdsReward",
        [weakText = locks.text](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            if (const std::shared_ptr<TextContext> text = weakText.lock())
                label->setString("+" + text->CoinsFormatter(Coins{Context::kVideoCoins}));
        });
    // Shows the stage purse, not the player's own balance. A change in the purse reaches
    // BalanceValue, which notifies the binder, which writes the label anew. The purse value is
    // held strongly because it owns just the balance and does not keep the campaign alive.
    child.RegisterHandler<kiln::ui::Text>(
        "BalanceHandler",
        [weakText = locks.text, purse = purse_](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            if (weakText.expired() || !purse->GetBalance())
                return;
            // The raw label pointer relies on the binder living as a component of that same label.
            auto* binder = Kiln::ValueBinder::Create(
                [label, weakText, balance = purse->GetBalance()](bool)
                {
                    if (const std::shared_ptr<TextContext> text = weakText.lock())
                        label->setString(text->CoinsFormatter(balance->GetCoins()));
                });
            if (binder == nullptr)
                return;
            binder->Add(purse);
            label->addComponent(binder);
        });
    // The controller keeps one answer state for its whole life and resets it in place, so the
    // dialog reads the outcome of the stage just ended.
    child.RegisterHandler(
        "WinDialogComponent",
        locks.Attaching(
            [](const std::shared_ptr<Context>& context, const std::shared_ptr<TextContext>& text)
            { return WinDialogComponent::Create(Controller(context)->GetAnswerState(), text, context); }));
    child.RegisterHandler(
        "FailDialogComponent",
        locks.Attaching(
            [](const std::shared_ptr<Context>& context, const std::shared_ptr<TextContext>& text)
            { return FailDialogComponent::Create(text, Controller(context)->GetAnswerState()); }));
    child.RegisterHandler(
        "CoinsFormatter",
        locks.Attaching([](const std::shared_ptr<Context>&, const std::shared_ptr<TextContext>& text)
                        { return Kiln::FormatterComponent<Coins>::Create(text->CoinsFormatter); }));
    // The loader must be held weakly: this handler is stored in that very loader, and a strong
    // pointer would be a cycle that never frees it.
    child.RegisterHandler(
        "DC2QuestionPanel",
        [weakContext = locks.context, weakStack = std::weak_ptr<Scene::Stack>(stack),
         weakPresenter = std::weak_ptr<Scene::Presenter>(presenter_),
         weakLoader = std::weak_ptr<Loader>(loader_)](kiln::Node* node, std::string_view, std::string_view)
        {
            const std::shared_ptr<Context> locked = weakContext.lock();
            const std::shared_ptr<Scene::Stack> screens = weakStack.lock();
            const std::shared_ptr<Scene::Presenter> presenter = weakPresenter.lock();
            const std::shared_ptr<Loader> loader = weakLoader.lock();
            // All four are needed to build dialogs, so if one is gone the node gets no question
            // panel and the stage is not started from it.
            if (!locked || !screens || !presenter || !loader)
                return;
            Attach(node, QuestionPanelComponent::Create(
                             locked, std::make_unique<QuestionFactory>(Controller(locked), locked, loader,
                                                                       presenter, screens)));
        });
}

LayerFactory::~LayerFactory() = default;

std::shared_ptr<Loader> LayerFactory::MakeDialogLoader() const
{
    // As the question panel makes its dialogs.
    return QuestionFactory(Controller(context_.Get()), context_.Get(), loader_, presenter_, nullptr)
        .MakeLoader();
}

// Picks the layout by the number in the stage's catalogue entry, not by its index: number 2 loads
// "Scenes/DailyChallengeV2/Layer2.ksb". A finished campaign gives an empty node, not null.
kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    const std::optional<Stage> stage = context_->GetQuestionController()->GetStage();
    if (!stage)
        return kiln::Node::create();
    return loader_->Create("Scenes/DailyChallengeV2/Layer" + std::to_string(stage->number) + ".ksb", size);
}

// Adds the campaign's entry to another screen's loader. That loader may outlive the play-through,
// which is why the handlers hold the campaign weakly.
void LayerFactory::BindLoader(Loader& loader, std::function<void()> openScreen) const
{
    const Locks locks{context_.Get(), text_.Get()};
    // Calling an empty std::function throws, and the start button passes openScreen on without a
    // check, so an empty one is replaced by a function that does nothing.
    if (!openScreen)
        openScreen = [] {};
    loader.RegisterHandler(
        "StoreDailyChallenge2Item",
        locks.Attaching([](const std::shared_ptr<Context>& context, const std::shared_ptr<TextContext>& text)
                        { return StoreItemComponent::Create(context, text); }));
    loader.RegisterHandler(
        "TimerFormatter",
        locks.Attaching([](const std::shared_ptr<Context>&, const std::shared_ptr<TextContext>& text)
                        { return Kiln::FormatterComponent<double>::Create(text->CooldownText); }));
    // The screen opens as the reward of the video, so without a video function the click does
    // nothing. The wait is left as it is.
    loader.RegisterHandler<kiln::ui::Widget>(
        "DC2ActionTransfer",
        locks.Clicking([openScreen](Context& context) { context.RunRewardedAction(kStartAds, openScreen); }));
    loader.RegisterHandler<kiln::ui::Widget>("DC2ActionAlert",
                                             [](kiln::ui::Widget* widget, std::string_view, std::string_view)
                                             { Attach(widget, AlertComponent::Create()); });
    // Unlike the start button, this one clears the wait first and then opens the screen.
    loader.RegisterHandler<kiln::ui::Widget>(
        "DC2RelaxSkipTransfer", locks.Clicking([openScreen](Context& context)
                                               { context.ActivateAdsTimerSkip(kRelaxSkipAds, openScreen); }));
    // Decided once, when the node is loaded: a campaign that finishes later does not hide a node
    // already on screen. If the campaign is gone, the node keeps the visibility its layout gave
    // it.
    loader.RegisterHandler("DC2Visible",
                           [weakContext = locks.context](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (const std::shared_ptr<Context> locked = weakContext.lock())
                                   node->setVisible(!locked->IsFinished());
                           });
}

} // namespace Velmora::DailyChallenge2

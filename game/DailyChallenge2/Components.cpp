// The quiz campaign's node components. Each is owned by its node and holds the campaign's parts by shared
// pointer; the question listeners leave the controller's list when destroyed. Child nodes are found once,
// at load, and kept as borrowed pointers into the component's own subtree. Main thread only.
#include "game/DailyChallenge2/Components.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/DailyChallenge2/Screen.h"
#include "game/DailyChallenge2/TextContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/KilnStudio/HandlerArguments.h"

namespace Velmora::DailyChallenge2
{

namespace
{

using QethGames::Kiln::SetText;

// A null node, or one that is not a widget, fails the cast and is passed over, so callers need no
// check of their own.
void Enable(kiln::Node* node, bool enabled)
{
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(node))
    {
        widget->setEnabled(enabled);
        widget->setTouchEnabled(enabled);
    }
}

} // namespace

// The controller gets a raw pointer to this, which the destructor takes back. Registration happens
// before the derived part is constructed, so a notification sent from inside AddHandler would not
// reach a derived override.
QuestionListener::QuestionListener(std::shared_ptr<QuestionController> controller)
    : controller_(std::move(controller))
{
    if (controller_)
        controller_->AddHandler(this, 0);
}

// Derived members are already gone here, but controller_ belongs to this class and keeps the
// controller alive through RemoveHandler.
QuestionListener::~QuestionListener()
{
    if (controller_)
        controller_->RemoveHandler(this);
}

// ---- The question screen ---------------------------------------------------------------------------------

DailyChallengeGameLayer::DailyChallengeGameLayer(std::shared_ptr<Context> context,
                                                 std::shared_ptr<QuestionController> controller,
                                                 std::shared_ptr<TextContext> text)
    : QuestionListener(std::move(controller)), context_(std::move(context)), text_(std::move(text))
{
}

DailyChallengeGameLayer* DailyChallengeGameLayer::Create(std::shared_ptr<Context> context,
                                                         std::shared_ptr<QuestionController> controller,
                                                         std::shared_ptr<TextContext> text)
{
    // With std::nothrow a failed allocation hands null to Kiln::Initialized instead of throwing;
    // the other Create functions here do the same.
    return Kiln::Initialized(new (std::nothrow) DailyChallengeGameLayer(
        std::move(context), std::move(controller), std::move(text)));
}

// Fills the screen from the controller's current question directly, without waiting for the next
// change notification.
void DailyChallengeGameLayer::OnLoad()
{
    InitAnswerController();
    OnQuestionChanged();
}

// The position in the search result becomes the answer index: the first "AnswerPanel" gets 0, the
// second 1, matching Question::answers. A panel without the component is skipped but still uses up
// its index, so the order of panels in the layout decides which answer appears where.
void DailyChallengeGameLayer::InitAnswerController()
{
    std::vector<kiln::Node*> panels;
    QethGames::Kiln::FindNodes(getOwner(), "AnswerPanel", panels);
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (auto* panel = QethGames::Kiln::GetComponent<AnswerPanelComponent>(panels[i]))
        {
            // The callback holds its own shared pointer to the controller and not this layer, so
            // it stays valid even if the panel outlives the layer.
            panel->SetAnswerCallback([controller = controller_](int answer) { controller->Answer(answer); });
            panel->ShowAnswer(static_cast<int>(i));
        }
}

void DailyChallengeGameLayer::OnQuestionChanged()
{
    kiln::Node* node = QethGames::Kiln::FindNode(getOwner(), "TextText");
    const std::optional<Question> question = controller_->GetQuestion();
    // Without a current question the previous text stays on screen.
    if (node == nullptr || !question)
        return;
    SetText(node, text_->QuestionText(question->number));
    QethGames::Kiln::RunLayoutPass(node);
}

AnswerPanelComponent::AnswerPanelComponent(std::shared_ptr<QuestionController> controller,
                                           std::shared_ptr<TextContext> text)
    : QuestionListener(std::move(controller)), text_(std::move(text))
{
}

AnswerPanelComponent* AnswerPanelComponent::Create(std::shared_ptr<QuestionController> controller,
                                                   std::shared_ptr<TextContext> text)
{
    return Kiln::Initialized(new (std::nothrow) AnswerPanelComponent(std::move(controller), std::move(text)));
}

// Has to run before ShowAnswer: it finds the child nodes that ShowAnswer writes to, and its last
// step switches the button off, which would undo an answer shown earlier.
void AnswerPanelComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    icon_ = QethGames::Kiln::FindNode(owner, "IconAnswer");
    label_ = QethGames::Kiln::FindNode(owner, "Text");
    coins_ = QethGames::Kiln::FindNode(owner, "CoinsText");
    button_ = QethGames::Kiln::FindNode(owner, "Button");
    auto* button = dynamic_cast<kiln::ui::Widget*>(button_);
    if (button == nullptr)
        return;
    // answer_ and callback_ are read at the moment of the click, so this single listener follows
    // later ShowAnswer calls. A click before both are set does nothing.
    button->addClickEventListener(
        [this](kiln::Ref*)
        {
            if (answer_ && callback_)
                callback_(*answer_);
        });
    QethGames::Kiln::PlayAnimation(owner, "Normal", false);
    SetButtonEnabled(false);
}

void AnswerPanelComponent::SetButtonEnabled(bool enabled)
{
    Enable(button_, enabled);
}

// Takes a zero-based index and asks the controller for the current stage and question on each
// call. With two answers, 0 and 1 fill the panel, while 2 or -1 only switches the button off and
// leaves the old icon and texts in place.
void AnswerPanelComponent::ShowAnswer(int answer)
{
    answer_ = answer;
    const std::optional<Stage> stage = controller_->GetStage();
    const std::optional<Question> question = controller_->GetQuestion();
    // A panel beyond the question's answers offers nothing.
    if (!stage || !question || answer < 0 || answer >= static_cast<int>(question->answers.size()))
    {
        SetButtonEnabled(false);
        return;
    }
    const Answer& shown = question->answers[static_cast<std::size_t>(answer)];
    // Stage 2 is the one catalogue row with answerImages 0; its panels leave the icon untouched.
    if (stage->answerImages == 1)
        if (auto* image = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(icon_))
        {
            const bool wasVisible = icon_->isVisible();
            image->Set(text_->AnswerImage(stage->number, question->number, answer));
            // An icon hidden both before and after Set is shown here; one that Set itself has just
            // hidden stays hidden.
            if (!wasVisible && !icon_->isVisible())
                icon_->setVisible(true);
        }
    // The price is negated to read as a cost: 500 reaches the formatter as -500.
    SetText(coins_, text_->CoinsFormatter(Coins{-shown.price.Get()}));
    SetText(label_, text_->AnswerText(stage->number, question->number, answer));
    SetButtonEnabled(true);
    QethGames::Kiln::RunLayoutPass(getOwner());
}

AnswerControllerComponent::AnswerControllerComponent(std::shared_ptr<QuestionController> controller,
                                                     std::shared_ptr<TextContext> text)
    : QuestionListener(std::move(controller)), text_(std::move(text))
{
}

AnswerControllerComponent* AnswerControllerComponent::Create(std::shared_ptr<QuestionController> controller,
                                                             std::shared_ptr<TextContext> text)
{
    return Kiln::Initialized(new (std::nothrow)
                                 AnswerControllerComponent(std::move(controller), std::move(text)));
}

// If the image component, the stage or the question is missing, the previous picture stays.
void AnswerControllerComponent::OnQuestionChanged()
{
    auto* image = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(
        QethGames::Kiln::FindNode(getOwner(), "IconQuestion"));
    const std::optional<Stage> stage = controller_->GetStage();
    const std::optional<Question> question = controller_->GetQuestion();
    if (image != nullptr && stage && question)
        image->Set(text_->QuestionImage(stage->number, question->number));
}

TaskPanelComponent::TaskPanelComponent(std::shared_ptr<QuestionController> controller)
    : QuestionListener(std::move(controller))
{
}

TaskPanelComponent* TaskPanelComponent::Create(std::shared_ptr<QuestionController> controller)
{
    return Kiln::Initialized(new (std::nothrow) TaskPanelComponent(std::move(controller)));
}

// mission_ has to be found first, because OnQuestionChanged, called here to fill the panel at
// load, writes the stage number through it.
void TaskPanelComponent::OnLoad()
{
    mission_ = QethGames::Kiln::FindNode(getOwner(), "MissionLabel");
    OnQuestionChanged();
}

void TaskPanelComponent::OnQuestionChanged()
{
    const std::optional<Stage> stage = controller_->GetStage();
    if (!stage)
        return;
    // The formatter receives the stage number less one: 0 for stage 1, 4 for stage 5.
    if (auto* title = Kiln::FormatterComponent<int>::Of(mission_))
        title->Set(stage->number - 1);
    if (auto* reward =
            Kiln::FormatterComponent<Coins>::Of(QethGames::Kiln::FindNode(getOwner(), "WinCoinsText")))
        reward->Set(stage->reward);
}

// The base is initialised before the members, so the controller is read from context before
// std::move empties the parameter. The context must not be null, which Create checks before
// constructing.
QuestionPanelComponent::QuestionPanelComponent(std::shared_ptr<Context> context,
                                               std::unique_ptr<QuestionFactory> factory)
    : QuestionListener(context->GetQuestionController()), context_(std::move(context)),
      factory_(std::move(factory))
{
}

QuestionPanelComponent::~QuestionPanelComponent() = default;

QuestionPanelComponent* QuestionPanelComponent::Create(std::shared_ptr<Context> context,
                                                       std::unique_ptr<QuestionFactory> factory)
{
    if (!context || !factory)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow)
                                 QuestionPanelComponent(std::move(context), std::move(factory)));
}

// The stage starts at load and not in the constructor: by now this component is registered, so
// notifications caused by the start reach its own overrides.
void QuestionPanelComponent::OnLoad()
{
    controller_->StartStage();
}

// Question numbers count from 1, so 6 is index 5, the first question of the second half. The
// dialog opens only while the context still reports seconds left.
void QuestionPanelComponent::OnQuestionChanged()
{
    const std::optional<Question> question = controller_->GetQuestion();
    if (context_->GetSecondsLeft() > 0.0 && question && question->number == 6)
        (void)factory_->RelaxDialog();
}

// Failing stage 2 has its own dialog; other results, such as failing stage 3 or completing stage
// 2, go to Dialog. The completed flag is not passed on, so the dialogs get the outcome through the
// controller's answer state.
void QuestionPanelComponent::OnStageFinished(bool completed)
{
    const std::optional<Stage> stage = controller_->GetStage();
    if (!stage)
        return;
    // The dialog belongs to the presenter; the factory's result is only for callers that look at it.
    if (!completed && stage->number == 2)
        (void)factory_->Fail2StageDialog(controller_->GetAnswerState());
    else
        (void)factory_->Dialog(controller_->GetAnswerState());
}

// ---- The result dialogs ----------------------------------------------------------------------------------

WinDialogComponent::WinDialogComponent(std::shared_ptr<QuestAnsverState> answers,
                                       std::shared_ptr<TextContext> text, std::shared_ptr<Context> context)
    : answers_(std::move(answers)), text_(std::move(text)), context_(std::move(context))
{
}

WinDialogComponent* WinDialogComponent::Create(std::shared_ptr<QuestAnsverState> answers,
                                               std::shared_ptr<TextContext> text,
                                               std::shared_ptr<Context> context)
{
    if (!answers || !text || !context)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow)
                                 WinDialogComponent(std::move(answers), std::move(text), std::move(context)));
}

// The result key comes from the shared answer state, but the reward is read from the context when
// the dialog loads.
void WinDialogComponent::OnLoad()
{
    SetText(getOwner(), "Descr", text_->ResultText(answers_->resultKey));
    SetText(getOwner(), "CoinsText", "+" + text_->CoinsFormatter(context_->GetStageReward()));
}

FailDialogComponent::FailDialogComponent(std::shared_ptr<TextContext> text,
                                         std::shared_ptr<QuestAnsverState> answers)
    : text_(std::move(text)), answers_(std::move(answers))
{
}

FailDialogComponent* FailDialogComponent::Create(std::shared_ptr<TextContext> text,
                                                 std::shared_ptr<QuestAnsverState> answers)
{
    if (!answers || !text)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) FailDialogComponent(std::move(text), std::move(answers)));
}

void FailDialogComponent::OnLoad()
{
    SetText(getOwner(), "Descr", text_->ResultText(answers_->resultKey));
    // The total is written out, so 7 right answers read "7/10"; it has to change together with
    // kQuestions in the catalogue.
    SetText(getOwner(), "RightDescr", std::to_string(answers_->rightAnswers) + "/10");
}

// ---- The challenges screen's entry -----------------------------------------------------------------------

class StoreItemComponent::Impl : public IRemoteSchedulerHandler
{
public:
    // The calendar keeps a raw pointer to this object. That is why the destructor removes it and
    // copying is deleted: a copy would not be registered, yet would call RemoveHandler on
    // destruction. A null calendar is accepted and counts as having no server time.
    Impl(StoreItemComponent& component, std::shared_ptr<RemoteCalendar> calendar)
        : component_(component), calendar_(std::move(calendar))
    {
        if (calendar_)
            calendar_->AddHandler(this, 0);
    }
    ~Impl() override
    {
        if (calendar_)
            calendar_->RemoveHandler(this);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The flag is ignored: each report refreshes the state at once, while the cooldown text waits
    // for the timer.
    void OnSynchronized(bool) override { component_.UpdateState(); }
    bool HasServerTime() const { return calendar_ && calendar_->synchronized; }

private:
    // Stays valid because the component owns this object through impl_.
    StoreItemComponent& component_;
    std::shared_ptr<RemoteCalendar> calendar_;
};

// Impl takes the calendar through the member context_, since the parameter has been moved from by
// then. Members are initialised in declaration order, so context_ has to stay declared before
// impl_.
StoreItemComponent::StoreItemComponent(std::shared_ptr<Context> context, std::shared_ptr<TextContext> text)
    : context_(std::move(context)), text_(std::move(text)),
      impl_(std::make_unique<Impl>(*this, context_->GetCalendar()))
{
}

// Defaulted here, where Impl is a complete type, because unique_ptr cannot delete an incomplete
// one.
StoreItemComponent::~StoreItemComponent() = default;

StoreItemComponent* StoreItemComponent::Create(std::shared_ptr<Context> context,
                                               std::shared_ptr<TextContext> text)
{
    if (!context || !text)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) StoreItemComponent(std::move(context), std::move(text)));
}

void StoreItemComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    SetText(owner, "RewardText", text_->CoinsFormatter(context_->GetStageReward()));
    // The remaining time runs down without a notification, so a repeating timer polls it. The two
    // direct calls after it show the right state without waiting for the first tick.
    owner->schedule(
        [this](float)
        {
            UpdateState();
            UpdateCooldown();
        },
        0.5f, kTimerKey);
    UpdateState();
    UpdateCooldown();
}

// The lock takes precedence over the countdown. With 90 seconds left "Timer" plays, followed by
// "RelaxSkip" on the same nodes if the skip is offered, so that order matters; at 0 "Normal" plays
// and the button is enabled.
void StoreItemComponent::UpdateState()
{
    kiln::Node* owner = getOwner();
    // Impl registers with the calendar during construction, so a report could arrive before the
    // component has an owner.
    if (owner == nullptr)
        return;
    if (context_->IsLocked())
    {
        KilnStudio::PlayAnimationRecursive(owner, "Lock");
        return;
    }
    if (context_->GetSecondsLeft() > 0.0)
    {
        KilnStudio::PlayAnimationRecursive(owner, "Timer");
        if (context_->IsRelaxSkipOffered())
            KilnStudio::PlayAnimationRecursive(owner, "RelaxSkip");
    }
    else
        KilnStudio::PlayAnimationRecursive(owner, "Normal");
    // The comparison is exact: the button relies on GetSecondsLeft returning 0.0, not a tiny or
    // negative remainder, once the wait is over.
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "Button")))
        button->setEnabled(context_->GetSecondsLeft() == 0.0);
}

// Until the calendar is synchronised the text keeps its earlier content; afterwards it follows the
// context down to 0.
void StoreItemComponent::UpdateCooldown()
{
    if (!impl_->HasServerTime())
        return;
    if (auto* cooldown =
            Kiln::FormatterComponent<double>::Of(QethGames::Kiln::FindNode(getOwner(), "CooldownText")))
        cooldown->Set(context_->GetSecondsLeft());
}

AlertComponent* AlertComponent::Create()
{
    return Kiln::Initialized(new (std::nothrow) AlertComponent());
}

// The click is taken on the owner, while the animation plays on its "Alert" child. An owner that
// is not a widget gets no listener, and without the child a click does nothing.
void AlertComponent::OnLoad()
{
    alert_ = QethGames::Kiln::FindNode(getOwner(), "Alert");
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(getOwner()))
        widget->addClickEventListener(
            [this](kiln::Ref*)
            {
                if (alert_ != nullptr)
                    QethGames::Kiln::PlayAnimation(alert_, "Play", false);
            });
}

} // namespace Velmora::DailyChallenge2

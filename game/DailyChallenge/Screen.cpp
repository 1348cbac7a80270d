/*
 * Shows the challenge on the main screen and in its dialog, and turns presses into calls on
 * TimedChallenge. Layouts name handlers; the node loader runs the one registered under that name,
 * which attaches a component to the node, and the component fills in its texts in OnLoad. The
 * components share one ScreenContext, which carries the challenge and the text formatters, and
 * hold it weakly, so a screen that outlives it goes quiet. Countdown labels are refreshed once a
 * second, while the dialog's panels also follow the scheduler's events. LayerFactory must bind its
 * handlers before it loads a dialog, which its constructor does.
 */
#include "game/DailyChallenge/Screen.h"

#include <array>
#include <new>
#include <optional>
#include <utility>

#include "base/HandlerRegistration.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Text/Format.h"
#include "game/Animation/AnimationContext.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::DailyChallenge
{

namespace
{

constexpr kiln::Logger logger{"DAILYCHALLENGE"};

// The job icon sheets by the challenge's icon category.
constexpr std::array<const char*, 7> kJobAtlases{"Job1Icons.plist", "Job2Icons.plist", "Job3Icons.plist",
                                                 "Job4Icons.plist", "Job5Icons.plist", "Job6Icons.plist",
                                                 "Job7Icons.plist"};
// Equals the first job group plus kIconOffset, 1 + 6, in Challenge.cpp; the two must change
// together.
constexpr int kFirstJobCategory = 7;

using QethGames::Kiln::SetText;

// Only a formatter of type T is looked for, so the caller's type must match the one the layout
// attached: int for counts and minutes, double for times. Without one the node keeps its text.
template <class T> void SetValue(kiln::Node* node, T value)
{
    if (auto* formatter = Kiln::FormatterComponent<T>::Of(node))
        formatter->Set(value);
}

double Positive(double seconds)
{
    return seconds > 0.0 ? seconds : 0.0;
}

// Whole seconds of a time, 0 for one that is not positive or not finite.
long long WholeSeconds(double seconds)
{
    // The upper bound keeps the cast within long long, since converting a larger double is
    // undefined; NaN fails the first comparison.
    return seconds > 0.0 && seconds < 1e15 ? static_cast<long long>(seconds) : 0;
}

// Prints 3725 seconds as 1, 2, 5 with hours and as 2, 5 without: the pattern without hours drops
// them, which suits challenges of at most 50 minutes. The pattern with hours does not wrap at a
// day, so a full cooldown prints 24, 0, 0.
struct ClockPattern
{
    QethGames::Text::Format::Parsed parsed;
    bool hours = false;
    std::string Print(double seconds) const
    {
        const long long whole = WholeSeconds(seconds);
        const int minutes = static_cast<int>(whole / 60 % 60);
        const int rest = static_cast<int>(whole % 60);
        if (hours)
            return parsed.Print(static_cast<int>(whole / 3600), minutes, rest);
        return parsed.Print(minutes, rest);
    }
};

// Holds the parsed text so that it is parsed once, when the context is made, and not for each
// value printed.
template <class Arg> struct Pattern
{
    QethGames::Text::Format::Parsed parsed;
    std::string Print(Arg value) const { return parsed.Print(value); }
};

// A missing node, or one that is not a widget, gets no listener and raises no error, so a layout
// may leave the button out.
void OnClick(kiln::Node* node, std::function<void()> action)
{
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(node))
        button->addClickEventListener([action = std::move(action)](kiln::Ref*) { action(); });
}

// ---- Components ------------------------------------------------------------------------------------------

template <class T> class Loadable : public QethGames::Kiln::Component<T>, public QethGames::Kiln::ILoadable
{
public:
    template <class... Args> [[nodiscard]] static T* Create(Args&&... args)
    {
        return Kiln::Initialized(new (std::nothrow) T(std::forward<Args>(args)...));
    }
};

// The main screen's challenge button and its countdown label.
class MainButton : public Loadable<MainButton>
{
public:
    explicit MainButton(std::weak_ptr<ScreenContext> context) : context_(std::move(context)) {}

    // Gives the label its own time formatter for the running countdown, then refreshes at once,
    // because the first scheduled call comes only after a second. Without a live context nothing
    // is scheduled and the button does nothing.
    void OnLoad() override
    {
        kiln::Node* node = getOwner();
        const std::shared_ptr<ScreenContext> context = context_.lock();
        if (node == nullptr || !context)
            return;
        label_ = QethGames::Kiln::FindNode(node, "ButtonLabel");
        if (label_ != nullptr)
            if (auto* component = Kiln::FormatterComponent<double>::Create(context->time))
                label_->addComponent(component);
        node->schedule([this](float) { Update(); }, 1.0f, "UpdateButtonLabel");
        Update();
        // The click holds the context weakly and not this component, so it needs nothing of the
        // component when it runs.
        OnClick(QethGames::Kiln::FindNode(node, "Button"),
                [weak = context_]
                {
                    if (const std::shared_ptr<ScreenContext> locked = weak.lock())
                        locked->Press();
                });
    }

private:
    void Update()
    {
        const std::shared_ptr<ScreenContext> context = context_.lock();
        if (label_ == nullptr || !context)
            return;
        const TimedChallenge& challenge = *context->GetChallenge();
        // Shown first for every state; Idle alone hides it again below.
        if (kiln::Node* parent = label_->getParent())
            parent->setVisible(true);
        switch (challenge.GetChallengeState())
        {
        case ChallengeState::Idle:
            if (kiln::Node* parent = label_->getParent())
                parent->setVisible(false);
            break;
        case ChallengeState::Cooldown:
            // Printed through the context, as the label's own formatter has no hours and a
            // cooldown can last a day.
            SetText(label_, context->cooldown(Positive(challenge.GetScheduler()->GetCooldownRemaining())));
            break;
        case ChallengeState::Active:
            SetValue(label_, Positive(challenge.GetScheduler()->GetChallengeRemaining()));
            break;
        case ChallengeState::Completed:
            SetText(label_, context->Localized("DailyChallenge.TakeReward", ""));
            break;
        case ChallengeState::Disabled:
            break;
        }
    }

    std::weak_ptr<ScreenContext> context_;
    kiln::Node* label_ = nullptr;
};

// A button of the main screen that presses the challenge.
class PressButton : public Loadable<PressButton>
{
public:
    explicit PressButton(std::weak_ptr<ScreenContext> context) : context_(std::move(context)) {}

    // No check on load: the context is looked up at the press, and a press after it is gone does
    // nothing.
    void OnLoad() override
    {
        OnClick(getOwner(),
                [weak = context_]
                {
                    if (const std::shared_ptr<ScreenContext> locked = weak.lock())
                        locked->Press();
                });
    }

private:
    std::weak_ptr<ScreenContext> context_;
};

// One of the four levels: its number and its coins.
class LevelItem : public Loadable<LevelItem>
{
public:
    LevelItem(std::weak_ptr<ScreenContext> context, int number)
        : context_(std::move(context)), number_(number)
    {
    }

    void OnLoad() override
    {
        const std::shared_ptr<ScreenContext> context = context_.lock();
        if (!context)
            return;
        SetText(getOwner(), "DayText", context->level(number_));
        // Levels are numbered from 1 on screen but from 0 in the table: number 3 reads row 2,
        // 30000 coins.
        SetText(getOwner(), "Text",
                context->coins(Coins(context->GetChallenge()->GetLevelReward(number_ - 1))));
    }

private:
    std::weak_ptr<ScreenContext> context_;
    int number_ = 1;
};

// Listens to the challenge's windows for as long as the component lives.
template <class T> class SchedulerListener : public Loadable<T>, public ISchedulerHandler
{
protected:
    // The registration is a member, so it ends with the component and the scheduler keeps no
    // pointer to a deleted one. It is made only while the context lives; otherwise no events
    // arrive.
    explicit SchedulerListener(std::weak_ptr<ScreenContext> context) : context_(std::move(context))
    {
        if (const std::shared_ptr<ScreenContext> locked = context_.lock())
            registration_ = HandlerRegistration<Scheduler, ISchedulerHandler>(
                locked->GetChallenge()->GetScheduler(), this);
    }

    std::weak_ptr<ScreenContext> context_;
    HandlerRegistration<Scheduler, ISchedulerHandler> registration_;
};

// The challenged job with its time, icon and reward.
class JobComponent : public SchedulerListener<JobComponent>
{
public:
    explicit JobComponent(std::weak_ptr<ScreenContext> context) : SchedulerListener(std::move(context)) {}

    void OnLoad() override { Show(); }
    // The offered job and level may have moved by the end of the cooldown, so the texts are read
    // again.
    void OnCooldownFinished() override { Show(); }

private:
    void Show()
    {
        const std::shared_ptr<ScreenContext> context = context_.lock();
        kiln::Node* node = getOwner();
        if (!context || node == nullptr)
            return;
        const TimedChallenge& challenge = *context->GetChallenge();
        SetText(node, "TextJob", context->JobTitle());
        SetValue(QethGames::Kiln::FindNode(node, "TextTime"), challenge.GetChallengeMinutes());
        if (auto* image =
                QethGames::Kiln::GetComponent<Kiln::ItemComponent>(QethGames::Kiln::FindNode(node, "Image")))
            image->Set(challenge.GetJobId());
        SetText(node, "RewardText", context->coins(Coins(challenge.GetCurrentReward())));
    }
};

// The start panel: the challenges left, the start button and the two timers.
class RewardComponent : public SchedulerListener<RewardComponent>
{
public:
    explicit RewardComponent(std::weak_ptr<ScreenContext> context) : SchedulerListener(std::move(context)) {}

    // Both labels are looked up before the first UpdateDuration, which writes to them. Texts come
    // first and Refresh last, so the layout pass sees the final contents.
    void OnLoad() override
    {
        kiln::Node* node = getOwner();
        const std::shared_ptr<ScreenContext> context = context_.lock();
        if (node == nullptr || !context)
            return;
        SetValue(QethGames::Kiln::FindNode(node, "ChallengeText"),
                 context->GetChallenge()->GetRemainingChallenges());
        time_ = QethGames::Kiln::FindNode(node, "TimeLabel");
        cooldown_ = QethGames::Kiln::FindNode(node, "CooldownLabel");
        node->schedule([this](float) { UpdateDuration(); }, 1.0f, "UpdateDurationLabel");
        UpdateDuration();
        OnClick(QethGames::Kiln::FindNode(node, "AcceptButton"),
                [this]
                {
                    if (const std::shared_ptr<ScreenContext> locked = context_.lock())
                        locked->GetChallenge()->StartChallenge();
                    // The scheduler raises no event when a challenge starts, so the panel brings
                    // itself up to date here; that also disables the button, which must not start
                    // a second one.
                    Refresh();
                });
        Refresh();
    }
    void OnChallengeTimer() override { Changed(); }
    void OnCooldownFinished() override { Changed(); }

private:
    void Changed()
    {
        UpdateDuration();
        Refresh();
    }

    void Refresh()
    {
        UpdateState();
        QethGames::Kiln::RunLayoutPass(getOwner());
    }

    // One label is written per call. Active and Cooldown count down; every other state shows the
    // full length of the level's challenge, 960 seconds on the first level.
    void UpdateDuration()
    {
        const std::shared_ptr<ScreenContext> context = context_.lock();
        if (!context)
            return;
        const TimedChallenge& challenge = *context->GetChallenge();
        switch (challenge.GetChallengeState())
        {
        case ChallengeState::Active:
            if (auto* label = dynamic_cast<kiln::ui::Text*>(time_))
            {
                label->setTextColor(kiln::Color4B(113, 248, 99, 255));
                label->enableOutline(kiln::Color4B(4, 95, 51, 255), 4);
            }
            SetValue(time_, Positive(challenge.GetScheduler()->GetChallengeRemaining()));
            break;
        case ChallengeState::Cooldown:
            SetValue(cooldown_, Positive(challenge.GetScheduler()->GetCooldownRemaining()));
            break;
        default:
            SetValue(time_, challenge.GetScheduler()->GetChallengeDuration());
            break;
        }
    }

    // Idle is the one state in which a start is allowed, and this button is where that rule is
    // kept. Every state but the cooldown shares the timer's Active look.
    void UpdateState()
    {
        const std::shared_ptr<ScreenContext> context = context_.lock();
        kiln::Node* node = getOwner();
        if (!context || node == nullptr)
            return;
        const ChallengeState state = context->GetChallenge()->GetChallengeState();
        if (auto* accept = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(node, "AcceptButton")))
        {
            accept->setTouchEnabled(state == ChallengeState::Idle);
            accept->setBright(state == ChallengeState::Idle);
            if (state == ChallengeState::Idle)
                QethGames::Kiln::PlayAnimation(accept, "Idle", true);
            else
                QethGames::Kiln::PlayAnimation(accept, "Disable", false);
        }
        QethGames::Kiln::PlayAnimation(QethGames::Kiln::FindNode(node, "Timer"),
                                       state == ChallengeState::Cooldown ? "Cooldown" : "Active", false);
    }

    kiln::Node* time_ = nullptr;
    kiln::Node* cooldown_ = nullptr;
};

// A decimal level index; an empty argument gives 0.
std::optional<int> LevelIndex(std::string_view argument)
{
    if (argument.empty())
        return 0;
    // Two digits at most keep the value under 100, so it cannot overflow; whether such a level
    // exists is for the caller to check.
    if (argument.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const char digit : argument)
    {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

template <class T> void Attach(kiln::Node* node, T* component)
{
    if (node != nullptr && component != nullptr)
        node->addComponent(component);
}

} // namespace

// With two levels completed, index 0 gives CompletedLeft, 1 Completed, 2 Active and 3 Idle; with
// all four completed none is Active. The end items have their own completed animations. The
// strings name animations of the layout and must match it letter for letter.
std::string_view LevelAnimation(int index, int completed)
{
    if (index < completed)
        return index == 0 ? "CompletedLeft" : index == 3 ? "CompletedRigth" : "Completed";
    return index == completed ? "Active" : "Idle";
}

// ---- The context -----------------------------------------------------------------------------------------

ScreenContext::ScreenContext(std::shared_ptr<TimedChallenge> challenge,
                             std::shared_ptr<Scene::Presenter> presenter,
                             std::shared_ptr<AnimationContext> animation,
                             const std::shared_ptr<TextContext>& text)
    : challenge_(std::move(challenge)), presenter_(std::move(presenter)), animation_(std::move(animation)),
      text_(text)
{
    // The coins formatter comes from the text context alone, while the patterns below fall back to
    // their own key, so a missing translation is visible on screen instead of blank.
    if (text_)
        coins = text_->ResolveCoinsFormatter();
    time = ClockPattern{
        QethGames::Text::Format::Parsed(Localized("DailyChallenge.TimeFormat", "DailyChallenge.TimeFormat")),
        false};
    cooldown = ClockPattern{QethGames::Text::Format::Parsed(
                                Localized("DailyChallenge.CooldownFormat", "DailyChallenge.CooldownFormat")),
                            true};
    minutes = Pattern<int>{
        QethGames::Text::Format::Parsed(Localized("DailyChallenge.Text3", "DailyChallenge.Text3"))};
    remaining = Pattern<int>{
        QethGames::Text::Format::Parsed(Localized("DailyChallenge.Remaining", "DailyChallenge.Remaining"))};
    level = Pattern<int>{
        QethGames::Text::Format::Parsed(Localized("DailyBonusDayFormat", "DailyBonusDayFormat"))};
}

// Text context, localization and key may each be missing, and each case gives the fallback. The
// result is copied into a string, so it does not depend on the localization staying loaded.
std::string ScreenContext::Localized(std::string_view key, std::string_view fallback) const
{
    if (text_)
        if (const std::shared_ptr<Text::Localization> localization = text_->GetLocalization())
            if (const std::optional<std::string_view> found = localization->Find(key))
                return std::string(*found);
    return std::string(fallback);
}

std::string ScreenContext::JobTitle() const
{
    const std::string& id = challenge_->GetJobId();
    if (text_)
        if (const std::shared_ptr<const Text::TextDictionary> titles = text_->GetItemsTitles())
            if (const auto found = titles->find(id); found != titles->end())
                return std::string(found->second);
    return {};
}

void ScreenContext::Press() const
{
    // Read once, before any action: GetReward changes the state, yet one press still does one
    // thing. IdlePressed covers Idle and Active, WaitingPressed the cooldown, and both tell the
    // handlers before the dialog is built.
    switch (challenge_->GetChallengeState())
    {
    case ChallengeState::Idle:
    case ChallengeState::Active:
        challenge_->IdlePressed();
        (void)OpenDialog();
        break;
    case ChallengeState::Cooldown:
        challenge_->WaitingPressed();
        (void)OpenDialog();
        break;
    case ChallengeState::Completed:
        challenge_->GetReward();
        if (animation_)
            (void)animation_->ShowMoneyLayer();
        break;
    case ChallengeState::Disabled:
        break;
    }
}

kiln::Node* ScreenContext::OpenDialog() const
{
    return dialogFactory_ ? dialogFactory_() : nullptr;
}

// ---- The layer factory -----------------------------------------------------------------------------------

LayerFactory::LayerFactory(std::shared_ptr<ScreenContext> context,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : context_(std::move(context)),
      loader_(loader ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                     : std::make_shared<QethGames::KilnStudio::NodeLoader>())
{
    // Bound to the factory's own loader, copied from the given one in the constructor, so the
    // challenge's names are not registered on the loader the caller passed in.
    BindNodeLoader(context_, *loader_);
}

// The handlers run later, whenever a layout loads, so those that attach components take the
// context weakly and look at it then. The formatters are chosen here, once, from the context's
// members; without a context the empty ones take their place.
void LayerFactory::BindNodeLoader(const std::shared_ptr<ScreenContext>& context,
                                  QethGames::KilnStudio::NodeLoader& loader)
{
    // Without a context every name is known and attaches nothing.
    const std::weak_ptr<ScreenContext> weak = context;
    const QethGames::Text::Formatter<int> noCount;
    const QethGames::Text::Formatter<double> noTime;
    loader.RegisterHandler("DailyChallengeMinuteMessage",
                           Kiln::AttachingFormatter(context ? context->minutes : noCount));
    loader.RegisterHandler("DailyChallengeCountLabel",
                           Kiln::AttachingFormatter(context ? context->remaining : noCount));
    loader.RegisterHandler("DailyChallengeTimer", Kiln::AttachingFormatter(context ? context->time : noTime));
    loader.RegisterHandler("DailyChallengeCooldownTimer",
                           Kiln::AttachingFormatter(context ? context->cooldown : noTime));
    loader.RegisterHandler("DailyChallengeRewardComponent",
                           [weak](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (!weak.expired())
                                   Attach(node, RewardComponent::Create(weak));
                           });
    loader.RegisterHandler("DailyChallengeJobComponent",
                           [weak](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (!weak.expired())
                                   Attach(node, JobComponent::Create(weak));
                           });
    // The sheet of the job challenged when the layout loads: the job moves with the player's career.
    loader.RegisterHandler(
        "DailyChallengeWorkImage",
        [weak](kiln::Node* node, std::string_view, std::string_view)
        {
            const std::shared_ptr<ScreenContext> locked = weak.lock();
            // The first job group has category 7 and gives sheet 0. A missing context gives -1 and
            // a job without icons 18 - 7 = 11; both fall outside the table and leave the node
            // without an image component.
            const int category =
                locked ? locked->GetChallenge()->GetJobIconCategory() - kFirstJobCategory : -1;
            if (category < 0 || category >= static_cast<int>(kJobAtlases.size()))
                return;
            Attach(node, Kiln::ImageComponent::Create(std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
                             "$0.png", QethGames::Kiln::SpriteAtlas::Create(
                                           kJobAtlases[static_cast<std::size_t>(category)]))));
        });
    loader.RegisterHandler("Item",
                           [weak](kiln::Node* node, std::string_view, std::string_view argument)
                           {
                               const std::shared_ptr<ScreenContext> locked = weak.lock();
                               const std::optional<int> index = LevelIndex(argument);
                               // Checked before the context, so a bad argument in the layout is
                               // logged even when there is no challenge to show. Only 0 to 3 pass.
                               KILN_CHECK_RETURN(index.has_value() && *index < 4, , logger,
                                                 "\"Item({})\" refused: not a level", argument);
                               if (!locked)
                                   return;
                               // Turns the remaining count back into the completed one: 3
                               // remaining means 1 completed, so item 0 is done and item 1 active.
                               const int completed = 4 - locked->GetChallenge()->GetRemainingChallenges();
                               QethGames::Kiln::PlayAnimation(node, LevelAnimation(*index, completed), false);
                               Attach(node, LevelItem::Create(weak, *index + 1));
                           });
}

// Registers on the main screen's loader, apart from the dialog's handlers. The components are
// attached even if the context is gone, since they check it themselves when they load or are
// pressed.
void LayerFactory::BindMainScreen(const std::shared_ptr<ScreenContext>& context,
                                  QethGames::KilnStudio::NodeLoader& loader)
{
    const std::weak_ptr<ScreenContext> weak = context;
    loader.RegisterHandler("DailyChallengeMainBtnComponent",
                           [weak](kiln::Node* node, std::string_view, std::string_view)
                           { Attach(node, MainButton::Create(weak)); });
    loader.RegisterHandler("DailyChallengeButton",
                           [weak](kiln::Node* node, std::string_view, std::string_view)
                           { Attach(node, PressButton::Create(weak)); });
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
LayerFactory::MakeLoader(Scene::DialogComponent* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, context_->GetPresenter(), ScreenContext::kDialogName);
}

// The dialog component comes first, because the loader made from it is needed to load the layout;
// it is attached once the node exists and shown last, when the node carries it. Null means one of
// the two steps failed and was logged.
kiln::Node* LayerFactory::Create() const
{
    const std::shared_ptr<Scene::Presenter>& presenter = context_->GetPresenter();
    Scene::DialogComponent* dialog = Scene::DialogComponent::Create(presenter, ScreenContext::kDialogName);
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the challenge dialog could not be made");
    // Holds a reference while no node owns the component, through the layout load and the early
    // return.
    const kiln::RefPtr<Scene::DialogComponent> keep(dialog);
    Scene::PresentableNode* node =
        Scene::LoadDialogLayout(presenter, MakeLoader(dialog), ScreenContext::kLayout, nullptr);
    KILN_CHECK_RETURN(node != nullptr, nullptr, logger, "the challenge dialog {} did not load",
                      ScreenContext::kLayout);
    node->addComponent(dialog);
    dialog->Show();
    return node;
}

} // namespace Velmora::DailyChallenge

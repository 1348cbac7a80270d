/*
 * Runs the rate-app dialog as a chain of panels, each shown in a freshly loaded frame.
 * DialogFactory loads the frame, puts the panel for a given path in it and hands that panel the
 * answer so far and the callback of whoever waits. The component on the panel turns a button click
 * into an answer and a follow-up factory, and RateDialogLayer::Proceed closes the dialog, reports
 * if asked and opens the next panel with the same answer and callback. PanelStars supplies the
 * rating that decides between the two ways on from the stars panel.
 */
#include "game/RateApp/Dialog.h"

#include <new>
#include <string>
#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "platform/foundation/Bundle.h"

namespace Velmora::RateAppDialog
{

namespace
{

constexpr kiln::Logger logger{"RATEAPP"};

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

// A panel opened through the dialog factory.
struct PanelOpener
{
    // The opener owns a share of the factory, so the factory stays alive for as long as a panel
    // can still open the next one. The path is only a view, and its text must outlive the opener.
    Scene::PresentableNode* Create(const Answer& answer, const ResultCallback& callback) const
    {
        return factory->Create(answer, path, callback);
    }

    std::shared_ptr<DialogFactory> factory;
    std::string_view path;
};

// The panel factory that opens nothing.
struct NoPanel
{
    // An opener that does nothing still makes a non-empty PanelFactory, so Proceed can call it
    // like any other and the chain simply ends.
    Scene::PresentableNode* Create(const Answer&, const ResultCallback&) const { return nullptr; }
};

using QethGames::Kiln::Find;

// Registers a handler that adds a Component to the node, already holding the factories for its two
// ways on. An empty path stands for no further panel. The three names are captured as views, so
// they must outlive the loader's handlers.
template <class Component>
void AddPanelHandler(QethGames::KilnStudio::NodeLoader& loader, std::string_view name,
                     const std::weak_ptr<DialogFactory>& dialogs, std::string_view positive,
                     std::string_view negative)
{
    loader.RegisterHandler(name,
                           [dialogs, positive, negative](kiln::Node* node, std::string_view, std::string_view)
                           {
                               // The factory owns the loader that holds this handler, so a strong
                               // pointer here would be a cycle and neither would ever be freed. If
                               // the factory is gone by the time the node loads, both ways on
                               // become NoPanel.
                               const std::shared_ptr<DialogFactory> factory = dialogs.lock();
                               ConditionFactory next;
                               next.positive = factory != nullptr && !positive.empty()
                                                   ? factory->GetPanelFactory(positive)
                                                   : PanelFactory(NoPanel{});
                               next.negative = factory != nullptr && !negative.empty()
                                                   ? factory->GetPanelFactory(negative)
                                                   : PanelFactory(NoPanel{});
                               if (Component* component = Component::Create(std::move(next)))
                                   (void)node->addComponent(component);
                           });
}

void PlayOnce(kiln::Node* node, std::string_view timeline)
{
    QethGames::Kiln::PlayAnimation(node, timeline, false);
}

} // namespace

// ---- Factory --------------------------------------------------------------------------------------------

DialogFactory::DialogFactory(std::shared_ptr<Scene::Presenter> presenter, const Loader& gameLoader)
    : presenter_(std::move(presenter)),
      loader_(gameLoader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*gameLoader)
                                    : std::make_shared<QethGames::KilnStudio::NodeLoader>())
{
    // Every panel's root is a widget carrying its own handler.
    loader_->RunRootHandlers(true);
}

// The factory must already be owned by a shared_ptr, since shared_from_this needs one; the path is
// kept as a view.
PanelFactory DialogFactory::GetPanelFactory(std::string_view panelPath)
{
    return PanelFactory(PanelOpener{shared_from_this(), panelPath});
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> DialogFactory::MakeLoader()
{
    // Binding waits until a loader is asked for because Bind calls weak_from_this, which is still
    // empty in the constructor. The names go into the factory's own loader, a copy of the game's,
    // not into the game's.
    Bind(*loader_);
    return loader_;
}

void DialogFactory::Bind(QethGames::KilnStudio::NodeLoader& loader)
{
    loader.RegisterFactory<RateDialogLayer>("RateDialogLayer");
    loader.RegisterFactory<PanelStars>("PanelStars");
    const std::weak_ptr<DialogFactory> self = weak_from_this();
    // The last two arguments are the panels after a positive and a negative answer: liking the app
    // leads to the stars, disliking it to the contact panel. The stars and contact panels go on to
    // the end panel only on the positive side, and after the end panel nothing follows.
    AddPanelHandler<RateLikeComponent>(loader, "RateLikeComponent", self, kStarsPanel, kContactPanel);
    AddPanelHandler<RateStarsComponent>(loader, "RateStarsComponent", self, kEndPanel, {});
    AddPanelHandler<RateContactUsComponent>(loader, "RateContactUsComponent", self, kEndPanel, {});
    AddPanelHandler<EndDialogComponent>(loader, "EndDialogComponent", self, {}, {});
    loader.RegisterHandler<kiln::ui::Text>(
        "AppNameLabel", [](kiln::ui::Text* label, std::string_view, std::string_view)
        { label->setString(platform::foundation::mainBundleInfoValue("CFBundleName")); });
}

Scene::PresentableNode* DialogFactory::Create(const Answer& answer, std::string_view panelPath,
                                              const ResultCallback& callback)
{
    // Whoever waits for the answer hears of a dialog that cannot be shown at once.
    const auto fail = [&callback]
    {
        if (callback)
            callback(std::nullopt);
    };
    (void)MakeLoader();
    // The reference keeps the component alive until the frame takes it, and releases it on the
    // early returns.
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, std::string(kDialogName)));
    if (dialog == nullptr)
    {
        logger.warning("the rate-app dialog could not be made");
        fail();
        return nullptr;
    }
    Loader child;
    Scene::PresentableNode* frame =
        Scene::LoadDialogLayout(presenter_, loader_, kFrameLayout,
                                [&](const Loader& made)
                                {
                                    // The layout's loader is tied to this dialog before it builds
                                    // anything, and it is kept because the panel must be created
                                    // with that same loader.
                                    Scene::DialogContext::BindNodeLoader(dialog.get(), made);
                                    child = made;
                                });
    if (frame == nullptr)
    {
        logger.warning("the rate-app frame {} could not be loaded", kFrameLayout);
        fail();
        return nullptr;
    }
    auto* panel = dynamic_cast<RateDialogLayer*>(child->Create(panelPath));
    kiln::Node* anchor = QethGames::Kiln::FindNode(frame, "Anchor");
    // Without the panel or its anchor the wait ends with no answer: the component is not added and
    // Show is not called, though the frame is still returned.
    if (panel == nullptr || anchor == nullptr)
    {
        logger.warning("the rate-app panel {} could not be shown", panelPath);
        fail();
        return frame;
    }
    (void)frame->addComponent(dialog.get());
    anchor->addChild(panel);
    // The panel's middle is placed at the middle of its parent, whatever size the parent has.
    panel->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
    panel->setNormalizedPosition(kiln::Vec2(0.5f, 0.5f));
    // Attach comes before Show, so the hide handler is in place before the dialog can be closed.
    panel->Attach(dialog.get(), callback, answer);
    dialog->Show();
    return frame;
}

// ---- Panels ---------------------------------------------------------------------------------------------

RateDialogLayer* RateDialogLayer::create()
{
    return Kiln::Initialized(new (std::nothrow) RateDialogLayer());
}

void RateDialogLayer::Attach(Scene::DialogComponent* dialog, ResultCallback callback, const Answer& answer)
{
    dialog_ = dialog;
    callback_ = std::move(callback);
    answer_ = answer;
    // Closed any other way, the chain ends with no answer, so that whoever waits hears of it.
    if (dialog_ != nullptr)
        dialog_->SetOnHide(
            [this]
            {
                // Proceed sets this flag before it closes the dialog, so a close that comes from a
                // button sends no empty answer ahead of the real one.
                if (proceeded_)
                    return;
                proceeded_ = true;
                if (callback_)
                    callback_(std::nullopt);
            });
}

void RateDialogLayer::SetAnswer(Status status, bool final)
{
    answer_ = std::make_pair(status, final);
}

// Every button of the chain ends here, after the answer has been set. With report false the answer
// is only carried on to the next panel; with true the callback hears it first, and then the next
// panel opens.
void RateDialogLayer::Proceed(bool report, const PanelFactory& next)
{
    // The dialog may take this panel with it when it closes: keep what the next steps need.
    kiln::RefPtr<RateDialogLayer> keep(this);
    const Answer answer = answer_;
    const ResultCallback callback = callback_;
    // A second click, or one that comes after the dialog was hidden, does nothing, so a panel
    // moves the chain on at most once.
    if (proceeded_)
        return;
    proceeded_ = true;
    if (dialog_ != nullptr)
        dialog_->Close();
    if (report && callback)
        callback(answer);
    // The factory passed in is a member of a component on this panel, so it too relies on the
    // reference taken at the top.
    if (next)
        (void)next(answer, callback);
}

template <class Self> Self* RatePanelComponent<Self>::Create(ConditionFactory factory)
{
    return Kiln::Initialized(new (std::nothrow) Self(std::move(factory)));
}

void RateLikeComponent::OnLoad()
{
    // The component works only on a RateDialogLayer; on any other node it connects no buttons.
    auto* owner = dynamic_cast<RateDialogLayer*>(getOwner());
    if (owner == nullptr)
        return;
    if (kiln::ui::Widget* yes = Find<kiln::ui::Widget>(owner, "ButtonYes"))
        yes->addClickEventListener(
            [this, owner](kiln::Ref*)
            {
                // The answer is stored first because Proceed copies it on entry. It is not final
                // and is not reported here; the next panel receives it.
                owner->SetAnswer(Status::UserLikeApplication, false);
                owner->Proceed(false, factory_.positive);
            });
    if (kiln::ui::Widget* no = Find<kiln::ui::Widget>(owner, "ButtonNo"))
        no->addClickEventListener(
            [this, owner](kiln::Ref*)
            {
                owner->SetAnswer(Status::UserDontLikeApplication, false);
                owner->Proceed(false, factory_.negative);
            });
    layer_ = owner;
}

// The confirming button stays disabled until a star is chosen, while the other one works from the
// start. Both take the same route and differ only in the final flag.
void RateStarsComponent::OnLoad()
{
    auto* owner = dynamic_cast<RateDialogLayer*>(getOwner());
    if (owner == nullptr)
        return;
    kiln::ui::Widget* yes = Find<kiln::ui::Widget>(owner, "ButtonYes");
    const auto answer = [this, owner](bool final)
    {
        // The rating is read at the click, not when the listener is made. Three stars confirmed
        // give DontAskAnymore with final true and take the negative way, which is bound to no
        // panel; four give UserLikeApplication and lead to the end panel. Declining with no star
        // chosen leaves the rating at 0, which counts as low.
        const bool low = rating_ <= 3;
        owner->SetAnswer(low ? Status::DontAskAnymore : Status::UserLikeApplication, final);
        owner->Proceed(true, low ? factory_.negative : factory_.positive);
    };
    if (kiln::ui::Widget* no = Find<kiln::ui::Widget>(owner, "ButtonNo"))
        no->addClickEventListener([answer](kiln::Ref*) { answer(false); });
    if (yes != nullptr)
    {
        yes->addClickEventListener([answer](kiln::Ref*) { answer(true); });
        yes->setEnabled(false);
    }
    if (auto* stars = dynamic_cast<PanelStars*>(QethGames::Kiln::FindNode(owner, "PanelStars")))
        stars->SetOnChanged(
            [this, owner, yes](int count)
            {
                if (yes != nullptr)
                    yes->setEnabled(true);
                // Plays once in place of the "Start" animation, which OnLoad sets going with the
                // flag PlayOnce leaves false.
                PlayOnce(owner, "Idle");
                rating_ = count;
            });
    layer_ = owner;
    QethGames::Kiln::PlayAnimation(owner, "Start", true);
    rating_ = 0;
}

void RateContactUsComponent::OnLoad()
{
    auto* owner = dynamic_cast<RateDialogLayer*>(getOwner());
    if (owner == nullptr)
        return;
    const auto answer = [owner](bool final, const PanelFactory& next)
    {
        const Answer& carried = owner->GetAnswer();
        // The status from the earlier panel is kept and only the final flag is replaced:
        // UserDontLikeApplication with false becomes UserDontLikeApplication with true on
        // ButtonYes. With no earlier answer the status is Unknown.
        owner->SetAnswer(carried ? carried->first : Status::Unknown, final);
        owner->Proceed(true, next);
    };
    if (kiln::ui::Widget* no = Find<kiln::ui::Widget>(owner, "ButtonNo"))
        no->addClickEventListener([this, answer](kiln::Ref*) { answer(false, factory_.negative); });
    if (kiln::ui::Widget* yes = Find<kiln::ui::Widget>(owner, "ButtonYes"))
        yes->addClickEventListener([this, answer](kiln::Ref*) { answer(true, factory_.positive); });
    layer_ = owner;
}

void EndDialogComponent::OnLoad()
{
    auto* owner = dynamic_cast<RateDialogLayer*>(getOwner());
    if (owner == nullptr)
        return;
    // No answer is reported from this step, and as its factory is bound to NoPanel the chain stops
    // after the dialog closes.
    if (kiln::ui::Widget* yes = Find<kiln::ui::Widget>(owner, "ButtonYes"))
        yes->addClickEventListener([this, owner](kiln::Ref*) { owner->Proceed(false, factory_.positive); });
    layer_ = owner;
}

// ---- Stars ----------------------------------------------------------------------------------------------

PanelStars* PanelStars::create()
{
    return Kiln::Initialized(new (std::nothrow) PanelStars());
}

// Stars are numbered from 1, so 3 looks for the node "Star3"; callers skip a number the layout
// does not have.
kiln::Node* PanelStars::Star(int number) const
{
    return QethGames::Kiln::FindNode(this, "Star" + std::to_string(number));
}

void PanelStars::OnLoad()
{
    // The strip itself takes no touches; the "Panel" widget inside each star does, and its
    // listener keeps that star's number.
    setTouchEnabled(false);
    selected_ = 0;
    touched_ = false;
    for (int i = 1; i <= kStars; ++i)
        if (kiln::Node* star = Star(i))
            if (kiln::ui::Widget* panel = Find<kiln::ui::Widget>(star, "Panel"))
                panel->addClickEventListener([this, i](kiln::Ref*) { Choose(i); });
    UpdatePanel(0);
}

void PanelStars::Choose(int count)
{
    // Tapping the star that is already the rating changes nothing and is not announced, so the
    // rating cannot be tapped back to 0.
    if (count == selected_ || count < 0 || count > kStars)
        return;
    // The animation runs before selected_ changes, because UpdatePanel works out the direction and
    // the stars to move from the old value.
    UpdatePanel(count);
    selected_ = count;
    if (onChanged_)
        onChanged_(count);
    // Set only after the first update, so that one still returns every star to "Idle"; later
    // updates leave running animations alone.
    touched_ = true;
}

// Animates only the stars between the old and the new rating, one after another. A count of 0 is
// the reset and plays no wave.
void PanelStars::UpdatePanel(int count)
{
    if (!touched_)
        for (int i = 1; i <= kStars; ++i)
            if (kiln::Node* star = Star(i))
            {
                star->stopAllActions();
                PlayOnce(star, "Idle");
            }
    if (count == 0)
    {
        // Jumps each star straight to the end of "Deselect", so it looks unselected without the
        // animation being seen.
        for (int i = 1; i <= kStars; ++i)
            if (kiln::Node* star = Star(i))
                if (auto* animation =
                        QethGames::Kiln::GetComponent<QethGames::Kiln::AnimationComponent>(star))
                    (void)animation->GetAnimation()->GotoAndStop(
                        0, "Deselect", QethGames::Kiln::GetAnimationDuration(star, "Deselect"));
        return;
    }
    const bool rising = selected_ < count;
    const std::string_view timeline = rising ? "Select" : "Deselect";
    float delay = 0.0f;
    // From 2 to 4 the loop visits 3 then 4 and plays "Select"; from 4 to 2 it visits 4 then 3 and
    // plays "Deselect". Star 2 is left alone both times, as it stays selected.
    for (int k = rising ? selected_ + 1 : selected_; rising ? k <= count : k > count; k += rising ? 1 : -1)
    {
        kiln::Node* star = Star(k);
        if (star == nullptr)
            continue;
        // The action runs on the very star its callback captures, and the timeline views a string
        // literal, so both are still valid when the delay ends.
        star->runAction(
            kiln::Sequence::create(kiln::DelayTime::create(delay),
                                   kiln::CallFunc::create([star, timeline] { PlayOnce(star, timeline); })));
        // A missing star is skipped before this step, so it leaves no gap in the wave.
        delay += kWaveStep;
    }
}

} // namespace Velmora::RateAppDialog

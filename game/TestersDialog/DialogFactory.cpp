/*
 * Builds the testers dialog and ties its buttons, check boxes and version label to the game's
 * services by node name. The constructor restores the saved time shift, puts it on the clocks,
 * prepares the version text and then has Bind register the handlers on the factory's loader.
 * Create loads the layout through a loader made over that one, so the handlers attach as the nodes
 * are built, and then shows the dialog. The skip buttons go through Skip, which updates the shift
 * and passes it to ApplyTimeShift; other controls act on the services captured with them. The
 * shift belongs to the factory, so it carries over from one dialog to the next.
 */
#include "game/TestersDialog/DialogFactory.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Selectable.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "framework/Text/Format.h"
#include "game/Ads/Context.h"
#include "game/Ads/IRewardPerformer.h"
#include "game/Application/ApplicationContext.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/DailyChallenge2/Context.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ActionFactory.h"
#include "game/Game/BundleVersion.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/Experience.h"
#include "game/Game/Garage.h"
#include "game/Game/IEducation.h"
#include "game/Game/IJob.h"
#include "game/Game/JobItem.h"
#include "game/Game/LifeTime.h"
#include "game/Game/TurnPerformer.h"
#include "game/Kiln/ValueBinder.h"
#include "game/Offers/Offers.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Statistics/Context.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::TestersDialog
{

namespace
{

constexpr kiln::Logger logger{"TESTERS"};

using Loader = QethGames::KilnStudio::NodeLoader;
using QethGames::KilnStudio::AnimatedSelectableButton;

// The handler runs when a widget of that name is loaded, not at registration. The listener takes
// its own copy of the action, so whatever the action captures lives as long as the widget's
// listener does.
void Click(Loader& loader, std::string_view name, std::function<void()> action)
{
    loader.RegisterHandler<kiln::ui::Widget>(
        name, [action = std::move(action)](kiln::ui::Widget* widget, std::string_view, std::string_view)
        { widget->addClickEventListener([action](kiln::Ref*) { action(); }); });
}

// A check box that shows the value and, when tapped, asks for the opposite of the value (not of the box).
void Follow(Loader& loader, std::string_view name, std::function<QethGames::Utils::Value<bool>()> value,
            std::function<void(bool)> setOpposite)
{
    loader.RegisterHandler<AnimatedSelectableButton>(
        name,
        [value = std::move(value), setOpposite = std::move(setOpposite)](AnimatedSelectableButton* box,
                                                                         std::string_view, std::string_view)
        {
            // The value is fetched when the box loads, and both callbacks below keep a copy of it.
            // At a tap, setOpposite receives the current value, not the wanted one, so the
            // inverting is left to the callback that the caller supplies.
            const QethGames::Utils::Value<bool> followed = value();
            box->SetOnChanged([followed, setOpposite](bool) { setOpposite(followed.Get()); });
            // The binder's callback ignores its argument and reads the value itself. Adding the
            // binder to the box as a component ties the updates to the box's lifetime.
            if (Kiln::ValueBinder* binder = Kiln::ValueBinder::Create(
                    [box, followed](bool) { box->SetSelected(followed.Get(), 0, false); }, followed))
                (void)box->addComponent(binder);
        });
}

// Performs the actions by name, then completes the educations, as the table lists them.
void PerformAll(Game::Context& game, std::initializer_list<std::string_view> names)
{
    // Without a turn performer the whole list is skipped.
    if (game.turnPerformer != nullptr)
        for (const std::string_view name : names)
            game.turnPerformer->Perform(name);
}

void Educate(Game::Context& game)
{
    // The names run from "Education1" to "Education14". All of them are performed before the first
    // is completed, and each pass has its own null check, so one missing service does not stop the
    // other pass.
    constexpr int kEducations = 14;
    if (game.turnPerformer != nullptr)
        for (int i = 1; i <= kEducations; ++i)
            game.turnPerformer->Perform("Education" + std::to_string(i));
    if (game.education != nullptr)
        for (int i = 1; i <= kEducations; ++i)
            game.education->Complete("Education" + std::to_string(i));
}

void NextJob(Game::Context& game)
{
    if (game.job == nullptr)
        return;
    // The current job has to be read before Set replaces it, or the experience would go to the new
    // job. At the last job, where GetNextJob gives null, the experience is still added and the job
    // stays.
    if (const Game::JobItem* current = Game::GetCurrentJob(*game.job); current != nullptr && game.experience)
        game.experience->Add(current->id, 3);
    if (const Game::JobItem* next = game.job->GetNextJob())
    {
        // The copy keeps the argument independent of the storage GetNextJob points into while Set
        // changes the job.
        const Game::JobItem copy = *next;
        game.job->Set(copy);
    }
}

} // namespace

// The seconds are the total shift, not a step to add. The scene context and the game's record are
// locked separately, so an expired or empty pointer skips its own part and leaves the other
// working.
void ApplyTimeShift(const std::weak_ptr<SceneContext>& scenes,
                    const std::weak_ptr<FullVersion::GameState>& game, double seconds)
{
    if (const std::shared_ptr<SceneContext> locked = scenes.lock())
        if (const std::shared_ptr<ApplicationContext>& services = locked->applicationContext)
        {
            if (services->remoteCalendar != nullptr)
                services->remoteCalendar->SetTesterShift(seconds);
            if (services->calendar != nullptr)
                services->calendar->SetOffset(seconds);
        }
    if (const std::shared_ptr<FullVersion::GameState> locked = game.lock())
        locked->SetTimeShift(seconds);
}

std::string VersionText(const std::shared_ptr<SceneContext>& scenes)
{
    // The string serves first as the key to look up and then as the fallback format. With a found
    // text of "Version $0" and a bundle version of "1.2 (34)" the label reads "Version 1.2 (34)";
    // without a text context or localization the key is used as it is.
    std::string format = "VersionLabelFormat";
    const std::shared_ptr<TextContext> text = scenes != nullptr && scenes->applicationContext != nullptr
                                                  ? scenes->applicationContext->text
                                                  : nullptr;
    if (text != nullptr && text->GetLocalization() != nullptr)
        if (const std::optional<std::string_view> found = text->GetLocalization()->Find(format))
            format = std::string(*found);
    return QethGames::Text::Format::Parsed(format).Print(GetBundleVersion());
}

// The members are filled from the services before these are moved into services_ further down, so
// the initialisers may still read them. With no loader given, the factory starts from an empty
// one.
DialogFactory::DialogFactory(Services services)
    : loader_(services.loader != nullptr ? std::make_shared<Loader>(*services.loader)
                                         : std::make_shared<Loader>()),
      presenter_(services.scenes != nullptr ? services.scenes->presenter : nullptr), scenes_(services.scenes),
      state_(services.state)
{
    // When the game's record is already gone, the shift stays at its default of 0.
    if (const std::shared_ptr<FullVersion::GameState> state = state_.lock())
        timeShift_ = state->GetTimeShift();
    // The empty second argument leaves the record alone: the value has just been read from it, and
    // only the clocks need it.
    ApplyTimeShift(scenes_, {}, timeShift_);
    versionText_ = VersionText(services.scenes);
    // Kept for the controls; the scene context and the loader are reached through the members above.
    services_ = std::move(services);
    // Dropping these two references leaves the scene context held through the weak scenes_ alone,
    // so the factory does not prolong its life.
    services_.loader.reset();
    services_.scenes.reset();
    // Comes last because Bind reads services_ and versionText_, which must both be set by now.
    Bind(*loader_);
}

void DialogFactory::Skip(double seconds, bool reset)
{
    // Skips add up: from a shift of 900, a skip of 3600 gives 4500. With reset set, the seconds
    // are ignored and the shift returns to 0. Unlike the constructor, the next call passes state_,
    // so the new total is also written to the record.
    timeShift_ = reset ? 0.0 : timeShift_ + seconds;
    ApplyTimeShift(scenes_, state_, timeShift_);
}

void DialogFactory::Bind(Loader& loader)
{
    // Services are tested while binding, not at the tap: where one is missing, its handler is not
    // registered. The members inside the game context are instead tested at the tap, so they may
    // be filled in later.
    const Services& services = services_;
    loader.RegisterHandler<kiln::ui::Text>(
        "VersionLabel", [text = versionText_](kiln::ui::Text* label, std::string_view, std::string_view)
        { label->setString(text); });
    // The store keeps nothing for this button to run.
    Click(loader, "EnableAdsButton", [] {});
    const std::shared_ptr<Ads::Context> ads = services.ads;
    // The debugger is captured as it is now; one that becomes available after Bind gets no handler
    // here.
    if (ads != nullptr && ads->GetMediationDebugger() != nullptr)
        Click(loader, "MediationDebuggerButton",
              [debugger = ads->GetMediationDebugger()] { debugger->Show(); });
    if (const std::shared_ptr<DailyChallenge::TimedChallenge> daily = services.dailyChallenge)
    {
        Click(loader, "DailySkipButton", [daily] { daily->ResetChallenge(); });
        Click(loader, "DailyGetButton", [daily] { daily->GetReward(); });
    }
    if (const std::shared_ptr<Game::Context> game = services.game)
    {
        Click(loader, "JobButton", [game] { NextJob(*game); });
        Click(loader, "DevWinGame",
              [game]
              {
                  // The educations run between the two batches, so whatever completing them
                  // changes is in place when the job actions are performed.
                  PerformAll(*game, {"Marital10", "Transport16", "Food12", "Accommodation16", "Clothes7"});
                  Educate(*game);
                  PerformAll(*game, {"AdditionalJob1.4", "AdditionalJob5.5", "AdditionalJob6.8", "Job7.9"});
              });
        Click(loader, "EducationButton", [game] { Educate(*game); });
        // The amount is copied into each handler, because the list of pairs is gone once the loop
        // ends and the taps come later.
        for (const auto& [name, coins] :
             {std::pair<std::string_view, long long>{"DevAddMoney", 100000}, {"DevAddMoney1M", 1000000}})
            Click(loader, name,
                  [game, amount = coins]
                  {
                      // Add returns a callable that may be empty; the coins action runs only
                      // through the call that follows.
                      if (game->actionFactory != nullptr)
                          if (const auto action = game->actionFactory->Add(Coins(amount), false))
                              action();
                  });
        Click(loader, "DevAddYears",
              [game]
              {
                  // Sixty months are five years. The calendar moves forward by 60 while the life
                  // time receives -60, and each half works without the other.
                  constexpr int kMonths = 60;
                  if (game->calendar != nullptr)
                      game->calendar->AddMonths(kMonths);
                  if (game->lifeTime != nullptr)
                      game->lifeTime->AddLifeMonth(-kMonths);
              });
        for (const auto& [name, level] :
             {std::pair<std::string_view, int>{"DevCollection1Button", 1}, {"DevCollection2Button", 2}})
            Click(loader, name,
                  [game, value = level]
                  {
                      if (game->garage == nullptr)
                          return;
                      // Walking a local copy of the list lets Set change the garage's own items
                      // without disturbing the loop.
                      const std::vector<Game::GarageItem> items = game->garage->GetItems();
                      for (const Game::GarageItem& item : items)
                          game->garage->Set(item.id, value);
                  });
    }
    if (ads != nullptr)
    {
        // The tap callbacks hold the ads context weakly, so an open dialog's check boxes do not
        // keep it alive through them; a tap after it is gone does nothing.
        const std::weak_ptr<Ads::Context> weak = ads;
        Follow(
            loader, "DevInterstitialCheckbox", [ads] { return ads->GetAdsEnabledValue(); },
            [weak](bool enabled)
            {
                // The flag is the state before the tap: true means ads are on now, so the tap
                // turns them off.
                if (const std::shared_ptr<Ads::Context> locked = weak.lock())
                    enabled ? locked->DisableAds() : locked->EnableAds();
            });
        Follow(
            loader, "DevVideorewardCheckbox", [ads] { return ads->GetRewardedVideoEnabledValue(); },
            [weak](bool enabled)
            {
                // The same inversion, but expressed through the skip: a rewarded video that is
                // enabled now is turned off by enabling its skip, hence Enable on true.
                if (const std::shared_ptr<Ads::Context> locked = weak.lock())
                    enabled ? locked->EnableRewardedVideoSkip() : locked->DisableRewardedVideoSkip();
            });
    }
    // The loop below casts its counter to an offer name, so it needs the OfferName values to run
    // from 0 to kOfferCount - 1 without gaps.
    if (const std::shared_ptr<Offers::Context> offers = services.offers)
        Click(loader, "OfferButton",
              [offers]
              {
                  // Each offer starts at the time read for it.
                  for (int i = 0; i < Offers::kOfferCount; ++i)
                      if (offers->GetOffersManager() != nullptr && offers->GetTimeManager() != nullptr)
                          offers->GetOffersManager()->MakeActive(static_cast<Offers::OfferName>(i),
                                                                 offers->GetTimeManager()->Now());
              });
    if (const std::shared_ptr<DailyChallenge2::Context> campaign = services.campaign)
        Click(loader, "DC2Button", [campaign] { campaign->SkipTimer(); });
    // An empty function would throw std::bad_function_call when tapped, so the button gets a
    // handler only when there is something to run.
    if (services.testNotification)
        Click(loader, "NotificationButton", services.testNotification);
    if (const std::shared_ptr<Statistics::Context>& statistics = services.statistics)
        if (const std::shared_ptr<Statistics::DevPurchaseReporter> purchases =
                statistics->GetDevPurchaseReporter())
            // Set once as the node loads, then only by taps: selected while purchases are reported.
            loader.RegisterHandler<AnimatedSelectableButton>(
                "DevStatisticCheckbox",
                [weak = std::weak_ptr(purchases)](AnimatedSelectableButton* box, std::string_view,
                                                  std::string_view)
                {
                    // The box shows the reverse of the reporter's disabled flag. It is set before
                    // the listener below is attached, so this first selection cannot write back to
                    // the reporter.
                    if (const std::shared_ptr<Statistics::DevPurchaseReporter> locked = weak.lock())
                        box->SetSelected(!locked->IsDisabled(), 0, true);
                    box->SetOnChanged(
                        [weak](bool selected)
                        {
                            // Reversed again on the way back: clearing the box gives selected =
                            // false and so SetDisabled(true).
                            if (const std::shared_ptr<Statistics::DevPurchaseReporter> locked = weak.lock())
                                locked->SetDisabled(!selected);
                        });
                });
    Click(loader, "CrashButton", [] {});
    // The second of each pair is in seconds, for example 6 * 3600 = 21600 for "6hSkip". Tapping
    // "1hSkip" twice moves the clocks by 7200 in total.
    static constexpr std::array<std::pair<std::string_view, double>, 4> kSkips = {
        {{"15mSkip", 900.0}, {"1hSkip", 3600.0}, {"6hSkip", 21600.0}, {"1dSkip", 86400.0}}};
    // These handlers and the reset below hold a bare pointer to the factory, which must therefore
    // outlive the loaders it bound and any dialog whose buttons can still be tapped.
    for (const auto& [name, seconds] : kSkips)
        Click(loader, name, [this, value = seconds] { Skip(value, false); });
    Click(loader, "ResetSkip", [this] { Skip(0.0, true); });
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
DialogFactory::MakeLoader(Scene::DialogComponent* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kDialogName);
}

kiln::Node* DialogFactory::Create()
{
    // The component is made before the layout, because the loader needs it to serve the dialog's
    // close button. The RefPtr holds it while the layout loads and releases it on an early return.
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, std::string(kDialogName)));
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the testers dialog could not be made");
    Scene::PresentableNode* root =
        Scene::LoadDialogLayout(presenter_, MakeLoader(dialog.get()), kLayout, nullptr);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the testers dialog {} could not be loaded", kLayout);
    (void)root->addComponent(dialog.get());
    // Show comes after the component is attached to the root and the layout pass has run, so the
    // dialog is complete and arranged when it appears.
    QethGames::Kiln::RunLayoutPass(root);
    dialog->Show();
    return root;
}

} // namespace Velmora::TestersDialog

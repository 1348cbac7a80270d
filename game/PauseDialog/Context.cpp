/*
 * Switches the game's time between pause, play and speed-up. Context::SetState drives the loop
 * executor, reports stops and then tells the handlers; one of them, PauseInterstitialComponent,
 * blocks interstitials while time is paused. SaveState passes the paused flag to the game state,
 * from which the constructor restores it.
 */
#include "game/PauseDialog/Context.h"

#include <utility>

#include "game/Ads/Cooldown.h"
#include "game/FullVersion/GameState.h"
#include "game/Statistics/IGameReporter.h"

namespace Velmora::PauseDialog
{

PauseInterstitialComponent::PauseInterstitialComponent(
    Context& context, std::shared_ptr<Ads::InterstitialExecutor> interstitials)
    : context_(context), interstitials_(std::move(interstitials))
{
    context_.AddHandler(this);
    // Handlers hear only of changes, so the current status is applied by hand.
    OnTimeStatusChanged(context_.GetStatus());
}

PauseInterstitialComponent::~PauseInterstitialComponent()
{
    context_.RemoveHandler(this);
    // A block left behind would hold interstitials back for good.
    if (blocking_ && interstitials_)
        interstitials_->Unblock();
}

void PauseInterstitialComponent::OnTimeStatusChanged(TimeStatus status)
{
    const bool pause = status == TimeStatus::Pause;
    // Keeps Block and Unblock paired: going from Play to SpeedUp is no pause before or after, so
    // no stray Unblock is sent.
    if (pause == blocking_)
        return;
    blocking_ = pause;
    if (!interstitials_)
        return;
    if (pause)
        interstitials_->Block();
    else
        interstitials_->Unblock();
}

Context::Context(Services services, std::shared_ptr<FullVersion::GameState> state)
    : services_(std::move(services)), state_(std::move(state))
{
    if (state_)
        connection_ = Utils::HandlerConnection<Storage::IState, Storage::IStateHandler>(
            std::static_pointer_cast<Storage::IState>(state_), this);
    // Built before the saved pause is restored, so that it hears of that change and blocks
    // interstitials from the start.
    interstitial_ = std::make_unique<PauseInterstitialComponent>(*this, services_.interstitials);
    if (state_ && state_->IsPaused())
        SetState(TimeStatus::Pause);
}

Context::~Context() = default;

void Context::SetState(TimeStatus status)
{
    if (status == status_)
        return;
    ILoopExecutor* executor = services_.executor.get();
    const TimeStatus previous = status_;
    switch (status)
    {
    case TimeStatus::Pause:
        if (executor != nullptr)
            executor->Pause();
        if (services_.reporter)
            services_.reporter->ReportTimeStop(true);
        paused_ = true;
        break;
    case TimeStatus::Play:
        if (executor != nullptr && previous == TimeStatus::Pause)
            executor->Resume();
        if (executor != nullptr && previous == TimeStatus::SpeedUp)
            executor->SetInterval(kBaseDayLength);
        if (services_.reporter)
            services_.reporter->ReportTimeStop(false);
        paused_ = false;
        break;
    case TimeStatus::SpeedUp:
        // A paused loop is resumed first, as setting the interval is a separate step from running.
        if (executor != nullptr && previous == TimeStatus::Pause)
            executor->Resume();
        if (executor != nullptr)
            executor->SetInterval(kBaseDayLength / kSpeedUpFactor);
        paused_ = false;
        break;
    // An unknown status returns here, leaving status_ as it was and the handlers untold.
    default:
        return;
    }
    // Set before the handlers run, so one that asks for the same status again returns at the first
    // test.
    status_ = status;
    handlers_.Notify([status](IPauseHandler* handler) { handler->OnTimeStatusChanged(status); });
}

void Context::SaveState()
{
    // Speed-up is saved as not paused, so only a pause survives a reload.
    if (state_)
        state_->SetPaused(paused_);
}

} // namespace Velmora::PauseDialog

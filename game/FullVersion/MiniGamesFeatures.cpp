/*
 * Builds the return reward's parts from the saved record and decides when to offer the reward. An
 * offer is scheduled at construction and again at each resume, and a pause withdraws it. When the
 * deferred call comes, the offer appears only if the main screen is showing and the notification
 * is ready.
 */
#include "game/FullVersion/MiniGamesFeatures.h"

#include <utility>

#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/ReturnRewardNotification.h"
#include "game/ReturnReward/Context.h"
#include "game/ReturnReward/LayerFactory.h"

namespace Velmora::FullVersion
{

MiniGamesFeatures::MiniGamesFeatures(const GameState& record, Services services)
    : services_(std::move(services))
{
    const std::shared_ptr<Velmora::ApplicationContext>& app = services_.application;
    const std::shared_ptr<QethGames::System::ICalendar> calendar = app != nullptr ? app->calendar : nullptr;
    const std::shared_ptr<Storage::KeptRecord> flat = record.GetKeptFlatRecords();
    // Without a kept record the state loads from an empty map.
    returnRewardState =
        ReturnReward::State::Load(flat != nullptr ? flat->document : kiln::ValueMap(), calendar);
    links_.push_back(std::make_unique<RecordLink>(flat, returnRewardState));
    returnReward = std::make_shared<ReturnReward::Context>(app != nullptr ? app->text : nullptr, calendar,
                                                           services_.balance, returnRewardState);
    returnRewardDialogs =
        std::make_shared<ReturnReward::LayerFactory>(services_.loader, returnReward, services_.presenter);
    returnRewardNotification = std::make_shared<ReturnRewardNotification>(
        [dialogs = std::weak_ptr<ReturnReward::LayerFactory>(returnRewardDialogs)]() -> kiln::Node*
        {
            const std::shared_ptr<ReturnReward::LayerFactory> locked = dialogs.lock();
            return locked != nullptr ? locked->Create() : nullptr;
        },
        returnReward);
    // Registered only now because the pause handler uses the notification without a null check.
    if (app != nullptr && app->application != nullptr)
        app->application->AddHandler(this);
    OfferLater();
}

MiniGamesFeatures::~MiniGamesFeatures()
{
    // The deferred call captures this as a bare pointer, so its timer is dropped before anything
    // else is taken down.
    offer_.reset();
    if (services_.application != nullptr && services_.application->application != nullptr)
        services_.application->application->RemoveHandler(this);
}

void MiniGamesFeatures::OnPauseApplication()
{
    offer_.reset();
    returnRewardNotification->OnPauseApplication();
}

void MiniGamesFeatures::OnResumeApplication()
{
    OfferLater();
}

void MiniGamesFeatures::OfferLater()
{
    const std::shared_ptr<QethGames::System::IScheduler> scheduler =
        services_.application != nullptr ? services_.application->scheduler : nullptr;
    // Storing the new timer replaces the previous one, so at most one offer is held at a time.
    // Without a scheduler no offer is made.
    if (scheduler != nullptr)
        offer_ = scheduler->Defer([this](float) { OfferDue(); });
}

void MiniGamesFeatures::OfferDue()
{
    const std::shared_ptr<ITransfer> transfer = services_.transfer.lock();
    // The screen is checked when the call fires, not when it was scheduled. An offer that comes
    // due on another screen is dropped, and the next chance is the next resume.
    if (transfer == nullptr || transfer->GetLocation() != Scene::Location::MainScene)
        return;
    if (returnRewardNotification->IsReady())
        returnRewardNotification->Show(nullptr);
}

} // namespace Velmora::FullVersion

/*
 * Performs bought products through a game's iapTurnPerformer, after a delay or at once. PerformIAP
 * lists a request and gives it a one-shot timer whose callback is Fire, while TakePending
 * withdraws what has not fired. Both set the request's done flag, and Fire tests it before acting,
 * so a request is performed or handed back but not both. Finished requests stay listed until a
 * later sweep by DropDone.
 */
#include "game/FullVersion/PurchasePerforming.h"

#include "framework/System/IScheduler.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Context.h"
#include "game/Game/IAdEffects.h"
#include "game/Game/TurnPerformer.h"

namespace Velmora::FullVersion
{

PendingPurchases::PendingPurchases(std::shared_ptr<QethGames::System::IScheduler> scheduler,
                                   std::shared_ptr<Game::Context> game)
    : scheduler_(std::move(scheduler)), game_(std::move(game))
{
}

PendingPurchases::~PendingPurchases()
{
    // The timer callbacks hold this and a reference into requests_, so they are stopped before the
    // list goes.
    for (Request& request : requests_)
        if (request.timer)
            request.timer->Stop();
}

void PendingPurchases::PerformIAP(std::string_view productId)
{
    DropDone();
    Request& request = requests_.emplace_back();
    request.productId = std::string(productId);
    if (!scheduler_)
        return;
    // The list never moves its elements, so the reference stays valid until the request is dropped.
    request.timer = scheduler_->Once(Delay, [this, &request](float) { Fire(request); });
}

void PendingPurchases::Fire(Request& request)
{
    if (request.done)
        return;
    // Marked first: the action may reach back here (a new request, or the end of the play-through).
    request.done = true;
    // Copied out because the action may drop this request, already marked done, or destroy this
    // object; neither is touched after Perform.
    const std::string productId = request.productId;
    const std::shared_ptr<Game::Context> game = game_;
    if (!game)
        return;
    const std::shared_ptr<Game::ITurnPerformer> performer = game->iapTurnPerformer;
    if (performer)
        performer->Perform(productId);
}

void PendingPurchases::DropDone()
{
    requests_.remove_if([](const Request& request) { return request.done; });
}

std::vector<std::string> PendingPurchases::TakePending()
{
    std::vector<std::string> pending;
    for (Request& request : requests_)
    {
        if (request.done)
            continue;
        request.done = true;
        if (request.timer)
            request.timer->Stop();
        pending.push_back(request.productId);
    }
    DropDone();
    return pending;
}

std::size_t PendingPurchases::GetPendingCount() const
{
    std::size_t count = 0;
    for (const Request& request : requests_)
        count += request.done ? 0 : 1;
    // Finished requests may still be listed and are skipped: three listed with one fired give 2.
    return count;
}

void PerformIAPOnSavedGame(const std::shared_ptr<Game::ApplicationContext>& application,
                           const std::shared_ptr<Game::IAdEffects>& ads,
                           const std::shared_ptr<GameState>& saved, std::string_view productId)
{
    // Without a model state there is nothing to build the game on, and the product is not
    // performed.
    if (!application || !saved || !saved->GetModelState())
        return;
    // The model writes its state back into the record when it goes.
    auto game = std::make_unique<Game::Context>(application, ads, saved->GetModelState());
    if (game->iapTurnPerformer)
        game->iapTurnPerformer->Perform(productId);
}

} // namespace Velmora::FullVersion

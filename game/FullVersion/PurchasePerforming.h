#pragma once

// Bought products take effect as the game actions named by their product ids. On the open play-through
// each request is performed 0.2 s after it was made, on a timer of its own; on a saved play-through that
// is not open, at once on a model built for the call. Nothing here checks a purchase: the purchase
// handler and the postponer are the only callers. Main thread only.

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QethGames::System
{
class IScheduler;
class ITimer;
} // namespace QethGames::System
namespace Velmora::Game
{
class ApplicationContext;
class Context;
class IAdEffects;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

class GameState;

class PendingPurchases
{
public:
    static constexpr float Delay = 0.2f;

    PendingPurchases(std::shared_ptr<QethGames::System::IScheduler> scheduler,
                     std::shared_ptr<Game::Context> game);
    // Unschedules what is still pending: a request is never performed after its play-through is gone.
    ~PendingPurchases();
    PendingPurchases(const PendingPurchases&) = delete;
    PendingPurchases& operator=(const PendingPurchases&) = delete;

    // Schedules the product; a request never replaces or delays one still pending. Without a scheduler
    // the request stays pending until it is taken back.
    void PerformIAP(std::string_view productId);
    // Unschedules every pending request and hands back their product ids in request order, so that the
    // caller can postpone them: each is then performed by whoever takes it, exactly once.
    [[nodiscard]] std::vector<std::string> TakePending();
    std::size_t GetPendingCount() const;

private:
    struct Request
    {
        std::string productId;
        std::unique_ptr<QethGames::System::ITimer> timer;
        bool done = false;
    };

    void Fire(Request& request);
    void DropDone();

    std::shared_ptr<QethGames::System::IScheduler> scheduler_;
    std::shared_ptr<Game::Context> game_;
    std::list<Request> requests_;
};

// Performs the product on a saved play-through that is not open: a game model over its record, the
// product's action, and the model's final save into the record. A product that names no action
// changes nothing.
void PerformIAPOnSavedGame(const std::shared_ptr<Game::ApplicationContext>& application,
                           const std::shared_ptr<Game::IAdEffects>& ads,
                           const std::shared_ptr<GameState>& saved, std::string_view productId);

} // namespace Velmora::FullVersion

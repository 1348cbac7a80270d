#pragma once

// The idle-pointer service: it counts game days since the player's last sign of activity, tells its idle
// handlers to show the pointer when the count reaches the idle limit (OnIdle) and to hide it at the next
// sign of activity (OnActive). Signs of activity are a dialog opening, a screen transfer finishing and an
// interstitial or a rewarded video finishing. The main screen's pointer is one of its handlers. Main
// thread only.

#include <memory>

#include "base/HandlerList.h"

namespace Velmora
{
class SceneContext;
} // namespace Velmora

namespace Velmora::Game
{
class Loop;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

class AdsContext;

class IIdleHandler
{
public:
    virtual void OnIdle() = 0;
    virtual void OnActive() = 0;

protected:
    ~IIdleHandler() = default;
};

class IdlePointerContext
{
public:
    static constexpr int kIdleLimit = 20;

    // The observer of the activity sources, made by the constructor that takes them.
    class Impl
    {
    public:
        virtual ~Impl() = default;
    };

    // Counts only the days and the activity its caller reports.
    explicit IdlePointerContext(int idleLimit = kIdleLimit);
    // Counts the loop's days and resets on the scene context's dialogs and transfers and on the ads
    // context's interstitials and rewarded videos. An ads context already gone is not observed; a missing
    // scene context is refused with MissingService. Built by the composition root
    // (game/Composition/IdlePointerContextImpl.cpp).
    IdlePointerContext(std::shared_ptr<Game::Loop> loop, const std::weak_ptr<AdsContext>& ads,
                       std::shared_ptr<SceneContext> scenes, int idleLimit);
    ~IdlePointerContext();

    IdlePointerContext(const IdlePointerContext&) = delete;
    IdlePointerContext& operator=(const IdlePointerContext&) = delete;

    // One idle day: at the day that reaches the limit every handler gets OnIdle, once per idle stretch.
    void Tick();
    // Activity: the count starts again and every handler gets OnActive.
    void Reset();

    bool IsIdle() const { return counter_ >= limit_; }
    int GetIdleDays() const { return counter_; }

    // Handlers are not owned: each removes itself before it dies.
    void AddHandler(IIdleHandler* handler, int priority) { handlers_.Add(handler, priority); }
    void RemoveHandler(IIdleHandler* handler) { handlers_.Remove(handler); }

private:
    // Destroyed last, so its registrations end after everything they report to.
    std::unique_ptr<Impl> impl_;
    HandlerList<IIdleHandler> handlers_;
    int counter_ = 0;
    int limit_;
};

} // namespace Velmora::FullVersion

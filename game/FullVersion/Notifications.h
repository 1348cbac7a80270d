#pragma once

// In-game interruptions and the manager that shows them one at a time. The manager is told of screen
// transfers by its owner (an adapter over the scene stack) and reads the top screen through a function,
// so it stays free of the engine. Main thread only.

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "game/Game/IJob.h"
#include "game/Scene/Location.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Velmora
{
class TutorialProgress;
}
namespace Velmora::Game
{
class Loop;
}

namespace Velmora::FullVersion
{

class INotification;

class INotificationHandler
{
public:
    virtual ~INotificationHandler() = default;
    virtual void OnReady(INotification* notification) = 0;
};

// Something that wants to interrupt the player. `Show` must call the on-closed function exactly once,
// when the showing is over (at once when it shows nothing).
class INotification
{
public:
    using OnClosed = std::function<void()>;

    virtual ~INotification() = default;
    virtual bool IsReady() = 0;
    virtual void Show(OnClosed onClosed) = 0;
    virtual void AddHandler(INotificationHandler* handler) { (void)handler; }
    virtual void RemoveHandler(INotificationHandler* handler) { (void)handler; }
};

// A notification that announces itself when it becomes ready.
class Notification : public INotification
{
public:
    void AddHandler(INotificationHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(INotificationHandler* handler) override { handlers_.Remove(handler); }

protected:
    void OnGetReady()
    {
        handlers_.Notify([this](INotificationHandler* handler) { handler->OnReady(this); });
    }

private:
    HandlerList<INotificationHandler> handlers_;
};

// Shows at most one notification at a time, in registration order, where the screen allows: level 2
// anywhere, level 1 on the main screen, level 0 only on arriving at the main screen. Nothing starts
// while a transfer runs, while a triggered tutorial runs, or once the game has ended.
class NotificationsManager : public std::enable_shared_from_this<NotificationsManager>
{
public:
    using TopLocation = std::function<std::optional<Scene::Location>()>;

    // The top screen's location (nothing for an empty stack), the loop for its finished flag, the jobs.
    static std::shared_ptr<NotificationsManager>
    Create(TopLocation topLocation, std::shared_ptr<Game::Loop> loop, std::shared_ptr<Game::IJob> jobs);
    ~NotificationsManager();
    NotificationsManager(const NotificationsManager&) = delete;
    NotificationsManager& operator=(const NotificationsManager&) = delete;

    void Add(std::shared_ptr<INotification> notification, int level);
    void SetTutorialGuard(std::shared_ptr<TutorialProgress> progress)
    {
        tutorialGuard_ = std::move(progress);
    }

    void OnTransferStarted();
    // The location of the screen arrived at, when there is one.
    void OnTransferFinished(std::optional<Scene::Location> arrived);

    int GetShowingCount() const { return showing_; }
    int GetLevelThreshold() const;

private:
    class Node;
    class JobHandler;

    NotificationsManager(TopLocation topLocation, std::shared_ptr<Game::Loop> loop);
    bool IsFinished() const;
    void ShowNext(int threshold);
    void Show(Node& node);
    void OnReady(Node& node);
    void OnJobChanged();

    std::shared_ptr<TutorialProgress> tutorialGuard_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::unique_ptr<JobHandler> jobHandler_;
    TopLocation topLocation_;
    std::shared_ptr<Game::Loop> loop_;
    int showing_ = 0;
};

} // namespace Velmora::FullVersion

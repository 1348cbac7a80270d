#pragma once

// The permission over local notifications within one play-through: asked once the held job comes after
// "Job1.5", at most once per play-through (the flag is saved with the game), through the game's own dialog
// before the platform's prompt, with every outcome reported. The job's question waits its turn among the
// game's other interruptions. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/FullVersion/Install.h"
#include "game/FullVersion/Notifications.h"
#include "game/Game/IJob.h"
#include "game/Notifications/Notifications.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora
{
class SceneContext;
}
namespace Velmora::Settings
{
class Library;
}

namespace Velmora::FullVersion
{

class GameState;

// Starts a permission request; kept by the aggregator.
class INotificationTrigger
{
public:
    virtual ~INotificationTrigger() = default;
};

// Asks through the wrapped permission once per play-through: after a request the status is decided
// (authorized or denied) for the rest of it.
class NotificationsAuthorizationAggregatorTrigger : public Notifications::IAuthorization
{
public:
    // Without a game state nothing is remembered.
    NotificationsAuthorizationAggregatorTrigger(std::shared_ptr<Notifications::IAuthorization> wrapped,
                                                std::shared_ptr<GameState> game);

    Notifications::AuthorizationStatus GetStatus() const override;
    // Sets the asked flag, then asks the wrapped one.
    void Request(Done done) override;
    void AddTrigger(std::shared_ptr<INotificationTrigger> trigger);

private:
    std::shared_ptr<Notifications::IAuthorization> wrapped_;
    std::vector<std::shared_ptr<INotificationTrigger>> triggers_;
    std::shared_ptr<GameState> game_;
};

// Reports every outcome of a request (enabled only when authorized), then passes it on.
class NotificationsAuthorizationStatisticsDecorator : public Notifications::IAuthorization
{
public:
    using Report = std::function<void(bool enabled)>;

    NotificationsAuthorizationStatisticsDecorator(std::shared_ptr<Notifications::IAuthorization> wrapped,
                                                  Report report);

    Notifications::AuthorizationStatus GetStatus() const override;
    void Request(Done done) override;

private:
    std::shared_ptr<Notifications::IAuthorization> wrapped_;
    Report report_;
};

// A request that waits its turn among the game's interruptions: once given to a notification manager, a
// request becomes ready there and reaches the wrapped permission when the manager shows it, the showing
// lasting until the decision. Requests made while one waits join it. Before that, requests pass at once.
class NotificationsAuthorizationQueue : public Notifications::IAuthorization, public Notification
{
public:
    explicit NotificationsAuthorizationQueue(std::shared_ptr<Notifications::IAuthorization> wrapped);

    Notifications::AuthorizationStatus GetStatus() const override;
    void Request(Done done) override;

    // Requests from now on wait for their turn; the caller has added this notification to a manager.
    void SetQueued() { queued_ = true; }
    bool IsReady() override { return !waiting_.empty(); }
    void Show(OnClosed onClosed) override;

private:
    std::shared_ptr<Notifications::IAuthorization> wrapped_;
    std::vector<Done> waiting_;
    bool queued_ = false;
};

// Asks once the current job comes after the given one in the catalogue, while the status is undecided.
class NotificationsAuthorizationTrigger : public Game::IJobHandler, public INotificationTrigger
{
public:
    NotificationsAuthorizationTrigger(std::shared_ptr<const Settings::Library> library,
                                      std::weak_ptr<Notifications::IAuthorization> authorization,
                                      std::string jobId, std::shared_ptr<Game::IJob> jobs);
    ~NotificationsAuthorizationTrigger() override;
    NotificationsAuthorizationTrigger(const NotificationsAuthorizationTrigger&) = delete;
    NotificationsAuthorizationTrigger& operator=(const NotificationsAuthorizationTrigger&) = delete;

    void OnChanged(Game::IJob& jobs) override;

private:
    std::shared_ptr<const Settings::Library> library_;
    std::weak_ptr<Notifications::IAuthorization> authorization_;
    std::string jobId_;
    std::shared_ptr<Game::IJob> jobs_;
};

class NotificationsGameContext
{
public:
    // The installer requires every service by name.
    struct Sources
    {
        Required<SceneContext> scenes;
        Required<QethGames::KilnStudio::NodeLoader> loader;
        Required<Game::IJob> jobs;
        Required<const Settings::Library> library;
        // The flag that the question was asked is saved with the game.
        Required<GameState> game;
        // Told of every outcome; may be empty.
        NotificationsAuthorizationStatisticsDecorator::Report report;
    };

    static constexpr std::string_view kTriggerJob = "Job1.5";

    // The game's dialog, then the notification centre's prompt. The dialog's texts come from the scene
    // context's services, which must have them (MissingService naming what is missing).
    explicit NotificationsGameContext(const Sources& sources);

    // The play-through's permission; a request through it asks at once.
    const std::shared_ptr<Notifications::IAuthorization>& GetAuthorization() const { return authorization_; }
    // The job's question waits for the others from now on: it shows anywhere, one interruption at a time.
    void RegisterNotifications(NotificationsManager& manager) const;

private:
    std::shared_ptr<Notifications::IAuthorization> authorization_;
    std::shared_ptr<NotificationsAuthorizationQueue> queue_;
    std::shared_ptr<SceneContext> scenes_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora::FullVersion

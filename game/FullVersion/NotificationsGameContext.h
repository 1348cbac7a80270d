#pragma once

// The permission over local notifications within one play-through: asked once the held job comes after
// "Job1.5", at most once per play-through (the flag is saved with the game), through the game's own dialog
// before the platform's prompt, with every outcome reported. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    struct Sources
    {
        std::shared_ptr<SceneContext> scenes;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
        std::shared_ptr<Game::IJob> jobs;
        std::shared_ptr<const Settings::Library> library;
        std::shared_ptr<GameState> game;
        // Told of every outcome; may be empty.
        NotificationsAuthorizationStatisticsDecorator::Report report;
    };

    static constexpr std::string_view kTriggerJob = "Job1.5";

    // The game's dialog, then the notification centre's prompt.
    explicit NotificationsGameContext(const Sources& sources);

    const std::shared_ptr<Notifications::IAuthorization>& GetAuthorization() const { return authorization_; }

private:
    std::shared_ptr<Notifications::IAuthorization> authorization_;
    std::shared_ptr<SceneContext> scenes_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora::FullVersion

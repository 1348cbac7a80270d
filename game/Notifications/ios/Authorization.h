#pragma once

// The player's permission over the platform's notification centre, and the decorator that asks in a game
// dialog before the platform's own prompt. Both are made shared: platform replies and continuations hold
// them weakly, so a reply after their end stores nothing. Main thread only.

#include <functional>
#include <memory>

#include "game/Notifications/Notifications.h"

namespace Velmora::Scene
{
class ActivityIndicator;
class PresentableNode;
} // namespace Velmora::Scene

namespace Velmora::Notifications::iOS
{

class Authorization : public IAuthorization, public std::enable_shared_from_this<Authorization>
{
public:
    [[nodiscard]] static std::shared_ptr<Authorization> Create();

    AuthorizationStatus GetStatus() const override { return status_; }
    // Asks the platform (alert, sound, badge): authorized when granted, else denied.
    void Request(Done done) override;
    // The cached status at once when decided; else the platform's settings, cached on arrival.
    void CheckAuthorization(Done done);

private:
    Authorization() = default;

    AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
};

class AuthorizationDialogDecorator : public IAuthorization,
                                     public std::enable_shared_from_this<AuthorizationDialogDecorator>
{
public:
    // Shows the game's dialog with the answer function (true: the player agreed); the node is not used.
    using DialogFactory = std::function<Scene::PresentableNode*(std::function<void(bool)>)>;

    // Checks the platform's status at once, so it is known by the time the game asks.
    [[nodiscard]] static std::shared_ptr<AuthorizationDialogDecorator>
    Create(std::shared_ptr<Scene::ActivityIndicator> indicator, DialogFactory dialog);

    AuthorizationStatus GetStatus() const override;
    // A decided status goes to `done` without a dialog; otherwise the game's dialog asks first, and only
    // an agreement shows the platform's prompt (a refusal gives NotDetermined).
    void Request(Done done) override;

private:
    AuthorizationDialogDecorator(std::shared_ptr<Scene::ActivityIndicator> indicator, DialogFactory dialog);
    void OnCheckAuthorization(AuthorizationStatus status, const Done& done);

    std::shared_ptr<Scene::ActivityIndicator> indicator_;
    std::shared_ptr<Authorization> authorization_;
    DialogFactory dialog_;
};

} // namespace Velmora::Notifications::iOS

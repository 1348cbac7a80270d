/*
 * Answers permission requests in two layers: the lower one talks to the platform's notification
 * centre and caches the reply, the upper one puts the game's own dialog in front of it. A request
 * on the upper layer shows the activity indicator, checks the status and hides the indicator. A
 * decided status is then reported as it is; an undecided one opens the dialog, and an agreement
 * there goes on to the lower layer's request.
 */
#include "game/Notifications/ios/Authorization.h"

#include <utility>

#include "game/Scene/ActivityIndicator.h"
#include "platform/usernotifications/UserNotifications.h"

namespace Velmora::Notifications::iOS
{

namespace
{
using platform::usernotifications::NotificationCenter;

// A platform status without a case here ends as NotDetermined, which CheckAuthorization does not
// treat as decided, so the next check asks the platform again.
AuthorizationStatus FromPlatform(platform::usernotifications::AuthorizationStatus status)
{
    using Platform = platform::usernotifications::AuthorizationStatus;
    switch (status)
    {
    case Platform::authorized:
    case Platform::provisional:
        return AuthorizationStatus::Authorized;
    case Platform::denied:
        return AuthorizationStatus::Denied;
    case Platform::notDetermined:
        break;
    }
    return AuthorizationStatus::NotDetermined;
}
} // namespace

// ---- The platform's permission --------------------------------------------------------------------------

std::shared_ptr<Authorization> Authorization::Create()
{
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<Authorization>(new Authorization());
}

void Authorization::Request(Done done)
{
    NotificationCenter::current().requestAuthorization(
        [weak = weak_from_this(), done = std::move(done)](bool granted)
        {
            const AuthorizationStatus status =
                granted ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
            // Stored before `done` runs, so a GetStatus call made from inside `done` already sees
            // the decision.
            if (const std::shared_ptr<Authorization> self = weak.lock())
                self->status_ = status;
            if (done)
                done(status);
        });
}

void Authorization::CheckAuthorization(Done done)
{
    // A decided status is answered before this call returns, an undecided one when the platform
    // replies, so callers must be ready for both.
    if (status_ != AuthorizationStatus::NotDetermined)
    {
        if (done)
            done(status_);
        return;
    }
    NotificationCenter::current().getSettings(
        [weak = weak_from_this(),
         done = std::move(done)](platform::usernotifications::AuthorizationStatus answer)
        {
            const AuthorizationStatus status = FromPlatform(answer);
            if (const std::shared_ptr<Authorization> self = weak.lock())
                self->status_ = status;
            if (done)
                done(status);
        });
}

// ---- The game's dialog first ----------------------------------------------------------------------------

std::shared_ptr<AuthorizationDialogDecorator>
AuthorizationDialogDecorator::Create(std::shared_ptr<Scene::ActivityIndicator> indicator,
                                     DialogFactory dialog)
{
    std::shared_ptr<AuthorizationDialogDecorator> decorator(
        new AuthorizationDialogDecorator(std::move(indicator), std::move(dialog)));
    decorator->authorization_->CheckAuthorization(nullptr);
    return decorator;
}

AuthorizationDialogDecorator::AuthorizationDialogDecorator(
    std::shared_ptr<Scene::ActivityIndicator> indicator, DialogFactory dialog)
    : indicator_(std::move(indicator)), authorization_(Authorization::Create()), dialog_(std::move(dialog))
{
}

AuthorizationStatus AuthorizationDialogDecorator::GetStatus() const
{
    return authorization_->GetStatus();
}

void AuthorizationDialogDecorator::Request(Done done)
{
    // The indicator goes up before the check, because a cached status calls OnCheckAuthorization
    // from within CheckAuthorization; in the other order Hide would run first and the indicator
    // would stay.
    if (indicator_ != nullptr)
        indicator_->Show();
    authorization_->CheckAuthorization(
        [weak = weak_from_this(), done = std::move(done)](AuthorizationStatus status)
        {
            if (const std::shared_ptr<AuthorizationDialogDecorator> self = weak.lock())
                self->OnCheckAuthorization(status, done);
        });
}

void AuthorizationDialogDecorator::OnCheckAuthorization(AuthorizationStatus status, const Done& done)
{
    if (indicator_ != nullptr)
        indicator_->Hide(0.0f);
    // Without a dialog factory an undecided status is passed on as it is, and the platform is not
    // asked.
    if (status != AuthorizationStatus::NotDetermined || !dialog_)
    {
        if (done)
            done(status);
        return;
    }
    (void)dialog_(
        [weak = weak_from_this(), done](bool agreed)
        {
            const std::shared_ptr<AuthorizationDialogDecorator> self = weak.lock();
            if (self == nullptr)
                return;
            // A refusal in the game's dialog leaves the cached status alone, so a later request
            // can show the dialog again.
            if (agreed)
                self->authorization_->Request(done);
            else if (done)
                done(AuthorizationStatus::NotDetermined);
        });
}

} // namespace Velmora::Notifications::iOS

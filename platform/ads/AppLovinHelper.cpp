/*
 * Reads the client's settings from the bundle and runs its start-up in two steps. configure() must
 * come first, since initWithCompletionHandler() takes both the answer and the poster from it. The
 * posted answer calls the completion but leaves ready_ alone; only finishInitialization() sets
 * that and tells the ad units waiting on the notification.
 */
#include "platform/ads/AppLovinHelper.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::ads
{

ClientSettings settingsFromMainBundle()
{
    ClientSettings settings;
    settings.sdkKey = foundation::mainBundleInfoValue("AppLovinSdkKey");
    settings.privacyPolicyUrl = foundation::mainBundleInfoValue("PrivacyPolicyUrl");
    settings.termsOfUseUrl = foundation::mainBundleInfoValue("TermsOfUseUrl");
    settings.displaySeconds = 3.0f;
    return settings;
}

VelmoraAppLovinHelper& VelmoraAppLovinHelper::shared()
{
    static VelmoraAppLovinHelper helper;
    return helper;
}

void VelmoraAppLovinHelper::configure(ClientSettings settings, MainThreadPoster poster)
{
    settings_ = std::move(settings);
    poster_ = std::move(poster);
}

void VelmoraAppLovinHelper::initWithCompletionHandler(Completion completion)
{
    ++initializations_;
    initializing_ = true;
    pending_ = std::make_shared<Completion>(std::move(completion));
    if (!poster_ || !settings_.answers)
        return;
    // Copied now, so a later configure() cannot change the answer already on its way.
    const bool consent = settings_.consentApplies;
    const bool tracking = settings_.trackingAllowed;
    std::weak_ptr<Completion> weak = pending_;
    poster_(settings_.answerDelay,
            [this, weak, consent, tracking]
            {
                // A later initialisation or a reset releases the old completion, so its answer
                // finds nothing to lock and ends here.
                std::shared_ptr<Completion> answered = weak.lock();
                if (!answered || answered != pending_)
                    return;
                // Cleared before the call, so the completion may start another initialisation
                // without losing it.
                pending_.reset();
                initializing_ = false;
                if (*answered)
                    (*answered)(consent, tracking);
            });
}

void VelmoraAppLovinHelper::finishInitialization()
{
    ready_ = true;
    foundation::NotificationCenter::defaultCenter().postNotification(InitializedNotification);
}

void VelmoraAppLovinHelper::reset()
{
    *this = VelmoraAppLovinHelper();
}

} // namespace platform::ads

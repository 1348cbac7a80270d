/*
 * Stores the reporter and the finish callback in the shared pending record, then starts the
 * platform helper, whose completion handler reads them back.
 */
#include "game/GDPR_IDFA/AplovinLauncher.h"

#include "platform/ads/AppLovinHelper.h"

namespace Velmora::GDPR_IDFA::iOS
{

void AplovinLauncher::Launch(const std::string&, std::shared_ptr<ITrackingReporter> reporter,
                             std::function<void()> onFinished)
{
    pending_->reporter = std::move(reporter);
    pending_->onFinished = std::move(onFinished);
    // The handler holds the record weakly, so it does not keep the reporter or callback alive
    // after the launcher is destroyed.
    platform::ads::VelmoraAppLovinHelper::shared().initWithCompletionHandler(
        [weak = std::weak_ptr<Pending>(pending_)](bool /*consentApplies*/, bool trackingAllowed)
        {
            std::shared_ptr<Pending> pending = weak.lock();
            if (!pending)
                return;
            // The order is fixed: the answer is reported, initialization is finished, and only
            // then is the caller let go.
            if (pending->reporter)
                pending->reporter->Report(trackingAllowed);
            platform::ads::VelmoraAppLovinHelper::shared().finishInitialization();
            if (pending->onFinished)
                pending->onFinished();
        });
}

} // namespace Velmora::GDPR_IDFA::iOS

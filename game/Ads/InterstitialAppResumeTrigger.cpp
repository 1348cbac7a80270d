/*
 * Starts the interstitial cooldown through the ads context when the application resumes, using a
 * subscription made at construction; with a null context a resume does nothing.
 */
#include "game/Ads/InterstitialAppResumeTrigger.h"

namespace Velmora::Ads
{

InterstitialAppResumeTrigger::InterstitialAppResumeTrigger(
    std::shared_ptr<Context> ads, std::shared_ptr<QethGames::System::IApplication> application)
    : ads_(std::move(ads)), subscription_(std::move(application), this)
{
}

void InterstitialAppResumeTrigger::OnResumeApplication()
{
    if (ads_ != nullptr)
        ads_->StartInterstitialCooldown();
}

} // namespace Velmora::Ads

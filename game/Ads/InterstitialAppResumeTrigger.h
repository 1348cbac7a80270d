#pragma once

#include <memory>

#include "framework/System/Application.h"
#include "game/Ads/Context.h"

namespace Velmora::Ads
{

// Starts the interstitial cooldown of the advertising context on every return to the application. It
// listens to the application (priority 0, after the handlers already there) for as long as it lives.
class InterstitialAppResumeTrigger : public QethGames::System::IApplicationHandler
{
public:
    InterstitialAppResumeTrigger(std::shared_ptr<Context> ads,
                                 std::shared_ptr<QethGames::System::IApplication> application);
    InterstitialAppResumeTrigger(const InterstitialAppResumeTrigger&) = delete;
    InterstitialAppResumeTrigger& operator=(const InterstitialAppResumeTrigger&) = delete;

    void OnResumeApplication() override;

private:
    std::shared_ptr<Context> ads_;
    QethGames::System::ApplicationSubscription subscription_;
};

} // namespace Velmora::Ads

/*
 * Keeps the interval between interstitials as a start time plus a length, and gates an
 * interstitial layer with it. The executor asks the shared manager before showing and restarts the
 * cooldown when the ad closes. Handlers are notified after the new values are stored, so they read
 * the new cooldown.
 */
#include "game/Ads/Cooldown.h"

#include <algorithm>
#include <utility>

namespace Velmora::Ads
{
namespace
{
constexpr double kLaunchSeconds = 60.0;
constexpr double kRewardedSeconds = 180.0;
} // namespace

CooldownManager::CooldownManager(std::shared_ptr<QethGames::System::ITime> time, std::optional<double> start,
                                 std::optional<double> length)
    : time_(std::move(time)), start_(start), length_(length),
      kind_(length && *length == kRewardedSeconds ? kRewardedKind : kDefaultKind)
{
    Start(kDefaultKind, kLaunchSeconds);
}

void CooldownManager::Start(std::uint8_t kind, double seconds)
{
    const double now = time_->Now();
    const double end = start_.value_or(0.0) + length_.value_or(kLaunchSeconds);
    // An equal end keeps the running cooldown and its kind. With a saved start of 1000 and length
    // 180, a 60-second start at 1100 ends at 1160, before 1180, and is dropped; at 1130 it ends at
    // 1190 and replaces it.
    if (!(now + seconds > end))
        return;
    start_ = now;
    length_ = seconds;
    kind_ = kind;
    handlers_.Notify(&ICooldownHandler::OnCooldownStarted);
}

bool CooldownManager::IsActive() const
{
    if (!start_)
        return false;
    return time_->Now() < *start_ + length_.value_or(0.0);
}

double CooldownManager::GetRemainingTime() const
{
    return std::max(start_.value_or(0.0) + length_.value_or(0.0) - time_->Now(), 0.0);
}

InterstitialExecutor::InterstitialExecutor(std::shared_ptr<IInterstitial> inner,
                                           std::shared_ptr<CooldownManager> cooldown)
    : ForwardingInterstitial(std::move(inner)), cooldown_(std::move(cooldown))
{
}

bool InterstitialExecutor::IsAvailable()
{
    // Blocks are counted, so two Block calls need two Unblock calls before the inner ad is asked.
    if (cooldown_->IsActive() || blocks_ != 0)
        return false;
    return Inner()->IsAvailable();
}

void InterstitialExecutor::Show(std::function<void()> completion)
{
    if (!IsAvailable())
    {
        if (completion)
            completion();
        return;
    }
    // The callback holds the manager rather than this executor, and starts the cooldown first, so
    // the caller's completion already finds it running.
    Inner()->Show(
        [cooldown = cooldown_, completion = std::move(completion)]
        {
            cooldown->Start(CooldownManager::kDefaultKind, kLaunchSeconds);
            if (completion)
                completion();
        });
}

} // namespace Velmora::Ads

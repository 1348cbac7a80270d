#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/HandlerList.h"
#include "framework/System/Time.h"
#include "game/Ads/ForwardingDecorators.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardPerformer.h"

namespace Velmora::Ads
{

// The one interstitial cooldown. A new cooldown only ever extends the running one.
class CooldownManager
{
public:
    // Kind 1 for a cooldown earned by a rewarded video, 0 for every other.
    static constexpr std::uint8_t kDefaultKind = 0;
    static constexpr std::uint8_t kRewardedKind = 1;

    // Takes over a saved cooldown (kind 1 when its length is 180 seconds), then starts the launch
    // cooldown of 60 seconds.
    CooldownManager(std::shared_ptr<QethGames::System::ITime> time, std::optional<double> start,
                    std::optional<double> length);
    CooldownManager(const CooldownManager&) = delete;
    CooldownManager& operator=(const CooldownManager&) = delete;

    // Replaces the running cooldown when now + seconds ends strictly later, and then tells the handlers.
    void Start(std::uint8_t kind, double seconds);
    bool IsActive() const;
    double GetRemainingTime() const;
    std::uint8_t GetKind() const { return kind_; }
    std::optional<double> GetStart() const { return start_; }
    std::optional<double> GetLength() const { return length_; }

    void AddHandler(ICooldownHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(ICooldownHandler* handler) { handlers_.Remove(handler); }

private:
    HandlerList<ICooldownHandler> handlers_;
    std::shared_ptr<QethGames::System::ITime> time_;
    std::optional<double> start_;
    std::optional<double> length_;
    std::uint8_t kind_ = kDefaultKind;
};

// The layer of the interstitial chain that refuses during a cooldown or while blocked, and starts a
// 60-second cooldown when an ad closes.
class InterstitialExecutor : public ForwardingInterstitial
{
public:
    InterstitialExecutor(std::shared_ptr<IInterstitial> inner, std::shared_ptr<CooldownManager> cooldown);

    bool IsAvailable() override;
    // A refused request shows nothing and completes at once, so no caller waits for ever.
    void Show(std::function<void()> completion) override;

    void Block() { ++blocks_; }
    void Unblock()
    {
        if (blocks_ > 0)
            --blocks_;
    }
    int GetBlockCount() const { return blocks_; }

private:
    std::shared_ptr<CooldownManager> cooldown_;
    int blocks_ = 0;
};

} // namespace Velmora::Ads

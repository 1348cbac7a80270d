#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "game/Game/LifeTime.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::FullVersion
{
class AdsContext;
} // namespace Velmora::FullVersion

namespace Velmora::Game
{
class IActionFactory;
} // namespace Velmora::Game

namespace Velmora::DeathYearsDialog
{

inline constexpr int kThresholdCount = 3;
// Years left at which the warning comes, by index.
inline constexpr std::array<int, kThresholdCount> kThresholdYears{10, 5, 1};
inline constexpr int kVideoMonths = 6;

// Which thresholds have been reported and not re-armed since. One set per play-through, kept by the
// composition so that it survives every rebuild of the main screen and no other play-through sees it.
struct FiredFlags
{
    std::array<bool, kThresholdCount> fired{};
};

class IDeathYearsMessageTrigger
{
public:
    virtual ~IDeathYearsMessageTrigger() = default;
    virtual void OnReport(int index) = 0;
};

// Watches the remaining life and reports each threshold once when the life falls to it; a threshold
// re-arms once the life is back at or above it.
class MessageTrigger : public Game::ILifeHandler
{
public:
    MessageTrigger(std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<FiredFlags> flags);
    ~MessageTrigger() override;
    MessageTrigger(const MessageTrigger&) = delete;
    MessageTrigger& operator=(const MessageTrigger&) = delete;

    void OnLifeChanged(const Game::LifeTime& lifeTime) override;
    void AlertReport();

    void AddHandler(IDeathYearsMessageTrigger* handler, int priority = 0)
    {
        handlers_.Add(handler, priority);
    }
    void RemoveHandler(IDeathYearsMessageTrigger* handler) { handlers_.Remove(handler); }
    const std::shared_ptr<FiredFlags>& GetFlags() const { return flags_; }

private:
    void Rearm();
    double Remaining() const;

    std::shared_ptr<Game::LifeTime> lifeTime_;
    std::shared_ptr<FiredFlags> flags_;
    HandlerList<IDeathYearsMessageTrigger> handlers_;
    HandlerRegistration<Game::LifeTime, Game::ILifeHandler> registration_;
};

// True while the warning holds a pause of the game loop.
struct PouseController
{
    bool paused = false;
};

// The warning's texts and the life a rewarded video gives.
class Context
{
public:
    Context(std::shared_ptr<FullVersion::AdsContext> adsContext, std::shared_ptr<Game::LifeTime> lifeTime,
            std::shared_ptr<TextContext> text, std::shared_ptr<Game::IActionFactory> actionFactory,
            std::shared_ptr<FiredFlags> flags);

    // The message of a threshold; empty when the texts lack it.
    std::string GetDescription(int index) const;
    void AddLifeMonths(int months);
    // The reward of one rewarded video: six months of life, then `then`; a second call does nothing.
    // The action may outlive the context.
    std::function<void()> CreateVideoReward(std::function<void()> then);

    const std::shared_ptr<MessageTrigger>& GetTrigger() const { return trigger_; }
    const std::shared_ptr<FullVersion::AdsContext>& GetAdsContext() const { return adsContext_; }
    const std::shared_ptr<TextContext>& GetTextContext() const { return text_; }

private:
    std::shared_ptr<FullVersion::AdsContext> adsContext_;
    std::shared_ptr<TextContext> text_;
    std::shared_ptr<Game::IActionFactory> actionFactory_;
    std::shared_ptr<MessageTrigger> trigger_;
};

} // namespace Velmora::DeathYearsDialog

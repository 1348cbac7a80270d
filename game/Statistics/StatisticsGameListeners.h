#pragma once

// The listeners of one opened game that tell the analytics what happens to the character: the life,
// jobs, items, educations, investments, businesses, garage cars and deposits; the end of the life; the
// main tutorial; the daily challenge and bonus, transport sales, the balance and the product-analytics
// character properties. Each joins its lists with priority 0 when built and leaves them when destroyed;
// every report that carries the character takes its snapshot at that moment. Main thread only.

#include <memory>
#include <string>

#include "base/HandlerRegistration.h"
#include "game/DailyBonus/Bonus.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/DepositScene/Deposits.h"
#include "game/Game/Garage.h"
#include "game/Game/IBalance.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IWelfare.h"
#include "game/Game/Investition.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Loop.h"
#include "game/Game/Transport.h"
#include "game/Statistics/AmplitudeGameReporter.h"
#include "game/Statistics/IBalanceReporter.h"
#include "game/Statistics/IDailyChallengeReporter.h"
#include "game/Statistics/IGameReporter.h"
#include "game/Statistics/IReporter.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "game/TutorialV3/Progress.h"

namespace Velmora::FullVersion
{

// The current character of one game, as the analytics reports it.
class StatisticsCharacterInfo
{
public:
    StatisticsCharacterInfo(int gameNumber, std::shared_ptr<Game::LifeTime> lifeTime,
                            std::shared_ptr<IBalance> balance, std::shared_ptr<Game::IJob> job);

    // The game's number, the age, the current job's id (empty without one) and the coins, now.
    Statistics::CharacterSnapshot GetSnapshot() const;

private:
    int gameNumber_ = 0;
    std::shared_ptr<Game::LifeTime> lifeTime_;
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<Game::IJob> job_;
};

// A year of age, a new job, an item or education acquired, an investment, a business or its manager, a
// garage car changed or the collection completed, a deposit opened or taken out.
class GameReporter
{
public:
    struct Sources
    {
        std::shared_ptr<Game::LifeTime> lifeTime;
        std::shared_ptr<Game::IEducation> education;
        std::shared_ptr<Game::IInventory> inventory;
        std::shared_ptr<Game::Investition> investments;
        std::shared_ptr<Game::Garage> garage;
        std::shared_ptr<Game::IJob> job;
        std::shared_ptr<Game::IBusinessManager> businessManager;
        std::shared_ptr<DepositScene::Context> deposits;
    };

    GameReporter(std::shared_ptr<StatisticsCharacterInfo> character,
                 std::shared_ptr<Statistics::IGameReporter> reporter, const Sources& sources);
    ~GameReporter();
    GameReporter(const GameReporter&) = delete;
    GameReporter& operator=(const GameReporter&) = delete;

private:
    class Handler;
    class DepositHandler;

    std::unique_ptr<Handler> handler_;
    std::unique_ptr<DepositHandler> depositHandler_;
    std::shared_ptr<StatisticsCharacterInfo> character_;
    std::shared_ptr<Statistics::IGameReporter> reporter_;
};

// The end of the life with its reason: health run out first, then happiness, else age.
class GameOverReporter
{
public:
    GameOverReporter(std::shared_ptr<StatisticsCharacterInfo> character,
                     std::shared_ptr<Statistics::IGameReporter> reporter,
                     std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<Game::IWelfare> welfare,
                     std::shared_ptr<Game::Loop> loop);
    ~GameOverReporter();
    GameOverReporter(const GameOverReporter&) = delete;
    GameOverReporter& operator=(const GameOverReporter&) = delete;

private:
    class Handler;

    std::unique_ptr<Handler> handler_;
    std::shared_ptr<StatisticsCharacterInfo> character_;
    std::shared_ptr<Statistics::IGameReporter> reporter_;
    std::shared_ptr<Game::LifeTime> lifeTime_;
    std::shared_ptr<Game::IWelfare> welfare_;
};

// The main tutorial: the stage that completes it (by name, as the last step), and every tag its scripts
// send (the last one once no stage is left).
class TutorialReporter
{
public:
    TutorialReporter(std::shared_ptr<TutorialV3::ITutorialContext> tutorial,
                     std::shared_ptr<Statistics::IGameReporter> reporter);
    ~TutorialReporter();
    TutorialReporter(const TutorialReporter&) = delete;
    TutorialReporter& operator=(const TutorialReporter&) = delete;

private:
    class Handler;

    std::unique_ptr<Handler> handler_;
    std::shared_ptr<TutorialV3::ITutorialContext> tutorial_;
    std::shared_ptr<Statistics::IGameReporter> reporter_;
};

// ---- Features, balance and properties -------------------------------------------------------------------

// The first daily challenge's steps: a button pressed, the challenge accepted, completed, the superbonus.
class StatisticDailyChallengeReporter final : public DailyChallenge::IDailyChallengeHandler
{
public:
    StatisticDailyChallengeReporter(std::shared_ptr<DailyChallenge::TimedChallenge> challenge,
                                    std::shared_ptr<Statistics::IDailyChallengeReporter> reporter);
    StatisticDailyChallengeReporter(const StatisticDailyChallengeReporter&) = delete;
    StatisticDailyChallengeReporter& operator=(const StatisticDailyChallengeReporter&) = delete;

    void OnButtonPressed(bool) override;
    void OnChallengeStarted(int) override;
    void OnRewardMade(int) override;
    void OnSuperchallengeReward() override;

private:
    void Report(Statistics::DailyChallengeStep step) const;

    std::shared_ptr<Statistics::IDailyChallengeReporter> reporter_;
    HandlerRegistration<DailyChallenge::TimedChallenge, DailyChallenge::IDailyChallengeHandler> registration_;
};

// The daily bonus collected, with the bonus's running day.
class StatisticsDailyBonusReporter
{
public:
    StatisticsDailyBonusReporter(std::shared_ptr<Statistics::IReporter> reporter,
                                 std::shared_ptr<DailyBonus::Bonus> bonus);
    ~StatisticsDailyBonusReporter();
    StatisticsDailyBonusReporter(const StatisticsDailyBonusReporter&) = delete;
    StatisticsDailyBonusReporter& operator=(const StatisticsDailyBonusReporter&) = delete;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// A car sold back, the refund already credited.
class StatisticTransportSellReporter final : public Game::ITransportHandler
{
public:
    StatisticTransportSellReporter(std::shared_ptr<StatisticsCharacterInfo> character,
                                   std::shared_ptr<Statistics::ITransportSellReporter> reporter,
                                   std::shared_ptr<Game::ITransport> transport);
    StatisticTransportSellReporter(const StatisticTransportSellReporter&) = delete;
    StatisticTransportSellReporter& operator=(const StatisticTransportSellReporter&) = delete;

    void OnRemoved(std::string id) override;

private:
    std::shared_ptr<StatisticsCharacterInfo> character_;
    std::shared_ptr<Statistics::ITransportSellReporter> reporter_;
    HandlerRegistration<Game::ITransport, Game::ITransportHandler> registration_;
};

// Every change of the coins, as the new balance.
class StatisticsBalanceReporter
{
public:
    StatisticsBalanceReporter(std::shared_ptr<Statistics::IBalanceReporter> reporter,
                              std::shared_ptr<IBalance> balance);
    ~StatisticsBalanceReporter();
    StatisticsBalanceReporter(const StatisticsBalanceReporter&) = delete;
    StatisticsBalanceReporter& operator=(const StatisticsBalanceReporter&) = delete;

private:
    class Handler;
    std::unique_ptr<Handler> handler_;
    std::shared_ptr<Statistics::IBalanceReporter> reporter_;
};

// Keeps the product-analytics character properties current: the age, the job and the coins.
class AmplitudePropsReporter final : public Game::ILifeHandler,
                                     public Game::IJobHandler,
                                     public IBalanceHandler
{
public:
    AmplitudePropsReporter(std::shared_ptr<Statistics::AmplitudePropsInfo> info,
                           std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<Game::IJob> job,
                           std::shared_ptr<IBalance> balance);
    AmplitudePropsReporter(const AmplitudePropsReporter&) = delete;
    AmplitudePropsReporter& operator=(const AmplitudePropsReporter&) = delete;

    void OnAgeChanged(const Game::LifeTime& lifeTime) override;
    void OnChanged(Game::IJob& job) override;
    void OnBalanceChanged(IBalance& balance, bool) override;

private:
    std::shared_ptr<Statistics::AmplitudePropsInfo> info_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> job_;
    HandlerRegistration<Game::LifeTime, Game::ILifeHandler> lifeTime_;
    HandlerRegistration<IBalance, IBalanceHandler> balance_;
};

} // namespace Velmora::FullVersion

#pragma once

// The game side of the analytics: the listeners that live as long as the application (purchases, ads,
// the screen, the daily bonus of the game opened last) and those of one opened game. Built on the main
// thread; members are released in reverse order.

#include <functional>
#include <memory>
#include <string>

#include "framework/Utils/Value.h"

namespace BillingLib::Store
{
class IPurchaseProcessor;
}
namespace QethGames::System
{
class IApplication;
}
namespace Velmora
{
class IBalance;
}
namespace Velmora::Ads
{
class IInterstitial;
class IRewardedVideo;
} // namespace Velmora::Ads
namespace Velmora::DailyBonus
{
class Bonus;
}
namespace Velmora::DailyChallenge
{
class TimedChallenge;
}
namespace Velmora::DepositScene
{
class Context;
}
namespace Velmora::Game
{
class Context;
}
namespace Velmora::Scene
{
class Stack;
}
namespace Velmora::Statistics
{
class Context;
}
namespace Velmora::Store
{
class Queue;
}
namespace Velmora::TutorialV3
{
class ITutorialContext;
}

namespace Velmora::FullVersion
{

class AmplitudePropsReporter;
class GameOverReporter;
class GameReporter;
class LocationReporter;
class StatisticDailyChallengeReporter;
class StatisticTransportSellReporter;
class StatisticsAdsReporter;
class StatisticsBalanceReporter;
class StatisticsCharacterInfo;
class StatisticsCompletedPurchaseReporter;
class StatisticsDailyBonusReporter;
class StatisticsPurchaseCharacterInfoQueueHandler;
class StatisticsPurchaseLocationQueueHandler;
class TutorialReporter;

class StatisticsApplicationContext
{
public:
    // Any source may be empty: what listens to it is left out.
    struct Sources
    {
        std::shared_ptr<BillingLib::Store::IPurchaseProcessor> purchaseProcessor;
        std::shared_ptr<Store::Queue> queue;
        std::shared_ptr<Ads::IInterstitial> interstitial;
        std::shared_ptr<Ads::IRewardedVideo> rewardedVideo;
        QethGames::Utils::Value<bool> adsEnabled;
        std::shared_ptr<QethGames::System::IApplication> application;
        std::shared_ptr<Scene::Stack> stack;
    };

    StatisticsApplicationContext(std::shared_ptr<Statistics::Context> statistics, const Sources& sources);
    ~StatisticsApplicationContext();
    StatisticsApplicationContext(const StatisticsApplicationContext&) = delete;
    StatisticsApplicationContext& operator=(const StatisticsApplicationContext&) = delete;

    // The daily bonus of the game opened now; the one reported before is left.
    void BindDailyBonus(std::shared_ptr<DailyBonus::Bonus> bonus);
    // Yields the identifier the analytics send under.
    std::function<std::string()> CreateUserIdGeter() const;

    const std::shared_ptr<Statistics::Context>& GetStatistics() const { return statistics_; }

private:
    std::unique_ptr<StatisticsCompletedPurchaseReporter> completedPurchaseReporter_;
    std::unique_ptr<StatisticsDailyBonusReporter> dailyBonusReporter_;
    std::unique_ptr<StatisticsAdsReporter> adsReporter_;
    std::unique_ptr<LocationReporter> locationReporter_;
    std::shared_ptr<Statistics::Context> statistics_;
};

class StatisticsGameContext
{
public:
    struct Sources
    {
        std::shared_ptr<Scene::Stack> stack;
        // The store's pending purchases, which the game's purchases are tagged in.
        std::shared_ptr<Store::Queue> queue;
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<DailyChallenge::TimedChallenge> dailyChallenge;
        std::shared_ptr<DepositScene::Context> deposits;
        int gameNumber = 0;
    };

    StatisticsGameContext(std::shared_ptr<Statistics::Context> statistics, const Sources& sources);
    ~StatisticsGameContext();
    StatisticsGameContext(const StatisticsGameContext&) = delete;
    StatisticsGameContext& operator=(const StatisticsGameContext&) = delete;

    // Reports the main tutorial's stages from now on; for a game whose tutorial still runs.
    void BindTutorial(std::shared_ptr<TutorialV3::ITutorialContext> tutorial);

    const std::shared_ptr<StatisticsCharacterInfo>& GetCharacterInfo() const { return characterInfo_; }

private:
    std::unique_ptr<StatisticsPurchaseCharacterInfoQueueHandler> characterInfoQueueHandler_;
    std::unique_ptr<StatisticsPurchaseLocationQueueHandler> locationQueueHandler_;
    std::shared_ptr<StatisticsCharacterInfo> characterInfo_;
    std::unique_ptr<TutorialReporter> tutorialReporter_;
    std::unique_ptr<GameOverReporter> gameOverReporter_;
    std::unique_ptr<GameReporter> gameReporter_;
    std::unique_ptr<StatisticDailyChallengeReporter> dailyChallengeReporter_;
    std::shared_ptr<Statistics::Context> statistics_;
    std::unique_ptr<StatisticsBalanceReporter> balanceReporter_;
    std::shared_ptr<AmplitudePropsReporter> amplitudePropsReporter_;
    std::shared_ptr<StatisticTransportSellReporter> transportSellReporter_;
};

} // namespace Velmora::FullVersion

/*
 * Builds and owns the reporters that connect the game's objects to the analytics services, in one
 * set for the application and one for an opened game. Each constructor takes the individual
 * reporters out of the shared Statistics::Context and hands them to listeners together with the
 * objects to listen to. Without a statistics context both sets stay empty, and the Bind methods
 * then attach nothing. The daily bonus and the tutorial are attached later through those Bind
 * methods, since they are not among the constructors' sources.
 */
#include "game/Statistics/StatisticsContexts.h"

#include <utility>

#include "game/Game/Context.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/StatisticsAdsReporter.h"
#include "game/Statistics/StatisticsAppListeners.h"
#include "game/Statistics/StatisticsGameListeners.h"

namespace Velmora::FullVersion
{

StatisticsApplicationContext::StatisticsApplicationContext(std::shared_ptr<Statistics::Context> statistics,
                                                           const Sources& sources)
    : statistics_(std::move(statistics))
{
    // An early return leaves each reporter pointer null, so later code has to test statistics_
    // before using it, as BindDailyBonus does.
    if (!statistics_)
        return;
    // 1. Completed purchases; 2. the daily bonus waits for a game.
    if (sources.purchaseProcessor)
        completedPurchaseReporter_ = std::make_unique<StatisticsCompletedPurchaseReporter>(
            sources.purchaseProcessor, sources.queue, statistics_->GetPurchaseReporter());
    // 3. Ads; 4. the screen.
    adsReporter_ = std::make_unique<StatisticsAdsReporter>(
        statistics_->GetAdsReporter(), statistics_->GetRevenueReporter(), sources.interstitial,
        sources.rewardedVideo, sources.adsEnabled);
    // Made, like the ads reporter, whichever sources are present, so both classes can be handed
    // null pointers.
    locationReporter_ = std::make_unique<LocationReporter>(statistics_->GetLocationReporter(),
                                                           sources.application, sources.stack);
}

// Defined here because the header only forward-declares the reporters, and unique_ptr needs their
// full types to delete them.
StatisticsApplicationContext::~StatisticsApplicationContext() = default;

void StatisticsApplicationContext::BindDailyBonus(std::shared_ptr<DailyBonus::Bonus> bonus)
{
    // The old reporter goes before the new one is built, so two bonuses are not reported at once.
    // A null bonus therefore simply detaches the current one.
    dailyBonusReporter_.reset();
    if (statistics_ && bonus)
        dailyBonusReporter_ =
            std::make_unique<StatisticsDailyBonusReporter>(statistics_->GetReporter(), std::move(bonus));
}

std::function<std::string()> StatisticsApplicationContext::CreateUserIdGeter() const
{
    // A static call that does not touch statistics_, so it works without a statistics context too.
    return Statistics::Context::CreateUserIdGeter();
}

StatisticsGameContext::StatisticsGameContext(std::shared_ptr<Statistics::Context> statistics,
                                             const Sources& sources)
    : statistics_(std::move(statistics))
{
    const std::shared_ptr<Game::Context>& game = sources.game;
    // The game's own members are passed on below without a check; only the game pointer itself is
    // tested here.
    if (!statistics_ || !game)
        return;
    // 1.-3. The character, the end of the life, the game's events.
    characterInfo_ = std::make_shared<StatisticsCharacterInfo>(sources.gameNumber, game->lifeTime,
                                                               game->balance, game->job);
    // One game reporter serves both the end of the life and the game's events.
    const std::shared_ptr<Statistics::IGameReporter> reporter = statistics_->GetGameReporter();
    gameOverReporter_ = std::make_unique<GameOverReporter>(characterInfo_, reporter, game->lifeTime,
                                                           game->welfare, game->loop);
    // The fields are filled by position, so this list must follow the order in
    // GameReporter::Sources.
    gameReporter_ = std::make_unique<GameReporter>(
        characterInfo_, reporter,
        GameReporter::Sources{game->lifeTime, game->education, game->inventory, game->investments,
                              game->garage, game->job, game->businessManager, sources.deposits});
    // 4. The first daily challenge.
    if (sources.dailyChallenge)
        dailyChallengeReporter_ = std::make_unique<StatisticDailyChallengeReporter>(
            sources.dailyChallenge, statistics_->GetDailyChallengeReporter());
    // 6.-8. The balance, the character properties, transport sales.
    balanceReporter_ =
        std::make_unique<StatisticsBalanceReporter>(statistics_->GetBalanceReporter(), game->balance);
    amplitudePropsReporter_ = std::make_shared<AmplitudePropsReporter>(
        statistics_->GetAmplitudePropsInfo(), game->lifeTime, game->job, game->balance);
    transportSellReporter_ = std::make_shared<StatisticTransportSellReporter>(
        characterInfo_, statistics_->GetTransportSellReporter(), game->transport);
    // 9.-10. The purchase tags: the character first.
    if (sources.queue)
    {
        // Shares characterInfo_ with the reporters above, so it has to be built after it.
        characterInfoQueueHandler_ =
            std::make_unique<StatisticsPurchaseCharacterInfoQueueHandler>(characterInfo_, sources.queue);
        locationQueueHandler_ =
            std::make_unique<StatisticsPurchaseLocationQueueHandler>(sources.stack, sources.queue);
    }
}

StatisticsGameContext::~StatisticsGameContext() = default;

void StatisticsGameContext::BindTutorial(std::shared_ptr<TutorialV3::ITutorialContext> tutorial)
{
    // A null tutorial leaves the present reporter in place, unlike BindDailyBonus, which detaches
    // first.
    if (statistics_ && tutorial)
        tutorialReporter_ =
            std::make_unique<TutorialReporter>(std::move(tutorial), statistics_->GetGameReporter());
}

} // namespace Velmora::FullVersion

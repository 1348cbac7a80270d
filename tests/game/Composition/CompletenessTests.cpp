// The whole game as the program builds it over the shipped bundle and tables: the application-scope
// objects, a new play-through with the tutorial, and the screens its scene factory answers for. Each
// table lists every object the composition is to hold, with how to tell it is there and handed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Ads/AudioAdsPerformer.h"
#include "game/Ads/Context.h"
#include "game/AlertSystem/AlertsComposition.h"
#include "game/AlertSystem/AlertsScreens.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/InapObserver.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/DailyBonus/DailyFeatures.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/DailyChallenge/DailyChallengeDecorator.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IJob.h"
#include "game/Game/IPremium.h"
#include "game/MiniGames/MiniGameContexts.h"
#include "game/MiniGames/MiniGamesFeatures.h"
#include "game/Offers/OfferFeatures.h"
#include "game/Scene/Location.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Statistics/StatisticsContexts.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Premium.h"
#include "game/StoreScene/StoreFeatures.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/ComposedRootTest.h"
#include "tests/game/Game/DomainTestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

using Location = Scene::Location;

// One object of a table: its name, and how to tell it is there.
template <typename Owner> struct Expected
{
    // Printed when the check fails, so a missing object is reported by its row and not by a line
    // number in the table.
    const char* name;
    // A std::function and not a function pointer, because some rows of the play-through table
    // capture the test to compare against the composition's own objects.
    std::function<bool(const Owner&)> present;
};

// Checks an owner against its table. The separate count guards the table itself: a row dropped or
// added without changing the number fails, even if each remaining row holds. The row checks are
// EXPECTs, so one run reports all the missing objects and not just the first.
template <typename Owner>
void ExpectComplete(const Owner& owner, const std::vector<Expected<Owner>>& table, std::size_t count)
{
    EXPECT_EQ(table.size(), count) << "every object is listed once";
    for (const Expected<Owner>& row : table)
        EXPECT_TRUE(row.present(owner)) << row.name << " is missing";
}

// The program's root over the shipped bundle and tables, with a new game with the tutorial opened on it.
using CompletenessTest = Testing::ComposedRootTest;

// The root is checked from two sides: its members through the table, and its scene factory through
// the set of locations that have an entry.
TEST_F(CompletenessTest, TheRootHoldsEveryApplicationScopeMemberAndTheApplicationsOwnScreens)
{
    using M = MultiApplicationContext;
    // A row that looks inside an object tests the pointer first in the same expression. An absent
    // object then fails as a missing row and does not crash the test.
    const std::vector<Expected<M>> table = {
        {"purchase statistics", [](const M& m) { return m.GetStatisticsPurchaseReporter() != nullptr; }},
        {"settings dialog factory", [](const M& m) { return m.GetSettingsDialogFactory() != nullptr; }},
        {"settings dialog context", [](const M& m) { return m.GetSettingsDialogContext() != nullptr; }},
        {"purchase handler", [](const M& m)
         { return m.GetPurchaseHandler() != nullptr && m.GetPurchaseHandler()->IsRegistered(); }},
        {"purchase postponer", [](const M& m) { return m.GetPurchasePostponer() != nullptr; }},
        {"application context", [](const M& m) { return m.GetApplicationContext() != nullptr; }},
        {"scene factory", [](const M& m) { return m.GetSceneFactory() != nullptr; }},
        {"game launcher", [](const M& m) { return m.GetGameLauncher() != nullptr; }},
        // It listens to the advertising context's advertisements with sound.
        {"audio-ads performer",
         [](const M& m)
         {
             return m.GetAudioAdsPerformer() != nullptr &&
                    m.GetAudioAdsPerformer()->GetAudioAds() ==
                        m.GetApplicationContext()->adsContext->GetAudioAds();
         }},
        {"saver", [](const M& m) { return m.GetSaver() != nullptr; }},
    };
    ExpectComplete(*composition, table, 10);

    // The screens that the application's factory must answer for by itself. MainScene and
    // WinGameScene are also registered in a play-through's own factory, which a later test checks
    // separately.
    const std::vector<Location> own = {Location::StartScene, Location::NewGameScene, Location::GameOverScene,
                                       Location::MainScene, Location::WinGameScene};
    // Walks all the location values from 0 up to the count and not just the five expected ones, so
    // an entry set for a location outside the list fails too.
    for (int value = 0; value < Scene::kLocationCount; ++value)
    {
        const auto location = static_cast<Location>(value);
        const bool expected = std::find(own.begin(), own.end(), location) != own.end();
        EXPECT_EQ(composition->GetSceneFactory()->IsSet(location), expected) << Scene::ToString(location);
    }
}

// Looks at the application scope before a game is opened. Besides presence, some rows check
// wiring: the slots context must hold the same scene context, and the statistics application
// context must hand out the same statistics object, as the application context itself. A second
// instance of either would be non-null and still wrong.
TEST_F(CompletenessTest, TheApplicationContextHoldsEveryApplicationScopeObject)
{
    using A = ApplicationContext;
    const std::vector<Expected<A>> table = {
        {"gameOverSceneContext", [](const A& a) { return a.gameOverSceneContext != nullptr; }},
        {"stockMarketSceneContext", [](const A& a) { return a.stockMarketSceneContext != nullptr; }},
        {"spinWeelContext", [](const A& a) { return a.spinWeelContext != nullptr; }},
        {"casinoSceneContext", [](const A& a) { return a.casinoSceneContext != nullptr; }},
        {"olSlotsContext", [](const A& a)
         { return a.olSlotsContext != nullptr && a.olSlotsContext->sceneContext == a.sceneContext; }},
        {"journalSceneContext", [](const A& a) { return a.journalSceneContext != nullptr; }},
        {"wishesSceneContext", [](const A& a) { return a.wishesSceneContext != nullptr; }},
        {"balanceInfoSceneContext", [](const A& a) { return a.balanceInfoSceneContext != nullptr; }},
        {"miniGameInfoSceneContext", [](const A& a) { return a.miniGameInfoSceneContext != nullptr; }},
        {"itemsSceneContext", [](const A& a) { return a.itemsSceneContext != nullptr; }},
        {"gameApplicationContext", [](const A& a)
         { return a.gameApplicationContext != nullptr && a.gameApplicationContext->GetSettings(); }},
        {"statisticsApplicationContext",
         [](const A& a)
         {
             return a.statisticsApplicationContext != nullptr &&
                    a.statisticsApplicationContext->GetStatistics() == a.statisticsContext;
         }},
        {"notificationsApplicationContext",
         [](const A& a) { return a.notificationsApplicationContext != nullptr; }},
        {"statisticsContext", [](const A& a) { return a.statisticsContext != nullptr; }},
        {"soundContext", [](const A& a) { return a.soundContext != nullptr; }},
        {"storeApplicationContext", [](const A& a) { return a.storeApplicationContext != nullptr; }},
        {"sceneContext", [](const A& a) { return a.sceneContext != nullptr && a.GetApplicationContext(); }},
        {"adsContext", [](const A& a) { return a.adsContext != nullptr; }},
        {"gameFactory", [](const A& a) { return static_cast<bool>(a.gameFactory); }},
        {"gamePreviewComposer", [](const A& a) { return a.gamePreviewComposer != nullptr; }},
        // No play-through is open yet: it holds no daily challenge.
        {"dailyChallengeDecorator",
         [](const A& a) {
             // The empty challenge is the starting state that the next test relies on: once a game
             // is open, the same decorator must return that game's challenge.
             return a.dailyChallengeDecorator != nullptr &&
                    a.dailyChallengeDecorator->GetChallenge() == nullptr;
         }},
        {"gdprIdfaContext", [](const A& a) { return a.gdprIdfaContext != nullptr; }},
        {"vibrationContext", [](const A& a) { return a.vibrationContext != nullptr; }},
        {"interstitialAppResumeTrigger",
         [](const A& a) { return a.interstitialAppResumeTrigger != nullptr; }},
    };
    // ASSERT, because the next line dereferences the pointer and a plain EXPECT would go on into a
    // null access.
    ASSERT_NE(composition->GetApplicationContext(), nullptr);
    ExpectComplete(*composition->GetApplicationContext(), table, 24);
    EXPECT_NE(composition->GetApplicationContext()->GetTextContext(), nullptr);
}

// Opens a new game with the tutorial and checks the play-through from the inside, then checks that
// the application-scope objects were pointed at it.
TEST_F(CompletenessTest, ANewPlayThroughHoldsEveryMemberAndItsTutorials)
{
    // The play-through stays owned by this local for the whole test, so the references and
    // pointers taken from it below remain valid.
    const std::shared_ptr<GameContext> game = OpenNewGame();
    ASSERT_NE(game, nullptr);
    using G = GameContext;
    // Several rows compare identities and not mere presence: the application context and the
    // postponer must be the composition's own, the game state must be the first game of the
    // application state, and the character must be the one that the state holds. A play-through
    // that made its own copies would pass a null check but work on different data.
    const std::vector<Expected<G>> table = {
        {"FullVersion::ApplicationContext",
         [&](const G& g) { return g.GetApplicationContext() == composition->GetApplicationContext(); }},
        {"FullVersion::GameState",
         [&](const G& g) { return g.GetGameState() == composition->GetApplicationState()->games.front(); }},
        {"FullVersion::PurchasePostponer",
         [&](const G& g) { return g.GetPurchasePostponer() == composition->GetPurchasePostponer(); }},
        {"Game::Context", [](const G& g) { return g.GetGame() != nullptr && g.GetGame()->loop; }},
        {"DailyBonus::Context", [](const G& g) { return g.GetDaily().GetDailyBonus() != nullptr; }},
        {"FullVersion::CharacterInfo", [](const G& g)
         { return g.GetCharacter() != nullptr && g.GetCharacter() == g.GetGameState()->GetCharacter(); }},
        {"FullVersion::GameLoopExecutor", [](const G& g) { return g.GetExecutor() != nullptr; }},
        {"FullVersion::LoopGameover", [](const G& g) { return g.GetLoopGameover() != nullptr; }},
        {"FullVersion::StoreContext", [](const G& g)
         { return g.GetStore() != nullptr && g.GetStore()->GetPurchaseProcessor() != nullptr; }},
        // It hears the purchases of the play-through's own purchase chain.
        {"FullVersion::InapObserver",
         [](const G& g)
         {
             // The observer has to hold the very processor of this play-through's store. The store
             // is tested for null before it is used, so a missing store fails the row without a
             // crash.
             return g.GetInapObserver() != nullptr && g.GetStore() != nullptr &&
                    g.GetInapObserver()->GetPurchaseProcessor() == g.GetStore()->GetPurchaseProcessor();
         }},
        {"FullVersion::InvestitionContext", [](const G& g) { return g.GetInvestitions() != nullptr; }},
        {"GameContext::SceneFactory", [](const G& g) { return g.GetSceneFactory() != nullptr; }},
        {"FullVersion::ITransfer", [](const G& g) { return g.GetTransfer() != nullptr; }},
        {"FullVersion::TransferBackActionHandler",
         [](const G& g) { return g.GetBackActionHandler() != nullptr; }},
        {"FullVersion::CharactersContext", [](const G& g) { return g.GetCharacters() != nullptr; }},
        // The store screen's context is the store features' own.
        {"FullVersion::StoreSceneContext", [](const G& g)
         { return g.GetStore() != nullptr && g.GetStore()->GetPremiumItemsCatalog() != nullptr; }},
        {"FullVersion::BuffManager", [](const G& g) { return g.GetBuffs() != nullptr; }},
        {"FullVersion::PortraitValue", [](const G& g) { return g.GetPortrait() != nullptr; }},
        {"Achievements::Context", [](const G& g) { return g.GetFinance().achievements != nullptr; }},
        {"Events::Context", [](const G& g) { return g.GetFinance().events != nullptr; }},
        {"Journal::Context", [](const G& g)
         { return g.GetAlerts() != nullptr && g.GetAlerts()->GetFeatures().journal != nullptr; }},
        {"WishesSystem::Context", [](const G& g) { return g.GetFinance().wishes != nullptr; }},
        {"DailyChallenge::Context", [](const G& g) { return g.GetDaily().GetChallenge() != nullptr; }},
        {"WinGame::Context", [](const G& g) { return g.GetFinance().victory != nullptr; }},
        // A new game with the tutorial has both tutorials pending.
        {"TutorialV3::Context", [](const G& g) { return g.GetMainTutorial() != nullptr; }},
        {"TriggerTutorial::Context", [](const G& g) { return g.GetTriggerTutorial() != nullptr; }},
        {"FullVersion::AdsContext",
         [](const G& g) { return g.GetAds() != nullptr && g.GetAds()->GetRewardedVideo() != nullptr; }},
        {"PauseDialog::Context", [](const G& g) { return g.GetPause() != nullptr; }},
        {"FullVersion::MessageSceneContext", [](const G& g)
         { return g.GetAlerts() != nullptr && g.GetAlerts()->GetMessageContext() != nullptr; }},
        {"AlertSystem::Context", [](const G& g)
         { return g.GetAlerts() != nullptr && g.GetAlerts()->GetFeatures().alertSystem != nullptr; }},
        {"Game::PredicateFactory", [](const G& g) { return g.GetPredicates() != nullptr; }},
        {"QuestDialog::Context", [](const G& g)
         { return g.GetAlerts() != nullptr && g.GetAlerts()->GetFeatures().quests != nullptr; }},
        {"FullVersion::ItemsContext", [](const G& g) { return g.GetItems() != nullptr; }},
        {"FullVersion::GarageContext", [](const G& g) { return g.GetGarage() != nullptr; }},
        // The slot machine's session stands in for its screen context.
        {"FullVersion::SlotSceneContext",
         [](const G& g) { return g.GetMiniGames() != nullptr && g.GetMiniGames()->slots != nullptr; }},
        {"FullVersion::FindGirlSceneContext",
         [](const G& g) { return g.GetMiniGames() != nullptr && g.GetMiniGames()->cardGame != nullptr; }},
        {"FullVersion::GameSoundContext", [](const G& g) { return g.GetSound() != nullptr; }},
        {"FullVersion::DailyBonusPerformer",
         [](const G& g) { return g.GetDaily().GetPerformer() != nullptr; }},
        // The play-through's analytics reporters; a new game reports its character.
        {"FullVersion::StatisticsGameContext", [](const G& g)
         { return g.GetStatistics() != nullptr && g.GetStatistics()->GetCharacterInfo() != nullptr; }},
        {"ReturnReward::Context",
         [](const G& g) { return g.GetMiniGames() != nullptr && g.GetMiniGames()->returnReward != nullptr; }},
        // A new game has not answered the rate-app request.
        {"RateAppDialog::Context",
         [](const G& g) { return g.GetMiniGames() != nullptr && g.GetMiniGames()->rateApp != nullptr; }},
        {"FullVersion::NotificationsGameContext", [](const G& g) { return g.GetNotifications() != nullptr; }},
        {"FullVersion::NotificationsManager", [](const G& g)
         { return g.GetAlerts() != nullptr && g.GetAlerts()->GetFeatures().notifications != nullptr; }},
        {"FullVersion::OfferDialogContext",
         [](const G& g) { return g.GetOffers() != nullptr && g.GetOffers()->GetContext() != nullptr; }},
        {"Mail::Context",
         [](const G& g) { return g.GetAlerts() != nullptr && g.GetAlerts()->GetFeatures().mail != nullptr; }},
        {"FullVersion::AppMailComponent", [](const G& g)
         { return g.GetAlerts() != nullptr && g.GetAlerts()->GetFeatures().mailComponent != nullptr; }},
        {"FullVersion::DevelopmentInstrumentsContext",
         [](const G& g) { return g.GetDevelopmentInstruments() != nullptr; }},
    };
    // The count covers the rows above one for one; a member added to the play-through needs both a
    // row and a higher number here.
    ExpectComplete(*game, table, 47);

    // The application-scope objects that serve the open play-through are pointed at this one, and the
    // application's screen contexts are the ones its screens use.
    const std::shared_ptr<ApplicationContext>& full = composition->GetApplicationContext();
    const std::shared_ptr<DailyChallenge::Context> challenge = game->GetDaily().GetChallenge();
    // Asserted first, because the decorator also returns null when nothing is open, and comparing
    // two nulls below would pass without proving anything.
    ASSERT_NE(challenge, nullptr);
    // The decorator held no challenge before the game was opened, so equality here shows that
    // opening the game handed it over.
    EXPECT_EQ(full->dailyChallengeDecorator->GetChallenge(), challenge);
    ASSERT_NE(game->GetMiniGames()->slotContext, nullptr);
    // The play-through has a slot context of its own, but it must refer back to the application's
    // single one.
    EXPECT_EQ(game->GetMiniGames()->slotContext->GetApplicationContext(), full->olSlotsContext);
}

// The mini-game page's monthly money flows read the play-through's premium status: a salary doubles there
// once the income subscription is bought.
TEST_F(CompletenessTest, TheMiniGamePagesMoneyFlowsFollowThePlayThroughsIncomeSubscription)
{
    const std::shared_ptr<GameContext> game = OpenNewGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetMiniGames(), nullptr);
    const std::shared_ptr<MiniGameInfoSceneContext> page = game->GetMiniGames()->infoPage;
    ASSERT_NE(page, nullptr);
    // The new game may come with jobs of its own. With all of them removed and one main job set,
    // the page's job flow can only be the 700 given here.
    game->GetGame()->job->RemoveAll();
    game->GetGame()->job->Set(Game::Testing::MakeJob("Job1.1", Game::JobType::Main, 1, 700));
    // Asks the page for its information anew on each call, so the second reading shows the state
    // after the purchase and not a kept value. It returns the first flow of the job category.
    const auto salary = [&page]
    {
        for (const MiniGameInfoScene::MonthlyFlow& flow : page->GetInfo().summary)
            if (flow.category == ItemCategory::Job)
                return RawCoins(flow.amount);
        // Stands for "no job flow listed" and cannot be taken for either expected salary. The LL
        // suffix matters: the lambda's return type is deduced, so both return statements must have
        // the same type.
        return -1LL;
    };
    EXPECT_EQ(salary(), 700);
    // The subscription is added to the application's store context and not to the page or the
    // game. The page is not rebuilt or told of it, so the new figure shows that it reads the
    // shared premium status.
    composition->GetApplicationContext()->storeApplicationContext->subscriptionPremium->Add(
        Store::IPremium::IncomeSubscription, 24.0);
    // The one job still pays 700; the subscription doubles what the page shows, 2 x 700 = 1400.
    EXPECT_EQ(salary(), 1400);
}

// Splits all the locations into those a play-through can show and those it must refuse, and asks
// the factory for each one.
TEST_F(CompletenessTest, TheSceneFactoryAnswersForEveryScreenOfThePlayThroughAndForNoOther)
{
    const std::shared_ptr<GameContext> game = OpenNewGame();
    ASSERT_NE(game, nullptr);
    // Locations with a screen in a play-through. The sections of the info and store screens are
    // listed as locations of their own, because the factory must answer for them one by one.
    const std::vector<Location> registered = {
        Location::QuestScene,
        Location::DepositScene,
        Location::MainScene,
        Location::HealthScene,
        Location::HappinessScene,
        Location::FoodScene,
        Location::MaritalScene,
        Location::TransportScene,
        Location::AccommodationScene,
        Location::EducationScene,
        Location::JobScene,
        Location::ClothesScene,
        Location::InfoScene,
        Location::BalanceInfoSection,
        Location::MiniGameInfoSection,
        Location::WishesInfoSection,
        Location::SlotsScene,
        Location::FindGirlScene,
        Location::BusinessScene,
        Location::RurirodeScene,
        Location::DailyChallenge2Scene,
        Location::StoreScene,
        Location::BalanceStoreSection,
        Location::IncomeBoostStoreSection,
        Location::WelfareBoostStoreSection,
        Location::InvestitionStoreSection,
        Location::GarageScene,
        Location::OffersScene,
        Location::WaitingScene,
        Location::WinGameScene,
        Location::VictoryPlotScene,
        Location::ChallengesScene,
    };
    // Locations for which this factory must return null. Three of them, StartScene, NewGameScene
    // and GameOverScene, belong to the application's own factory, so a null here does not mean
    // that the game lacks the screen.
    const std::vector<Location> none = {
        Location::StartScene,       Location::NewGameScene,   Location::LoadGameScene,
        Location::GameOverScene,    Location::JobSection1,    Location::JobSection2,
        Location::JobSection3,      Location::JobSection4,    Location::JobSection5,
        Location::JobSection6,      Location::JobSection7,    Location::CasinoScene,
        Location::StockMarketScene, Location::SpinWheelScene, Location::DailyBonusScene,
        Location::HeroTowerScene,   Location::HeroTowerGame,
    };
    // The lists hold 32 and 17 entries, 49 together, and must add up to the whole enumeration. A
    // location added later fails here until it is placed in one of them.
    EXPECT_EQ(registered.size() + none.size(), static_cast<std::size_t>(Scene::kLocationCount));
    const GameContext::SceneFactory& factory = *game->GetSceneFactory();
    // Each scene made is released at the end of its turn, and none is pushed on the stack; only
    // what the factory returns is examined.
    for (const Location location : registered)
    {
        SCOPED_TRACE(Scene::ToString(location));
        const std::shared_ptr<Scene::Scene> made = factory.Create(location);
        EXPECT_NE(made, nullptr) << "not registered";
        // Skips just this location, so the rest are still checked; an ASSERT would end the test at
        // the first unregistered one.
        if (made == nullptr)
            continue;
        // The scene must carry the location it was asked for, since the stack is searched and cut
        // back by location. An entry registered under the wrong key shows up here.
        EXPECT_EQ(made->location, location);
        // The priority is compared with the factory's own table, so a scene built with some other
        // priority than its location calls for is caught.
        EXPECT_EQ(made->priority, GameContext::SceneFactory::GetPriority(location));
    }
    // A location without an entry yields a null pointer and no exception, so the call itself is
    // valid for any of these.
    for (const Location location : none)
        EXPECT_EQ(factory.Create(location), nullptr) << Scene::ToString(location) << " has no screen here";
    // The main screen has a creation method of its own besides the factory, and it must lead to
    // the same location.
    EXPECT_EQ(game->CreateMainScene()->location, Location::MainScene);
}

} // namespace
} // namespace Velmora::FullVersion

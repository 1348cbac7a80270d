// The offers of a play-through over stand-ins of the store, the jobs, the interstitial and the daily
// bonus: what starts each offer and what does not, the purchases and the end of advertising that end
// offers, the performer's prices and purchases, and the notification that offers a started offer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/DailyBonusScene/DayList.h"
#include "game/Offers/OfferDialogContext.h"
#include "game/Offers/OfferLauncher.h"
#include "game/Offers/OfferNotification.h"
#include "game/StoreScene/Store.h"
#include "game/Utils/ValueDispatcher.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/Offers/OfferFakes.h"
#include "tests/game/Offers/OffersClock.h"
#include "tests/game/RefusedService.h"
#include "tests/game/StoreScene/StoreSceneTestSupport.h"

namespace Velmora::Offers
{
namespace
{

using BillingLib::Store::Transaction;
using FullVersion::OfferDialogContext;

struct Game
{
    Game()
    {
        // Only these two have a price. Offer6 is left out, and the performer's test uses it as the
        // unknown product.
        store->products->AddProduct("Offer2", 2.0);
        store->products->AddProduct("Offer4", 1.0);
        OfferDialogContext::Services services;
        services.store = store;
        services.calendar = clock.calendar;
        services.scheduler = scheduler;
        services.interstitial = interstitial;
        services.days = days;
        services.jobs = jobs;
        services.storeModel = storeModel;
        context = std::make_shared<OfferDialogContext>(services, std::make_shared<State>());
        // A step of its own after construction. The launcher tests depend on it, since the
        // launcher is what turns jobs, interstitials and days into started offers.
        context->AttachLauncher();
        // Advertising starts switched on. The value reads the shared field, so a test can switch
        // it off later through the same object.
        context->SetAdsEnabledValue(QethGames::Utils::Value<bool>(ads));
    }

    OffersManager& offers() const { return *context->GetOffersManager(); }
    double now() const { return context->GetTimeManager()->Now(); }
    // Three kinds of answer: 0 for an offer that is not running, a positive value for the moment
    // it started, and -1 for one closed for good.
    double time(OfferName name) const { return offers().GetTime(name); }
    // The clock moves first, then the scheduler runs for one second so that its periodic work sees
    // the new time. The other way round, an offer that is over would still look like a running
    // one.
    void Pass(long long seconds)
    {
        clock.clock->Move(seconds);
        scheduler->Advance(1.0);
    }

    Testing::Clock clock;
    std::shared_ptr<QethGames::System::Testing::ManualScheduler> scheduler =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    std::shared_ptr<Testing::FakeStore> store = std::make_shared<Testing::FakeStore>();
    std::shared_ptr<Testing::Jobs> jobs = std::make_shared<Testing::Jobs>();
    std::shared_ptr<Testing::FakeInterstitial> interstitial = std::make_shared<Testing::FakeInterstitial>();
    std::shared_ptr<Testing::FakeBonus> bonus = std::make_shared<Testing::FakeBonus>();
    // Seven equal days over the bonus above, so a move of the bonus reaches the launcher through
    // this list.
    std::shared_ptr<DailyBonusScene::DayList> days = std::make_shared<DailyBonusScene::DayList>(
        bonus, std::vector<DailyBonusScene::DayInfo>(7, DailyBonusScene::DayInfo{"100"}));
    std::shared_ptr<Utils::SharedValue<bool>> ads = std::make_shared<Utils::SharedValue<bool>>(true);
    // The store screen's model, which the dialogs read their products' states from: two offers.
    std::shared_ptr<StoreScene::Testing::ScriptedProcessor> storeProcessor =
        std::make_shared<StoreScene::Testing::ScriptedProcessor>();
    std::shared_ptr<StoreScene::Store> storeModel = std::make_shared<StoreScene::Store>(
        storeProcessor, std::vector<StoreScene::Product>{OfferProduct("Offer2"), OfferProduct("Offer6")});
    std::shared_ptr<OfferDialogContext> context;

    // Static because a member initialiser above calls it before the object is complete.
    static StoreScene::Product OfferProduct(std::string id)
    {
        StoreScene::Product product;
        product.id = std::move(id);
        product.kind = StoreScene::ProductKind::Offer;
        return product;
    }
};

TEST(OfferLauncher, AListedJobStartsTheMoneyOfferOnEnteringAndAgainOnceItEnded)
{
    Game game;
    game.jobs->Take("Job1.1");
    EXPECT_EQ(game.time(OfferName::Offer4), 0.0);
    game.jobs->Take("Job4.2");
    // The clock does not move between the job and this reading, so the start can be compared
    // exactly.
    const double started = game.now();
    EXPECT_EQ(game.time(OfferName::Offer4), started);
    game.Pass(60);
    game.jobs->Take("Job6.1");
    game.jobs->Take("Job1.1");
    EXPECT_EQ(game.time(OfferName::Offer4), started) << "a running offer is left alone";
    // Together with the 60 seconds above, 3660 seconds have passed since the start, and the offer
    // is over. Its time goes back to 0 and not to -1, which is why the next job can start it
    // again.
    game.Pass(3600);
    EXPECT_EQ(game.time(OfferName::Offer4), 0.0) << "ended, repeatable";
    game.jobs->Take("Job3.4");
    EXPECT_EQ(game.time(OfferName::Offer4), game.now()) << "started again";
}

TEST(OfferLauncher, ThePowerPlantOfferNeedsBothTheJobAndNoAds)
{
    Game game;
    game.jobs->Take("Job3.1");
    EXPECT_EQ(game.time(OfferName::Offer5), 0.0) << "ads still shown";
    game.store->catalog->adRemoval = true;
    EXPECT_EQ(game.time(OfferName::Offer5), 0.0) << "the flag alone tells nobody";
    // The same job again, but taking it notifies again, and only then does the launcher look at
    // the changed flag.
    game.jobs->Take("Job3.1");
    EXPECT_EQ(game.time(OfferName::Offer5), game.now()) << "the next job change";
}

TEST(OfferLauncher, PulsesStartTheirOffersOnceAtTheirMoment)
{
    Game game;
    game.interstitial->Finish();
    EXPECT_EQ(game.time(OfferName::Offer1), 0.0);
    game.interstitial->Finish();
    EXPECT_EQ(game.time(OfferName::Offer1), game.now()) << "the second finished interstitial";

    game.bonus->MoveTo(0, true);
    // Day 1 being current is not enough. The offer starts with the move to day 2, which leaves day
    // 1 behind.
    game.bonus->MoveTo(1, true);
    EXPECT_EQ(game.time(OfferName::Offer2), 0.0) << "day 1 is current, not passed";
    game.bonus->MoveTo(2, true);
    EXPECT_EQ(game.time(OfferName::Offer2), game.now()) << "day 1 passed";
    EXPECT_EQ(game.time(OfferName::Offer3), 0.0);

    // The report alone starts the offer; the transaction does not have to be finished.
    game.store->processor->Report("Coins1", Transaction::State::Purchased);
    EXPECT_EQ(game.time(OfferName::Offer6), game.now()) << "a purchase while ads are shown";
    game.offers().Deactivate(OfferName::Offer6);
    // Writes 0 over the closed state left by the line above. The final 0 then means that the
    // launcher did not try again, not that a closed offer refused.
    game.offers().MakeActive(OfferName::Offer6, 0.0);
    // Another id, so this cannot pass for a repeat of the first transaction.
    game.store->processor->Report("Coins1", Transaction::State::Purchased, "T2");
    EXPECT_EQ(game.time(OfferName::Offer6), 0.0) << "only the first purchase tries";
}

TEST(OfferLauncher, WithoutAdsTheDoubleOfferNeedsTheAdFreeOfferOwned)
{
    for (const bool owned : {false, true})
    {
        SCOPED_TRACE(owned);
        // Built anew for each case, because only the first purchase of a play-through tries to
        // start this offer.
        Game game;
        game.store->catalog->adRemoval = true;
        if (owned)
            game.store->premium->active.push_back("Offer1");
        game.store->processor->Report("Coins1", Transaction::State::Purchased);
        // Both directions at once: started when the ad-free offer is owned, untouched when it is
        // not.
        EXPECT_EQ(game.time(OfferName::Offer6) > 0.0, owned);
    }
}

TEST(OfferLauncher, AClosedOfferNeverStartsAndNothingStartsWithoutTheContext)
{
    Game game;
    game.offers().Deactivate(OfferName::Offer4);
    // Offer4 is repeatable, so ending it only brings it back to 0. The -1 is written directly to
    // get the closed state this test needs.
    game.offers().MakeActive(OfferName::Offer4, -1.0);
    ASSERT_TRUE(game.offers().IsClosed(OfferName::Offer4));
    game.jobs->Take("Job4.2");
    EXPECT_TRUE(game.offers().IsClosed(OfferName::Offer4));

    // The events below still reach the launcher's handlers but have no context to act on. Two
    // finished interstitials would otherwise start Offer1, as the pulses test shows.
    game.context->GetLauncher()->SetContext(nullptr);
    game.jobs->Take("Job1.1");
    game.jobs->Take("Job3.1");
    game.interstitial->Finish();
    game.interstitial->Finish();
    EXPECT_EQ(game.time(OfferName::Offer1), 0.0);
}

TEST(OfferDialogContext, PurchasesAndTheEndOfAdsEndTheirOffers)
{
    Game game;
    // Started directly, without the launcher, so the test depends only on what ends an offer.
    for (const OfferName name : {OfferName::Offer2, OfferName::Offer4, OfferName::Offer5, OfferName::Offer6})
        game.offers().MakeActive(name, game.now());

    game.store->processor->Buy("Offer4");
    EXPECT_EQ(game.time(OfferName::Offer4), 0.0) << "repeatable";
    game.store->processor->Buy("Offer2");
    EXPECT_EQ(game.time(OfferName::Offer2), -1.0);
    // A report without a finish, unlike the purchases around it: being restored is enough to end
    // the offer.
    game.store->processor->Report("Offer5", Transaction::State::Restored);
    EXPECT_EQ(game.time(OfferName::Offer5), -1.0) << "a restore reported";
    game.store->processor->Report("OfferDouble2", Transaction::State::Failed);
    game.store->processor->Buy("OfferDouble1");
    EXPECT_GT(game.time(OfferName::Offer6), 0.0) << "a failure and the other double product end nothing";
    // Offer6 is sold under a product name that is not its own. Of the two double products, this is
    // the one that ends it.
    game.store->processor->Buy("OfferDouble2");
    EXPECT_EQ(game.time(OfferName::Offer6), -1.0);
    // Still 0 after several purchases, because advertising had not been removed yet. The same kind
    // of event closes it once the flag below is set.
    EXPECT_EQ(game.time(OfferName::Offer3), 0.0);
    game.store->catalog->adRemoval = true;
    game.store->processor->Buy("Coins1");
    EXPECT_TRUE(game.offers().IsClosed(OfferName::Offer3)) << "any purchase once ads are gone";

    // Made to run first, so that the change of the value ends a running offer; the next test
    // closes one that never started.
    game.offers().MakeActive(OfferName::Offer1, game.now());
    // The field changes before the notification, so a handler that reads the value finds it false.
    game.ads->value = false;
    game.ads->Notify();
    EXPECT_TRUE(game.offers().IsClosed(OfferName::Offer1));
}

TEST(OfferDialogContext, AdsAlreadyOffCloseTheAdFreeOfferAtOnce)
{
    Game game;
    // Replaces the value set by the constructor. No notification follows, so the offer has to
    // close while the value is being set.
    game.context->SetAdsEnabledValue(QethGames::Utils::Value<bool>(false));
    EXPECT_TRUE(game.offers().IsClosed(OfferName::Offer1));
    // The capture has to exist before the call whose message it checks.
    kiln::ScopedLogCapture log;
    game.context->SetAdsEnabledValue(QethGames::Utils::Value<bool>());
    EXPECT_TRUE(log.contains("OFFERS: the ads-enabled value has no getter"));
}

TEST(OfferDialogContext, AMissingStoreOrJobsIsRefusedByName)
{
    const Game game;
    // One service is withheld at a time. The scheduler, the interstitial, the days and the store
    // model are absent in both runs, and the refusal still has to name the withheld one.
    for (const std::string service : {"store", "jobs"})
    {
        OfferDialogContext::Services services;
        services.store = service == "store" ? nullptr : game.store;
        services.jobs = service == "jobs" ? nullptr : game.jobs;
        services.calendar = game.clock.calendar;
        Velmora::Testing::ExpectRefused(
            [&services] { (void)std::make_shared<OfferDialogContext>(services, std::make_shared<State>()); },
            "Offers", service);
    }
}

TEST(OfferDialogContext, StateNamesFollowTheStore)
{
    Game game;
    EXPECT_EQ(game.context->GetStateName("Offer2"), "Loading");
    // The prices are set before loading, since the answer to Load is what takes the products out
    // of the loading state.
    game.storeProcessor->prices = {{"Offer2", 2.0}, {"Offer6", 5.0}};
    game.storeProcessor->Load();
    EXPECT_EQ(game.context->GetStateName("Offer2"), "Available");
    game.storeProcessor->Activate("Offer2");
    EXPECT_EQ(game.context->GetStateName("Offer2"), "Purchased");
    EXPECT_EQ(game.context->GetStateName("Coins1"), "") << "a product the store does not list";
}

TEST(OfferStorePerformer, PricesPurchasesAndLoading)
{
    Game game;
    const std::shared_ptr<IOfferPerformer> performer = game.context->GetPerformer();
    EXPECT_FALSE(performer->IsLoaded());
    // The performer gets a plain pointer to this local, which dies before the game does. It is
    // therefore removed again further down.
    struct Updates : IOfferStoreHandler
    {
        void OnUpdated() override { ++count; }
        int count = 0;
    } updates;
    performer->AddHandler(&updates);
    // A purchase that has merely started counts as an answer from the store; the products list
    // itself is still not loaded.
    game.store->processor->Report("Coins1", Transaction::State::Started);
    EXPECT_TRUE(performer->IsLoaded()) << "a purchase report before the products answered";
    EXPECT_EQ(updates.count, 1);
    performer->RemoveHandler(&updates);

    EXPECT_EQ(performer->GetPrice("Offer2", 1.0).text, "2.00 USD");
    // The factor applies to the value, 2.0 * 1.65 = 3.3, and the text is printed from the result,
    // so the two agree.
    const BillingLib::Store::Price doubled = performer->GetPrice("Offer2", 1.65);
    EXPECT_DOUBLE_EQ(doubled.value, 3.3);
    EXPECT_EQ(doubled.text, "3.30 USD");
    // A product without a price yields an empty text and the value 0, not an error.
    EXPECT_EQ(performer->GetPrice("Offer6", 2.0).text, "");
    EXPECT_EQ(performer->GetPrice("Offer6", 2.0).value, 0.0);

    int done = 0;
    // The unknown product never reaches the processor, as the list of purchases below shows, yet
    // its completion runs so that the caller is not left waiting.
    performer->Purchase("Offer6", [&] { ++done; });
    EXPECT_EQ(done, 1) << "an unknown product completes at once";
    performer->Purchase("Offer2", [&] { ++done; });
    EXPECT_EQ(game.store->processor->purchases, std::vector<std::string>{"Offer2"});
    EXPECT_EQ(done, 1);
}

TEST(OfferNotification, OffersTheLatestStartedOfferOnceThePricesAnswered)
{
    Game game;
    std::vector<OfferName> opened;
    auto notification = std::make_shared<FullVersion::OfferNotification>(
        game.context,
        [&](OfferName name, std::function<void()> closed)
        {
            // Records the name and closes the dialog at once, so a single Show runs through to its
            // completion. Returning true reports that the dialog opened.
            opened.push_back(name);
            closed();
            return true;
        },
        game.store->products);
    EXPECT_FALSE(notification->IsReady());
    game.offers().MakeActive(OfferName::Offer2, game.now());
    // Both offers start at the same clock reading, so the order of the calls decides which one is
    // the latest.
    game.offers().MakeActive(OfferName::Offer4, game.now());
    EXPECT_FALSE(notification->IsReady()) << "the prices have not answered";
    // No completion is passed; the notification learns of the prices through the list.
    game.store->products->Load(nullptr);
    ASSERT_TRUE(notification->IsReady());
    int closed = 0;
    notification->Show([&] { ++closed; });
    EXPECT_EQ(opened, std::vector<OfferName>{OfferName::Offer4});
    EXPECT_EQ(closed, 1);
    // One showing uses up the offer. Offer2 is still running but does not take its place.
    EXPECT_FALSE(notification->IsReady());

    game.offers().Deactivate(OfferName::Offer2);
    EXPECT_FALSE(notification->IsReady()) << "an end is no start";
    game.offers().MakeActive(OfferName::Offer5, game.now() - 3600);
    EXPECT_FALSE(notification->IsReady()) << "started long ago, over";
}

TEST(OfferNotification, ADialogThatCannotOpenEndsTheShowing)
{
    Game game;
    game.store->products->Load(nullptr);
    // This opener refuses and never calls the function it is given. The notification has to
    // complete the showing itself, otherwise whoever called Show would wait forever.
    FullVersion::OfferNotification notification(
        game.context, [](OfferName, std::function<void()>) { return false; }, game.store->products);
    game.offers().MakeActive(OfferName::Offer1, game.now());
    int closed = 0;
    notification.Show([&] { ++closed; });
    // Exactly once: the refusal must neither lose the completion nor run it twice.
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace Velmora::Offers

// The offers model on a calendar moved by hand: the offer table, start and end notifications with the
// started index, the active list's bounds, the observer that ends offers once their end has passed
// (also when the end second went by unticked), and the record "OffersTimersKey" read with its fallbacks.
#include "game/Offers/Offers.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "game/Storage/Storage.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/Offers/OffersClock.h"

namespace Velmora::Offers
{
namespace
{

using Testing::k2024March5At10;

// One notification as it arrived. The defaulted comparison lets a test compare a whole list at
// once, order included.
struct Change
{
    OfferName name;
    int index;
    bool operator==(const Change&) const = default;
};

struct Recorder : IOfferHandler
{
    void OnOfferChanged(OfferName name, int index) override { changes.push_back({name, index}); }
    std::vector<Change> changes;
};

// Fills the getters that face the store with nothing, as these tests work with the manager, the
// timer and the saved state.
class Model : public Context
{
public:
    using Context::Context;
    std::shared_ptr<IOfferPerformer> GetPerformer() const override { return nullptr; }
    std::string GetStateName(const std::string&) const override { return {}; }
};

struct Fixture
{
    // `saved` holds start times by table position, so slot 3 is Offer4. The state is complete
    // before the context is built over it, and the recorder is added after that, so it hears just
    // what happens from then on.
    explicit Fixture(std::vector<double> saved = {})
    {
        // An empty list means that nothing was given and keeps the state's own times.
        state->timers = saved.empty() ? state->timers : std::move(saved);
        // Ensures one slot for each offer; added ones hold 0, which means never started.
        state->timers.resize(kOfferCount, 0.0);
        context = std::make_unique<Model>(clock.calendar, scheduler, state);
        manager().AddHandler(&recorder);
    }
    // The recorder is declared after the context and so is destroyed before it; it has to be taken
    // off the manager here. The context may already be gone, because a test can reset it.
    ~Fixture()
    {
        if (context != nullptr)
            manager().RemoveHandler(&recorder);
    }

    OffersManager& manager() const { return *context->GetOffersManager(); }
    double now() const { return context->GetTimeManager()->Now(); }
    // Moves the clock and lets the ticker run for the same seconds.
    void Pass(long long seconds)
    {
        // Goes second by second, so that a test can tell the tick of an offer's end from the tick
        // before it.
        for (long long i = 0; i < seconds; ++i)
        {
            // The clock moves first, so a tick fired by Advance already reads the new second.
            clock.clock->Move(1);
            scheduler->Advance(1.0);
        }
    }

    Testing::Clock clock;
    std::shared_ptr<QethGames::System::Testing::ManualScheduler> scheduler =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    std::shared_ptr<State> state = std::make_shared<State>();
    // Held by pointer so that a test can end the context while the scheduler lives on.
    std::unique_ptr<Model> context;
    Recorder recorder;
};

// The rows stand in the order of the table's indices, since row `i` is compared with At(i).
TEST(OffersTable, NamesItemsDurationsAndRepeatability)
{
    struct Row
    {
        OfferName name;
        const char* product;
        const char* item;
        double discount;
        double seconds;
        bool repeatable;
    };
    const Row rows[] = {
        {OfferName::Offer1, "Offer1", "Offer_Ads", 0.25, 3600, false},
        {OfferName::Offer2, "Offer2", "StoreCoinsKit3", 0.65, 10800, false},
        {OfferName::Offer3, "Offer3", "StoreOfferWinnerKit", 0.35, 21600, false},
        {OfferName::Offer4, "Offer4", "Offer_Money", 0.5, 3600, true},
        {OfferName::Offer5, "Offer5", "Offer_Alps", 0.5, 1800, false},
        {OfferName::Offer6, "Offer6", "Offer6", 0.25, 3600, false},
    };
    const OffersManager manager({});
    ASSERT_EQ(manager.GetCount(), kOfferCount);
    for (int i = 0; i < kOfferCount; ++i)
    {
        const Row& row = rows[i];
        SCOPED_TRACE(row.product);
        const std::shared_ptr<const Offer> offer = manager.At(i);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->name, row.name);
        EXPECT_EQ(offer->productName, row.product);
        EXPECT_EQ(offer->itemName, row.item);
        EXPECT_EQ(GetName(row.name), row.product);
        EXPECT_EQ(FindName(row.product), row.name);
        EXPECT_DOUBLE_EQ(offer->discount, row.discount);
        EXPECT_DOUBLE_EQ(DurationLength(offer->duration), row.seconds);
        EXPECT_EQ(offer->repeatable, row.repeatable);
        // Compares pointers: both lookups have to lead to the same offer object.
        EXPECT_EQ(manager.FindByProduct(row.product), offer);
    }
    EXPECT_EQ(manager.At(-1), nullptr);
    EXPECT_EQ(manager.At(kOfferCount), nullptr);
    // A value that names no offer is not found, yet it counts as closed.
    EXPECT_EQ(manager.Find(static_cast<OfferName>(kNoOffer)), nullptr);
    EXPECT_TRUE(manager.IsClosed(static_cast<OfferName>(kNoOffer)));
    // Names are matched with their case, and a product that is sold inside an offer is not itself
    // an offer name.
    EXPECT_FALSE(FindName("offer1").has_value());
    EXPECT_FALSE(FindName("OfferDouble2").has_value());
    EXPECT_EQ(manager.FindByProduct("Offer7"), nullptr);
}

// The started index is a place among the started offers in table order, not in order of starting;
// -1 stands for an offer that is not started.
TEST(OffersManager, StartsAndEndsTellTheStartedIndex)
{
    Fixture game;
    OffersManager& offers = game.manager();
    EXPECT_TRUE(offers.GetActive(game.now()).empty()) << "a new play-through";
    EXPECT_EQ(offers.GetStartedIndex(OfferName::Offer2), -1);

    offers.MakeActive(OfferName::Offer2, game.now());
    offers.MakeActive(OfferName::Offer1, game.now());
    // Both starts report 0: Offer2 was alone when it began, and Offer1 comes before it in the
    // table. Offer2 has therefore moved to 1 by the next check.
    EXPECT_EQ(game.recorder.changes, (std::vector<Change>{{OfferName::Offer2, 0}, {OfferName::Offer1, 0}}));
    EXPECT_EQ(offers.GetStartedIndex(OfferName::Offer2), 1);
    EXPECT_EQ(offers.CountActive(game.now()), 2);

    game.recorder.changes.clear();
    // 0 is also the time of an offer never started, so this start changes nothing.
    offers.MakeActive(OfferName::Offer3, 0.0);
    offers.Deactivate(OfferName::Offer5);
    EXPECT_TRUE(game.recorder.changes.empty())
        << "a start at 0 and the end of an unstarted offer tell nobody";
    EXPECT_TRUE(offers.IsClosed(OfferName::Offer5)) << "closed silently";

    offers.Deactivate(OfferName::Offer2);
    EXPECT_EQ(game.recorder.changes, (std::vector<Change>{{OfferName::Offer2, 1}}))
        << "the index before the end";
    EXPECT_EQ(offers.GetTime(OfferName::Offer2), kClosed);

    // The end of a repeatable offer puts back kNeverStarted where another offer gets kClosed, and
    // this allows a new start.
    offers.MakeActive(OfferName::Offer4, game.now());
    offers.Deactivate(OfferName::Offer4);
    EXPECT_EQ(offers.GetTime(OfferName::Offer4), kNeverStarted) << "repeatable";
    EXPECT_FALSE(offers.IsClosed(OfferName::Offer4));
}

TEST(OffersManager, AnOfferIsActiveUpToItsLastSecond)
{
    Fixture game;
    OffersManager& offers = game.manager();
    // The boundary is inclusive: a 3600-second offer is active when exactly 3600 seconds have
    // passed and no longer at 3601.
    offers.MakeActive(OfferName::Offer1, game.now() - 3600);
    EXPECT_EQ(offers.CountActive(game.now()), 1);
    EXPECT_EQ(offers.CountActive(game.now() + 1), 0);
    // The time manager has to agree with the active list about that same last second.
    EXPECT_TRUE(game.context->GetTimeManager()->IsRunning(offers.Find(OfferName::Offer1)->duration,
                                                          offers.GetTime(OfferName::Offer1)));
}

TEST(OfferDurationObserver, EndsAnOfferAtTheTickOfItsEnd)
{
    Fixture game;
    OffersManager& offers = game.manager();
    offers.MakeActive(OfferName::Offer5, game.now());
    offers.MakeActive(OfferName::Offer4, game.now());
    const std::shared_ptr<TimeManager>& time = game.context->GetTimeManager();
    EXPECT_DOUBLE_EQ(
        time->GetTimeLeft(offers.Find(OfferName::Offer5)->duration, offers.GetTime(OfferName::Offer5)), 1800);
    // Drops the two start notifications, so that what follows holds ends alone.
    game.recorder.changes.clear();
    game.Pass(1799);
    EXPECT_TRUE(game.recorder.changes.empty());
    game.Pass(1);
    // The index is 1 although Offer5 was started first, because Offer4 comes before it in the
    // table.
    EXPECT_EQ(game.recorder.changes, (std::vector<Change>{{OfferName::Offer5, 1}}));
    EXPECT_TRUE(offers.IsClosed(OfferName::Offer5));
    // 1800 + 1800 = 3600 seconds, the whole length of Offer4.
    game.Pass(1800);
    EXPECT_EQ(offers.GetTime(OfferName::Offer4), kNeverStarted) << "the repeatable one can start again";
    EXPECT_FALSE(offers.IsClosed(OfferName::Offer1)) << "never-started offers are left alone";
    EXPECT_EQ(offers.GetTime(OfferName::Offer1), kNeverStarted);
}

TEST(OfferDurationObserver, EndsAnOfferWhoseEndWentByWhileTheGameWasAway)
{
    // Started two hours before the play-through was saved, one hour offers.
    Fixture game({0, 0, 0, double(k2024March5At10 - 7200), 0, double(k2024March5At10 - 7200)});
    // One tick is enough to end both offers, though neither was ticked at its end second.
    game.Pass(1);
    EXPECT_EQ(game.manager().GetTime(OfferName::Offer4), kNeverStarted);
    EXPECT_TRUE(game.manager().IsClosed(OfferName::Offer6));
    // Offer4 is ended first and no longer counts, so Offer6 is at 0 when its own end is told.
    EXPECT_EQ(game.recorder.changes, (std::vector<Change>{{OfferName::Offer4, 0}, {OfferName::Offer6, 0}}));
}

// The fixture keeps the scheduler alive after the context, so a timer left there would go on
// firing for an object that is gone.
TEST(OfferDurationObserver, TheTickerStopsWithTheContext)
{
    Fixture game;
    EXPECT_EQ(game.scheduler->CountScheduled(), 1u);
    game.context.reset();
    EXPECT_EQ(game.scheduler->CountTimers(), 0u);
}

TEST(OffersState, ReadsTheSavedTimesWithTheirFallbacks)
{
    const auto numbers = [](std::vector<double> values)
    {
        kiln::ValueVector vector;
        for (double v : values)
            vector.emplace_back(v);
        return kiln::Value(std::move(vector));
    };
    const double t = double(k2024March5At10);
    struct Case
    {
        const char* what;
        kiln::Value saved;
        std::vector<double> expected;
    };
    // A text, a map, infinity and a number too large for a time each fall back to 0 in their own
    // slot, without spoiling their neighbours; -1 is a valid entry that means closed.
    kiln::ValueVector mixed{kiln::Value(t),
                            kiln::Value("x"),
                            kiln::Value(kiln::ValueMap{}),
                            kiln::Value(std::numeric_limits<double>::infinity()),
                            kiln::Value(-1.0),
                            kiln::Value(1.0e300)};
    // The result has one time for each offer whatever was saved: extra numbers are dropped,
    // missing ones become 0, and a value that is no list gives zeros throughout. Fractions are cut
    // off, and -5 is read as -1, closed.
    const Case cases[] = {
        {"as written", numbers({t, -1, 0, t, 0, -1}), {t, -1, 0, t, 0, -1}},
        {"eight numbers", numbers({1, 2, 3, 4, 5, 6, 7, 8}), {1, 2, 3, 4, 5, 6}},
        {"three numbers", numbers({1, 2, 3}), {1, 2, 3, 0, 0, 0}},
        {"a text", kiln::Value("1,2,3"), {0, 0, 0, 0, 0, 0}},
        {"bad entries", kiln::Value(std::move(mixed)), {t, 0, 0, 0, -1, 0}},
        {"fractions and other negatives", numbers({t + 0.75, -5}), {t, -1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        kiln::ValueMap document{{kTimersKey, c.saved}};
        EXPECT_EQ(State::Load(document)->timers, c.expected);
    }
    EXPECT_EQ(State::Load({})->timers, std::vector<double>(kOfferCount, 0.0)) << "absent";
}

TEST(OffersState, TheSaveWritesTheLiveTimesAndReadsBack)
{
    Fixture game;
    game.manager().MakeActive(OfferName::Offer3, game.now());
    // Offer1 was never started and is not repeatable, so this closes it and puts -1 in slot 0.
    game.manager().Deactivate(OfferName::Offer1);
    kiln::ValueMap document;
    // The state is the object that the context was given, so the manager's changes are already in
    // it when it is written.
    Storage::WriteState(*game.state, document);
    // The mask reduces the type to its kind before the comparison.
    ASSERT_EQ(document[kTimersKey].getType() & kiln::Value::KindMask, kiln::Value::Vector);
    EXPECT_EQ(State::Load(document)->timers, (std::vector<double>{-1, 0, game.now(), 0, 0, 0}));
}

} // namespace
} // namespace Velmora::Offers

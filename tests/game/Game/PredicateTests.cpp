/*
 * Tests the yes-or-no conditions that decide whether an item, job or education is available, both
 * made directly by the factory and assembled from settings rows. A real game context supplies the
 * model: a test changes it, the model notifies the condition, and a listener counts the calls and
 * reads the result. Money, welfare and businesses act at once, while conditions on experience
 * sample it when the day changes and need a tick first. Progress adapters, hints and the balance
 * adapter are checked the same way.
 */
#include "game/Game/BusinessManager.h"

#include "ModelCoreFixtures.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Balance.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/Experience.h"
#include "game/Game/HintPredicate.h"
#include "game/Game/IBalance.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IWelfare.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Loop.h"
#include "game/Game/ModelValues.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/Scheduler.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmora::Game
{
namespace
{

// Counts the notifications of one value while it is subscribed.
class Listener : public QethGames::Utils::IValueHandler
{
public:
    // Keeps its own value for as long as it is subscribed, so a condition passed in as a temporary
    // stays alive.
    explicit Listener(QethGames::Utils::Value<bool> value) : value_(std::move(value))
    {
        value_.AddHandler(this);
    }
    ~Listener() override { value_.RemoveHandler(this); }
    void OnValueChanged() override { ++calls; }
    // Reads the condition as it is now, not as it was at the last notification.
    bool Get() const { return value_.Get(); }
    int calls = 0;

private:
    QethGames::Utils::Value<bool> value_;
};

class PredicateTest : public ::testing::Test
{
protected:
    // The factory gets the context's own objects, so its conditions observe the very model that
    // the tests change.
    PredicateFactory MakeFactory() const
    {
        return PredicateFactory(context->balance, context->lifeTime, context->education,
                                context->propertyManager, context->welfare, context->experience,
                                context->scheduler, context->calendar, context->businessManager);
    }
    void SetCoins(long long coins)
    {
        // The balance only offers adding, so the difference is booked: going from 1000 to 150 adds
        // -850.
        context->balance->Add(Coins(coins - context->balance->GetCoins().Get()), false, false);
    }

    // These four members build on one another in the order declared: settings give the state, the
    // state the context, and the context the factory.
    std::shared_ptr<ApplicationContext> gameApplication = Velmora::Testing::MakeGameApplicationContext();
    std::shared_ptr<State> state = gameApplication->GetSettings()->CreateState({9, 2, 2023});
    std::shared_ptr<Context> context = std::make_shared<Context>(gameApplication, nullptr, state);
    PredicateFactory factory = MakeFactory();
};

TEST_F(PredicateTest, PaymentIsInclusiveAndNotifiesOnEveryChange)
{
    Listener plain(factory.IsPaymentAvailable(Coins(100), Coins(50)));
    Listener byCategory(factory.IsPaymentAvailable(InventoryCategory::Food, Coins(100), Coins(50)));
    // The limit is price plus monthly cost, 100 + 50 = 150, and reaching it exactly is enough.
    for (const long long coins : {150LL, 149LL, 0LL, 151LL})
    {
        SetCoins(coins);
        EXPECT_EQ(plain.Get(), coins >= 150) << coins;
        EXPECT_EQ(byCategory.Get(), plain.Get());
    }
    // All four changes notify, including 1000 to 150 and 149 to 0, where the answer stays the
    // same. Calls therefore follow the balance, not the result.
    EXPECT_EQ(plain.calls, 4);
    // A threshold beyond the largest count never wraps into an affordable one.
    Listener huge(factory.IsPaymentAvailable(Coins(9223372036854775807LL), Coins(10)));
    SetCoins(1000);
    EXPECT_FALSE(huge.Get());
}

TEST_F(PredicateTest, AgeFollowsTheBirthdayOnly)
{
    // The character starts at 17, and the condition holds from the 18th birthday on, so the given
    // age is included.
    Listener older(factory.IsCharacterOlder(18));
    EXPECT_FALSE(older.Get());
    context->lifeTime->AddLife(1);
    EXPECT_EQ(older.calls, 0);
    // Ticking to the anniversary of the start date.
    for (int day = 0; day < 366; ++day)
        context->loop->Tick();
    EXPECT_TRUE(older.Get());
    EXPECT_EQ(older.calls, 1);
}

TEST_F(PredicateTest, CooldownFollowsTheTimer)
{
    Listener ready(factory.NotInCooldown("Health1"));
    EXPECT_TRUE(ready.Get());
    // A two-day timer gives three calls: one on activation and one for each tick, the first of
    // which leaves the answer false.
    context->scheduler->Activate("Health1", TimeUnits(2));
    EXPECT_FALSE(ready.Get());
    EXPECT_EQ(ready.calls, 1);
    context->loop->Tick();
    EXPECT_FALSE(ready.Get());
    context->loop->Tick();
    EXPECT_TRUE(ready.Get());
    EXPECT_EQ(ready.calls, 3);
    context->scheduler->Activate("Health1", TimeUnits(4));
    EXPECT_FALSE(ready.Get());
    // A timer with another name leaves the count at 4.
    context->scheduler->Activate("Other", TimeUnits(4));
    EXPECT_EQ(ready.calls, 4);

    // A condition made while a timer runs starts from its copy.
    Listener later(factory.NotInCooldown("Health1"));
    EXPECT_FALSE(later.Get());
}

TEST_F(PredicateTest, PropertyLevelsCompareLexicographically)
{
    // Transport2 has level 2 and just reaches this requirement; the food condition asks the same
    // of another category and must hear nothing.
    Listener transport(factory.IsPropertyFullfiled(Property{PropertyCategory::Transport, Level{2, 0}}));
    Listener food(factory.IsPropertyFullfiled(Property{PropertyCategory::Food, Level{2, 0}}));
    EXPECT_FALSE(transport.Get());
    // The starting 1000 coins are below the item's price of 2500, yet taking it through this
    // performer succeeds.
    context->iapTurnPerformer->Perform("Transport2");
    EXPECT_TRUE(transport.Get());
    EXPECT_GE(transport.calls, 1);
    EXPECT_EQ(food.calls, 0);
}

TEST_F(PredicateTest, WelfareExperienceEducationAndBusiness)
{
    Listener happy(factory.HasEnoughWelfare(Parameter{Parameter::Type::Happiness, 80.0}));
    // No comparison with NaN is true, so such a requirement stays unmet even at full welfare.
    Listener nan(factory.HasEnoughWelfare(Parameter{Parameter::Type::Happiness, std::nan("")}));
    EXPECT_TRUE(happy.Get());
    EXPECT_FALSE(nan.Get());
    // 100 - 20 = 80 still meets the limit exactly; the next half point, 79.5, does not. The later
    // health change is not counted for a happiness condition.
    context->welfare->Add(Parameter{Parameter::Type::Happiness, -20.0});
    EXPECT_TRUE(happy.Get());
    context->welfare->Add(Parameter{Parameter::Type::Happiness, -0.5});
    EXPECT_FALSE(happy.Get());
    EXPECT_EQ(happy.calls, 2);
    context->welfare->Add(Parameter{Parameter::Type::Health, -1.0});
    EXPECT_EQ(happy.calls, 2);

    Listener experienced(factory.HasEnoughExperience("Job1.1", 1));
    // The condition still sees the old sample, so it stays false until the tick. The second tick
    // brings the same number and no further call.
    context->experience->Add("Job1.1", 1);
    EXPECT_FALSE(experienced.Get());
    context->loop->Tick();
    EXPECT_TRUE(experienced.Get());
    EXPECT_EQ(experienced.calls, 1);
    context->loop->Tick();
    EXPECT_EQ(experienced.calls, 1);

    Listener educated(factory.IsEducationCompleted("PremiumEducation1"));
    EXPECT_FALSE(educated.Get());
    // Performed this way the education is complete at once, without running through its six
    // months.
    context->iapTurnPerformer->Perform("PremiumEducation1");
    EXPECT_TRUE(educated.Get());
    EXPECT_GE(educated.calls, 1);

    Listener bought(factory.IsBusinessBuyed("Business_2"));
    Listener nobody(factory.IsBusinessBuyed("Business_99"));
    EXPECT_FALSE(bought.Get());
    // The argument is the row number, so 1 activates Business_2. A name found in no row reads
    // false and gets no calls.
    context->businessManager->ActivateBusiness(1);
    EXPECT_TRUE(bought.Get());
    EXPECT_GE(bought.calls, 1);
    EXPECT_FALSE(nobody.Get());
    EXPECT_EQ(nobody.calls, 0);
}

// Counts the notifications of one adapter while it is subscribed.
struct AdapterCounter : QethGames::Utils::IValueHandler
{
    void OnValueChanged() override { ++calls; }
    int calls = 0;
};

TEST_F(PredicateTest, EducationProgressCountsTheMonthsLeftOfItsOwnEducation)
{
    const auto progress = std::make_shared<ProgressValue>("Education1", context->education);
    // Wraps the same adapter that the counter listens to, so readings and counts belong together.
    const QethGames::Utils::Value<int> value(progress);
    AdapterCounter counter;
    progress->AddHandler(&counter);
    EXPECT_EQ(value.Get(), 0); // not started

    context->turnPerformer->Perform("Education1");
    // The table gives Education1 a length of 3 months, and starting it notifies once.
    EXPECT_EQ(value.Get(), 3);
    EXPECT_EQ(counter.calls, 1);

    context->turnPerformer->Perform("PremiumEducation1");
    context->education->AddProgress("PremiumEducation1", 1);
    EXPECT_EQ(counter.calls, 1); // another education

    context->education->AddProgress("Education1", 1);
    EXPECT_EQ(value.Get(), 2);
    EXPECT_EQ(counter.calls, 2);
    // Two months are left, so only two of the five count. The result 0 is the same as before the
    // start, so 0 alone does not tell completed from not started.
    context->education->AddProgress("Education1", 5); // capped at the length
    EXPECT_EQ(value.Get(), 0);
    EXPECT_EQ(counter.calls, 3);
    progress->RemoveHandler(&counter);
}

TEST_F(PredicateTest, JobProgressShowsOnlyOnTheNextJobOfTheLadder)
{
    // Job1.2 follows Job1.1 in the job table and asks for 2 months there; the other two adapters
    // cover the job held and one two steps ahead.
    const auto next =
        std::make_shared<JobProgressValue>("Job1.2", context->job, context->experience, context->calendar);
    const auto current =
        std::make_shared<JobProgressValue>("Job1.1", context->job, context->experience, context->calendar);
    const auto later = std::make_shared<JobProgressValue>("AdditionalJob1.1", context->job,
                                                          context->experience, context->calendar);
    AdapterCounter counter;
    next->AddHandler(&counter);
    EXPECT_EQ(next->Get(), 0); // no job held
    EXPECT_EQ(current->Get(), 0);

    context->turnPerformer->Perform("Job1.1");
    // The 2 required months minus 0 gathered. The job held and the job beyond the next both read
    // 0.
    EXPECT_EQ(next->Get(), 2);
    EXPECT_EQ(current->Get(), 0);
    EXPECT_EQ(later->Get(), 0);
    // Taking a job may notify several times, so this count becomes the base for the exact checks
    // below.
    const int taken = counter.calls;
    EXPECT_GE(taken, 1) << "taking a job shows the next one's months at once";

    context->experience->Add("Job1.1", 3);
    // The remainder is not cut off at zero: 2 - 3 = -1. Unlike the experience condition, this
    // adapter reads and reports new experience without waiting for a day change.
    EXPECT_EQ(next->Get(), -1); // requirement exceeded
    EXPECT_EQ(counter.calls, taken + 1);

    // Day changes notify only on the first of a month: March 10 to April 1.
    for (int day = 0; day < 22; ++day)
        context->calendar->NextDay();
    EXPECT_EQ(context->calendar->GetCurrentDate().dayIndex, 0);
    EXPECT_EQ(counter.calls, taken + 2);
    // The counter is destroyed before the adapter, so the adapter must not keep its address.
    next->RemoveHandler(&counter);
}

TEST_F(PredicateTest, DestroyingAConditionLeavesTheOthersRegistered)
{
    // Two equal conditions subscribe separately to the same balance. Destroying the first must
    // take away only its own handler, so the second still hears the drop to 5 and turns false.
    auto first = std::make_unique<Listener>(factory.IsPaymentAvailable(Coins(10), Coins(0)));
    Listener second(factory.IsPaymentAvailable(Coins(10), Coins(0)));
    first.reset();
    SetCoins(5);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.Get());
}

TEST_F(PredicateTest, RequirementsOfEachCategory)
{
    const Settings& settings = *gameApplication->GetSettings();
    // A row without requirements is a predicate without conditions: true for good.
    Listener unconditional(settings.CreateRequirements("Food1", ItemCategory::Food, factory));
    SetCoins(0);
    EXPECT_TRUE(unconditional.Get());
    EXPECT_EQ(unconditional.calls, 0);
    // A null dispatcher means there is no condition at all, which differs from one that is true.
    // Callers get it for these two categories and for a name that no row has.
    for (const auto category : {ItemCategory::TowerItem, ItemCategory::Garage})
        EXPECT_EQ(settings.CreateRequirements("Food1", category, factory).GetDispatcher(), nullptr);
    EXPECT_EQ(settings.CreateRequirements("Nothing", ItemCategory::Job, factory).GetDispatcher(), nullptr);

    Listener transport(settings.CreateRequirements("Transport1", ItemCategory::Transport, factory));
    // 1500 for the item plus 40 for its first month; one coin less is refused.
    SetCoins(1540);
    EXPECT_TRUE(transport.Get());
    SetCoins(1539);
    EXPECT_FALSE(transport.Get());

    Listener marital(settings.CreateRequirements("Marital5", ItemCategory::Marital, factory));
    // Plenty of money, so the age alone keeps this false: 27 is required and the character is 17.
    SetCoins(100000);
    EXPECT_FALSE(marital.Get()); // 27 years

    Listener education(settings.CreateRequirements("Education2", ItemCategory::Education, factory));
    EXPECT_FALSE(education.Get());
    // Starting the required education is not enough; it has to be completed. The two steps
    // together give the waiting condition a single call.
    context->turnPerformer->Perform("Education1");
    context->education->Complete("Education1");
    EXPECT_TRUE(education.Get());
    EXPECT_EQ(education.calls, 1);

    Listener health(settings.CreateRequirements("Health2", ItemCategory::Health, factory));
    EXPECT_TRUE(health.Get());
    // Enough coins remain for another purchase, so it is the use itself that makes the item
    // unavailable.
    context->turnPerformer->Perform("Health2");
    EXPECT_FALSE(health.Get());

    Listener invest(settings.CreateRequirements("Invest1", ItemCategory::Investition, factory));
    EXPECT_TRUE(invest.Get());
    // The price is 500, so this is one coin short.
    SetCoins(499);
    EXPECT_FALSE(invest.Get());
}

TEST_F(PredicateTest, JobRequirementsAndTheFirstJobsMissingExperience)
{
    const Settings& settings = *gameApplication->GetSettings();
    SetCoins(100000);
    // The first job has no job before it and asks for no experience or level, so it is open from
    // the start.
    Listener first(settings.CreateRequirements("Job1.1", ItemCategory::Job, factory));
    EXPECT_TRUE(first.Get());

    // Job1.2: two months in Job1.1 and food level 2.
    Listener second(settings.CreateRequirements("Job1.2", ItemCategory::Job, factory));
    EXPECT_FALSE(second.Get());
    context->iapTurnPerformer->Perform("Food2");
    // Food and months are now both sufficient, but the months count only from the next tick.
    context->experience->Add("Job1.1", 2);
    EXPECT_FALSE(second.Get());
    context->loop->Tick();
    EXPECT_TRUE(second.Get());

    // Job2.1 also needs a business.
    context->experience->Add("AdditionalJob1.1", 6);
    context->loop->Tick();
    Listener third(settings.CreateRequirements("Job2.1", ItemCategory::Job, factory));
    EXPECT_FALSE(third.Get());
    context->businessManager->ActivateBusiness(1);
    EXPECT_TRUE(third.Get());
}

TEST_F(PredicateTest, HintsListTheRequiredCategories)
{
    const Settings& settings = *gameApplication->GetSettings();
    // A row that asks for no property level and no experience gives an empty hint, not a null one,
    // so callers can read it without a check; its condition has no dispatcher.
    const auto none = settings.CreateHint("Job1.1", ItemCategory::Job, factory);
    EXPECT_TRUE(none->GetEntries().empty());
    EXPECT_EQ(none->GetCondition().GetDispatcher(), nullptr);
    EXPECT_EQ(settings.CreateHint("Food1", ItemCategory::Food, factory)->GetEntries().size(), 0U);

    // The entries follow the order of the requirement positions, transport at 1 before education
    // at 5. The 3 months needed in Job1.2 form the separate condition and are not listed as an
    // entry.
    const auto hint = settings.CreateHint("AdditionalJob1.1", ItemCategory::Job, factory);
    ASSERT_EQ(hint->GetEntries().size(), 2U);
    EXPECT_EQ(hint->GetEntries()[0].category, ItemCategory::Transport);
    EXPECT_EQ(hint->GetEntries()[0].level, 2);
    EXPECT_EQ(hint->GetEntries()[1].category, ItemCategory::Education);
    // Find returns null for a category the row does not ask for.
    EXPECT_EQ(hint->Find(ItemCategory::Food), nullptr);
    EXPECT_FALSE(hint->GetConditionValue());

    struct Counter : QethGames::Utils::IValueHandler
    {
        int calls = 0;
        void OnValueChanged() override { ++calls; }
    } counter;
    hint->AddHandler(&counter);
    context->iapTurnPerformer->Perform("Transport2");
    EXPECT_TRUE(hint->GetEntries()[0].value.Get());
    EXPECT_GE(counter.calls, 1);
    // A new sample of the previous job's experience notifies even when the condition stays false.
    const int before = counter.calls;
    context->experience->Add("Job1.2", 1);
    context->loop->Tick();
    EXPECT_EQ(counter.calls, before + 1);
    EXPECT_FALSE(hint->GetConditionValue());
    // 1 + 2 = 3 months meets the requirement after the tick. The condition turns true although no
    // education was completed, so it covers the experience and not the listed entries.
    context->experience->Add("Job1.2", 2);
    context->loop->Tick();
    EXPECT_TRUE(hint->GetConditionValue());
    // The counter is destroyed before the hint, so it has to be taken off first.
    hint->RemoveHandler(&counter);
}

TEST_F(PredicateTest, ADestroyedHintLeavesNoHandlerBehind)
{
    // The context has calendar handlers of its own, so the test compares with this count and not
    // with zero.
    const auto calendarHandlers = context->calendar->GetHandlers().Count();
    {
        const auto hint =
            gameApplication->GetSettings()->CreateHint("AdditionalJob1.1", ItemCategory::Job, factory);
        // The hint adds one handler, through which it samples the experience each day. It has to
        // go with the hint, or the calendar would call a destroyed object.
        EXPECT_EQ(context->calendar->GetHandlers().Count(), calendarHandlers + 1);
    }
    EXPECT_EQ(context->calendar->GetHandlers().Count(), calendarHandlers);
}

} // namespace
} // namespace Velmora::Game

namespace Velmora
{
namespace
{

TEST(BalanceValueTest, TheChangeFlagHoldsOnlyDuringTheNotification)
{
    // A bare balance is enough here, with no context or loop, so the only calls come from the two
    // bookings below.
    const auto balance = std::make_shared<Balance>(Coins(100));
    const auto value = std::make_shared<BalanceValue>(balance);
    struct Reader : QethGames::Utils::IValueHandler
    {
        BalanceValue* value = nullptr;
        std::vector<std::pair<long long, bool>> seen;
        // Both halves of the pair are read during the call, as the flag is already cleared once
        // Add returns.
        void OnValueChanged() override { seen.emplace_back(value->Get().first.Get(), value->Get().second); }
    } reader;
    // Has to be set before the handler is added, since the callback uses the pointer without a
    // check.
    reader.value = value.get();
    value->AddHandler(&reader);
    // The reported flag follows the third argument, not the second: 100 + 50 = 150 comes with
    // true, and 150 - 30 = 120 with false.
    balance->Add(Coins(50), false, true);
    balance->Add(Coins(-30), true, false);
    EXPECT_EQ(reader.seen, (std::vector<std::pair<long long, bool>>{{150, true}, {120, false}}));
    EXPECT_FALSE(value->Get().second);
    value->RemoveHandler(&reader);
}

} // namespace
} // namespace Velmora

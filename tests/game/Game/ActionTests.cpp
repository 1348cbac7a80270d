/*
 * Checks named game actions at two levels. The table tests build the catalogue and purchase tables
 * with a factory whose actions write text, then perform them by name and compare the text, so
 * wiring and order are checked without a running model. The model tests take the real factory from
 * a context and read the effect back from balance, welfare, calendar-driven age and the other
 * components. In both, asking the factory for an action changes nothing; the effect comes when the
 * returned function is called.
 */
#include "game/Game/BusinessManager.h"

#include "ModelCoreFixtures.h"
#include "game/Ads/Context.h"
#include "game/Game/ActionFactory.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/Characters.h"
#include "game/Game/Context.h"
#include "game/Game/EducationItem.h"
#include "game/Game/EducationQueries.h"
#include "game/Game/Findings.h"
#include "game/Game/Garage.h"
#include "game/Game/IBalance.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IWelfare.h"
#include "game/Game/InventoryItem.h"
#include "game/Game/Investition.h"
#include "game/Game/JobItem.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Loop.h"
#include "game/Game/Scheduler.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Log = std::vector<std::string>;

// Actions that only write what they would do.
class RecordingFactory : public IActionFactory
{
public:
    explicit RecordingFactory(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    // The flag is written into the text as well, so a table that passes the right amount with the
    // wrong flag still fails its comparison.
    ActionType Pay(Coins amount, bool flag) const override
    {
        return Say("Pay " + Num(amount.Get()) + B(flag));
    }
    ActionType Add(Coins amount, bool flag) const override
    {
        return Say("Add " + Num(amount.Get()) + B(flag));
    }
    // Type and value are written as whole numbers, so a fraction in the value would be cut off and
    // not noticed by these tests.
    ActionType Set(Parameter parameter) const override
    {
        return Say("Set " + Num(static_cast<int>(parameter.type)) + " " +
                   Num(static_cast<long long>(parameter.value)));
    }
    // The step function is left out of the text; its choice by age is tested with the real factory
    // further down.
    ActionType Buff(Parameter::Type type, const Utils::StepFunction<int, double>&) const override
    {
        return Say("Buff " + Num(static_cast<int>(type)));
    }
    ActionType Cooldown(std::string_view name, TimeUnits days) const override
    {
        return Say("Cooldown " + std::string(name) + " " + Num(static_cast<long long>(days.Get())));
    }
    ActionType Activate(const InventoryItem& item) const override { return Say("Item " + item.id); }
    ActionType Activate(const EducationItem& item) const override { return Say("Education " + item.id); }
    ActionType Activate(const JobItem& item) const override { return Say("Job " + item.id); }
    ActionType Activate(const InvestitionItem& item) const override { return Say("Invest " + item.id); }
    ActionType Complete(const EducationItem& item) const override { return Say("Complete " + item.id); }
    ActionType SetGarage(std::string id) const override { return Say("Garage " + id); }
    ActionType AddLifeYears(int years) const override { return Say("Years " + Num(years)); }
    ActionType AddLifeMonths(int months) const override { return Say("Months " + Num(months)); }
    ActionType SetCharacters(std::string id) const override { return Say("Character " + id); }
    ActionType Add(int findings) const override { return Say("Findings " + Num(findings)); }

private:
    static std::string Num(long long value) { return std::to_string(value); }
    static std::string B(bool flag) { return flag ? " true" : " false"; }
    // The line is written when the action runs, not when it is made. The lambda copies the shared
    // log pointer, so the action stays usable after the factory is gone and can be run repeatedly.
    ActionType Say(std::string text) const
    {
        return [log = log_, text = std::move(text)] { log->push_back(text); };
    }
    std::shared_ptr<Log> log_;
};

class ActionTablesTest : public ::testing::Test
{
protected:
    // Clears the shared log first, so the result holds the lines of this one name, and returns a
    // copy that the next run cannot change.
    Log Run(const ActionPairs& pairs, std::string_view name)
    {
        log->clear();
        TurnPerformer(pairs).Perform(name);
        return *log;
    }

    std::shared_ptr<ApplicationContext> gameApplication = Testing::MakeGameApplicationContext();
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<IActionFactory> factory = std::make_shared<RecordingFactory>(log);
};

TEST_F(ActionTablesTest, CatalogueActionsRunInTheirOrder)
{
    const ActionPairs pairs = gameApplication->GetSettings()->GetActions(factory);
    // The vectors compare in order: Health2 must start its cooldown, then pay 25, then apply its
    // buff. An empty list, as for Coins1, means that performing the name has no recorded effect.
    const std::map<std::string, Log> expected{
        {"Health2", {"Cooldown Health2 3", "Pay 25 true", "Buff 0"}},
        {"HealthFree", {"Buff 0"}},
        {"Happiness2", {"Pay 5 true", "Buff 1"}},
        {"Food1", {"Item Food1"}},
        {"Transport1", {"Item Transport1", "Pay 1500 true"}},
        {"Education2", {"Education Education2"}},
        {"Job1.1", {"Job Job1.1"}},
        {"AdditionalJob1.1", {"Pay 300 true", "Job AdditionalJob1.1"}},
        {"Invest1", {"Invest Invest1", "Pay 500 true"}},
        {"InvestPremium1", {"Invest InvestPremium1"}},
        {"Coins1", {}},
    };
    for (const auto& [name, actions] : expected)
        EXPECT_EQ(Run(pairs, name), actions) << name;
}

TEST_F(ActionTablesTest, PurchaseActionsGrantWithoutPayment)
{
    const ActionPairs pairs =
        gameApplication->GetSettings()->GetIAPActions(factory, std::make_shared<Ads::Context>());
    // Bought goods carry no Pay line. Education1 and Invest1 yield nothing here, while their
    // premium counterparts are granted, and the premium education is also completed in the same
    // purchase.
    const std::map<std::string, Log> expected{
        {"Coins3", {"Add 90000 false"}},
        {"DailyBonus2", {"Add 1000 true"}},
        {"NoADS", {}},
        {"StarterKit", {"Add 35000 false"}},
        {"PlayerKit", {"Add 220000 false"}},
        {"Offer3", {"Add 1200000 false", "Item PremiumTransport3"}},
        {"PremiumEducation1", {"Education PremiumEducation1", "Complete PremiumEducation1"}},
        {"Education1", {}},
        {"Transport2", {"Item Transport2"}},
        {"InvestPremium1", {"Invest InvestPremium1"}},
        {"Invest1", {}},
        {"Collection2.1", {"Garage Collection2.1"}},
        {"Character3", {"Character Character3"}},
        {"Rejuvenation2", {"Years 10"}},
        {"Immortal", {"Add 0 false", "Set 0 100", "Set 1 100"}},
        {"VipSlot", {}},
    };
    for (const auto& [name, actions] : expected)
        EXPECT_EQ(Run(pairs, name), actions) << name;
}

TEST_F(ActionTablesTest, AdvertisingEffectsOfProducts)
{
    struct Case
    {
        const char* product;
        bool adsOn;
        bool videoShown;
    };
    for (const Case& c :
         {Case{"NoADS", false, true}, Case{"PriorityPass", false, false}, Case{"Offer3", false, true},
          Case{"Coins1", true, true}, Case{"StarterKit", false, true}})
    {
        // A fresh advertising model for each product, since a purchase switches flags off and the
        // next case would inherit them.
        auto ads = std::make_shared<Ads::Context>();
        TurnPerformer performer(gameApplication->GetSettings()->GetIAPActions(factory, ads));
        log->clear();
        performer.Perform(c.product);
        // The two flags move separately: NoADS turns ads off but keeps rewarded video,
        // PriorityPass turns both off, and Coins1 touches neither.
        EXPECT_EQ(ads->IsAdsEnabled(), c.adsOn) << c.product;
        EXPECT_EQ(ads->IsRewardedVideoShown(), c.videoShown) << c.product;
        if (std::string(c.product) == "NoADS")
        {
            EXPECT_TRUE(log->empty()) << "the subscription's action shadows the bundle of the same name";
        }
    }
}

TEST_F(ActionTablesTest, ItemsStoreActionSkipsItsItemOnceTheSettingsAreGone)
{
    auto tables = Testing::MakeApplicationContext();
    // The store is const to the game, so the cast lets the test give Immortal an item. It is done
    // before the application is built from these tables.
    std::const_pointer_cast<Velmora::Settings::Store>(tables->settings->store)->Immortal.ItemId = "Food2";
    // Declared outside the block so that the actions outlive the application whose settings made
    // them.
    ActionPairs pairs;
    {
        auto application = Testing::MakeGameApplicationContext(tables);
        pairs = application->GetSettings()->GetIAPActions(factory, nullptr);
        EXPECT_EQ(Run(pairs, "Immortal"), (Log{"Add 0 false", "Set 0 100", "Set 1 100", "Item Food2"}));
    }
    // The item has to be looked up in the settings, which are gone, so that step drops out without
    // an error; the steps that carry their own values still run.
    EXPECT_EQ(Run(pairs, "Immortal"), (Log{"Add 0 false", "Set 0 100", "Set 1 100"}));
    EXPECT_EQ(Run(pairs, "DailyBonus2"), (Log{"Add 1000 true"}));
}

// The factory's actions on a real model.
class ActionFactoryTest : public ::testing::Test
{
protected:
    // Each member is built from the ones above it, so their order matters. factory refers to an
    // object owned by context and must not be used after context is replaced.
    std::shared_ptr<ApplicationContext> gameApplication = Testing::MakeGameApplicationContext();
    std::shared_ptr<State> state = gameApplication->GetSettings()->CreateState({9, 2, 2023});
    std::shared_ptr<Context> context = std::make_shared<Context>(gameApplication, nullptr, state);
    const IActionFactory& factory = *context->actionFactory;

    long long Coins() const { return context->balance->GetCoins().Get(); }
};

TEST_F(ActionFactoryTest, PayAndAddPassTheirSignsOn)
{
    // A negative payment raises the balance: 1000 - (-200) = 1200. Paying 300 then leaves 900.
    factory.Pay(Velmora::Coins(-200), false)();
    EXPECT_EQ(Coins(), 1200);
    factory.Pay(Velmora::Coins(300), true)();
    EXPECT_EQ(Coins(), 900);
    // One action can run more than once, and each run applies the amount again: 900 - 100 - 100 =
    // 700.
    const auto add = factory.Add(Velmora::Coins(-100), true);
    add();
    add();
    EXPECT_EQ(Coins(), 700);
}

TEST_F(ActionFactoryTest, BuffChoosesTheStepOfTheAgeWhenItRuns)
{
    const Utils::StepFunction<int, double> steps{{18, 5.0}, {30, 3.0}, {30, 2.0}, {60, 1.0}};
    // Brings happiness down to 10, the starting value of expected, which leaves room for the gains
    // to show.
    context->welfare->Add(Parameter{Parameter::Type::Happiness, -90.0});
    // Made once at age 17 and run at four ages, so a step chosen at creation would give 5 each
    // time.
    const auto buff = factory.Buff(Parameter::Type::Happiness, steps);
    struct Case
    {
        int years;
        double gain;
    };
    // Age 17: below every threshold, the first step. 30: the later of the equal steps.
    double expected = 10.0;
    // Years are added to the current age, not set: 17, 18, 30, 60. The gains 5, 5, 2 and 1 take
    // happiness from 10 to 23.
    for (const Case& c : {Case{0, 5.0}, Case{1, 5.0}, Case{12, 2.0}, Case{30, 1.0}})
    {
        if (c.years > 0)
            context->calendar->AddMonths(c.years * 12);
        buff();
        expected += c.gain;
        EXPECT_DOUBLE_EQ(context->welfare->Get(Parameter::Type::Happiness).value, expected)
            << "age " << context->lifeTime->GetAge();
    }
    // An empty step function gives nothing.
    factory.Buff(Parameter::Type::Happiness, {})();
    EXPECT_DOUBLE_EQ(context->welfare->Get(Parameter::Type::Happiness).value, expected);
}

TEST_F(ActionFactoryTest, EveryKindReachesItsComponent)
{
    const auto cooldown = factory.Cooldown("Health1", TimeUnits(5));
    cooldown();
    context->loop->Tick();
    cooldown();
    // The second run, one tick later, restores the full 5; it does not add a second 5 to what is
    // left.
    EXPECT_EQ(context->scheduler->Find("Health1")->GetRemaining(), 5U);

    const double life = context->lifeTime->GetLife().Get();
    factory.AddLifeYears(-1)();
    factory.AddLifeMonths(3)();
    // Life is counted in months here: minus one year and plus three months is -12 + 3 = -9.
    EXPECT_DOUBLE_EQ(context->lifeTime->GetLife().Get(), life - 9.0);

    factory.Add(2)();
    factory.Add(2)();
    EXPECT_EQ(context->findings->Get(), 4);

    // The value acts as a change, not as a new level, so -30 leaves health at 70.
    factory.Set(Parameter{Parameter::Type::Health, -30.0})();
    EXPECT_DOUBLE_EQ(context->welfare->Get(Parameter::Type::Health).value, 70.0);

    const auto settings = gameApplication->GetSettings();
    factory.Activate (*settings->FindInventoryItem("Transport2"))();
    EXPECT_NE(context->inventory->Find(InventoryCategory::Transport), nullptr);
    // Kept in a local because activation and completion need the same item; at(0) throws if the id
    // is not found, which ends the test early.
    const EducationItem education = settings->GetEducationItems({"Education1"}).at(0);
    factory.Activate(education)();
    factory.Complete(education)();
    EXPECT_TRUE(IsEducationCompleted(*context->education, "Education1"));
    factory.Activate(settings->GetInvestitionItems({"Invest1"}).at(0))();
    EXPECT_EQ(context->investments->GetCount(), 1);
    factory.SetGarage("Collection1")();
    EXPECT_EQ(context->garage->Find("Collection1")->level, 1);
    factory.SetCharacters("Character2")();
    // Characters are read by an index from 0, so Character2 is found at 1.
    EXPECT_EQ(context->characters->Get(1).level, 1);
}

} // namespace
} // namespace Velmora::Game

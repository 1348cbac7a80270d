/*
 * Checks the game's settings catalogue and the actions built from it, using fixture tables in
 * place of real data. The first group reads the converted settings directly: lookup by id, lists
 * made from ids, saved values merged into the catalogue, constants and the state of a new game.
 * The second group builds a whole game context on the same settings and performs actions by id,
 * comparing coins, welfare, timers and holdings after each step. Within such a test the steps
 * build on each other, so each expected balance depends on the ones before.
 */
#include "game/Game/BusinessManager.h"

#include "ModelCoreFixtures.h"
#include "game/Ads/Context.h"
#include "game/Game/ActionFactory.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Characters.h"
#include "game/Game/Context.h"
#include "game/Game/Education.h"
#include "game/Game/EducationQueries.h"
#include "game/Game/Garage.h"
#include "game/Game/IBalance.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IWelfare.h"
#include "game/Game/Investition.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Scheduler.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

// Reduces any list of records with an id to the ids alone, keeping order and repeats, so a whole
// list can be compared in one expectation.
std::vector<std::string> Ids(const auto& records)
{
    std::vector<std::string> ids;
    for (const auto& record : records)
        ids.push_back(record.id);
    return ids;
}

class SettingsTest : public ::testing::Test
{
protected:
    std::shared_ptr<Velmora::ApplicationContext> services = Velmora::Testing::MakeApplicationContext();
    std::shared_ptr<ApplicationContext> gameApplication =
        Velmora::Testing::MakeGameApplicationContext(services);
    // Only a reference, which owns nothing: gameApplication has to be declared before it and has
    // to outlive its use.
    const Settings& settings = *gameApplication->GetSettings();
};

TEST_F(SettingsTest, CatalogueIsConvertedAndSortedForLookup)
{
    EXPECT_EQ(settings.inventoryItems.size(), 9U);
    // Lookup by id relies on this order. It is plain string order, so capital letters and digits
    // compare by their character codes.
    EXPECT_TRUE(std::is_sorted(settings.inventoryItems.begin(), settings.inventoryItems.end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }));
    // Jobs are kept twice: this list has an order of its own, with AdditionalJob1.1 in third
    // place, while jobsById is sorted and puts it first.
    EXPECT_EQ(Ids(settings.jobs),
              (std::vector<std::string>{"Job1.1", "Job1.2", "AdditionalJob1.1", "Job2.1"}));
    EXPECT_EQ(Ids(settings.jobsById),
              (std::vector<std::string>{"AdditionalJob1.1", "Job1.1", "Job1.2", "Job2.1"}));

    const InventoryItem* transport = settings.FindInventoryItem("Transport2");
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->category, InventoryCategory::Transport);
    EXPECT_EQ(transport->level, 2);
    EXPECT_EQ(transport->monthlyPrice.Get(), 110);

    const JobItem* additional = settings.FindJob("AdditionalJob1.1");
    ASSERT_NE(additional, nullptr);
    EXPECT_EQ(additional->type, JobType::Additional);
    EXPECT_EQ(additional->salary.Get(), 150);
    EXPECT_EQ(additional->section, 1);
    EXPECT_EQ(additional->requiredExperience, 3);
    EXPECT_EQ(additional->requirements.levels[1].level, 2);
    EXPECT_EQ(additional->requirements.levels[5].level, 1);
    // A catalogue entry describes a job in general and is not yet tied to a running game, so it
    // has no resolver. The education further down has no experience object for the same reason.
    EXPECT_EQ(additional->requirements.resolver, nullptr);
    EXPECT_EQ(settings.FindJob("Job2.1")->requirements.business, "Business_2");
    // Only the exact id matches: a prefix, another case or a trailing space finds nothing, and the
    // answer is a null pointer.
    for (const char* unknown : {"Job1", "job1.1", "", "Job1.1 "})
        EXPECT_EQ(settings.FindJob(unknown), nullptr) << unknown;

    const EducationItem education = settings.GetEducationItems({"Education2"}).at(0);
    EXPECT_EQ(education.length, 12);
    EXPECT_EQ(education.level, 2);
    EXPECT_EQ(education.price.Get(), 350);
    EXPECT_EQ(education.experience, nullptr);
}

TEST_F(SettingsTest, ListsFollowTheIdsAndKeepOnlyTheirCatalogue)
{
    // The result follows the requested order and keeps repeats. Ids that are unknown or belong to
    // another catalogue are dropped without an error, so four ids give two items here and the
    // result can be shorter than the request.
    EXPECT_EQ(Ids(settings.GetInventoryItems({"Food1", "Nothing", "Education1", "Food1"})),
              (std::vector<std::string>{"Food1", "Food1"}));
    EXPECT_EQ(Ids(settings.GetJobItems({"Job2.1", "Food1", "Job1.1"})),
              (std::vector<std::string>{"Job2.1", "Job1.1"}));
    EXPECT_EQ(Ids(settings.GetEducationItems({"Job1.1", "Education1"})),
              (std::vector<std::string>{"Education1"}));
    EXPECT_EQ(Ids(settings.GetInvestitionItems({"InvestPremium1", "Invest1", "Invest1", "Invest9"})),
              (std::vector<std::string>{"InvestPremium1", "Invest1", "Invest1"}));
    const InvestitionItem invest = settings.GetInvestitionItems({"Invest1"}).at(0);
    EXPECT_EQ(invest.price.Get(), 500);
    EXPECT_EQ(invest.income.Get(), 100);
    EXPECT_FALSE(invest.premium);
    EXPECT_EQ(invest.category, 7);
}

TEST_F(SettingsTest, GarageAndCharactersTakeTheSavedValues)
{
    // Without saved values the garage still lists every collection of the catalogue, at level 0
    // and gain 0.
    const auto plain = settings.GetGarage({});
    ASSERT_EQ(plain.size(), 2U);
    EXPECT_EQ(plain[0].level, 0);
    EXPECT_EQ(plain[1].gain, 0);
    EXPECT_EQ(plain[1].salePrice.Get(), 300);
    EXPECT_EQ(plain[1].job, "Job1.2");
    // Saved values are matched by id, not by position. Unknown is ignored, and of the two entries
    // for Collection2 the later one wins, which gives level 2 and not 1.
    const auto saved = settings.GetGarage({{"Collection2", 1, 2}, {"Unknown", 2, 2}, {"Collection2", 2, 2}});
    EXPECT_EQ(saved[0].level, 0);
    EXPECT_EQ(saved[1].level, 2);
    EXPECT_EQ(saved[1].gain, 2);

    // The result has the catalogue's three characters, not the two saved ones: Character2 takes
    // its saved level and selection, and Ghost is dropped.
    const auto characters = settings.GetCharacters({{"Character2", 1, 1, true}, {"Ghost", 2, 2, true}});
    ASSERT_EQ(characters.size(), 3U);
    EXPECT_EQ(characters[1].level, 1);
    EXPECT_TRUE(characters[1].selected);
    EXPECT_FALSE(characters[0].selected);
}

TEST_F(SettingsTest, ConstantsAndNewGames)
{
    EXPECT_EQ(settings.GetAgeRange(), std::make_pair(17, 103));
    EXPECT_DOUBLE_EQ(settings.GetRefundFactor(), 0.3);
    EXPECT_EQ(settings.GetFireLimit(), 2);
    const auto state = settings.CreateState({3, 4, 2025});
    EXPECT_EQ(state->startDate, (Date{3, 4, 2025}));
    EXPECT_EQ(state->currentDate, (Date{3, 4, 2025}));
    EXPECT_EQ(state->age, 17);
    EXPECT_EQ(state->balance, 1000);
    // Equals the whole age range in months: (103 - 17) * 12 = 1032.
    EXPECT_EQ(state->life, 1032.0);
    const auto stages = settings.GetDailyChallengeStages();
    ASSERT_EQ(stages.size(), 4U);
    EXPECT_EQ(stages[2].value, 37);
    EXPECT_EQ(stages[3].reward.Get(), 100000);
    EXPECT_EQ(settings.GetAdsRewards().size(), 1U);
    EXPECT_EQ(gameApplication->GetLibrary(), services->settings->library);
}

// The catalogue's actions, performed through a whole model of fixture tables.
class CatalogueActionsTest : public SettingsTest
{
protected:
    std::shared_ptr<Ads::Context> ads = std::make_shared<Ads::Context>();
    // The base class members are built before these, so settings and gameApplication are ready
    // here. The context comes last because it takes both ads and state.
    std::shared_ptr<State> state = settings.CreateState({9, 2, 2023});
    std::shared_ptr<Context> context = std::make_shared<Context>(gameApplication, ads, state);

    long long Coins() const { return context->balance->GetCoins().Get(); }
    double Welfare(Parameter::Type type) const { return context->welfare->Get(type).value; }
};

TEST_F(CatalogueActionsTest, WelfareItemsStartTheCooldownPayAndBuffByAge)
{
    // Lowering the value first leaves room for the gain to show: 100 - 50 + 4 = 54. The new game
    // starts at age 17, so the gain for ages below 24 applies.
    context->welfare->Add(Parameter{Parameter::Type::Health, -50.0});
    context->turnPerformer->Perform("Health2"); // cooldown 3, price 25, gain 4 below 24
    EXPECT_EQ(Coins(), 975);
    EXPECT_DOUBLE_EQ(Welfare(Parameter::Type::Health), 54.0);
    ASSERT_TRUE(context->scheduler->Find("Health2"));
    // Performing the action does not advance the calendar, so the whole cooldown is still left.
    EXPECT_EQ(context->scheduler->Find("Health2")->GetRemaining(), 3U);

    context->turnPerformer->Perform("HealthFree"); // no price, no cooldown
    EXPECT_EQ(Coins(), 975);
    // Adds a gain of 1 to the 54 from the step before.
    EXPECT_DOUBLE_EQ(Welfare(Parameter::Type::Health), 55.0);
    EXPECT_FALSE(context->scheduler->Find("HealthFree"));

    context->welfare->Add(Parameter{Parameter::Type::Happiness, -50.0});
    context->turnPerformer->Perform("Happiness2"); // price 5, no cooldown
    EXPECT_EQ(Coins(), 970);
    EXPECT_DOUBLE_EQ(Welfare(Parameter::Type::Happiness), 53.0);
}

TEST_F(CatalogueActionsTest, ItemsEducationsJobsAndInvestmentsAreActivatedAndPaid)
{
    context->turnPerformer->Perform("Food2");
    // Taking the food costs nothing at this moment, so the balance of the new game is unchanged.
    EXPECT_EQ(Coins(), 1000);
    context->turnPerformer->Perform("Transport1");
    EXPECT_EQ(Coins(), 0); // activated first, then paid; the balance stops at 0
    EXPECT_EQ(context->inventory->GetCount(), 2);
    // Refills the balance, which the transport has used up, so that the payments that follow can
    // be told apart by their amounts.
    context->iapTurnPerformer->Perform("Coins3");
    context->turnPerformer->Perform("Education1");
    EXPECT_TRUE(IsEducationInProgress(*context->education, "Education1"));
    EXPECT_EQ(Coins(), 90000);
    context->turnPerformer->Perform("AdditionalJob1.1"); // entry price 300, paid first
    // Each payment comes off the balance left by the one before: 90000 - 300 = 89700 here, then
    // 89700 - 500 = 89200 for the investment.
    EXPECT_EQ(Coins(), 89700);
    ASSERT_NE(context->job->Get(JobType::Additional), nullptr);
    context->turnPerformer->Perform("Invest1");
    EXPECT_EQ(Coins(), 89200);
    EXPECT_EQ(context->investments->GetCount(), 1);
}

} // namespace
} // namespace Velmora::Game

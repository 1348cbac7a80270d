/*
 * Checks how Settings turns the balance tables into requirement sets, sections, premium flags and
 * buffs that depend on age. Tables() builds one small balance, ItemsSettingsTest feeds it to
 * Library and Settings, and the fixture's tests look items up by id. A recording factory supplies
 * the conditions behind the requirements, which a test can switch to watch handlers react. The
 * expected values come straight from the rows in Tables(), so a change there has to be carried
 * into the cases.
 */
#include "game/ItemsScene/Requirement.h"
#include "game/ItemsScene/Settings.h"

#include "game/Quantities/MakeValue.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"
#include "game/Settings/TowerSettings.h"
#include "tests/game/ItemsScene/ItemsSceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::ItemsScene
{
namespace
{

// The defaults ask for nothing: a job with zero months, coins and happiness shows no Experience,
// Coins or Parameter requirement, as Job1.3 does.
Velmora::Settings::JobItem Job(std::string_view id, int group, int months = 0, long long coins = 0,
                               double happiness = 0.0)
{
    Velmora::Settings::JobItem job;
    job.Id = id;
    job.Tier = group;
    job.Experience = months;
    job.EntryPrice = coins;
    job.MinHappiness = happiness;
    return job;
}

// Two ids occur twice with different numbers: Twice in both welfare lists, Shared as an inventory
// item and as a job. The numbers tell a test which record a lookup kept.
std::shared_ptr<Velmora::Settings::Balance> Tables()
{
    auto balance = std::make_shared<Velmora::Settings::Balance>();
    // Each pair is an age and the buff that applies from it: Health1 gives 2.0 from 0 and 1.8 from
    // 24.
    balance->WelfareItems[0].Items = {{"Health1", 0, 5, {{0, 2.0}, {24, 1.8}, {30, 1.6}}, false},
                                      {"Twice", 0, 5, {{0, 7.0}}, false}};
    balance->WelfareItems[1].Items = {{"Happiness1", 0, 5, {{18, 5.0}, {40, 3.0}}, false},
                                      {"Twice", 0, 5, {{0, 9.0}}, false}};
    // The last number is the age asked for: 27 gives Marital5 an Age requirement, while 0 gives
    // Marital1 none.
    balance->InventoryItems[0].Items = {{"Marital1", 1, 0, 125, 0, false},
                                        {"Marital5", 5, 0, 2250, 27, false},
                                        {"Shared", 6, 0, 0, 30, false}};
    balance->InventoryItems[4].Items = {{"PremiumClothes1", 2, 0, 15, 0, true}};
    balance->Educations = {{"Education1", 1, 105, 3, std::nullopt, false},
                           {"Education2", 2, 350, 12, std::string_view("Education1"), false},
                           {"PremiumEducation1", 0, 1250, 6, std::nullopt, true}};
    Velmora::Settings::JobItem first = Job("Job1.1", 1, 3);
    Velmora::Settings::JobItem second = Job("Job1.2", 1, 3, 500);
    Velmora::Settings::JobItem third = Job("Job1.3", 1);
    third.Requirements[1].Level = 2;
    third.Requirements[3].Level = 1;
    third.Business = "Business_2";
    Velmora::Settings::JobItem full = Job("Job7.1", 7, 6, 1000, 80.0);
    // Adding 1 keeps category 0 above level zero, so all seven properties count. With business,
    // experience, coins and parameter that makes eleven requirements, one more than a set holds.
    for (Velmora::Settings::JobRequirement& requirement : full.Requirements)
        requirement.Level = 1 + requirement.Category;
    full.Business = "Business_9";
    // The order is part of the data: an Experience requirement names the job listed before, so
    // Job1.1, at the head, shows none despite its 3 months.
    balance->Jobs = {first, second, third, full, Job("Shared", 2, 0, 100)};
    balance->Investitions = {{"Invest1", 500, 100, false, 7}, {"InvestPremium1", 0, 200, true, 7}};
    return balance;
}

class ItemsSettingsTest : public ::testing::Test
{
protected:
    // The kinds and payload texts of the item's requirements, in display order.
    std::vector<std::string> Shown(std::string_view id)
    {
        const RequirementsSet set = settings.GetRequirements(id, &factory);
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < set.GetCount(); ++i)
        {
            const Requirement& requirement = *set.Get(i);
            std::string text = GetRequirementKindName(static_cast<int>(requirement.GetType()));
            // Several properties can share one set, so the kind name alone would not show their
            // order.
            if (const auto* property = dynamic_cast<const PropertyRequirement*>(&requirement))
                text += " " + std::to_string(static_cast<int>(property->property.category));
            shown.push_back(text);
        }
        return shown;
    }

    // Initialisers run in declaration order; library reads *balance and settings takes both, so
    // the three must stay in this order.
    std::shared_ptr<Velmora::Settings::Balance> balance = Tables();
    std::shared_ptr<Velmora::Settings::Library> library =
        std::make_shared<Velmora::Settings::Library>(*balance, Velmora::Settings::TowerSettings());
    Settings settings{balance, library};
    Testing::RecordingRequirementsFactory factory;
};

TEST_F(ItemsSettingsTest, EachItemGetsItsRequirementsInDisplayOrder)
{
    struct Case
    {
        const char* id;
        std::vector<std::string> shown;
    };
    // Job7.1 also asks for a business, which is the one left out when the set is full. Properties
    // run from the highest category down, and an unknown id gives an empty set.
    const Case cases[] = {
        {"Marital5", {"Age"}},
        {"Marital1", {}},
        {"Education1", {}},
        {"Education2", {"Education"}},
        {"Job1.1", {}},
        {"Job1.2", {"Experience", "Coins"}},
        {"Job1.3", {"Business", "Property 3", "Property 1"}},
        {"Job7.1",
         {"Experience", "Coins", "Parameter", "Property 6", "Property 5", "Property 4", "Property 3",
          "Property 2", "Property 1", "Property 0"}},
        {"Health1", {}},
        {"NotAnItem", {}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(Shown(row.id), row.shown) << row.id;
    EXPECT_TRUE(settings.GetRequirements("Job7.1", nullptr).GetCount() == 0) << "no factory, no requirements";
}

TEST_F(ItemsSettingsTest, RequirementsCarryWhatTheyAskForAndFollowTheirCondition)
{
    const RequirementsSet set = settings.GetRequirements("Job1.2", &factory);
    // Get returns null past the last entry, and entries 0 and 1 are dereferenced below, so a wrong
    // count has to stop the test.
    ASSERT_EQ(set.GetCount(), 2U);
    const auto* experience = dynamic_cast<const ExperienceRequirement*>(set.Get(0).get());
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(experience->job, "Job1.1") << "the job listed before it";
    EXPECT_EQ(experience->months, 3);
    const auto* coins = dynamic_cast<const BalanceRequirement*>(set.Get(1).get());
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->coins, Coins{500});
    EXPECT_EQ(set.Get(2), nullptr);

    const auto& condition = factory.conditions.at("HasEnough 500");
    struct Counter : QethGames::Utils::IValueHandler
    {
        void OnValueChanged() override { ++count; }
        int count = 0;
    } counter;
    set.Get(1)->AddHandler(&counter);
    EXPECT_FALSE(set.Get(1)->Test());
    condition->Set(true);
    EXPECT_TRUE(set.Get(1)->Test());
    EXPECT_EQ(counter.count, 1);
    // The counter is a local, so it leaves the handler list before its scope ends. The next change
    // no longer reaches it.
    set.Get(1)->RemoveHandler(&counter);
    condition->Set(false);
    EXPECT_EQ(counter.count, 1);

    // A requirement without a change source takes no handlers and reads its test.
    AgeRequirement constant(QethGames::Utils::Value<bool>(true), 18);
    constant.AddHandler(&counter);
    EXPECT_TRUE(constant.Test());
    EXPECT_EQ(constant.age, 18);
}

TEST(RequirementsSetTest, ASetHoldsTenAndPutsEachInFrontOfItsRank)
{
    RequirementsSet set;
    const QethGames::Utils::Value<bool> holds(true);
    // Each age goes in front of those already there, so 9 ends at index 1 and 1 at index 9, behind
    // the balance added tenth.
    for (int age = 1; age <= 9; ++age)
        set.Add(std::make_shared<AgeRequirement>(holds, age));
    set.Add(std::make_shared<BalanceRequirement>(holds, Coins{5}));
    set.Add(std::make_shared<ExperienceRequirement>(holds, "Job1.1", 2));
    set.Add(nullptr);
    ASSERT_EQ(set.GetCount(), RequirementsSet::kCapacity);
    EXPECT_EQ(set.Get(0)->GetType(), RequirementKind::Balance) << "the experience came eleventh";
    EXPECT_EQ(dynamic_cast<const AgeRequirement&>(*set.Get(1)).age, 9) << "the last age added comes first";
    EXPECT_EQ(dynamic_cast<const AgeRequirement&>(*set.Get(9)).age, 1);
    EXPECT_EQ(set.Get(10), nullptr);
}

TEST_F(ItemsSettingsTest, SectionsPremiumAndDuplicates)
{
    struct Case
    {
        const char* id;
        std::optional<Section> section;
    };
    // Section lookups keep the last record of an id: Shared is an inventory item and then a tier 2
    // job, hence Job2, and Twice ends in the Happiness list.
    const Case cases[] = {
        {"Health1", Section::Health},       {"Happiness1", Section::Happiness},
        {"Marital5", Section::Marital},     {"PremiumClothes1", Section::Clothes},
        {"Education2", Section::Education}, {"Job1.2", Section::Job1},
        {"Job7.1", Section::Job7},          {"Invest1", Section::Investition},
        {"NotAnItem", std::nullopt},        {"Shared", Section::Job2},
        {"Twice", Section::Happiness},
    };
    for (const Case& row : cases)
        EXPECT_EQ(settings.GetSection(row.id), row.section) << row.id;

    // The requirement and buff tables keep the first record of an id.
    ASSERT_NE(settings.FindRequirements("Shared"), nullptr);
    EXPECT_EQ(settings.FindRequirements("Shared")->age, 30);
    EXPECT_EQ(settings.FindRequirements("Shared")->coins, Coins{0});
    const QethGames::Utils::Value<Parameter> twice =
        settings.GetBuffValue("Twice", QethGames::Utils::Value<int>(20));
    EXPECT_EQ(twice.Get().type, Parameter::Type::Health);
    EXPECT_EQ(twice.Get().value, 7.0);

    EXPECT_TRUE(settings.IsPremium("PremiumEducation1"));
    EXPECT_TRUE(settings.IsPremium("InvestPremium1"));
    EXPECT_FALSE(settings.IsPremium(""));
    EXPECT_TRUE(settings.IsPremiumInventoryItem("PremiumClothes1"));
    // Looks at inventory items only, so a premium education fails here although IsPremium accepts
    // it.
    EXPECT_FALSE(settings.IsPremiumInventoryItem("PremiumEducation1"));
    EXPECT_FALSE(settings.IsPremiumInventoryItem("Marital1"));
}

TEST_F(ItemsSettingsTest, ABuffFollowsTheAgeAtEveryReading)
{
    int age = -1;
    // Age is captured by reference and read on each Get, so assigning to it moves both buffs
    // below.
    const QethGames::Utils::Value<int> ageValue = Game::MakeValue<int>([&age]() { return age; });
    const QethGames::Utils::Value<Parameter> health = settings.GetBuffValue("Health1", ageValue);
    const QethGames::Utils::Value<Parameter> happiness = settings.GetBuffValue("Happiness1", ageValue);
    struct Case
    {
        int age;
        double health;
    };
    // The last threshold not above the age decides: 23 still gives 2.0 and 24 gives 1.8. Below the
    // first threshold the first entry applies, so -1 gives 2.0.
    for (const Case row : {Case{-1, 2.0}, Case{0, 2.0}, Case{23, 2.0}, Case{24, 1.8}, Case{29, 1.8},
                           Case{30, 1.6}, Case{100, 1.6}})
    {
        age = row.age;
        EXPECT_EQ(health.Get().value, row.health) << row.age;
        EXPECT_EQ(health.Get().type, Parameter::Type::Health);
    }
    age = 10;
    EXPECT_EQ(happiness.Get().value, 5.0) << "below the first threshold";
    EXPECT_EQ(happiness.Get().type, Parameter::Type::Happiness);
    age = 40;
    EXPECT_EQ(happiness.Get().value, 3.0);

    // The buff tells its handlers when the age changes.
    struct Age : Testing::SwitchedCondition
    {
        int Get() const { return years; }
        int years = 24;
    };
    const auto years = std::make_shared<Age>();
    const QethGames::Utils::Value<Parameter> followed =
        settings.GetBuffValue("Health1", QethGames::Utils::Value<int>(years));
    struct Counter : QethGames::Utils::IValueHandler
    {
        void OnValueChanged() override { ++count; }
        int count = 0;
    } counter;
    followed.AddHandler(&counter);
    EXPECT_EQ(followed.Get().value, 1.8);
    // Writing the plain field notifies nobody; Set does that, and comes second so that a handler
    // reading the buff would already see age 30.
    years->years = 30;
    years->Set(true);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(followed.Get().value, 1.6);
    followed.RemoveHandler(&counter);
    // Dropping its only handler makes the buff leave the age source too.
    EXPECT_TRUE(years->handlers.empty());

    // An item without buffs yields a constant zero, so there is no dispatcher to subscribe to.
    const QethGames::Utils::Value<Parameter> none = settings.GetBuffValue("Marital1", ageValue);
    EXPECT_EQ(none.Get().type, Parameter::Type::Health);
    EXPECT_EQ(none.Get().value, 0.0);
    EXPECT_EQ(none.GetDispatcher(), nullptr);
}

} // namespace
} // namespace Velmora::ItemsScene

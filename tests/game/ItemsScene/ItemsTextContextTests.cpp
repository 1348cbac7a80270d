/*
 * Checks the wording of the items screens: prices, titles, counts, buffs and requirements. SetUp
 * writes a small English table into a temporary bundle, makes it the resource root and only then
 * builds the application's text context, on which the items' own text context rests together with
 * a library of a few hand-made items. Expected amounts come from the application's coin formatter,
 * so the tests pin down the signs and suffixes around an amount and not the style of the number.
 * The last test adds a second language to the same bundle and builds its own pair of contexts.
 */
#include "game/ItemsScene/TextContext.h"

#include "engine/platform/FileUtils.h"
#include "game/ItemsScene/Requirement.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/Languages.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velmora::ItemsScene
{
namespace
{

// Some gaps matter to the tests: Food1, Business_7 and the Clothes category have no text, and the
// job sections stop after the second.
constexpr const char* kItemsTexts = R"({
  "Years": ["year", "years"], "Months": ["month", "months"], "Days": ["day", "days"],
  "PluralNounFormat": "$0 $1",
  "PerMonth": "monthly", "PerMonthShort": "/mo",
  "IncomeTitle": "Income", "ExpensesTitle": "Expenses",
  "Garage.ItemHeadFormat": "Needs: $0", "Garage.Job": "a job",
  "RequirementAgeFormat": "Age $0", "RequirementBalanceFormat": "Have $0",
  "RequirementExperienceFormat": "$1 as $0",
  "JobSection": ["First", "Second"],
  "ItemCategory": {"Food": "Meals", "Job": "Work"},
  "BusinessNames": {"Business_1": "Lemonade stand"},
  "ItemsTitles": {"Job1.1": "Courier", "Food2": "Pizza", "Education1": "School",
                  "SlotsEducation": "Casino school"},
  "ItemsDetails": {"Food2": "Hot and cheesy"},
  "PremiumItemsDetails": {"Food2": "Premium pizza"}
})";

class ItemsTextContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle.write("Localization/en/texts.json", kItemsTexts);
        platform::filesystem::setResourceRoot(bundle.path());
        // The instance is dropped once the new root is set, so the text context made next reads
        // through a fresh one instead of one that started on an earlier root.
        kiln::FileUtils::destroyInstance();
        application = std::make_shared<Velmora::TextContext>(
            settings, std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"en"}));
        texts = std::make_unique<TextContext>(*application, library);
    }
    void TearDown() override
    {
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    // Expected amounts use the formatter under the application's current language, so they follow
    // a change of coin style by themselves.
    std::string Coins(long long amount) const
    {
        return application->ResolveCoinsFormatter()(Velmora::Coins{amount});
    }

    kiln::testing::TempFolder bundle;
    // Members are initialised in the order they are declared, so the tables are complete before
    // the library below is built from them.
    std::shared_ptr<Velmora::Settings::Balance> balance = []
    {
        auto tables = std::make_shared<Velmora::Settings::Balance>();
        tables->InventoryItems[1].Items = {{"Transport1", 1, 1500, 40, 0, false}};
        tables->InventoryItems[2].Items = {{"Food1", 1, 0, 0, 0, false}, {"Food2", 2, 0, 150, 0, false}};
        Velmora::Settings::JobItem job;
        job.Id = "Job1.1";
        job.Tier = 1;
        tables->Jobs = {job};
        return tables;
    }();
    std::shared_ptr<Velmora::Settings::Library> library =
        std::make_shared<Velmora::Settings::Library>(*balance, Velmora::Settings::TowerSettings());
    std::shared_ptr<SettingsContext> settings = std::make_shared<SettingsContext>();
    std::shared_ptr<Velmora::TextContext> application;
    // Built from a reference to the application text. Declared last, it is destroyed first, while
    // that text still exists.
    std::unique_ptr<TextContext> texts;
};

// Zero months, the default, stands for a price without a duration.
Pricing Price(long long oneTime, long long perMonth, int months = 0)
{
    return Pricing{Velmora::Coins{oneTime}, Velmora::Coins{perMonth}, months};
}

TEST_F(ItemsTextContextTest, PriceTextsInTheirLayouts)
{
    const std::string c1500 = Coins(1500);
    const std::string c200 = Coins(200);
    EXPECT_EQ(texts->FormatOneTimeAndPerMonth(Price(1500, 0)), c1500);
    EXPECT_EQ(texts->FormatOneTimeAndPerMonth(Price(0, 200)), c200 + "/");
    EXPECT_EQ(texts->FormatOneTimeAndPerMonth(Price(1500, 200)), c1500 + "+" + c200 + "/");
    // With both parts zero the combined text is a bare "0/", while the monthly text on the next
    // line sends its zero through the coin formatter.
    EXPECT_EQ(texts->FormatOneTimeAndPerMonth(Price(0, 0)), "0/");
    EXPECT_EQ(texts->FormatPerMonth(Price(0, 0)), Coins(0) + "/");
    // The plus joins the monthly part to a one-time price that comes before it; with a one-time
    // price of 0 it is left out. A salary below carries its plus even without one.
    EXPECT_EQ(texts->FormatPerMonth(Price(1500, 200)), "+" + c200 + "/");
    EXPECT_EQ(texts->FormatOneTime(Price(1500, 200)), c1500);
    EXPECT_EQ(texts->FormatSalary(Price(0, 200)), "+" + c200 + "/");
    EXPECT_EQ(texts->FormatPerMonthDuration(Price(0, 200, 12)), "monthly x12");
    EXPECT_EQ(texts->FormatPerMonthDuration(Price(0, 200, 0)), "monthly");
    EXPECT_EQ(texts->FormatPerMonthShortDuration(Price(0, 200, 3)), "/mo x3");
    EXPECT_EQ(texts->FormatCoins(Velmora::Coins{1500}), c1500);
    EXPECT_EQ(texts->FormatRange("1", "5"), "1-5/");
}

// The item's id can outweigh the format asked for. A job gets the salary text for two of the
// formats, transport gets the short monthly suffix, and an id the library doesn't know falls back
// to the general text.
TEST_F(ItemsTextContextTest, ThePriceFormatterGoesByFormatAndCategory)
{
    const Pricing price = Price(1500, 200, 6);
    struct Case
    {
        PriceFormat format;
        const char* id;
        std::string expected;
    };
    const Case cases[] = {
        {PriceFormat::OneTime, "Job1.1", texts->FormatSalary(price)},
        {PriceFormat::OneTimeAndPerMonth, "Job1.1", texts->FormatSalary(price)},
        {PriceFormat::PerMonthSuffixAndDuration, "Job1.1", "monthly x6"},
        {PriceFormat::PerMonthSuffixAndDuration, "Transport1", "/mo x6"},
        {PriceFormat::PerMonthSuffixAndDuration, "Unknown", "monthly x6"},
        {PriceFormat::OneTime, "Food2", Coins(1500)},
        {PriceFormat::PerMonth, "Food2", texts->FormatPerMonth(price)},
        {PriceFormat::OneTimeAndPerMonth, "Unknown", texts->FormatOneTimeAndPerMonth(price)},
    };
    for (const Case& row : cases)
    {
        const TextContext::PriceFormatter formatter = texts->GetPriceFormatter(row.format, row.id);
        ASSERT_TRUE(static_cast<bool>(formatter)) << row.id;
        EXPECT_EQ(formatter(price), row.expected) << row.id << " " << static_cast<int>(row.format);
    }
    // A value outside the known formats gives an empty formatter, so callers must test it before
    // calling.
    EXPECT_FALSE(static_cast<bool>(texts->GetPriceFormatter(static_cast<PriceFormat>(9), "Food2")));

    EXPECT_EQ(ParsePriceFormat("PerMonthSuffixAndDuration"), PriceFormat::PerMonthSuffixAndDuration);
    EXPECT_EQ(ParsePriceFormat("OneTime"), PriceFormat::OneTime);
    // Names are matched exactly, including case, and a miss gives no value rather than a default
    // format.
    EXPECT_EQ(ParsePriceFormat("onetime"), std::nullopt);
    EXPECT_EQ(ParsePriceFormat(""), std::nullopt);
}

TEST_F(ItemsTextContextTest, ItemTitlesSectionsCategoriesAndCounts)
{
    EXPECT_EQ(texts->GetItemInfo("Food2", ItemInfoType::Title), "Pizza");
    EXPECT_EQ(texts->GetItemInfo("Food2", ItemInfoType::Details), "Hot and cheesy");
    EXPECT_EQ(texts->GetItemInfo("Food2", ItemInfoType::PremiumDetails), "Premium pizza");
    EXPECT_EQ(texts->GetItemInfo("Food1", ItemInfoType::Title), "");
    // The table has no entry under this id; the text stored for "SlotsEducation" is used for it.
    EXPECT_EQ(texts->GetItemInfo("PremiumEducation1", ItemInfoType::Title), "Casino school")
        << "through its alias";

    EXPECT_EQ(texts->GetJobSection(0), "First");
    EXPECT_EQ(texts->GetJobSection(1), "Second");
    // Two sections have texts, so an index past them gives an empty string, and so does a negative
    // one.
    EXPECT_EQ(texts->GetJobSection(6), "");
    EXPECT_EQ(texts->GetJobSection(7), "");
    EXPECT_EQ(texts->GetJobSection(-1), "");
    EXPECT_EQ(texts->GetCategoryTitle(ItemCategory::Food), "Meals");
    EXPECT_EQ(texts->GetCategoryTitle(ItemCategory::Clothes), "");

    EXPECT_EQ(texts->FormatMonths(1), "1 month");
    EXPECT_EQ(texts->FormatDays(3), "3 days");
    EXPECT_EQ(texts->GetMoneyTitle("Job1.1"), "Income");
    EXPECT_EQ(texts->GetMoneyTitle("Food2"), "Expenses");
    EXPECT_EQ(texts->FormatGarageHead("Garage.Job"), "Needs: a job");
    // An unknown key is shown as it stands, unlike an unknown title, which comes out empty.
    EXPECT_EQ(texts->FormatGarageHead("Missing"), "Needs: Missing");

    struct Case
    {
        double value;
        const char* text;
    };
    // One decimal is kept when it says something: 12.5 stays, 5.0 becomes 5, and 0.04 shrinks to
    // 0. Thousands are shortened, so 2000 reads 2K.
    for (const Case row : {Case{12.5, "+12.5%"}, Case{2000.0, "+2K%"}, Case{5.0, "+5%"}, Case{0.04, "+0%"}})
        EXPECT_EQ(texts->FormatBuff(Parameter{Parameter::Type::Happiness, row.value}), row.text) << row.value;
}

TEST_F(ItemsTextContextTest, EachRequirementKindHasItsText)
{
    const QethGames::Utils::Value<bool> holds(true);
    struct Case
    {
        std::shared_ptr<Requirement> requirement;
        std::string text;
    };
    // A parameter is cut and not rounded, so 49.9 reads 49%. In the experience text $0 is the
    // job's title and $1 the time, which the English format puts in reverse order: "3 months as
    // Courier".
    const Case cases[] = {
        {std::make_shared<AgeRequirement>(holds, 21), "Age 21 years"},
        {std::make_shared<BalanceRequirement>(holds, Velmora::Coins{500}), "Have " + Coins(500)},
        {std::make_shared<ParameterRequirement>(holds, Parameter{Parameter::Type::Health, 49.9}), "49%"},
        {std::make_shared<ExperienceRequirement>(holds, "Job1.1", 3), "3 months as Courier"},
        {std::make_shared<EducationRequirement>(holds, "Education1"), "School"},
        {std::make_shared<BusinessRequirement>(holds, "Business_1"), "Lemonade stand"},
        {std::make_shared<BusinessRequirement>(holds, "Business_7"), ""},
        {std::make_shared<PropertyRequirement>(holds, Property{PropertyCategory::Food, Level{2, 0}}),
         "Pizza"},
        // Past the category's last item the next category's first is not shown.
        {std::make_shared<PropertyRequirement>(holds, Property{PropertyCategory::Food, Level{9, 0}}), ""},
    };
    for (const Case& row : cases)
        EXPECT_EQ(texts->FormatRequirement(*row.requirement), row.text)
            << GetRequirementKindName(static_cast<int>(row.requirement->GetType()));
}

// The age an item asks for is said with the language's own age noun; a duration stays in months.
TEST_F(ItemsTextContextTest, TheAgeAskedForIsSaidWithTheLanguagesAgeNoun)
{
    // The table gives "Years" and "Age" different nouns, so the expected text shows which of them
    // was used.
    bundle.write("Localization/ja/texts.json",
                 R"({"Years": ["年"], "Months": ["か月"], "Age": ["歳"], "PluralNounFormat": "$0$1",
                     "RequirementAgeFormat": "$0", "RequirementExperienceFormat": "$0で$1"})");
    kiln::FileUtils::destroyInstance();
    // Building a text context can change these process-wide case settings. They are saved before
    // and put back after, so that the tests that follow see them as they were.
    const bool keepCase = Text::KeepCase();
    const std::string caseLanguage = Text::CaseLanguage();
    const auto japanese = std::make_shared<Velmora::TextContext>(
        settings, std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"ja"}));
    Text::SetKeepCase(keepCase);
    Text::SetCaseLanguage(caseLanguage);
    // Without this check a failed switch of language would show up only as puzzling texts below.
    ASSERT_EQ(japanese->GetLoadedLanguage(), "ja");
    const TextContext items(*japanese, library);
    const QethGames::Utils::Value<bool> holds(true);
    EXPECT_EQ(items.FormatRequirement(AgeRequirement(holds, 21)), "21歳");
    // The Japanese table has no item titles, so "Courier" comes from the English one.
    EXPECT_EQ(items.FormatRequirement(ExperienceRequirement(holds, "Job1.1", 3)), "Courierで3か月");
}

} // namespace
} // namespace Velmora::ItemsScene

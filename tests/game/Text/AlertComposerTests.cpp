/*
 * Checks the titles and texts of alerts against a small JSON table with one-letter category names,
 * so expected strings can be read straight from that table. The fixture loads the table, then
 * builds one composer from it, two dictionaries and a printer for month counts. The last test uses
 * an empty table instead, to pin what appears when keys, dictionaries or the duration printer are
 * absent.
 */
#include "game/Text/AlertComposer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmora::Text
{
namespace
{
using Set = AlertComposer::CategorySet;

// It doesn't inflect, so 1 would print as "1 months"; the expected durations depend on the number
// alone.
struct MonthsPrinter
{
    std::string Print(int months) const { return std::to_string(months) + " months"; }
};

// Placeholders may be written $name or $(name). $other gets no value and leaves nothing behind, so
// the lost-item texts end at the exclamation mark.
constexpr const char* kTexts = R"({
  "HealthAlertTitle": "Health", "HealthAlert": ["low", "very low"],
  "HappinessAlertTitle": "Happiness", "HappinessAlert": ["sad"],
  "ItemAlertTitle": "Items", "ItemLostAlert": {"Food": "Food is gone"},
  "JobAlert": "Buy $genitive in $duration", "JobLostAlert": "Lost for $(accusative)!$other",
  "ItemsListCompose": {"Marital": "M", "Transport": "T", "Food": "F", "Accommodation": "A", "Clothes": "C",
                       "Delimiter": ", ", "Conjunction": " & "},
  "EventAlertTitle": "Event", "WishesAlertTitle": "Wish",
  "DeathAlertTitle": "End", "DeathAlertText": "Died",
  "DeathYearsTitle": ["10 left"], "DeathYearsDescription": ["care"], "BalanceAlert": "No money"
})";

class AlertComposerTest : public ::testing::Test
{
protected:
    AlertComposerTest()
    {
        localization.LoadText(kTexts);
        composer = std::make_unique<AlertComposer>(localization, events, wishes, MonthsPrinter{});
    }

    Localization localization;
    std::shared_ptr<const TextDictionary> events =
        std::make_shared<TextDictionary>(TextDictionary{{"E1", "Storm"}});
    std::shared_ptr<const TextDictionary> wishes =
        std::make_shared<TextDictionary>(TextDictionary{{"W1", "House"}});
    std::unique_ptr<AlertComposer> composer;
};

TEST_F(AlertComposerTest, ListTextJoinsTheSetCategories)
{
    using C = InventoryCategory;
    // Names come out in a fixed order whatever order the set was given: {Clothes, Marital} gives
    // "M & C". The conjunction goes before the last name and the delimiter between the others. The
    // low byte of 0xFFFFFFE1 is 1110 0001: bit 0 gives Marital, bits 1 to 4 are clear, and the set
    // bits from 5 up add no name.
    const std::vector<std::pair<Set, std::string>> cases{
        {Set{}, "Lost for !"},
        {Set{C::Food}, "Lost for F!"},
        {Set{C::Clothes, C::Marital}, "Lost for M & C!"},
        {Set{C::Marital, C::Food, C::Clothes}, "Lost for M, F & C!"},
        {Set{C::Marital, C::Transport, C::Food, C::Accommodation}, "Lost for M, T, F & A!"},
        {Set::FromBits(0xFFFFFFE1ULL), "Lost for M!"},
    };
    for (const auto& [set, text] : cases)
        EXPECT_EQ(composer->ComposeJobAlert(set, 0), (AlertText{"Items", text})) << set.GetBits();
}

TEST_F(AlertComposerTest, MonthsChooseTheTemplate)
{
    EXPECT_EQ(composer->ComposeJobAlert(Set{InventoryCategory::Transport}, 3).Text, "Buy T in 3 months");
    EXPECT_EQ(composer->ComposeJobAlert(Set{InventoryCategory::Transport}, 0).Text, "Lost for T!");
}

TEST_F(AlertComposerTest, LookupsWithFallbacks)
{
    EXPECT_EQ(composer->ComposeWelfareAlert(Parameter::Type::Health, 1), (AlertText{"Health", "very low"}));
    EXPECT_EQ(composer->ComposeWelfareAlert(Parameter::Type::Happiness, 0), (AlertText{"Happiness", "sad"}));
    // An index past the end of the list or below zero empties the text but keeps the title.
    EXPECT_EQ(composer->ComposeWelfareAlert(Parameter::Type::Happiness, 5), (AlertText{"Happiness", ""}));
    EXPECT_EQ(composer->ComposeWelfareAlert(Parameter::Type::Health, -1), (AlertText{"Health", ""}));
    EXPECT_EQ(composer->ComposeItemAlert(ItemCategory::Food), (AlertText{"Items", "Food is gone"}));
    EXPECT_EQ(composer->ComposeItemAlert(ItemCategory::Clothes), (AlertText{"Items", ""}));
    EXPECT_EQ(composer->ComposeEventAlert("E1"), (AlertText{"Event", "Storm"}));
    EXPECT_EQ(composer->ComposeEventAlert("E2"), (AlertText{"Event", ""}));
    EXPECT_EQ(composer->ComposeWishesAlert("W1"), (AlertText{"Wish", "House"}));
    EXPECT_EQ(composer->ComposeDeathAlert(), (AlertText{"End", "Died"}));
    EXPECT_EQ(composer->ComposeDeathYearsAlert(0), (AlertText{"10 left", "care"}));
    // Here the title is a list entry too, so an index past the end empties both parts.
    EXPECT_EQ(composer->ComposeDeathYearsAlert(1), (AlertText{"", ""}));
    EXPECT_EQ(composer->GetBalanceAlert(), (AlertText{"Items", "No money"}));
}

// A missing title or single text shows its key, while a missing list or dictionary entry gives an
// empty text.
TEST(AlertComposerFallbackTest, MissingKeysShowTheKey)
{
    Localization empty;
    const AlertComposer composer(empty, nullptr, nullptr, MonthsPrinter{});
    EXPECT_EQ(composer.GetBalanceAlert(), (AlertText{"ItemAlertTitle", "BalanceAlert"}));
    EXPECT_EQ(composer.ComposeJobAlert(Set{InventoryCategory::Food}, 2),
              (AlertText{"ItemAlertTitle", "JobAlert"}));
    EXPECT_EQ(composer.ComposeDeathAlert(), (AlertText{"DeathAlertTitle", "DeathAlertText"}));
    EXPECT_EQ(composer.ComposeEventAlert("E1"), (AlertText{"EventAlertTitle", ""}));
    EXPECT_EQ(composer.ComposeWelfareAlert(Parameter::Type::Health, 0), (AlertText{"HealthAlertTitle", ""}));

    const AlertComposer noDuration(empty, nullptr, nullptr, AlertComposer::DurationFormatter{});
    // Calling an empty std::function throws. Zero months throws too, so the duration is formatted
    // whichever template is used.
    EXPECT_THROW(noDuration.ComposeJobAlert(Set{}, 0), std::bad_function_call);
}
} // namespace
} // namespace Velmora::Text

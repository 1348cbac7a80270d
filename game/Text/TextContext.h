#pragma once

#include "base/Date.h"
#include "framework/System/Calendar.h"
#include "framework/Text/Formatter.h"
#include "game/Quantities/Coins.h"
#include "game/Settings/MiniGame.h"
#include "game/Text/AlertComposer.h"
#include "game/Text/Localization.h"
#include "game/Text/TextLookup.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QethGames::System
{
class IApplication;
} // namespace QethGames::System

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
struct SettingsContext;

namespace Dictionary
{
inline constexpr std::string_view YearsPluralNounKey = "Years";
inline constexpr std::string_view MonthsPluralNounKey = "Months";
inline constexpr std::string_view DaysPluralNounKey = "Days";
// A language's own noun of a year of age; without it an age is said with "Years".
inline constexpr std::string_view AgePluralNounKey = "Age";
inline constexpr std::string_view MonthsShortNamesKey = "MonthsShort";
inline constexpr std::string_view ItemsTitlesKey = "ItemsTitles";
inline constexpr std::string_view ItemsDetailsKey = "ItemsDetails";
inline constexpr std::string_view ItemsPremiumDetailsKey = "PremiumItemsDetails";
// What each item does, written by the bundle program from the content tables; an item's details are its
// own text of "ItemsDetails", else this one.
inline constexpr std::string_view ItemEffectsKey = "ItemEffects";
inline constexpr std::string_view EventsKey = "Events";
inline constexpr std::string_view WishesKey = "Wishes";
inline constexpr std::string_view AchievementsDetailsKey = "AchievementDetails";
inline constexpr std::string_view PluralNounFormatKey = "PluralNounFormat";
inline constexpr std::string_view DayAndMonthDateFormatKey = "DayAndMonthDateFormat";
inline constexpr std::string_view YearDateFormatKey = "YearDateFormat";
inline constexpr std::string_view DateShortFormatKey = "DateShortFormat";
inline constexpr std::string_view DateFullFormatKey = "DateFullFormat";
} // namespace Dictionary

namespace Text
{
struct MonthName
{
    int month = 0;
    std::string_view name;
};
using MonthNames = std::array<MonthName, 12>;

// A signed amount shortened with a magnitude suffix and at most `maxFractionDigits` truncated fraction
// digits: 1050 gives "1.05K", -1500 gives "-1.5K".
std::string AbbreviateAmount(long long amount, int maxFractionDigits = 2);
} // namespace Text

// The game date of a device-calendar date-time: day, month and year each less one.
Date ToDate(const QethGames::System::DateTime& dateTime);

// The game's texts in one language: the localization, the nouns, month names and dictionaries that
// many screens need, the alert composer, and the formatters.
class TextContext
{
public:
    TextContext(std::shared_ptr<SettingsContext> settings,
                std::shared_ptr<QethGames::System::IApplication> application);
    ~TextContext();

    // Registers on the loader the "Text" and "TextField" classes with readers that give each new node
    // the font of the context's loaded language ("en" once the context is gone), and the handlers
    // "Localize", "LocalizeList" and "LocalizeGlossary" over the context's localization. The readers are
    // made on the first call, with its context, and serve every later loader. Returns the loader. Built
    // in velmora_text_bindings (TextBindings.cpp), which callers link.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(std::shared_ptr<TextContext> context,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // Records a supported code as the language; only the first call reloads the texts.
    void SetLanguage(std::string_view code);

    std::shared_ptr<Text::Localization> GetLocalization() const { return localization; }
    const std::shared_ptr<Text::IPluralNoun>& GetYearsNoun() const { return yearsNoun; }
    const std::shared_ptr<Text::IPluralNoun>& GetMonthsNoun() const { return monthsNoun; }
    const std::shared_ptr<Text::IPluralNoun>& GetDaysNoun() const { return daysNoun; }
    // The noun an age is said with: the language's own "Age" (never English's), else the years noun.
    const std::shared_ptr<Text::IPluralNoun>& GetAgeNoun() const { return ageNoun; }
    const Text::MonthNames& GetMonthNames() const { return monthNames; }
    const std::shared_ptr<const Text::TextDictionary>& GetItemsTitles() const { return itemsTitles; }
    const std::shared_ptr<const Text::TextDictionary>& GetItemsDetails() const { return itemsDetails; }
    const std::shared_ptr<const Text::TextDictionary>& GetPremiumItemsDetails() const
    {
        return premiumItemsDetails;
    }
    const std::shared_ptr<const Text::TextDictionary>& GetEvents() const { return events; }
    const std::shared_ptr<const Text::TextDictionary>& GetAchievementDetails() const
    {
        return achievementDetails;
    }
    const std::shared_ptr<const Text::TextDictionary>& GetEducationDictionary() const { return education; }
    const std::shared_ptr<const Text::AlertComposer>& GetAlertComposer() const { return alertComposer; }
    const std::string& GetLanguage() const { return language; }
    const std::string& GetLoadedLanguage() const { return loadedLanguage; }
    // Whether the loaded language keeps its letter case (set by each reload), and a text upper-cased
    // with the loaded language's case rules unless it does.
    bool KeepsCase() const { return keepCase_; }
    std::string ToUpper(std::string_view text) const;

    QethGames::Text::Formatter<double> ResolveTimeFormatter() const;
    QethGames::Text::Formatter<Coins> ResolveCoinsFormatter() const;
    QethGames::Text::Formatter<Coins> ResolveStatsPanelFormat() const;
    // An empty noun prints the count alone in the pattern.
    QethGames::Text::Formatter<int> ResolvePluralNounFormatter(std::shared_ptr<Text::IPluralNoun> noun) const;
    // A month outside 0 to 11 prints an empty name.
    QethGames::Text::Formatter<Date> ResolveDateDayAndMonthFormatter() const;
    QethGames::Text::Formatter<Date> ResolveDateYearFormatter() const;
    QethGames::Text::Formatter<Date> ResolveDateShortFormatter() const;
    QethGames::Text::Formatter<Date> ResolveDateFullFormatter() const;
    QethGames::Text::Formatter<int> ResolveYearLeftFormatter() const;

private:
    void Reload();
    std::string_view Pattern(std::string_view key) const;

    bool loadedOnce = false;
    std::shared_ptr<SettingsContext> settings;
    std::shared_ptr<Text::Localization> localization;
    std::shared_ptr<Text::IPluralNoun> yearsNoun;
    std::shared_ptr<Text::IPluralNoun> monthsNoun;
    std::shared_ptr<Text::IPluralNoun> daysNoun;
    std::shared_ptr<Text::IPluralNoun> ageNoun;
    Text::MonthNames monthNames{};
    std::shared_ptr<const Text::TextDictionary> itemsTitles;
    std::shared_ptr<const Text::TextDictionary> itemsDetails;
    std::shared_ptr<const Text::TextDictionary> premiumItemsDetails;
    std::shared_ptr<const Text::TextDictionary> events;
    std::shared_ptr<const Text::TextDictionary> achievementDetails;
    std::shared_ptr<const Text::TextDictionary> education;
    std::shared_ptr<const Text::AlertComposer> alertComposer;
    std::string language;
    std::string loadedLanguage;
    bool keepCase_ = false;
};

// The single entry "PremiumEducation1" to the education text key of the mini-game.
Text::TextDictionary CreateEducationDictionary(MiniGame premiumMiniGame);
} // namespace Velmora

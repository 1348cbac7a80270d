// The items screen's texts: each member a function object built once over the texts of the language
// loaded at construction, holding what it reads (the localization, whose views stay valid while it
// lives, and shared dictionaries). Main thread only.
#include "game/ItemsScene/TextContext.h"

#include "framework/Text/Format.h"
#include "framework/Text/ShortNumber.h"
#include "game/ItemsScene/Requirement.h"
#include "game/Settings/Library.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace Velmora::ItemsScene
{

namespace
{

using QethGames::Text::Format::Parsed;
using Dictionary = std::shared_ptr<const Text::TextDictionary>;
using CoinsText = std::function<std::string(Coins)>;

// The number of job section titles kept, which makes 0 to 6 the valid indexes of GetJobSection.
constexpr std::size_t kJobSections = 7;

// Returns an owned copy, so the text does not depend on the dictionary's lifetime. A missing
// dictionary gives an empty text.
std::string FromDictionary(const Dictionary& dictionary, std::string_view key)
{
    return dictionary ? std::string(Text::Find(*dictionary, key)) : std::string();
}

std::string Decimal(long long value)
{
    return std::to_string(value);
}

// A number with at most one fraction digit, rounded, shortened by thousands.
std::string Shorten(double value)
{
    std::ostringstream out;
    QethGames::Text::WriteNumber(out, QethGames::Text::MakeShortNumber(value, 1));
    return out.str();
}

int TruncateToWhole(double value)
{
    return TruncateToInt32(value);
}

// Holds the coin formatter by value, so a lambda that captures a copy of this struct owns what it
// calls.
struct PriceTexts
{
    CoinsText coins;

    // Joins the parts above zero. With plain numbers, 500 once and 20 per month give 500+20/, 500
    // once alone gives 500, and 20 per month alone gives 20/. When both are 0 the text is 0/, so a
    // free item still shows a price.
    std::string OneTimeAndPerMonth(const Pricing& price) const
    {
        std::string text;
        if (price.oneTime > Coins{0})
        {
            text += coins(price.oneTime);
            if (price.perMonth > Coins{0})
                text += "+";
        }
        if (price.perMonth > Coins{0})
            text += coins(price.perMonth) + "/";
        if (price.oneTime < Coins{1} && price.perMonth < Coins{1})
            text += "0/";
        return text;
    }

    // The leading plus says that there is a one-time price as well, whose amount is not printed:
    // 500 once and 20 per month give +20/, while 20 per month alone gives 20/.
    std::string PerMonth(const Pricing& price) const
    {
        return (price.oneTime > Coins{0} ? "+" : "") + coins(price.perMonth) + "/";
    }
};

// Prints the suffix and no amount. A price over 12 months appends x12 after a space; 0 months or
// fewer leave the suffix bare.
std::string WithDuration(const std::string& suffix, const Pricing& price)
{
    return price.months > 0 ? suffix + " x" + Decimal(price.months) : suffix;
}

} // namespace

std::optional<PriceFormat> ParsePriceFormat(std::string_view name)
{
    // Names are compared whole and with their case, so an empty or misspelt name matches nothing.
    // A new PriceFormat value needs its pair here before a layout can name it.
    static constexpr std::array<std::pair<std::string_view, PriceFormat>, 4> names{{
        {"OneTimeAndPerMonth", PriceFormat::OneTimeAndPerMonth},
        {"OneTime", PriceFormat::OneTime},
        {"PerMonth", PriceFormat::PerMonth},
        {"PerMonthSuffixAndDuration", PriceFormat::PerMonthSuffixAndDuration},
    }};
    for (const auto& [text, format] : names)
    {
        if (text == name)
            return format;
    }
    return std::nullopt;
}

std::string RequirementFormatter::Print(const Requirement& requirement) const
{
    // The casts are unchecked and rely on GetType: a requirement must report the kind of its own
    // class. A new kind needs a case here, or it prints as an empty text. Each function is tested
    // first because calling an empty std::function throws.
    switch (requirement.GetType())
    {
    case RequirementKind::Age:
        return age ? age(static_cast<const AgeRequirement&>(requirement).age) : std::string();
    case RequirementKind::Property:
        return property ? property(static_cast<const PropertyRequirement&>(requirement).property)
                        : std::string();
    case RequirementKind::Balance:
        return balance ? balance(static_cast<const BalanceRequirement&>(requirement).coins) : std::string();
    case RequirementKind::Parameter:
        return parameter ? parameter(static_cast<const ParameterRequirement&>(requirement).parameter)
                         : std::string();
    case RequirementKind::Experience:
    {
        const auto& experienceRequirement = static_cast<const ExperienceRequirement&>(requirement);
        return experience ? experience(experienceRequirement.job, experienceRequirement.months)
                          : std::string();
    }
    case RequirementKind::Education:
        return education ? education(static_cast<const EducationRequirement&>(requirement).education)
                         : std::string();
    case RequirementKind::Business:
        return business ? business(static_cast<const BusinessRequirement&>(requirement).business)
                        : std::string();
    }
    return {};
}

TextContext::TextContext(const Velmora::TextContext& text,
                         std::shared_ptr<const Velmora::Settings::Library> library)
    : library_(std::move(library), "ItemsScene", "library")
{
    std::shared_ptr<Text::Localization> localization = text.GetLocalization();
    if (!localization)
        localization = std::make_shared<Text::Localization>();
    // Captures the local by reference, so it may be used only inside this constructor. The
    // functions stored below keep the strings it returns, not the lambda.
    const auto Pattern = [&localization](std::string_view key)
    { return std::string(localization->Find(key).value_or(key)); };

    const Dictionary titles = text.GetItemsTitles();
    const Dictionary details = text.GetItemsDetails();
    const Dictionary premiumDetails = text.GetPremiumItemsDetails();
    const Dictionary aliases = text.GetEducationDictionary();
    // None of the functions set in this constructor captures this, so a copy of one stays usable
    // after the context is gone.
    GetItemInfo = [titles, details, premiumDetails, aliases](std::string_view id, ItemInfoType type)
    {
        std::string_view key = id;
        if (aliases)
        {
            // The alias replaces the id for titles, details and premium details alike, and it is
            // followed once, not repeatedly. An id without an alias is its own key.
            if (const std::string_view alias = Text::Find(*aliases, id); !alias.empty())
                key = alias;
        }
        switch (type)
        {
        case ItemInfoType::Title:
            return FromDictionary(titles, key);
        case ItemInfoType::Details:
            return FromDictionary(details, key);
        case ItemInfoType::PremiumDetails:
            return FromDictionary(premiumDetails, key);
        }
        return std::string();
    };

    const auto categories =
        std::make_shared<const Text::TextDictionary>(localization->GetMap("ItemCategory"));
    // The localization is captured though the body does not read it: the dictionary holds views
    // into it, and the capture keeps them valid.
    GetCategoryTitle = [categories, localization](ItemCategory category)
    { return std::string(Text::Find(*categories, ToString(category))); };

    std::array<std::string_view, kJobSections> sectionViews{};
    const std::size_t sectionCount =
        localization->GetStrings("JobSection", sectionViews.data(), kJobSections);
    // There are seven slots however many titles the localization supplies. With 5 titles, indexes
    // 5 and 6 give an empty text, as do -1 and 7. The titles are copied, so GetJobSection needs no
    // hold on the localization.
    std::vector<std::string> sections(kJobSections);
    for (std::size_t i = 0; i < sectionCount && i < kJobSections; ++i)
        sections[i] = std::string(sectionViews[i]);
    GetJobSection = [sections](int index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < sections.size()
                   ? sections[static_cast<std::size_t>(index)]
                   : std::string();
    };

    // Either formatter may come back empty; the bare number is printed then, so a count is never
    // lost.
    const QethGames::Text::Formatter<int> months = text.ResolvePluralNounFormatter(text.GetMonthsNoun());
    const QethGames::Text::Formatter<int> days = text.ResolvePluralNounFormatter(text.GetDaysNoun());
    FormatMonths = [months](int count) { return months ? months(count) : Decimal(count); };
    FormatDays = [days](int count) { return days ? days(count) : Decimal(count); };

    const Parsed buff("+$0%");
    // A gain of 5 prints as +5%. The plus belongs to the pattern and does not depend on the
    // value's sign.
    FormatBuff = [buff](const Parameter& parameter) { return buff.Print(Shorten(parameter.value)); };

    const QethGames::Text::Formatter<Coins> coinsFormatter = text.ResolveCoinsFormatter();
    // The price, salary, coin and balance texts share this function, so an amount looks the same
    // in all of them.
    const CoinsText coins = [coinsFormatter](Coins amount)
    { return coinsFormatter ? coinsFormatter(amount) : Decimal(amount.Get()); };
    const PriceTexts prices{coins};
    FormatOneTimeAndPerMonth = [prices](const Pricing& price) { return prices.OneTimeAndPerMonth(price); };
    const std::string perMonth = Pattern("PerMonth");
    const std::string perMonthShort = Pattern("PerMonthShort");
    FormatPerMonthDuration = [perMonth](const Pricing& price) { return WithDuration(perMonth, price); };
    FormatPerMonthShortDuration = [perMonthShort](const Pricing& price)
    { return WithDuration(perMonthShort, price); };
    // A salary leaves out any one-time price and carries a plus in every case: 300 per month gives
    // +300/ with plain numbers.
    FormatSalary = [coins](const Pricing& price) { return "+" + coins(price.perMonth) + "/"; };
    FormatOneTime = [coins](const Pricing& price) { return coins(price.oneTime); };
    FormatPerMonth = [prices](const Pricing& price) { return prices.PerMonth(price); };

    GetMoneyTitle = [library = library_, localization](std::string_view id)
    {
        // An id the library does not know has no category, so it gets the expenses title.
        const bool job = library->GetCategory(id) == ItemCategory::Job;
        return job ? std::string(localization->Find("IncomeTitle").value_or("IncomeTitle"))
                   : std::string(localization->Find("ExpensesTitle").value_or("ExpensesTitle"));
    };

    // Both ends arrive as finished text: 10 and 20 give 10-20/.
    const Parsed range("$0-$1/");
    FormatRange = [range](std::string_view first, std::string_view second)
    { return range.Print(first, second); };
    FormatCoins = coins;

    RequirementFormatter requirements;
    const Parsed ageFormat(Pattern("RequirementAgeFormat"));
    // An age in the language's own age noun (17歳), its years where it has none.
    const QethGames::Text::Formatter<int> age = text.ResolvePluralNounFormatter(text.GetAgeNoun());
    requirements.age = [ageFormat, age](int count)
    { return ageFormat.Print(age ? age(count) : Decimal(count)); };
    requirements.property = [library = library_, titles](const Property& property) -> std::string
    {
        // One number serves as both PropertyCategory and ItemCategory, here and in the check
        // below, so the two enums must number their shared categories alike.
        const int category = static_cast<int>(property.category);
        const std::optional<std::string_view> id =
            library->FindByLevel(category, property.level.first, property.level.second);
        // The first item at or past the position, within the requirement's own category only.
        if (!id || library->GetCategory(*id) != static_cast<ItemCategory>(category))
            return {};
        return FromDictionary(titles, *id);
    };
    const Parsed balanceFormat(Pattern("RequirementBalanceFormat"));
    requirements.balance = [balanceFormat, coins](Coins amount)
    { return balanceFormat.Print(coins(amount)); };
    const Parsed percent("$0%");
    // Converted to an int before printing, so a requirement shows no fraction digit, unlike the
    // same kind of value in FormatBuff.
    requirements.parameter = [percent](const Parameter& parameter)
    { return percent.Print(TruncateToWhole(parameter.value)); };
    const Parsed experienceFormat(Pattern("RequirementExperienceFormat"));
    // The job's title is argument 0 of the pattern and the duration argument 1, so a language can
    // put them in either order.
    requirements.experience = [experienceFormat, titles, months](std::string_view job, int count)
    { return experienceFormat.Print(FromDictionary(titles, job), months ? months(count) : Decimal(count)); };
    requirements.education = [titles](std::string_view education)
    { return FromDictionary(titles, education); };
    const auto businesses =
        std::make_shared<const Text::TextDictionary>(localization->GetMap("BusinessNames"));
    // As with the category titles, the localization is captured only to keep the dictionary's
    // views valid.
    requirements.business = [businesses, localization](const std::string& business)
    { return std::string(Text::Find(*businesses, business)); };
    // Moved in only after each kind has its function; one assigned to the local later would not
    // reach FormatRequirement.
    FormatRequirement = std::move(requirements);

    const Parsed garageHead(Pattern("Garage.ItemHeadFormat"));
    // The outer pattern is fixed at construction, while the key is looked up at each call and
    // printed as it stands when absent.
    FormatGarageHead = [garageHead, localization](const std::string& key)
    { return garageHead.Print(std::string(localization->Find(key).value_or(key))); };
}

TextContext::PriceFormatter TextContext::GetPriceFormatter(PriceFormat format, std::string_view id) const
{
    // An unknown id has no category and so equals neither Transport nor Job; it gets the plain
    // member for its format.
    const std::optional<ItemCategory> category = library_->GetCategory(id);
    // Tested before the job rule, so a job in this format gets the duration text and not its
    // salary.
    if (format == PriceFormat::PerMonthSuffixAndDuration)
        return category == ItemCategory::Transport ? FormatPerMonthShortDuration : FormatPerMonthDuration;
    if (category == ItemCategory::Job)
        return FormatSalary;
    switch (format)
    {
    case PriceFormat::PerMonth:
        return FormatPerMonth;
    case PriceFormat::OneTime:
        return FormatOneTime;
    case PriceFormat::OneTimeAndPerMonth:
        return FormatOneTimeAndPerMonth;
    // Already answered above; listed so that the switch names each format.
    case PriceFormat::PerMonthSuffixAndDuration:
        break;
    }
    // Reached by a number outside the enum. The caller receives an empty function and must test it
    // before calling.
    return {};
}

} // namespace Velmora::ItemsScene

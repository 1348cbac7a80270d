#pragma once

#include "framework/Text/Formatter.h"
#include "game/FullVersion/Install.h"
#include "game/Game/Pricing.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Quantities/Parameter.h"
#include "game/Quantities/Property.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace Velmora::ItemsScene
{

class Requirement;

// Which of an item's texts: its title, its details, its premium details.
enum class ItemInfoType : int
{
    Title = 0,
    Details = 1,
    PremiumDetails = 2,
};

// The layout of a price text, named by the row layout.
enum class PriceFormat : int
{
    OneTimeAndPerMonth = 0,
    OneTime = 1,
    PerMonth = 2,
    PerMonthSuffixAndDuration = 3,
};
// The exact name ("OneTimeAndPerMonth", "OneTime", "PerMonth", "PerMonthSuffixAndDuration"), or none.
std::optional<PriceFormat> ParsePriceFormat(std::string_view name);

// The text of a requirement row, by the requirement's kind.
class RequirementFormatter
{
public:
    std::function<std::string(std::string_view job, int months)> experience;
    std::function<std::string(const Parameter&)> parameter;
    std::function<std::string(std::string_view education)> education;
    std::function<std::string(const Property&)> property;
    std::function<std::string(Coins)> balance;
    std::function<std::string(const std::string& business)> business;
    std::function<std::string(int age)> age;

    // Empty for a kind without its function.
    std::string Print(const Requirement& requirement) const;
};

// Every text of the items screen. Texts fixed for the screen (patterns, suffixes, section titles,
// category and business names) are taken from the language loaded when it is built; the money title and
// the garage head's key are looked up at each call. A key the localization lacks gives the key itself as
// a pattern and an empty text from a dictionary. Immutable once built.
class TextContext
{
public:
    using PriceFormatter = std::function<std::string(const Pricing&)>;

    // The catalogue is required (FullVersion::MissingService otherwise).
    TextContext(const Velmora::TextContext& text, std::shared_ptr<const Velmora::Settings::Library> library);

    PriceFormatter FormatOneTimeAndPerMonth;
    PriceFormatter FormatPerMonthDuration;
    PriceFormatter FormatPerMonthShortDuration;
    PriceFormatter FormatSalary;
    PriceFormatter FormatOneTime;
    PriceFormatter FormatPerMonth;
    std::function<std::string(int)> FormatMonths;
    std::function<std::string(int)> FormatDays;
    std::function<std::string(std::string_view)> GetMoneyTitle;
    std::function<std::string(std::string_view, std::string_view)> FormatRange;
    QethGames::Text::Formatter<const Requirement&> FormatRequirement;
    std::function<std::string(std::string_view, ItemInfoType)> GetItemInfo;
    // Sections 0 to 6; others give an empty text.
    std::function<std::string(int)> GetJobSection;
    std::function<std::string(ItemCategory)> GetCategoryTitle;
    std::function<std::string(const Parameter&)> FormatBuff;
    std::function<std::string(Coins)> FormatCoins;
    std::function<std::string(const std::string&)> FormatGarageHead;

    // The price member for the format and the item: the duration forms for format 3 (the short one for
    // transport), the salary for any job, else the format's own; empty for a format outside 0 to 3.
    PriceFormatter GetPriceFormatter(PriceFormat format, std::string_view id) const;

private:
    FullVersion::Required<const Velmora::Settings::Library> library_;
};

} // namespace Velmora::ItemsScene

#pragma once

#include "framework/Text/Format.h"
#include "framework/Text/Formatter.h"
#include "framework/Utils/EnumSet.h"
#include "game/Quantities/InventoryCategory.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Quantities/Parameter.h"
#include "game/Text/ILocalization.h"
#include "game/Text/Localization.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora::Text
{
struct AlertText
{
    std::string Title;
    std::string Text;

    friend bool operator==(const AlertText&, const AlertText&) = default;
};

// A template rendered with named arguments: "$name" and "$(name)" placeholders take the argument of that
// name; every other placeholder writes nothing.
std::string RenderNamed(const QethGames::Text::Format::Parsed& pattern,
                        const std::vector<std::pair<std::string_view, std::string_view>>& arguments);

// The titles and texts of the game's alerts in the loaded language, read once when it is built.
class AlertComposer
{
public:
    using CategorySet = QethGames::Utils::EnumSet<InventoryCategory, 5>;
    using DurationFormatter = QethGames::Text::Formatter<int>;

    class JobAlertComposer
    {
    public:
        JobAlertComposer(std::string_view jobAlert, std::string_view jobLostAlert, DurationFormatter duration,
                         TextDictionary list, std::string_view title);
        // The list text of the set: the list forms joined by "Delimiter" and, before the last, "Conjunction".
        std::string ComposeList(CategorySet set) const;
        AlertText Compose(CategorySet set, int months) const;

    private:
        QethGames::Text::Format::Parsed jobAlert;
        QethGames::Text::Format::Parsed jobLostAlert;
        DurationFormatter duration;
        TextDictionary list;
        std::string_view title;
    };

    // The dictionaries and the localization outlive the composer.
    AlertComposer(const Localization& localization, std::shared_ptr<const TextDictionary> events,
                  std::shared_ptr<const TextDictionary> wishes, DurationFormatter duration);
    ~AlertComposer();

    // An index beyond the type's list gives an empty text.
    AlertText ComposeWelfareAlert(Parameter::Type type, int index) const;
    AlertText ComposeItemAlert(ItemCategory category) const;
    // Throws std::bad_function_call when the duration formatter is empty.
    AlertText ComposeJobAlert(CategorySet set, int months) const;
    AlertText ComposeEventAlert(std::string_view eventId) const;
    AlertText ComposeWishesAlert(std::string_view wishId) const;
    AlertText ComposeDeathAlert() const;
    // An index beyond a list gives an empty text for it.
    AlertText ComposeDeathYearsAlert(int index) const;
    AlertText GetBalanceAlert() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace Velmora::Text

/*
 * Builds the set of texts a garage screen works with from the application's text context.
 * Construction resolves the localization and then copies eight maps out of it. Afterwards the
 * Localize methods query the localization on each call, while Find reads only the dictionary it is
 * given.
 */
#include "game/GarageDialog/TextContext.h"

#include <string>

#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::GarageDialog
{

namespace
{

// Turns names and values into owned strings. A repeated name keeps its first value, and an empty
// map gives an empty dictionary, not null.
std::shared_ptr<const TextContext::Dictionary> CopyMap(const Text::Localization& localization,
                                                       std::string_view key)
{
    auto dictionary = std::make_shared<TextContext::Dictionary>();
    for (const auto& [name, value] : localization.GetMap(key))
        dictionary->emplace(std::string(name), std::string(value));
    return dictionary;
}

} // namespace

// Members initialise in declaration order, so localization must stay declared ahead of the
// dictionaries, whose initialisers dereference it.
TextContext::TextContext(const Velmora::TextContext& text)
    : localization(text.GetLocalization(), "GarageDialog", "localization"),
      coinsFormatter(text.ResolveCoinsFormatter()),
      descriptions(CopyMap(*localization, "Garage.CollectionDescr")),
      power(CopyMap(*localization, "Garage.CollectionPower")),
      value(CopyMap(*localization, "Garage.CollectionValue")),
      type(CopyMap(*localization, "Garage.CollectionType")),
      engine(CopyMap(*localization, "Garage.CollectionEngine")),
      acceleration(CopyMap(*localization, "Garage.CollectionAccelerate")),
      speed(CopyMap(*localization, "Garage.CollectionSpeed")),
      closedTexts(CopyMap(*localization, "Garage.ClosedText"))
{
}

std::string TextContext::Localize(std::string_view key) const
{
    return std::string(localization->Find(key).value_or(key));
}

std::string TextContext::LocalizeOrEmpty(std::string_view key) const
{
    return std::string(localization->Find(key).value_or(std::string_view()));
}

std::string TextContext::FormatCoins(Coins coins) const
{
    // An unset formatter tests false; a raw amount of 1500 then reads "1500".
    return coinsFormatter ? coinsFormatter(coins) : std::to_string(RawCoins(coins));
}

std::string_view TextContext::Find(const Dictionary& dictionary, std::string_view key)
{
    // The map is keyed by std::string, hence the temporary for the lookup. The returned view
    // points into the dictionary and is valid only while that entry lives.
    const auto found = dictionary.find(std::string(key));
    return found == dictionary.end() ? std::string_view() : std::string_view(found->second);
}

} // namespace Velmora::GarageDialog

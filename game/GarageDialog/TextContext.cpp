#include "game/GarageDialog/TextContext.h"

#include <string>

#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::GarageDialog
{

namespace
{

std::shared_ptr<const TextContext::Dictionary> CopyMap(const Velmora::TextContext* text, std::string_view key)
{
    auto dictionary = std::make_shared<TextContext::Dictionary>();
    const std::shared_ptr<Text::Localization> localization = text ? text->GetLocalization() : nullptr;
    if (localization)
        for (const auto& [name, value] : localization->GetMap(key))
            dictionary->emplace(std::string(name), std::string(value));
    return dictionary;
}

} // namespace

TextContext::TextContext(const std::shared_ptr<Velmora::TextContext>& text)
    : localization(text ? text->GetLocalization() : nullptr),
      coinsFormatter(text ? text->ResolveCoinsFormatter() : QethGames::Text::Formatter<Coins>()),
      descriptions(CopyMap(text.get(), "Garage.CollectionDescr")),
      power(CopyMap(text.get(), "Garage.CollectionPower")),
      value(CopyMap(text.get(), "Garage.CollectionValue")),
      type(CopyMap(text.get(), "Garage.CollectionType")),
      engine(CopyMap(text.get(), "Garage.CollectionEngine")),
      acceleration(CopyMap(text.get(), "Garage.CollectionAccelerate")),
      speed(CopyMap(text.get(), "Garage.CollectionSpeed")),
      closedTexts(CopyMap(text.get(), "Garage.ClosedText"))
{
}

std::string TextContext::Localize(std::string_view key) const
{
    const std::optional<std::string_view> found = localization ? localization->Find(key) : std::nullopt;
    return std::string(found.value_or(key));
}

std::string TextContext::LocalizeOrEmpty(std::string_view key) const
{
    const std::optional<std::string_view> found = localization ? localization->Find(key) : std::nullopt;
    return std::string(found.value_or(std::string_view()));
}

std::string TextContext::FormatCoins(Coins coins) const
{
    return coinsFormatter ? coinsFormatter(coins) : std::to_string(RawCoins(coins));
}

std::string_view TextContext::Find(const Dictionary& dictionary, std::string_view key)
{
    const auto found = dictionary.find(std::string(key));
    return found == dictionary.end() ? std::string_view() : std::string_view(found->second);
}

} // namespace Velmora::GarageDialog

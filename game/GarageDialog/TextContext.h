#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/Text/Formatter.h"
#include "game/Game/Coins.h"

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::Text
{
class Localization;
} // namespace Velmora::Text

namespace Velmora::GarageDialog
{

// The texts of one garage screen or dialog: the live localization for plain keys, the coins formatter,
// and the per-car dictionaries copied when it is built (so a later language change cannot invalidate
// them). Main thread only.
class TextContext
{
public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    // A null text context gives no localization, an empty coins formatter and empty dictionaries.
    explicit TextContext(const std::shared_ptr<Velmora::TextContext>& text);

    // The localization's text of the key, or the key itself when it has none.
    std::string Localize(std::string_view key) const;
    // The localization's text of the key, or empty.
    std::string LocalizeOrEmpty(std::string_view key) const;
    // The coins as the application writes them; the plain number without a formatter.
    std::string FormatCoins(Coins coins) const;

    // The text under the key, or empty.
    static std::string_view Find(const Dictionary& dictionary, std::string_view key);

    std::shared_ptr<Text::Localization> localization;
    QethGames::Text::Formatter<Coins> coinsFormatter;
    // Keyed by the variant key "<car>.<level>" ...
    std::shared_ptr<const Dictionary> descriptions;
    std::shared_ptr<const Dictionary> power;
    std::shared_ptr<const Dictionary> value;
    std::shared_ptr<const Dictionary> type;
    std::shared_ptr<const Dictionary> engine;
    std::shared_ptr<const Dictionary> acceleration;
    std::shared_ptr<const Dictionary> speed;
    // ... and by the car id.
    std::shared_ptr<const Dictionary> closedTexts;
};

} // namespace Velmora::GarageDialog

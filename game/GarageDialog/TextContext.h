#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "framework/Text/Formatter.h"
#include "game/FullVersion/Install.h"
#include "game/Quantities/Coins.h"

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

    explicit TextContext(const Velmora::TextContext& text);

    // The localization's text of the key, or the key itself when it has none.
    std::string Localize(std::string_view key) const;
    // The localization's text of the key, or empty.
    std::string LocalizeOrEmpty(std::string_view key) const;
    // The coins as the application writes them; the plain number without a formatter.
    std::string FormatCoins(Coins coins) const;

    // The text under the key, or empty.
    static std::string_view Find(const Dictionary& dictionary, std::string_view key);

    FullVersion::Required<Text::Localization> localization;
    QethGames::Text::Formatter<Coins> coinsFormatter;
    // Never null; keyed by the variant key "<car>.<level>" ...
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

// The texts as the screens' pieces keep them: never null.
using SharedTexts = FullVersion::Required<const TextContext>;

// Texts that a screen or dialog has just made, or MissingService.
inline SharedTexts Share(std::shared_ptr<const TextContext> texts)
{
    return SharedTexts(std::move(texts), "GarageDialog", "texts");
}

} // namespace Velmora::GarageDialog

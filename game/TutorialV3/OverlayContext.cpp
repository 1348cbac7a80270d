/*
 * Gives the overlays their texts and portrait, with a fallback for each missing source, so a panel
 * can be filled without them.
 */
#include "game/TutorialV3/OverlayContext.h"

#include "game/Text/TextLookup.h"

namespace Velmora::TutorialV3
{

std::string OverlayContext::Detail(std::string_view key) const
{
    return details ? std::string(Text::Find(*details, key)) : std::string();
}

std::string OverlayContext::Localized(std::string_view key) const
{
    // No localization, or no text under the key: the key.
    const std::optional<std::string_view> text = localization ? localization->Find(key) : std::nullopt;
    return std::string(text ? *text : key);
}

std::optional<Portrait> OverlayContext::CurrentPortrait() const
{
    if (!portrait)
        return std::nullopt;
    // Read at each call, so a panel shows the portrait held at that moment.
    return portrait->Get();
}

} // namespace Velmora::TutorialV3

/*
 * Sets the text of a UI node from a localization, with an argument that holds either a key or a
 * "key,selector" pair. The pair is split first; then the key finds a list or a dictionary, and the
 * selector picks an entry from it.
 */
#include "game/Text/TextBindings.h"

#include <string>
#include <utility>

#include "engine/ui/Text.h"
#include "framework/Text/Strings.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Text/Localization.h"
#include "game/Text/TextLookup.h"

namespace Velmora::Text
{

namespace
{

// The first two pieces of "first,second", or nothing without a ",".
std::optional<std::pair<std::string_view, std::string_view>> SplitPair(std::string_view argument)
{
    QethGames::Text::SplitIterator piece(argument, ',');
    const std::string_view first = *piece;
    // The test itself moves on to the second piece, which the return below then reads.
    if (++piece == QethGames::Text::SplitIterator())
        return std::nullopt;
    return std::pair{first, *piece};
}

} // namespace

void Localize(kiln::ui::Text* node, const Localization& localization, std::string_view argument)
{
    // A missing key is shown as the text itself.
    const std::string_view text = localization.Find(argument).value_or(argument);
    node->setString(std::string(text));
}

void LocalizeList(kiln::ui::Text* node, const Localization& localization, std::string_view argument)
{
    const auto pieces = SplitPair(argument);
    if (!pieces)
        return;
    const std::vector<std::string_view> texts = localization.GetStringArray(pieces->first);
    const int index = KilnStudio::ParseIntArgument(pieces->second);
    // A missing list is empty, so it ends here too, and the node keeps its present text.
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size())
        return;
    node->setString(std::string(texts[static_cast<std::size_t>(index)]));
}

void LocalizeGlossary(kiln::ui::Text* node, const Localization& localization, std::string_view argument)
{
    const auto pieces = SplitPair(argument);
    if (!pieces)
        return;
    // An unknown key gives an empty dictionary, and the node's text is still set, unlike in
    // LocalizeList.
    const TextDictionary dictionary = localization.GetMap(pieces->first);
    node->setString(std::string(Find(dictionary, pieces->second)));
}

} // namespace Velmora::Text

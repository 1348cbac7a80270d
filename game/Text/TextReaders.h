#pragma once

// Readers of the layout classes "Text" and "TextField" that give every created node the font of the
// loaded language. Main thread only.

#include <string>
#include <string_view>
#include <unordered_map>

#include "game/Text/Languages.h"

namespace kiln::ui
{
class Text;
class TextField;
} // namespace kiln::ui

namespace Velmora::KilnStudio
{

using FontTable = std::unordered_map<std::string, LanguageFont>;

// The language's Bold font when the designed font name contains "-Bold" (case-sensitive), else its
// Regular font.
const std::string& ChooseLanguageFont(std::string_view designedFont, const LanguageFont& fonts);

// Replaces the designed font of the node with the language's font; a language missing from the table is
// logged and leaves the font as designed.
void ApplyLanguageFont(kiln::ui::Text* node, std::string_view language, const FontTable& fonts);
// The same for a text field, whose designed node colour then becomes the colour of its text (opaque)
// and the node itself white, so that it no longer tints the whole field.
void ApplyLanguageFont(kiln::ui::TextField* field, std::string_view language, const FontTable& fonts);

} // namespace Velmora::KilnStudio

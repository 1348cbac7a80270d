#pragma once

// The layout handlers through which a label asks for its text by localization key. Each sets the label's
// text once, while its layout loads; TextContext::BindNodeLoader registers them on a loader. Main thread
// only.

#include <string_view>

namespace kiln::ui
{
class Text;
} // namespace kiln::ui

namespace Velmora::Text
{
class Localization;

inline constexpr std::string_view LocalizeHandler = "Localize";
inline constexpr std::string_view LocalizeListHandler = "LocalizeList";
inline constexpr std::string_view LocalizeGlossaryHandler = "LocalizeGlossary";

// "key": the key's text, or the key itself when the localization lacks it.
void Localize(kiln::ui::Text* node, const Localization& localization, std::string_view argument);
// "key,index": the element of the key's array (an index that is not a number reads as 0). Without the
// index, or with one outside the array, the label is left as it is.
void LocalizeList(kiln::ui::Text* node, const Localization& localization, std::string_view argument);
// "key,subkey": the subkey's text in the key's dictionary, empty when either is missing. Without the
// subkey the label is left as it is.
void LocalizeGlossary(kiln::ui::Text* node, const Localization& localization, std::string_view argument);

} // namespace Velmora::Text

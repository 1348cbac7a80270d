/*
 * Replaces the designed font of labels and text fields with the one a language prescribes, through
 * one template for both node classes; for a text field it also moves the node's colour onto the
 * text.
 */
#include "game/Text/TextReaders.h"

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace Velmora::KilnStudio
{

namespace
{

template <class Node> void ApplyFont(Node* node, std::string_view language, const FontTable& fonts)
{
    const auto found = fonts.find(std::string(language));
    if (found == fonts.end())
    {
        kiln::log("TEXT: no fonts for the language \"{}\"; the designed font stays", language);
        return;
    }
    const std::string& font = ChooseLanguageFont(node->getFontName(), found->second);
    if (font != node->getFontName())
        node->setFontName(font);
}

} // namespace

// The result refers into `fonts`, which must outlive it.
const std::string& ChooseLanguageFont(std::string_view designedFont, const LanguageFont& fonts)
{
    return designedFont.find("-Bold") != std::string_view::npos ? fonts.Bold : fonts.Regular;
}

void ApplyLanguageFont(kiln::ui::Text* node, std::string_view language, const FontTable& fonts)
{
    ApplyFont(node, language, fonts);
}

void ApplyLanguageFont(kiln::ui::TextField* field, std::string_view language, const FontTable& fonts)
{
    ApplyFont(field, language, fonts);
    // Read before the node turns white, or the colour would be lost: a designed (200, 40, 40)
    // becomes opaque text of that colour on a white node. A second call on the same field would
    // read white.
    const kiln::Color3B designed = field->getColor();
    field->setColor(kiln::Color3B::WHITE);
    field->setTextColor(kiln::Color4B(designed, 255));
}

} // namespace Velmora::KilnStudio

/*
 * Chooses fonts while layout nodes are created. Each reader first lets its base class build the
 * node, then asks the language function for a code, and ApplyFont replaces the designed font with
 * that language's entry in the borrowed table. A null node, or one of an unexpected class, is
 * returned without a font change.
 */
#include "game/TextBindings/TextReaders.h"

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <utility>

namespace
{
constexpr kiln::Logger logger{"TEXT"};
} // namespace

namespace Velmora::KilnStudio
{

namespace
{

// An equal font name does not prove that the node draws with that file, so ApplyFont asks this as
// well before it skips setting the font.
bool LoadedFromFile(const kiln::ui::Text* label)
{
    return label->getType() == kiln::ui::Text::Type::TTF;
}

bool LoadedFromFile(const kiln::ui::TextField* field)
{
    return field->getFontType() != 0;
}

template <class Node> void ApplyFont(Node* node, std::string_view language, const FontTable& fonts)
{
    const auto found = fonts.find(std::string(language));
    if (found == fonts.end())
    {
        logger.warning("no fonts for the language \"{}\"; the designed font stays", language);
        return;
    }
    const std::string& designed = node->getFontName();
    // When a language uses one file for both weights, a node designed with that file is left
    // untouched, whatever LoadedFromFile would say.
    if (designed == found->second.Regular && designed == found->second.Bold)
        return;
    // Refers into the table and not the node, so it stays intact while setFontName replaces the
    // node's own name.
    const std::string& chosen = ChooseLanguageFont(designed, found->second);
    // Setting the file the label already draws with would change nothing.
    if (chosen == designed && LoadedFromFile(node))
        return;
    node->setFontName(chosen);
}

} // namespace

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
}

// ---- Readers --------------------------------------------------------------------------------------------

TextReader::TextReader(std::string name, LanguageFunction language, const FontTable* fonts)
    : Reader(std::move(name)), language_(std::move(language)), fonts_(fonts)
{
}

kiln::Node* TextReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    kiln::Node* node = Reader::createNodeFromOptions(options);
    if (node == nullptr)
        return nullptr;
    auto* text = dynamic_cast<kiln::ui::Text*>(node);
    KILN_CHECK_RETURN(text != nullptr, node, logger, "\"{}\" node \"{}\" is not a label: its font stays",
                      GetName(), node->getName());
    // Calling an empty std::function would throw. The table is dereferenced only in this branch,
    // and the returned code lives until the call ends, long enough for the view parameter.
    if (language_)
        ApplyLanguageFont(text, language_(text->getFontName()), *fonts_);
    return node;
}

TextFieldReader::TextFieldReader(std::string name, LanguageFunction language, const FontTable* fonts)
    : QethGames::KilnStudio::TextFieldReader(std::move(name)), language_(std::move(language)), fonts_(fonts)
{
}

kiln::Node* TextFieldReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    // The base must be named in full: a plain TextFieldReader here means this class, and the call
    // would recurse without end.
    kiln::Node* node = QethGames::KilnStudio::TextFieldReader::createNodeFromOptions(options);
    if (node == nullptr)
        return nullptr;
    auto* field = dynamic_cast<kiln::ui::TextField*>(node);
    KILN_CHECK_RETURN(field != nullptr, node, logger,
                      "\"{}\" node \"{}\" is not a text field: its font stays", GetName(), node->getName());
    if (language_)
        ApplyLanguageFont(field, language_(field->getFontName()), *fonts_);
    return node;
}

} // namespace Velmora::KilnStudio

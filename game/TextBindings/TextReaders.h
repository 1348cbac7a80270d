#pragma once

// Readers of the layout classes "Text" and "TextField" that give every created node the font of the
// loaded language. Each is made once per process and serves every loader; the font of a node is chosen
// once, when the node is created. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "extensions/kilnstudio/reader/TextReader.h"
#include "framework/KilnStudio/Reader.h"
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

// Sets the language's font on the node (again, when it already has it), except when the designed font is
// both fonts of the language; a language missing from the table is logged and leaves the font as
// designed.
void ApplyLanguageFont(kiln::ui::Text* node, std::string_view language, const FontTable& fonts);
void ApplyLanguageFont(kiln::ui::TextField* field, std::string_view language, const FontTable& fonts);

// The code of the language whose fonts new nodes get, given the designed font name.
using LanguageFunction = std::function<std::string(std::string_view font)>;

// "Text" nodes: the registered factory's label with the file's options, then the language's font. A node
// that is not a label keeps the options only (logged).
class TextReader : public QethGames::KilnStudio::Reader<kilnstudio::TextReader>
{
public:
    // The table is borrowed and must outlive the reader; without a language function nodes keep their
    // designed font.
    TextReader(std::string name, LanguageFunction language, const FontTable* fonts);

    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

private:
    LanguageFunction language_;
    const FontTable* fonts_;
};

// "TextField" nodes: the framework's text-field reader (the designed colour goes to the text, the node
// turns white), then the language's font.
class TextFieldReader : public QethGames::KilnStudio::TextFieldReader
{
public:
    // The table is borrowed and must outlive the reader.
    TextFieldReader(std::string name, LanguageFunction language, const FontTable* fonts);

    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

private:
    LanguageFunction language_;
    const FontTable* fonts_;
};

} // namespace Velmora::KilnStudio

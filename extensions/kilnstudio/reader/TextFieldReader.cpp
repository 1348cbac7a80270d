#include "extensions/kilnstudio/reader/TextFieldReader.h"

#include "engine/2d/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextFieldEx.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

namespace
{
// A localized text keeps only its first line; a stored one is used whole.
std::string fieldText(const flatbuffers::String* text, bool localized)
{
    std::string result = localizedText(text, localized);
    if (localized)
    {
        const std::size_t lineFeed = result.find('\n');
        if (lineFeed != std::string::npos)
            result.resize(lineFeed);
    }
    return result;
}
} // namespace

// ---- Text field ----------------------------------------------------------------------------------------------

TextFieldReader* TextFieldReader::getInstance()
{
    static auto* instance = new TextFieldReader();
    return instance;
}

kiln::Ref* TextFieldReader::createInstance()
{
    return getInstance();
}

void TextFieldReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* field = dynamic_cast<kiln::ui::TextField*>(node);
    if (field == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::TextFieldOption>(options, "TextFieldOption");
    if (option == nullptr)
        return;
    field->setPlaceHolder(stringOf(option->placeHolderText()));
    field->setString(fieldText(option->labelText(), option->isLocalized()));
    field->setFontSize(option->fontSize());
    field->setFontName(stringOf(option->fontName()));
    field->setMaxLengthEnabled(option->maxLengthEnable());
    if (option->maxLengthEnable())
        field->setMaxLength(option->maxLengthText());
    field->setPasswordEnabled(option->passwordEnable());
    if (option->passwordEnable())
        field->setPasswordStyleText(stringOf(option->passwordStyleText()));
    const Resource font(option->fontResource());
    if (fileExists(font.path))
        field->setFontName(font.path);

    const schema::CommonNodeOption* common = option->nodeOptions();
    applyCommonOptions(field, common);
    field->setUnifySizeEnabled(false);
    field->ignoreContentAdaptWithSize(false);
    if (!field->isIgnoreContentAdaptWithSize())
    {
        if (auto* label = dynamic_cast<kiln::Label*>(field->getVirtualRenderer()))
            label->setLineBreakWithoutSpace(true);
        if (common != nullptr && common->size() != nullptr)
            field->setContentSize(sizeOf(*common->size()));
    }
}

kiln::Node* TextFieldReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::TextFieldOption>(options, "TextFieldOption"))
        return nullptr;
    kiln::ui::TextField* field = kiln::ui::TextField::create();
    if (field != nullptr)
        applyOptions(field, options);
    return field;
}

// ---- Extended text field -------------------------------------------------------------------------------------

TextFieldExReader* TextFieldExReader::getInstance()
{
    static auto* instance = new TextFieldExReader();
    return instance;
}

kiln::Ref* TextFieldExReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table> TextFieldExReader::createOptionsFromXml(const pugi::xml_node& /*objectData*/,
                                                                                flatbuffers::FlatBufferBuilder* /*builder*/)
{
    return refuseXmlConversion("TextFieldExReader");
}

void TextFieldExReader::buildFromOptions(kiln::Node*& node, const flatbuffers::Table* options)
{
    node = nullptr;
    const auto* option = OptionsDocument::view<schema::TextFieldExOption>(options, "TextFieldExOption");
    if (option == nullptr)
        return;
    const std::string text = fieldText(option->labelText(), option->isLocalized());
    const Resource font(option->fontResource());
    kiln::ui::TextFieldEx* field =
        kiln::ui::TextFieldEx::create(stringOf(option->placeHolderText()),
                                      fileExists(font.path) ? font.path : stringOf(option->fontName()),
                                      static_cast<float>(option->fontSize()), 2.0f, kiln::Color4B::WHITE);
    if (field == nullptr)
        return;
    field->setMaxLength(option->maxLengthText());
    field->setPasswordEnabled(option->passwordEnable());
    field->setString(text);
    if (const auto* color = option->textColor())
        field->setTextColor(color4Of(*color));
    if (const auto* color = option->placeholderColor())
        field->setPlaceholderColor(color4Of(*color));
    if (const auto* color = option->cursorColor())
        field->setCursorColor(color3Of(*color));
    const schema::CommonNodeOption* common = option->nodeOptions();
    NodeReader::applyCommonOptions(field, common);
    if (common != nullptr && common->size() != nullptr)
        field->setContentSize(sizeOf(*common->size()));
    field->setEnabled(option->enabled());
    field->setEditable(option->editable());
    field->enableIME(nullptr);
    node = field;
}

void TextFieldExReader::applyOptions(kiln::Node* /*node*/, const flatbuffers::Table* /*options*/)
{
}

kiln::Node* TextFieldExReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    kiln::Node* node = nullptr;
    buildFromOptions(node, options);
    return node;
}

} // namespace kilnstudio

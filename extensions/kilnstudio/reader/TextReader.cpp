#include "extensions/kilnstudio/reader/TextReader.h"

#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/Label.h"
#include "engine/base/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

namespace
{
template <typename Alignment> Alignment alignmentOf(int value)
{
    return value >= 0 && value <= 2 ? static_cast<Alignment>(value) : static_cast<Alignment>(0);
}
} // namespace

// ---- Text ----------------------------------------------------------------------------------------------------

TextReader* TextReader::getInstance()
{
    static auto* instance = new TextReader();
    return instance;
}

kiln::Ref* TextReader::createInstance()
{
    return getInstance();
}

void TextReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* text = dynamic_cast<kiln::ui::Text*>(node);
    if (text == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::TextOption>(options, "TextOption");
    if (option == nullptr)
        return;

    text->setTouchScaleChangeEnabled(option->touchScaleChangeAble());
    // The size before the font: a TrueType font takes the size current when it is chosen.
    text->setFontSize(static_cast<float>(option->fontSize()));
    const kiln::Vec2 area(static_cast<float>(option->areaWidth()), static_cast<float>(option->areaHeight()));
    if (!area.equals(kiln::Vec2::ZERO))
        text->setTextAreaSize(kiln::Size(area.x, area.y));
    const Resource font(option->fontResource());
    text->setFontName(fileExists(font.path) ? font.path : stringOf(option->fontName()));
    text->setTextHorizontalAlignment(alignmentOf<kiln::TextHAlignment>(option->horizontalAlignmentType()));
    text->setTextVerticalAlignment(alignmentOf<kiln::TextVAlignment>(option->verticalAlignmentType()));
    if (option->outlineEnabled() && option->outlineColor() != nullptr)
        text->enableOutline(color4Of(*option->outlineColor()), option->outlineSize());
    if (option->shadowEnabled() && option->shadowColor() != nullptr)
        text->enableShadow(color4Of(*option->shadowColor()),
                           kiln::Size(option->shadowOffsetX(), option->shadowOffsetY()), option->shadowBlurRadius());
    if (option->glowEnabled() && option->glowColor() != nullptr)
        text->enableGlow(color4Of(*option->glowColor()));
    text->setString(localizedText(option->labelText(), option->isLocalized()));

    // The layout's colour colours the letters, not the node; the common opacity stays.
    const kiln::Color3B nodeColor = text->getColor();
    const schema::CommonNodeOption* common = option->nodeOptions();
    applyCommonOptions(text, common);
    text->setColor(nodeColor);
    if (common != nullptr && common->color() != nullptr)
        text->setTextColor(color4Of(*common->color()));

    text->setUnifySizeEnabled(false);
    text->ignoreContentAdaptWithSize(!option->isCustomSize());
    if (!text->isIgnoreContentAdaptWithSize() && common != nullptr && common->size() != nullptr)
        text->setContentSize(sizeOf(*common->size()));

    if (auto* label = dynamic_cast<kiln::Label*>(text->getVirtualRenderer()))
    {
        if (option->boldEnabled())
            label->enableBold();
        if (option->underlineEnabled())
            label->enableUnderline();
        if (option->italicsEnabled())
            label->enableItalics();
        if (option->strikethroughEnabled())
            label->enableStrikethrough();
    }
}

kiln::Node* TextReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::TextOption>(options, "TextOption"))
        return nullptr;
    kiln::ui::Text* text = kiln::ui::Text::create();
    if (text != nullptr)
        applyOptions(text, options);
    return text;
}

// ---- Bitmap-font text ----------------------------------------------------------------------------------------

TextBMFontReader* TextBMFontReader::getInstance()
{
    static auto* instance = new TextBMFontReader();
    return instance;
}

kiln::Ref* TextBMFontReader::createInstance()
{
    return getInstance();
}

void TextBMFontReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* text = dynamic_cast<kiln::ui::TextBMFont*>(node);
    if (text == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::TextBMFontOption>(options, "TextBMFontOption");
    if (option == nullptr)
        return;
    // Only a font file that loads into an atlas (which also caches it).
    const Resource font(option->fileNameData());
    if (font.type == 0 && fileExists(font.path) && kiln::FontAtlasCache::getAtlasForFNT(font.path) != nullptr)
        text->setFntFile(font.path);
    text->setString(localizedText(option->labelText(), option->isLocalized()));
    applyCommonOptions(text, option->nodeOptions());
    text->ignoreContentAdaptWithSize(true);
}

kiln::Node* TextBMFontReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::TextBMFontOption>(options, "TextBMFontOption"))
        return nullptr;
    kiln::ui::TextBMFont* text = kiln::ui::TextBMFont::create();
    if (text != nullptr)
        applyOptions(text, options);
    return text;
}

// ---- Rich text -----------------------------------------------------------------------------------------------

RichTextReader* RichTextReader::getInstance()
{
    static auto* instance = new RichTextReader();
    return instance;
}

kiln::Ref* RichTextReader::createInstance()
{
    return getInstance();
}

void RichTextReader::buildFromOptions(kiln::Node*& node, const flatbuffers::Table* options)
{
    node = nullptr;
    const auto* option = OptionsDocument::view<schema::RichTextOption>(options, "RichTextOption");
    if (option == nullptr)
        return;
    const std::string markup = stringOf(option->xmlDefinition());
    kiln::ui::RichText* richText = kiln::ui::RichText::createWithXML(markup);
    if (richText == nullptr)
    {
        kiln::log("STUDIO: RichTextReader: the markup of {} cannot be parsed",
                  stringOf(option->nodeOptions() != nullptr ? option->nodeOptions()->name() : nullptr));
        return;
    }
    applyCommonOptions(richText, option->nodeOptions());
    node = richText;
}

void RichTextReader::applyOptions(kiln::Node* /*node*/, const flatbuffers::Table* /*options*/)
{
}

kiln::Node* RichTextReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    kiln::Node* node = nullptr;
    buildFromOptions(node, options);
    return node;
}

} // namespace kilnstudio

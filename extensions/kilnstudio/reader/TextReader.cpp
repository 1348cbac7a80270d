/*
 * Loads plain text, bitmap-font text and rich text from saved layouts. For the first two, JSON and
 * binary-JSON properties are applied to an existing widget, and option tables made from XML can
 * fill one too. Rich text has only the XML route, and its node is created from the markup in the
 * table. In each case createOptionsFromXml writes the table, and createNodeFromOptions later turns
 * it into a node. The order of calls matters when tables are applied, because font, size, colour
 * and common options can overwrite one another.
 */
#include "extensions/kilnstudio/reader/TextReader.h"

#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/Label.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/reader/OldLayoutSupport.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/XmlOptionSupport.h"

namespace
{
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kilnstudio
{

namespace
{
using oldlayout::jsonFontName;
using oldlayout::widgetAs;
using xmlform::ResourceKind;

// The index of `text` among the three alignment names, or `previous` for any other text.
int alignmentFromXml(std::string_view text, const char* const (&names)[3], int previous)
{
    // The match is exact and case-sensitive. With the horizontal names, "HT_Right" gives 2, while
    // "right" gives back the previous value.
    for (int index = 0; index < 3; ++index)
        if (text == names[index])
            return index;
    return previous;
}

// Turns a stored number into an alignment. Only 0, 1 and 2 are cast as they are; 3 or -1 from a
// damaged or foreign file becomes 0, so the enum does not receive a value outside that range.
template <typename Alignment> Alignment alignmentOf(int value)
{
    return value >= 0 && value <= 2 ? static_cast<Alignment>(value) : static_cast<Alignment>(0);
}

} // namespace

// ---- Text
// ----------------------------------------------------------------------------------------------------

TextReader* TextReader::getInstance()
{
    // One reader serves the whole program and is made on first use. It has no fields in the code
    // here, so sharing it between layouts carries nothing over.
    static auto* instance = new TextReader();
    return instance;
}

kiln::Ref* TextReader::createInstance()
{
    return getInstance();
}

// Common properties come first and colours last, both independent of the widget's type. In
// between, string, font size and font name fall back to defaults, while area and alignments are
// left alone when their keys are missing.
void TextReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::applyJsonProperties(widget, options);
    if (auto* text = widgetAs<kiln::ui::Text>(widget, readerName(), "text"))
    {
        const JsonReadHelper* json = JsonReadHelper::getInstance();
        text->setTouchScaleChangeEnabled(json->getBool(options, "touchScaleEnable"));
        text->setString(json->getString(options, "text", "Text Label"));
        text->setFontSize(static_cast<float>(json->getInt(options, "fontSize", 20)));
        text->setFontName(jsonFontName(json->getString(options, "fontName", "")));
        // The area is set only when both sides are given. A lone areaWidth is ignored here,
        // although the binary form accepts it.
        if (json->hasKey(options, "areaWidth") && json->hasKey(options, "areaHeight"))
            text->setTextAreaSize(
                kiln::Size(json->getFloat(options, "areaWidth"), json->getFloat(options, "areaHeight")));
        // The key is tested first so that a layout without an alignment keeps the widget's own,
        // instead of being reset to 0.
        if (json->hasKey(options, "hAlignment"))
            text->setTextHorizontalAlignment(
                alignmentOf<kiln::TextHAlignment>(json->getInt(options, "hAlignment")));
        if (json->hasKey(options, "vAlignment"))
            text->setTextVerticalAlignment(
                alignmentOf<kiln::TextVAlignment>(json->getInt(options, "vAlignment")));
    }
    applyJsonColorProperties(widget, options);
}

// Walks the stored members once and applies each as it comes. The widget has to be non-null before
// beginBinaryProperties, which is why that test stands first.
void TextReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                       BinaryJsonNode* options)
{
    if (widget == nullptr)
        return;
    // For another widget type this is null, and the walk then applies just the common members.
    auto* text = widgetAs<kiln::ui::Text>(widget, readerName(), "text");
    beginBinaryProperties(widget);
    forEachBinaryMember(
        document, options,
        [&](const BinaryJsonNode* member, std::string_view name)
        {
            // Once the common handler has taken a member, the chain below does not see it. The
            // order of the two tests matters: the common handler has to run even when text is
            // null.
            if (applyCommonBinaryMember(widget, document, member) || text == nullptr)
                return;
            // The font name gets the reader's file path in front: with the path "ui/" and the
            // value "a.ttf" the font is "ui/a.ttf". An area side that arrives alone is combined
            // with the current other side, so the two members may come in either order.
            const char* value = member->getValue(document);
            if (name == "touchScaleEnable")
                text->setTouchScaleChangeEnabled(parseBool(value));
            else if (name == "text")
                text->setString(value);
            else if (name == "fontSize")
                text->setFontSize(static_cast<float>(parseInt(value)));
            else if (name == "fontName")
                text->setFontName(GUIReader::getInstance()->getFilePath() + value);
            else if (name == "areaWidth")
                text->setTextAreaSize(kiln::Size(parseFloat(value), text->getTextAreaSize().height));
            else if (name == "areaHeight")
                text->setTextAreaSize(kiln::Size(text->getTextAreaSize().width, parseFloat(value)));
            else if (name == "hAlignment")
                text->setTextHorizontalAlignment(alignmentOf<kiln::TextHAlignment>(parseInt(value)));
            else if (name == "vAlignment")
                text->setTextVerticalAlignment(alignmentOf<kiln::TextVAlignment>(parseInt(value)));
        });
    // Closes what beginBinaryProperties opened and has to follow the last member.
    endBinaryProperties(widget);
}

// Turns one XML text element into a TextOption table. Attributes are collected into locals first,
// because their order in the file is free while the table has to be written in one go after its
// strings and nested tables.
flatbuffers::Offset<flatbuffers::Table>
TextReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    // The position in each array is the number stored in the table and later cast by alignmentOf.
    // Reordering the names would change the meaning of both new and existing files.
    static constexpr const char* HORIZONTAL[3] = {"HT_Left", "HT_Center", "HT_Right"};
    static constexpr const char* VERTICAL[3] = {"VT_Top", "VT_Center", "VT_Bottom"};
    // Builds a nested table, so it has to be finished before the TextOption table is opened.
    auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);

    // The locals hold what is written when an attribute is missing. An element with no attributes
    // becomes the text "Text Label" at size 20, aligned to index 0 both ways, with each effect
    // off.
    int fontSize = 20;
    std::string_view fontName = "";
    std::string_view labelText = "Text Label";
    int areaWidth = 0;
    int areaHeight = 0;
    int horizontal = 0;
    int vertical = 0;
    int outlineSize = 1;
    float shadowOffsetX = 2.f;
    float shadowOffsetY = -2.f;
    int shadowBlurRadius = 0;
    bool isLocalized = false, glowEnabled = false, boldEnabled = false, isCustomSize = false,
         shadowEnabled = false, outlineEnabled = false, italicsEnabled = false, underlineEnabled = false,
         touchScaleChangeAble = false, strikethroughEnabled = false;
    // The alignment branches pass the current value as the fallback, so an unknown alignment name
    // leaves the default of 0 and does not fail the conversion.
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view name = attribute.name();
        if (name == "FontSize")
            fontSize = xml::integer(attribute);
        else if (name == "FontName")
            fontName = attribute.value();
        else if (name == "LabelText")
            labelText = attribute.value();
        else if (name == "AreaWidth")
            areaWidth = xml::integer(attribute);
        else if (name == "AreaHeight")
            areaHeight = xml::integer(attribute);
        else if (name == "IsLocalized")
            isLocalized = xml::flag(attribute);
        else if (name == "OutlineSize")
            outlineSize = xml::integer(attribute);
        else if (name == "GlowEnabled")
            glowEnabled = xml::flag(attribute);
        else if (name == "BoldEnabled")
            boldEnabled = xml::flag(attribute);
        else if (name == "IsCustomSize")
            isCustomSize = xml::flag(attribute);
        else if (name == "ShadowEnabled")
            shadowEnabled = xml::flag(attribute);
        else if (name == "ShadowOffsetX")
            shadowOffsetX = xml::number(attribute);
        else if (name == "ShadowOffsetY")
            shadowOffsetY = xml::number(attribute);
        else if (name == "OutlineEnabled")
            outlineEnabled = xml::flag(attribute);
        else if (name == "ItalicsEnabled")
            italicsEnabled = xml::flag(attribute);
        else if (name == "ShadowBlurRadius")
            shadowBlurRadius = xml::integer(attribute);
        else if (name == "UnderlineEnabled")
            underlineEnabled = xml::flag(attribute);
        else if (name == "TouchScaleChangeAble")
            touchScaleChangeAble = xml::flag(attribute);
        else if (name == "StrikethroughEnabled")
            strikethroughEnabled = xml::flag(attribute);
        else if (name == "HorizontalAlignmentType")
            horizontal = alignmentFromXml(attribute.value(), HORIZONTAL, horizontal);
        else if (name == "VerticalAlignmentType")
            vertical = alignmentFromXml(attribute.value(), VERTICAL, vertical);
    }
    // The first component is alpha, so (255, 0, 0, 0) is opaque black.
    const schema::ColorValue opaqueBlack(255, 0, 0, 0);
    // The effect colours are stored even when their effect is off. The enabled flags decide in
    // applyOptions whether a colour is used.
    const schema::ColorValue outlineColor = xmlform::colorOf(objectData.child("OutlineColor"), opaqueBlack);
    const schema::ColorValue shadowColor = xmlform::colorOf(objectData.child("ShadowColor"), opaqueBlack);
    const schema::ColorValue glowColor = xmlform::colorOf(objectData.child("GlowColor"), opaqueBlack);
    auto fontResource =
        xmlform::resourceOf(objectData.child("FontResource"), *builder, ResourceKind::FileOnly);
    // Last of the nested data: no string or table may be created once the option builder below
    // exists.
    auto fontNameText = builder->CreateString(fontName.data(), fontName.size());
    auto labelTextText = builder->CreateString(labelText.data(), labelText.size());

    // Opens the table. The add calls may come in any order, but each offset has to come from this
    // same builder.
    schema::TextOptionBuilder option(*builder);
    option.add_nodeOptions(nodeOptions);
    option.add_fontResource(fontResource);
    option.add_fontName(fontNameText);
    option.add_fontSize(fontSize);
    option.add_labelText(labelTextText);
    option.add_areaWidth(areaWidth);
    option.add_areaHeight(areaHeight);
    option.add_horizontalAlignmentType(horizontal);
    option.add_verticalAlignmentType(vertical);
    option.add_touchScaleChangeAble(touchScaleChangeAble);
    option.add_isCustomSize(isCustomSize);
    option.add_outlineEnabled(outlineEnabled);
    // The struct is copied into the buffer at this call, so a pointer to a local is enough.
    option.add_outlineColor(&outlineColor);
    option.add_outlineSize(outlineSize);
    option.add_shadowEnabled(shadowEnabled);
    option.add_shadowColor(&shadowColor);
    option.add_shadowOffsetX(shadowOffsetX);
    option.add_shadowOffsetY(shadowOffsetY);
    option.add_shadowBlurRadius(shadowBlurRadius);
    option.add_isLocalized(isLocalized);
    option.add_glowEnabled(glowEnabled);
    option.add_glowColor(&glowColor);
    option.add_boldEnabled(boldEnabled);
    option.add_underlineEnabled(underlineEnabled);
    option.add_italicsEnabled(italicsEnabled);
    option.add_strikethroughEnabled(strikethroughEnabled);
    // Finish() closes the table, and its position is passed on as an untyped table to fit the
    // reader interface.
    return flatbuffers::Offset<flatbuffers::Table>(option.Finish().o);
}

// Fills a text widget from its table, in an order that matters: font size, area, font, effects,
// string, common options, colour, content size and finally letter styles. A null node or one of
// another type is left alone without a message.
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
    // An area of 0 by 0 counts as not given and leaves the widget's area alone. One zero side is
    // still applied: 0 by 40 sets the size (0, 40).
    const kiln::Vec2 area(static_cast<float>(option->areaWidth()), static_cast<float>(option->areaHeight()));
    if (!area.equals(kiln::Vec2::ZERO))
        text->setTextAreaSize(kiln::Size(area.x, area.y));
    const Resource font(option->fontResource());
    // A font file that exists wins; otherwise the stored font name is used, which may be a system
    // font.
    text->setFontName(fileExists(font.path) ? font.path : stringOf(option->fontName()));
    text->setTextHorizontalAlignment(alignmentOf<kiln::TextHAlignment>(option->horizontalAlignmentType()));
    text->setTextVerticalAlignment(alignmentOf<kiln::TextVAlignment>(option->verticalAlignmentType()));
    // Both the flag and the colour are needed. A struct field absent from the table reads as null,
    // so the pointer has to be tested before it is dereferenced. The shadow and the glow follow
    // the same rule.
    if (option->outlineEnabled() && option->outlineColor() != nullptr)
        text->enableOutline(color4Of(*option->outlineColor()), option->outlineSize());
    if (option->shadowEnabled() && option->shadowColor() != nullptr)
        text->enableShadow(color4Of(*option->shadowColor()),
                           kiln::Size(option->shadowOffsetX(), option->shadowOffsetY()),
                           option->shadowBlurRadius());
    if (option->glowEnabled() && option->glowColor() != nullptr)
        text->enableGlow(color4Of(*option->glowColor()));
    text->setString(localizedText(option->labelText(), option->isLocalized()));

    // The layout's colour colours the letters, not the node; the common opacity stays.
    const kiln::Color3B nodeColor = text->getColor();
    const schema::CommonNodeOption* common = option->nodeOptions();
    applyCommonOptions(text, common);
    text->setColor(nodeColor);
    // A table without a colour leaves the letters as they are.
    if (common != nullptr && common->color() != nullptr)
        text->setTextColor(color4Of(*common->color()));

    text->setUnifySizeEnabled(false);
    // With isCustomSize true the text stops sizing itself by its content, and the stored size is
    // set below. With false the content decides, and the stored size is not set again here.
    text->ignoreContentAdaptWithSize(!option->isCustomSize());
    // Asks the widget for its mode instead of repeating the option. The size comes after the mode
    // switch and the common options, so it is the last one set.
    if (!text->isIgnoreContentAdaptWithSize() && common != nullptr && common->size() != nullptr)
        text->setContentSize(sizeOf(*common->size()));

    // The styles belong to the label that draws the text, so they are skipped for any other
    // renderer. They are only switched on: applying a table without bold to a widget that is
    // already bold does not remove it.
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

// Refuses an unusable table before creating the widget, then lets applyOptions do the filling. The
// result is null if the table is refused or the widget cannot be created.
kiln::Node* TextReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::TextOption>(options, "TextOption"))
        return nullptr;
    kiln::ui::Text* text = kiln::ui::Text::create();
    if (text != nullptr)
        applyOptions(text, options);
    return text;
}

// ---- Bitmap-font text
// ----------------------------------------------------------------------------------------

TextBMFontReader* TextBMFontReader::getInstance()
{
    static auto* instance = new TextBMFontReader();
    return instance;
}

kiln::Ref* TextBMFontReader::createInstance()
{
    return getInstance();
}

// Works like the text reader's version, but the font is a bitmap-font file named by a nested
// object instead of a font name with a size.
void TextBMFontReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::applyJsonProperties(widget, options);
    if (auto* text = widgetAs<kiln::ui::TextBMFont>(widget, readerName(), "bitmap-font text"))
    {
        const JsonReadHelper* json = JsonReadHelper::getInstance();
        const rapidjson::Value& font = json->getObject(options, "fileNameData");
        // No default is given, so a missing path can come back as null. It has to be tested before
        // it is appended to the file path.
        const char* path = json->getString(font, "path");
        // The font file is handed over untested; an object that names none sets none.
        if (json->getInt(font, "resourceType") == 0 && path != nullptr)
            text->setFntFile(GUIReader::getInstance()->getFilePath() + path);
        // The text is set even when no font was, with "Text Label" for a missing key.
        text->setString(json->getString(options, "text", "Text Label"));
    }
    applyJsonColorProperties(widget, options);
}

// Only two members are specific to this widget: the font file and the text. The rest is left to
// the common handler.
void TextBMFontReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                             BinaryJsonNode* options)
{
    if (widget == nullptr)
        return;
    auto* text = widgetAs<kiln::ui::TextBMFont>(widget, readerName(), "bitmap-font text");
    beginBinaryProperties(widget);
    forEachBinaryMember(document, options,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            if (applyCommonBinaryMember(widget, document, member) || text == nullptr)
                                return;
                            if (name == "fileNameData")
                            {
                                // The type is read first because the path lookup needs it. Any
                                // type other than 0 leaves the font unchanged.
                                if (const int type = resourceTypeFromBinary(document, member); type == 0)
                                    text->setFntFile(resourcePathFromBinary(document, member, type));
                            }
                            else if (name == "text")
                                text->setString(member->getValue(document));
                        });
    endBinaryProperties(widget);
}

// Needs just two attributes and one child element. A missing LabelText is stored as "Fnt Text
// Label", while an empty one is stored as an empty string.
flatbuffers::Offset<flatbuffers::Table>
TextBMFontReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                       flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    std::string_view labelText = "Fnt Text Label";
    bool isLocalized = false;
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view name = attribute.name();
        if (name == "LabelText")
            labelText = attribute.value();
        else if (name == "IsLocalized")
            isLocalized = xml::flag(attribute);
    }
    // The font reference and the text are both written ahead of the table that refers to them.
    auto font =
        xmlform::resourceOf(objectData.child("LabelBMFontFile_CNB"), *builder, ResourceKind::FileOnly);
    auto text = builder->CreateString(labelText.data(), labelText.size());
    // This generated helper opens, fills and closes the table in one call, so its offsets have to
    // be ready when it is called.
    return flatbuffers::Offset<flatbuffers::Table>(
        schema::CreateTextBMFontOption(*builder, nodeOptions, font, text, isLocalized).o);
}

// Sets the font, then the text, then the common options. A node that is not bitmap-font text is
// ignored.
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
    // The tests run from cheap to costly and stop at the first failure, so an atlas is loaded only
    // for an existing file of type 0. If one fails, the widget keeps the font it had, and the text
    // below is still set.
    if (font.type == 0 && fileExists(font.path) && kiln::FontAtlasCache::getAtlasForFNT(font.path) != nullptr)
        text->setFntFile(font.path);
    text->setString(localizedText(option->labelText(), option->isLocalized()));
    applyCommonOptions(text, option->nodeOptions());
    // Set after the common options so that the widget is sized by its text, even if the layout
    // stores a size.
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

// ---- Rich text
// -----------------------------------------------------------------------------------------------

RichTextReader* RichTextReader::getInstance()
{
    static auto* instance = new RichTextReader();
    return instance;
}

kiln::Ref* RichTextReader::createInstance()
{
    return getInstance();
}

// Stores the common options and the markup as plain text. The markup is not parsed here, so a
// mistake in it shows up only when the node is built.
flatbuffers::Offset<flatbuffers::Table>
RichTextReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                     flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    // A missing attribute yields an empty handle that tests as false, which selects the text
    // "RichText". An attribute that is present but empty tests as true and stores empty markup.
    const pugi::xml_attribute definition = objectData.attribute("XmlDefinition");
    auto markup = builder->CreateString(definition ? definition.value() : "RichText");
    return flatbuffers::Offset<flatbuffers::Table>(
        schema::CreateRichTextOption(*builder, nodeOptions, markup).o);
}

// Creates the node from the stored markup. The caller's pointer is cleared first and set only on
// success, so an unusable table or markup that cannot be parsed leaves null.
void RichTextReader::buildFromOptions(kiln::Node*& node, const flatbuffers::Table* options)
{
    node = nullptr;
    const auto* option = OptionsDocument::view<schema::RichTextOption>(options, "RichTextOption");
    if (option == nullptr)
        return;
    const std::string markup = stringOf(option->xmlDefinition());
    // The markup is handed over at creation, so there is no existing node to fill and the common
    // options can follow only once this has succeeded.
    kiln::ui::RichText* richText = kiln::ui::RichText::createWithXML(markup);
    if (richText == nullptr)
    {
        // The node's name is added so the faulty element can be found in the layout. The common
        // options may be absent, and the test keeps the warning from dereferencing null.
        logger.warning("RichTextReader: the markup of {} cannot be parsed",
                       stringOf(option->nodeOptions() != nullptr ? option->nodeOptions()->name() : nullptr));
        return;
    }
    applyCommonOptions(richText, option->nodeOptions());
    // Assigned last, once the common options are on the node.
    node = richText;
}

// Does nothing, because the content is fixed when buildFromOptions creates the node.
void RichTextReader::applyOptions(kiln::Node* /*node*/, const flatbuffers::Table* /*options*/) {}

// Goes through the virtual buildFromOptions, so a subclass can change how the node is made without
// overriding this method.
kiln::Node* RichTextReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    kiln::Node* node = nullptr;
    buildFromOptions(node, options);
    return node;
}

} // namespace kilnstudio

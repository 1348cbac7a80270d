/*
 * Builds and fills buttons from three inputs: a ButtonOption table, the JSON form of 1.x layouts
 * and its binary form; it also writes the ButtonOption table from an XML element. With a table,
 * createNodeFromOptions creates the button and applyOptions sets images, title and common options,
 * then the size, which has to come last to win. The two 1.x methods run the base widget's
 * properties first and add the button's own on top. The XML method gathers attributes and child
 * elements in any order, then creates the nested parts before the table that refers to them.
 */
#include "extensions/kilnstudio/reader/ButtonReader.h"

#include "engine/2d/Label.h"
#include "engine/ui/Button.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

ButtonReader* ButtonReader::getInstance()
{
    // Created on the first call and kept for the life of the process; this code never deletes it,
    // and createInstance hands out the same object rather than a new one.
    static auto* instance = new ButtonReader();
    return instance;
}

kiln::Ref* ButtonReader::createInstance()
{
    return getInstance();
}

void ButtonReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    using TextureResType = kiln::ui::Widget::TextureResType;
    // The cast also accepts classes derived from Button, and gives null for a null node or another
    // kind of widget, which is then left untouched.
    auto* button = dynamic_cast<kiln::ui::Button*>(node);
    if (button == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::ButtonOption>(options, "ButtonOption");
    if (option == nullptr)
        return;

    button->setScale9Enabled(option->scale9Enable());
    // Only the normal image falls back from a missing file to a frame of the same name.
    loadTexture(
        option->normalFileData(),
        [button](const std::string& path, TextureResType type) { button->loadTextureNormal(path, type); },
        true);
    loadTexture(option->pressedFileData(), [button](const std::string& path, TextureResType type)
                { button->loadTexturePressed(path, type); });
    loadTexture(option->disabledFileData(), [button](const std::string& path, TextureResType type)
                { button->loadTextureDisabled(path, type); });

    button->setTitleText(localizedText(option->buttonText(), option->isLocalized()));
    // An absent colour leaves the title in the colour it already has.
    if (const auto* color = option->textColor())
        button->setTitleColor(color3Of(*color));
    // The font name is set first and the font file replaces it only if that file exists. With the
    // name "Arial" and a missing "fonts/title.ttf" the title stays in Arial; once the file is
    // there, its path wins.
    button->setTitleFontName(stringOf(option->fontName()));
    const Resource font(option->fontResource());
    if (fileExists(font.path))
        button->setTitleFontName(font.path);
    button->setTitleFontSize(static_cast<float>(option->fontSize()));
    // One stored flag drives both the look and the input state: a false display state gives a
    // button that is dimmed and disabled.
    button->setBright(option->displayState());
    button->setEnabled(option->displayState());

    if (kiln::Label* title = button->getTitleRenderer())
    {
        // An effect needs both its flag and its colour. Nothing here switches an effect off, so a
        // false flag leaves the title as it was.
        if (option->outlineEnabled() && option->outlineColor() != nullptr)
            title->enableOutline(color4Of(*option->outlineColor()), option->outlineSize());
        if (option->shadowEnabled() && option->shadowColor() != nullptr)
            title->enableShadow(color4Of(*option->shadowColor()),
                                kiln::Size(option->shadowOffsetX(), option->shadowOffsetY()),
                                option->shadowBlurRadius());
        if (option->glowEnabled() && option->glowColor() != nullptr)
            title->enableGlow(color4Of(*option->glowColor()));
    }

    const schema::CommonNodeOption* common = option->nodeOptions();
    applyCommonOptions(button, common);

    // The size is settled after the common options so that it overrides any size set there. A
    // nine-slice button takes its own scale9Size and must first stop adapting to its content; any
    // other button takes the common size, if the table holds one.
    if (option->scale9Enable())
    {
        button->setUnifySizeEnabled(false);
        button->ignoreContentAdaptWithSize(false);
        if (const auto* insets = option->capInsets())
            button->setCapInsets(rectOf(*insets));
        if (const auto* size = option->scale9Size())
            button->setContentSize(sizeOf(*size));
    }
    else if (common != nullptr && common->size() != nullptr)
    {
        button->setContentSize(sizeOf(*common->size()));
    }
    // Repeated after the common options and the size, so that the table's display state has the
    // last word on brightness.
    button->setBright(option->displayState());

    // The letter styles are applied once font, text and size are in place. As with the effects,
    // these calls only switch a style on.
    if (kiln::Label* title = button->getTitleRenderer())
    {
        if (option->boldEnabled())
            title->enableBold();
        if (option->underlineEnabled())
            title->enableUnderline();
        if (option->italicsEnabled())
            title->enableItalics();
        if (option->strikethroughEnabled())
            title->enableStrikethrough();
    }
}

kiln::Node* ButtonReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    // A refused table returns null before any button exists. After that, applyOptions is a virtual
    // call, so a derived reader can create a plain button and still apply its own options.
    if (OptionsDocument::refuses<schema::ButtonOption>(options, "ButtonOption"))
        return nullptr;
    kiln::ui::Button* button = kiln::ui::Button::create();
    if (button != nullptr)
        applyOptions(button, options);
    return button;
}

// ---- 1.x layouts ------------------------------------------------------------------------------------------

void ButtonReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::applyJsonProperties(widget, options);
    auto* button = dynamic_cast<kiln::ui::Button*>(widget);
    if (button == nullptr)
        return;
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    // Entries 0 to 2 hold the normal, pressed and disabled image paths and entry 3 the title font.
    // The reference points into the list attached to the button, so writing to it updates the
    // button's data directly.
    std::vector<std::string>& names = installResourceNames(button, 4);
    const bool scale9 = json->getBool(options, "scale9Enable");
    button->setScale9Enabled(scale9);

    using Load = void (kiln::ui::Button::*)(const std::string&, kiln::ui::Widget::TextureResType);
    // The order of this table fixes the user-data entry of each image, so a new row must not be
    // put in front of the existing ones. The loaders are member pointers, called on the button
    // with ->*.
    const struct
    {
        const char* key;
        Load load;
    } images[] = {{"normalData", &kiln::ui::Button::loadTextureNormal},
                  {"pressedData", &kiln::ui::Button::loadTexturePressed},
                  {"disabledData", &kiln::ui::Button::loadTextureDisabled}};
    std::size_t entry = 0;
    for (const auto& [key, load] : images)
    {
        const rapidjson::Value& image = json->getObject(options, key);
        const int type = json->getInt(image, "resourceType");
        // The path is stored first and the loader reads it from the list. The index moves on in
        // the call: the pressed image is written to names[1], loaded from there, and leaves entry
        // at 2 for the disabled one.
        names[entry] = resourcePathFromJson(image, "path", type);
        (button->*load)(names[entry++], static_cast<kiln::ui::Widget::TextureResType>(type));
    }

    if (scale9)
    {
        button->setCapInsets(kiln::Rect(
            json->getFloat(options, "capInsetsX"), json->getFloat(options, "capInsetsY"),
            json->getFloat(options, "capInsetsWidth"), json->getFloat(options, "capInsetsHeight")));
        // Both keys are needed. A layout with only scale9Width keeps the size the button already
        // has, rather than getting a height made up for it.
        if (json->hasKey(options, "scale9Width") && json->hasKey(options, "scale9Height"))
            button->setContentSize(
                kiln::Size(json->getFloat(options, "scale9Width"), json->getFloat(options, "scale9Height")));
    }
    // The null fallback tells a missing key from an empty text: a missing key leaves the title
    // alone, an empty text clears it.
    if (const char* text = json->getString(options, "text", nullptr))
        button->setTitleText(text);
    // Missing components count as 255, so a layout without colour keys gets a white title. The
    // cast keeps only the low eight bits, so values are expected in the range 0 to 255.
    button->setTitleColor(kiln::Color3B(static_cast<std::uint8_t>(json->getInt(options, "textColorR", 255)),
                                        static_cast<std::uint8_t>(json->getInt(options, "textColorG", 255)),
                                        static_cast<std::uint8_t>(json->getInt(options, "textColorB", 255))));
    button->setTitleFontSize(static_cast<float>(json->getInt(options, "fontSize", 14)));
    button->setTitleFontName(json->getString(options, "fontName", ""));
    // Read back from the button, so the entry holds the name the button reports and not the raw
    // string of the layout. It must therefore follow setTitleFontName.
    names[3] = button->getTitleFontName();
    applyJsonColorProperties(widget, options);
}

void ButtonReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                         BinaryJsonNode* options)
{
    WidgetReader::applyBinaryProperties(widget, document, options);
    auto* button = dynamic_cast<kiln::ui::Button*>(widget);
    if (button == nullptr || document == nullptr)
        return;
    beginBinaryProperties(widget);
    // Members arrive one at a time and in the order of the document, while insets, size and colour
    // are each set as a whole. Their parts are collected here and applied after the loop.
    kiln::Rect insets;
    kiln::Size scale9Size;
    kiln::Color3B titleColor = kiln::Color3B::WHITE;
    forEachBinaryMember(document, options,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            // Common widget members are taken first; a name consumed there never
                            // reaches the button's own chain below.
                            if (applyCommonBinaryMember(widget, document, member))
                                return;
                            const std::string_view value = member->getValue(document);
                            if (name == "scale9Enable")
                                button->setScale9Enabled(parseBool(value));
                            else if (name == "normalData" || name == "pressedData" || name == "disabledData")
                            {
                                // The type has to be read before the path, because resolving the
                                // path depends on it.
                                const int type = resourceTypeFromBinary(document, member);
                                const std::string path = resourcePathFromBinary(document, member, type);
                                const auto texType = static_cast<kiln::ui::Widget::TextureResType>(type);
                                if (name == "normalData")
                                    button->loadTextureNormal(path, texType);
                                else if (name == "pressedData")
                                    button->loadTexturePressed(path, texType);
                                else
                                    button->loadTextureDisabled(path, texType);
                            }
                            else if (name == "text")
                                button->setTitleText(std::string(value));
                            else if (name == "fontSize")
                                button->setTitleFontSize(parseFloat(value));
                            else if (name == "fontName")
                                button->setTitleFontName(std::string(value));
                            else if (readBinaryCapInset(name, value, insets))
                                return;
                            else if (name == "scale9Width")
                                scale9Size.width = parseFloat(value);
                            else if (name == "scale9Height")
                                scale9Size.height = parseFloat(value);
                            else if (name == "textColorR")
                                titleColor.r = static_cast<std::uint8_t>(parseInt(value));
                            else if (name == "textColorG")
                                titleColor.g = static_cast<std::uint8_t>(parseInt(value));
                            else if (name == "textColorB")
                                titleColor.b = static_cast<std::uint8_t>(parseInt(value));
                        });
    endBinaryProperties(widget);
    // Asked of the button after the loop, so it does not matter whether scale9Enable came before
    // or after the insets and sizes.
    if (button->isScale9Enabled())
    {
        button->setCapInsets(insets);
        button->setContentSize(scale9Size);
    }
    // Components that never appeared are still 255: a document with only textColorR set to 0 gives
    // the colour (0, 255, 255).
    button->setTitleColor(titleColor);
}

// ---- XML form
// -------------------------------------------------------------------------------------------------

flatbuffers::Offset<flatbuffers::Table>
ButtonReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    // Without a builder nothing can be written, so the empty offset is returned.
    if (builder == nullptr)
        return {};
    flatbuffers::FlatBufferBuilder& fbb = *builder;
    const auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, fbb);

    // These views point into the XML document's own memory and are copied only when the strings
    // are created below; the document must not change in between.
    std::string_view buttonText, fontName;
    // The starting values are what an absent attribute means: size 14, an outline of 1, a visible
    // button, and every effect and style off.
    int fontSize = 14, outlineSize = 1, shadowBlurRadius = 0;
    bool scale9Enable = false, displayState = true, isLocalized = false, outlineEnabled = false;
    bool shadowEnabled = false, glowEnabled = false, bold = false, underline = false, italics = false;
    bool strikethrough = false;
    float shadowOffsetX = 2, shadowOffsetY = -2;
    // Attributes are read before the child elements because the Size element below depends on
    // scale9Enable.
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view key = attribute.name();
        if (key == "ButtonText")
            buttonText = attribute.value();
        else if (key == "FontName")
            fontName = attribute.value();
        else if (key == "FontSize")
            fontSize = xml::integer(attribute);
        else if (key == "Scale9Enable")
            scale9Enable = xml::flag(attribute);
        else if (key == "DisplayState")
            displayState = xml::flag(attribute);
        else if (key == "IsLocalized")
            isLocalized = xml::flag(attribute);
        else if (key == "OutlineEnabled")
            outlineEnabled = xml::flag(attribute);
        else if (key == "OutlineSize")
            outlineSize = xml::integer(attribute);
        else if (key == "ShadowEnabled")
            shadowEnabled = xml::flag(attribute);
        else if (key == "ShadowOffsetX")
            shadowOffsetX = xml::number(attribute);
        else if (key == "ShadowOffsetY")
            shadowOffsetY = xml::number(attribute);
        else if (key == "ShadowBlurRadius")
            shadowBlurRadius = xml::integer(attribute);
        else if (key == "GlowEnabled")
            glowEnabled = xml::flag(attribute);
        else if (key == "BoldEnabled")
            bold = xml::flag(attribute);
        else if (key == "UnderlineEnabled")
            underline = xml::flag(attribute);
        else if (key == "ItalicsEnabled")
            italics = xml::flag(attribute);
        else if (key == "StrikethroughEnabled")
            strikethrough = xml::flag(attribute);
    }

    // Absent colour components keep opaque black; the title colour is white and always opaque.
    auto colorOf = [](const pugi::xml_node& element, std::uint8_t start)
    {
        return schema::ColorValue(
            xml::byte(element.attribute("A"), 255), xml::byte(element.attribute("R"), start),
            xml::byte(element.attribute("G"), start), xml::byte(element.attribute("B"), start));
    };
    // Flatbuffers structs, with the components of a colour in the order alpha, red, green, blue.
    // They are stored inline in the table, so plain locals passed by address are enough.
    schema::SizeValue scale9Size(0, 0);
    schema::ColorValue textColor(255, 255, 255, 255), outlineColor(255, 0, 0, 0), shadowColor(255, 0, 0, 0);
    schema::ColorValue glowColor(255, 0, 0, 0);
    pugi::xml_node normalFile, pressedFile, disabledFile, fontResource;
    for (const pugi::xml_node& child : objectData.children())
    {
        const std::string_view element = child.name();
        // For a plain button the element is skipped and scale9Size stays 0 by 0; its size travels
        // in the common options instead.
        if (element == "Size" && scale9Enable)
            scale9Size =
                schema::SizeValue(xml::number(child.attribute("X")), xml::number(child.attribute("Y")));
        else if (element == "TextColor")
        {
            // Alpha is read but dropped. A TextColor with A="128" and R="10" alone becomes (255,
            // 10, 255, 255): opaque, with the missing components at white.
            const schema::ColorValue color = colorOf(child, 255);
            textColor = schema::ColorValue(255, color.r(), color.g(), color.b());
        }
        else if (element == "OutlineColor")
            outlineColor = colorOf(child, 0);
        else if (element == "ShadowColor")
            shadowColor = colorOf(child, 0);
        else if (element == "GlowColor")
            glowColor = colorOf(child, 0);
        else if (element == "NormalFileData")
            normalFile = child;
        else if (element == "PressedFileData")
            pressedFile = child;
        else if (element == "DisabledFileData")
            disabledFile = child;
        else if (element == "FontResource")
            fontResource = child;
    }

    // Strings and nested tables cannot be created while another table is being built, so all of
    // them are finished here. A file element that was not found is passed on as an empty node.
    XmlLayoutConverter* converter = XmlLayoutConverter::getInstance();
    const auto normalData = converter->createResourceRef(normalFile, fbb);
    const auto pressedData = converter->createResourceRef(pressedFile, fbb);
    const auto disabledData = converter->createResourceRef(disabledFile, fbb);
    const auto fontData = converter->createResourceRef(fontResource, fbb, /*recordSheet*/ false);
    const auto buttonTextValue = xml::createString(fbb, buttonText);
    const auto fontNameValue = xml::createString(fbb, fontName);
    const schema::RectValue capInsets = xml::capInsets(objectData);
    // The arguments are positional and many neighbours share a type, so two swapped flags would
    // still compile. Keep them in the order of the table's fields.
    return xml::asTable(schema::CreateButtonOption(
        fbb, nodeOptions, normalData, pressedData, disabledData, fontData, buttonTextValue, fontNameValue,
        fontSize, &textColor, &capInsets, &scale9Size, scale9Enable, displayState, outlineEnabled,
        &outlineColor, outlineSize, shadowEnabled, &shadowColor, shadowOffsetX, shadowOffsetY,
        shadowBlurRadius, isLocalized, glowEnabled, &glowColor, bold, underline, italics, strikethrough));
}

} // namespace kilnstudio

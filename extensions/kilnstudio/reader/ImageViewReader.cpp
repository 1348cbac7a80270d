#include "extensions/kilnstudio/reader/ImageViewReader.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextAtlas.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/reader/OldLayoutSupport.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/XmlOptionSupport.h"

namespace kilnstudio
{

namespace
{
using TextureResType = kiln::ui::Widget::TextureResType;
using xmlform::ResourceKind;

using oldlayout::widgetAs;

// The cap insets of a 1.x JSON object; `defaults` stand for missing keys.
kiln::Rect jsonCapInsets(const rapidjson::Value& options, const kiln::Rect& defaults)
{
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    return kiln::Rect(json->getFloat(options, "capInsetsX", defaults.origin.x),
                      json->getFloat(options, "capInsetsY", defaults.origin.y),
                      json->getFloat(options, "capInsetsWidth", defaults.size.width),
                      json->getFloat(options, "capInsetsHeight", defaults.size.height));
}

// Loads the image that a 1.x JSON resource object names through `load(name, texType)`, the name resolved
// by the object's "resourceType" (0 when missing).
template <typename Load> void loadJsonResource(const rapidjson::Value& options, const char* key, Load&& load)
{
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    const rapidjson::Value& resource = json->getObject(options, key);
    const int type = json->getInt(resource, "resourceType");
    load(WidgetReader::resourcePathFromJson(resource, "path", type), static_cast<TextureResType>(type));
}

// The five images of a slider in the order the 1.x forms load them, with their loaders.
struct SliderImage
{
    const char* key;
    void (kiln::ui::Slider::*load)(const std::string&, TextureResType);
};
constexpr SliderImage SliderImages[] = {
    {"barFileNameData", &kiln::ui::Slider::loadBarTexture},
    {"ballNormalData", &kiln::ui::Slider::loadSlidBallTextureNormal},
    {"ballPressedData", &kiln::ui::Slider::loadSlidBallTexturePressed},
    {"ballDisabledData", &kiln::ui::Slider::loadSlidBallTextureDisabled},
    {"progressBarData", &kiln::ui::Slider::loadProgressBarTexture},
};

const SliderImage* sliderImageNamed(std::string_view name)
{
    for (const SliderImage& image : SliderImages)
        if (name == image.key)
            return &image;
    return nullptr;
}

// A binary cell size cut toward zero; values no int holds give 0.
int cellSizeOf(float value)
{
    return std::isfinite(value) && std::fabs(value) < static_cast<float>(INT_MAX) ? static_cast<int>(value)
                                                                                  : 0;
}

void applyCommonSize(kiln::ui::Widget* widget, const schema::CommonNodeOption* common)
{
    if (common != nullptr && common->size() != nullptr)
        widget->setContentSize(sizeOf(*common->size()));
}
} // namespace

// ---- Image view
// ----------------------------------------------------------------------------------------------

ImageViewReader* ImageViewReader::getInstance()
{
    static auto* instance = new ImageViewReader();
    return instance;
}

kiln::Ref* ImageViewReader::createInstance()
{
    return getInstance();
}

void ImageViewReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::applyJsonProperties(widget, options);
    if (auto* image = widgetAs<kiln::ui::ImageView>(widget, readerName(), "image view"))
    {
        const JsonReadHelper* json = JsonReadHelper::getInstance();
        const rapidjson::Value& file = json->getObject(options, "fileNameData");
        const char* path = json->getString(file, "path");
        if (path != nullptr && *path != '\0')
        {
            const int type = json->getInt(file, "resourceType");
            image->loadTexture(resourcePathFromJson(file, "path", type), static_cast<TextureResType>(type));
        }
        const bool scale9 = json->getBool(options, "scale9Enable");
        image->setScale9Enabled(scale9);
        if (scale9)
        {
            image->setContentSize(kiln::Size(json->getFloat(options, "scale9Width", 80.f),
                                             json->getFloat(options, "scale9Height", 80.f)));
            image->setCapInsets(jsonCapInsets(options, kiln::Rect(0.f, 0.f, 1.f, 1.f)));
        }
    }
    applyJsonColorProperties(widget, options);
}

void ImageViewReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                            BinaryJsonNode* options)
{
    WidgetReader::applyBinaryProperties(widget, document, options);
    if (widget == nullptr)
        return;
    auto* image = widgetAs<kiln::ui::ImageView>(widget, readerName(), "image view");
    beginBinaryProperties(widget);
    kiln::Rect insets;
    forEachBinaryMember(
        document, options,
        [&](const BinaryJsonNode* member, std::string_view name)
        {
            if (applyCommonBinaryMember(widget, document, member) || image == nullptr)
                return;
            const char* value = member->getValue(document);
            if (name == "scale9Enable")
                image->setScale9Enabled(parseBool(value));
            else if (name == "fileNameData")
            {
                const int type = resourceTypeFromBinary(document, member);
                image->loadTexture(resourcePathFromBinary(document, member, type),
                                   static_cast<TextureResType>(type));
            }
            else if (name == "scale9Width")
                image->setContentSize(kiln::Size(parseFloat(value), image->getContentSize().height));
            else if (name == "scale9Height")
                image->setContentSize(kiln::Size(image->getContentSize().width, parseFloat(value)));
            else
                (void)readBinaryCapInset(name, value, insets);
        });
    if (image != nullptr && image->isScale9Enabled())
        image->setCapInsets(insets);
    endBinaryProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table>
ImageViewReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                      flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    const bool scale9Enabled = xml::flag(objectData.attribute("Scale9Enable"));
    const schema::RectValue capInsets = xml::capInsets(objectData);
    schema::SizeValue scale9Size(0.f, 0.f);
    const pugi::xml_node size = objectData.child("Size");
    if (scale9Enabled && size)
        scale9Size = schema::SizeValue(xml::number(size.attribute("X")), xml::number(size.attribute("Y")));
    auto fileNameData = xmlform::resourceOf(objectData.child("FileData"), *builder, ResourceKind::Typed);

    schema::ImageViewOptionBuilder option(*builder);
    option.add_nodeOptions(nodeOptions);
    option.add_fileNameData(fileNameData);
    option.add_capInsets(&capInsets);
    option.add_scale9Size(&scale9Size);
    option.add_scale9Enable(scale9Enabled);
    return flatbuffers::Offset<flatbuffers::Table>(option.Finish().o);
}

void ImageViewReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* image = dynamic_cast<kiln::ui::ImageView*>(node);
    if (image == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::ImageViewOption>(options, "ImageViewOption");
    if (option == nullptr)
        return;
    loadTexture(option->fileNameData(),
                [image](const std::string& path, TextureResType type) { image->loadTexture(path, type); });
    image->setScale9Enabled(option->scale9Enable());
    applyCommonOptions(image, option->nodeOptions());
    if (option->scale9Enable())
    {
        image->setUnifySizeEnabled(false);
        image->ignoreContentAdaptWithSize(false);
        if (const auto* size = option->scale9Size())
            image->setContentSize(sizeOf(*size));
        if (const auto* insets = option->capInsets())
            image->setCapInsets(rectOf(*insets));
    }
    else
    {
        applyCommonSize(image, option->nodeOptions());
    }
}

kiln::Node* ImageViewReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::ImageViewOption>(options, "ImageViewOption"))
        return nullptr;
    kiln::ui::ImageView* image = kiln::ui::ImageView::create();
    if (image != nullptr)
        applyOptions(image, options);
    return image;
}

// ---- Loading bar
// ---------------------------------------------------------------------------------------------

LoadingBarReader* LoadingBarReader::getInstance()
{
    static auto* instance = new LoadingBarReader();
    return instance;
}

kiln::Ref* LoadingBarReader::createInstance()
{
    return getInstance();
}

void LoadingBarReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    using Direction = kiln::ui::LoadingBar::Direction;
    WidgetReader::applyJsonProperties(widget, options);
    if (auto* bar = widgetAs<kiln::ui::LoadingBar>(widget, readerName(), "loading bar"))
    {
        const JsonReadHelper* json = JsonReadHelper::getInstance();
        loadJsonResource(options, "textureData",
                         [bar](const std::string& name, TextureResType type)
                         { bar->loadTexture(name, type); });
        const bool scale9 = json->getBool(options, "scale9Enable");
        bar->setScale9Enabled(scale9);
        const kiln::Rect insets = jsonCapInsets(options, kiln::Rect(0.f, 0.f, 1.f, 1.f));
        if (scale9)
            bar->setCapInsets(insets);
        bar->setContentSize(kiln::Size(json->getFloat(options, "width"), json->getFloat(options, "height")));
        bar->setDirection(json->getInt(options, "direction") == 1 ? Direction::RIGHT : Direction::LEFT);
        bar->setPercent(static_cast<float>(json->getInt(options, "percent", 100)));
    }
    applyJsonColorProperties(widget, options);
}

void LoadingBarReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                             BinaryJsonNode* options)
{
    using Direction = kiln::ui::LoadingBar::Direction;
    WidgetReader::applyBinaryProperties(widget, document, options);
    if (widget == nullptr)
        return;
    auto* bar = widgetAs<kiln::ui::LoadingBar>(widget, readerName(), "loading bar");
    beginBinaryProperties(widget);
    int percent = bar != nullptr ? static_cast<int>(bar->getPercent()) : 0;
    kiln::Rect insets;
    forEachBinaryMember(document, options,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            if (applyCommonBinaryMember(widget, document, member) || bar == nullptr)
                                return;
                            const char* value = member->getValue(document);
                            if (name == "scale9Enable")
                                bar->setScale9Enabled(parseBool(value));
                            else if (name == "textureData")
                            {
                                const int type = resourceTypeFromBinary(document, member);
                                bar->loadTexture(resourcePathFromBinary(document, member, type),
                                                 static_cast<TextureResType>(type));
                            }
                            else if (name == "direction")
                                bar->setDirection(parseInt(value) == 1 ? Direction::RIGHT : Direction::LEFT);
                            else if (name == "percent")
                                percent = parseInt(value);
                            else
                                (void)readBinaryCapInset(name, value, insets);
                        });
    if (bar != nullptr)
    {
        if (bar->isScale9Enabled())
            bar->setCapInsets(insets);
        bar->setPercent(static_cast<float>(percent));
    }
    endBinaryProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table>
LoadingBarReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                       flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    int direction = 0;
    int percent = 80;
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view name = attribute.name();
        if (name == "ProgressType")
            direction = std::string_view(attribute.value()) == "Left_To_Right" ? 0 : 1;
        else if (name == "ProgressInfo")
            percent = xml::integer(attribute);
    }
    auto textureData = xmlform::resourceOf(objectData.child("ImageFileData"), *builder, ResourceKind::Typed);

    schema::LoadingBarOptionBuilder option(*builder);
    option.add_nodeOptions(nodeOptions);
    option.add_textureData(textureData);
    option.add_percent(percent);
    option.add_direction(direction);
    return flatbuffers::Offset<flatbuffers::Table>(option.Finish().o);
}

void LoadingBarReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    using Direction = kiln::ui::LoadingBar::Direction;
    auto* bar = dynamic_cast<kiln::ui::LoadingBar*>(node);
    if (bar == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::LoadingBarOption>(options, "LoadingBarOption");
    if (option == nullptr)
        return;
    loadTexture(
        option->textureData(),
        [bar](const std::string& path, TextureResType type) { bar->loadTexture(path, type); }, true);
    bar->setDirection(option->direction() == 1 ? Direction::RIGHT : Direction::LEFT);
    bar->setPercent(static_cast<float>(option->percent()));
    applyCommonOptions(bar, option->nodeOptions());
}

kiln::Node* LoadingBarReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::LoadingBarOption>(options, "LoadingBarOption"))
        return nullptr;
    kiln::ui::LoadingBar* bar = kiln::ui::LoadingBar::create();
    if (bar != nullptr)
        applyOptions(bar, options);
    return bar;
}

// ---- Slider
// --------------------------------------------------------------------------------------------------

SliderReader* SliderReader::getInstance()
{
    static auto* instance = new SliderReader();
    return instance;
}

kiln::Ref* SliderReader::createInstance()
{
    return getInstance();
}

void SliderReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::applyJsonProperties(widget, options);
    if (auto* slider = widgetAs<kiln::ui::Slider>(widget, readerName(), "slider"))
    {
        const JsonReadHelper* json = JsonReadHelper::getInstance();
        const bool scale9 = json->getBool(options, "scale9Enable");
        slider->setScale9Enabled(scale9);
        slider->setPercent(json->getInt(options, "percent"));
        const float length = json->getFloat(options, "length", 290.f);
        for (const SliderImage& image : SliderImages)
        {
            loadJsonResource(options, image.key,
                             [slider, &image](const std::string& name, TextureResType type)
                             { (slider->*image.load)(name, type); });
            // The bar comes first; the nine-slice width follows it.
            if (scale9 && &image == &SliderImages[0])
                slider->setContentSize(kiln::Size(length, slider->getContentSize().height));
        }
    }
    applyJsonColorProperties(widget, options);
}

void SliderReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                         BinaryJsonNode* options)
{
    if (widget == nullptr)
        return;
    auto* slider = widgetAs<kiln::ui::Slider>(widget, readerName(), "slider");
    beginBinaryProperties(widget);
    int percent = slider != nullptr ? slider->getPercent() : 0;
    float length = 0.f;
    forEachBinaryMember(document, options,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            if (applyCommonBinaryMember(widget, document, member) || slider == nullptr)
                                return;
                            const char* value = member->getValue(document);
                            if (name == "scale9Enable")
                                slider->setScale9Enabled(parseBool(value));
                            else if (name == "percent")
                                percent = parseInt(value);
                            else if (name == "length")
                                length = parseFloat(value);
                            else if (const SliderImage* image = sliderImageNamed(name))
                            {
                                const int type = resourceTypeFromBinary(document, member);
                                (slider->*image->load)(resourcePathFromBinary(document, member, type),
                                                       static_cast<TextureResType>(type));
                            }
                        });
    if (slider != nullptr)
    {
        if (slider->isScale9Enabled())
            slider->setContentSize(kiln::Size(length, slider->getContentSize().height));
        slider->setPercent(percent);
    }
    endBinaryProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table>
SliderReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    bool displayState = true;
    int percent = 0;
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view name = attribute.name();
        if (name == "DisplayState")
            displayState = xml::flag(attribute);
        else if (name == "PercentInfo")
            percent = xml::integer(attribute);
    }
    auto image = [&objectData, builder](const char* element)
    { return xmlform::resourceOf(objectData.child(element), *builder, ResourceKind::Typed); };
    auto bar = image("BackGroundData");
    auto ballNormal = image("BallNormalData");
    auto ballPressed = image("BallPressedData");
    auto ballDisabled = image("BallDisabledData");
    auto progressBar = image("ProgressBarData");

    schema::SliderOptionBuilder option(*builder);
    option.add_nodeOptions(nodeOptions);
    option.add_barFileNameData(bar);
    option.add_ballNormalData(ballNormal);
    option.add_ballPressedData(ballPressed);
    option.add_ballDisabledData(ballDisabled);
    option.add_progressBarData(progressBar);
    option.add_percent(percent);
    option.add_displayState(displayState);
    return flatbuffers::Offset<flatbuffers::Table>(option.Finish().o);
}

void SliderReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* slider = dynamic_cast<kiln::ui::Slider*>(node);
    if (slider == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::SliderOption>(options, "SliderOption");
    if (option == nullptr)
        return;
    const int percent = option->percent();
    loadTexture(option->barFileNameData(), [slider](const std::string& path, TextureResType type)
                { slider->loadBarTexture(path, type); });
    loadTexture(option->ballNormalData(), [slider](const std::string& path, TextureResType type)
                { slider->loadSlidBallTextureNormal(path, type); });
    loadTexture(option->ballPressedData(), [slider](const std::string& path, TextureResType type)
                { slider->loadSlidBallTexturePressed(path, type); });
    loadTexture(option->ballDisabledData(), [slider](const std::string& path, TextureResType type)
                { slider->loadSlidBallTextureDisabled(path, type); });
    loadTexture(option->progressBarData(), [slider](const std::string& path, TextureResType type)
                { slider->loadProgressBarTexture(path, type); });
    slider->setBright(option->displayState());
    slider->setEnabled(option->displayState());
    applyCommonOptions(slider, option->nodeOptions());
    slider->setPercent(percent);
}

kiln::Node* SliderReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::SliderOption>(options, "SliderOption"))
        return nullptr;
    kiln::ui::Slider* slider = kiln::ui::Slider::create();
    if (slider != nullptr)
        applyOptions(slider, options);
    return slider;
}

// ---- Text atlas
// ----------------------------------------------------------------------------------------------

TextAtlasReader* TextAtlasReader::getInstance()
{
    static auto* instance = new TextAtlasReader();
    return instance;
}

kiln::Ref* TextAtlasReader::createInstance()
{
    return getInstance();
}

void TextAtlasReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::applyJsonProperties(widget, options);
    if (auto* atlas = widgetAs<kiln::ui::TextAtlas>(widget, readerName(), "text atlas"))
    {
        const JsonReadHelper* json = JsonReadHelper::getInstance();
        const rapidjson::Value& charMap = json->getObject(options, "charMapFileData");
        const char* path = json->getString(charMap, "path");
        // Only a character map of its own file, and only one the object names.
        if (json->getInt(charMap, "resourceType") == 0 && path != nullptr)
            atlas->setProperty(
                json->getString(options, "stringValue", "12345678"),
                GUIReader::getInstance()->getFilePath() + path, json->getInt(options, "itemWidth", 24),
                json->getInt(options, "itemHeight", 32), json->getString(options, "startCharMap", ""));
    }
    applyJsonColorProperties(widget, options);
}

void TextAtlasReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                            BinaryJsonNode* options)
{
    if (widget == nullptr)
        return;
    auto* atlas = widgetAs<kiln::ui::TextAtlas>(widget, readerName(), "text atlas");
    beginBinaryProperties(widget);
    std::string text;
    std::string charMap;
    std::string startChar;
    // Cells default to those of the JSON form when the object names no size.
    int itemWidth = 24;
    int itemHeight = 32;
    forEachBinaryMember(document, options,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            if (applyCommonBinaryMember(widget, document, member) || atlas == nullptr)
                                return;
                            const char* value = member->getValue(document);
                            if (name == "stringValue")
                                text = value;
                            else if (name == "charMapFileData")
                            {
                                charMap = resourcePathFromBinary(document, member,
                                                                 resourceTypeFromBinary(document, member));
                            }
                            else if (name == "itemWidth")
                                itemWidth = cellSizeOf(parseFloat(value));
                            else if (name == "itemHeight")
                                itemHeight = cellSizeOf(parseFloat(value));
                            else if (name == "startCharMap")
                                startChar = value;
                        });
    if (atlas != nullptr)
        atlas->setProperty(text, charMap, itemWidth, itemHeight, startChar);
    endBinaryProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table>
TextAtlasReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                      flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    std::string_view text = "0123456789";
    std::string_view startChar = "";
    int itemWidth = 0;
    int itemHeight = 0;
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view name = attribute.name();
        if (name == "LabelText")
            text = attribute.value();
        else if (name == "StartChar")
            startChar = attribute.value();
        else if (name == "CharWidth")
            itemWidth = xml::integer(attribute);
        else if (name == "CharHeight")
            itemHeight = xml::integer(attribute);
    }
    // The character map is always a file of its own.
    auto charMap =
        xmlform::resourceOf(objectData.child("LabelAtlasFileImage_CNB"), *builder, ResourceKind::FileOnly);
    auto stringValue = builder->CreateString(text.data(), text.size());
    auto startCharMap = builder->CreateString(startChar.data(), startChar.size());

    schema::TextAtlasOptionBuilder option(*builder);
    option.add_nodeOptions(nodeOptions);
    option.add_charMapFileData(charMap);
    option.add_stringValue(stringValue);
    option.add_startCharMap(startCharMap);
    option.add_itemWidth(itemWidth);
    option.add_itemHeight(itemHeight);
    return flatbuffers::Offset<flatbuffers::Table>(option.Finish().o);
}

void TextAtlasReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* atlas = dynamic_cast<kiln::ui::TextAtlas*>(node);
    if (atlas == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::TextAtlasOption>(options, "TextAtlasOption");
    if (option == nullptr)
        return;
    // Only an image file of its own: a character map given as a frame is not shown.
    const Resource charMap(option->charMapFileData());
    if (charMap.type == 0 && fileExists(charMap.path))
        atlas->setProperty(stringOf(option->stringValue()), charMap.path, option->itemWidth(),
                           option->itemHeight(), stringOf(option->startCharMap()));
    applyCommonOptions(atlas, option->nodeOptions());
    atlas->ignoreContentAdaptWithSize(true);
}

kiln::Node* TextAtlasReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::TextAtlasOption>(options, "TextAtlasOption"))
        return nullptr;
    kiln::ui::TextAtlas* atlas = kiln::ui::TextAtlas::create();
    if (atlas != nullptr)
        applyOptions(atlas, options);
    return atlas;
}

} // namespace kilnstudio

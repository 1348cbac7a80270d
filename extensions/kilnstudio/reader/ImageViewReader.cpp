#include "extensions/kilnstudio/reader/ImageViewReader.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextAtlas.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/XmlOptionSupport.h"

namespace kilnstudio
{

namespace
{
using TextureResType = kiln::ui::Widget::TextureResType;
using xmlform::flagOf;
using xmlform::floatOf;
using xmlform::intOf;
using xmlform::ResourceKind;

void applyCommonSize(kiln::ui::Widget* widget, const schema::CommonNodeOption* common)
{
    if (common != nullptr && common->size() != nullptr)
        widget->setContentSize(sizeOf(*common->size()));
}
} // namespace

// ---- Image view ----------------------------------------------------------------------------------------------

ImageViewReader* ImageViewReader::getInstance()
{
    static auto* instance = new ImageViewReader();
    return instance;
}

kiln::Ref* ImageViewReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table> ImageViewReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                                                              flatbuffers::FlatBufferBuilder* builder)
{
    auto nodeOptions = xmlform::widgetOptionsOf(objectData, *builder);
    bool scale9Enabled = false;
    float insets[4] = {0.f, 0.f, 0.f, 0.f}; // x, y, width, height
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view name = attribute.name();
        if (name == "Scale9Enable")
            scale9Enabled = flagOf(attribute);
        else if (name == "Scale9OriginX")
            insets[0] = floatOf(attribute);
        else if (name == "Scale9OriginY")
            insets[1] = floatOf(attribute);
        else if (name == "Scale9Width")
            insets[2] = floatOf(attribute);
        else if (name == "Scale9Height")
            insets[3] = floatOf(attribute);
    }
    schema::SizeValue scale9Size(0.f, 0.f);
    const pugi::xml_node size = objectData.child("Size");
    if (scale9Enabled && size)
        scale9Size = schema::SizeValue(floatOf(size.attribute("X")), floatOf(size.attribute("Y")));
    auto fileNameData = xmlform::resourceOf(objectData.child("FileData"), *builder, ResourceKind::Typed);
    const schema::RectValue capInsets(insets[0], insets[1], insets[2], insets[3]);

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

// ---- Loading bar ---------------------------------------------------------------------------------------------

LoadingBarReader* LoadingBarReader::getInstance()
{
    static auto* instance = new LoadingBarReader();
    return instance;
}

kiln::Ref* LoadingBarReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table> LoadingBarReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                                                               flatbuffers::FlatBufferBuilder* builder)
{
    auto nodeOptions = xmlform::widgetOptionsOf(objectData, *builder);
    int direction = 0;
    int percent = 80;
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view name = attribute.name();
        if (name == "ProgressType")
            direction = std::string_view(attribute.value()) == "Left_To_Right" ? 0 : 1;
        else if (name == "ProgressInfo")
            percent = intOf(attribute);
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
        option->textureData(), [bar](const std::string& path, TextureResType type) { bar->loadTexture(path, type); },
        true);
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

// ---- Slider --------------------------------------------------------------------------------------------------

SliderReader* SliderReader::getInstance()
{
    static auto* instance = new SliderReader();
    return instance;
}

kiln::Ref* SliderReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table> SliderReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                                                           flatbuffers::FlatBufferBuilder* builder)
{
    auto nodeOptions = xmlform::widgetOptionsOf(objectData, *builder);
    bool displayState = true;
    int percent = 0;
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view name = attribute.name();
        if (name == "DisplayState")
            displayState = flagOf(attribute);
        else if (name == "PercentInfo")
            percent = intOf(attribute);
    }
    auto image = [&objectData, builder](const char* element) {
        return xmlform::resourceOf(objectData.child(element), *builder, ResourceKind::Typed);
    };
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
    loadTexture(option->barFileNameData(),
                [slider](const std::string& path, TextureResType type) { slider->loadBarTexture(path, type); });
    loadTexture(option->ballNormalData(), [slider](const std::string& path, TextureResType type) {
        slider->loadSlidBallTextureNormal(path, type);
    });
    loadTexture(option->ballPressedData(), [slider](const std::string& path, TextureResType type) {
        slider->loadSlidBallTexturePressed(path, type);
    });
    loadTexture(option->ballDisabledData(), [slider](const std::string& path, TextureResType type) {
        slider->loadSlidBallTextureDisabled(path, type);
    });
    loadTexture(option->progressBarData(), [slider](const std::string& path, TextureResType type) {
        slider->loadProgressBarTexture(path, type);
    });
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

// ---- Text atlas ----------------------------------------------------------------------------------------------

TextAtlasReader* TextAtlasReader::getInstance()
{
    static auto* instance = new TextAtlasReader();
    return instance;
}

kiln::Ref* TextAtlasReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table> TextAtlasReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                                                              flatbuffers::FlatBufferBuilder* builder)
{
    auto nodeOptions = xmlform::widgetOptionsOf(objectData, *builder);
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
            itemWidth = intOf(attribute);
        else if (name == "CharHeight")
            itemHeight = intOf(attribute);
    }
    // The character map is always a file of its own.
    auto charMap = xmlform::resourceOf(objectData.child("LabelAtlasFileImage_CNB"), *builder, ResourceKind::FileOnly);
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
        atlas->setProperty(stringOf(option->stringValue()), charMap.path, option->itemWidth(), option->itemHeight(),
                           stringOf(option->startCharMap()));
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

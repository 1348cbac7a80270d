#include "extensions/kilnstudio/reader/ImageViewReader.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextAtlas.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

namespace
{
using TextureResType = kiln::ui::Widget::TextureResType;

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

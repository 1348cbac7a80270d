#include "extensions/kilnstudio/reader/ButtonReader.h"

#include "engine/2d/Label.h"
#include "engine/ui/Button.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

ButtonReader* ButtonReader::getInstance()
{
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
        [button](const std::string& path, TextureResType type) { button->loadTextureNormal(path, type); }, true);
    loadTexture(option->pressedFileData(),
                [button](const std::string& path, TextureResType type) { button->loadTexturePressed(path, type); });
    loadTexture(option->disabledFileData(),
                [button](const std::string& path, TextureResType type) { button->loadTextureDisabled(path, type); });

    button->setTitleText(localizedText(option->buttonText(), option->isLocalized()));
    if (const auto* color = option->textColor())
        button->setTitleColor(color3Of(*color));
    button->setTitleFontName(stringOf(option->fontName()));
    const Resource font(option->fontResource());
    if (fileExists(font.path))
        button->setTitleFontName(font.path);
    button->setTitleFontSize(static_cast<float>(option->fontSize()));
    button->setBright(option->displayState());
    button->setEnabled(option->displayState());

    if (kiln::Label* title = button->getTitleRenderer())
    {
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
    button->setBright(option->displayState());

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
    if (OptionsDocument::refuses<schema::ButtonOption>(options, "ButtonOption"))
        return nullptr;
    kiln::ui::Button* button = kiln::ui::Button::create();
    if (button != nullptr)
        applyOptions(button, options);
    return button;
}

} // namespace kilnstudio

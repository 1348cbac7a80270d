// The push button: its three images, title, nine-slice scaling, press-state looks with the zoom, and
// cloning.

#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/PropertyActions.h"
#include "engine/base/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Scale9Sprite.h"

namespace kiln::ui
{

namespace
{

// The title's z of -1 is above the images' -2, so the text is drawn over whichever image shows.
// The three images share one z and one tag: visibility decides between them, and a lookup by tag
// cannot tell them apart.
constexpr int IMAGE_Z = -2;
constexpr int TITLE_Z = -1;
constexpr int RENDERER_TAG = -1;
constexpr float ZOOM_DURATION = 0.05f;

// The record is built during static initialization, before main, so its lambda only stores how to
// make a button and runs nothing of the engine yet.
const ObjectFactory::TypeRecord s_buttonType("Button", [] { return static_cast<Ref*>(Button::create()); });

// Works on its own copy, byte by byte. The lambda takes unsigned char because std::tolower is
// undefined for negative values, which a plain char holds for non-ASCII bytes.
std::string lowerCased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

Button* Button::create()
{
    // Construction and init are separate steps so that init can fail. Until autorelease is called
    // no pool knows the object, so the failure path has to delete it directly.
    auto* button = new Button();
    if (!button->init())
    {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType)
{
    auto* button = new Button();
    if (!button->init(normalImage, selectedImage, disableImage, texType))
    {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button::Button()
{
    setTouchEnabled(true);
}

std::string Button::getDescription() const
{
    return "Button";
}

bool Button::init()
{
    return Widget::init();
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& disableImage, TextureResType texType)
{
    // The base comes first because loading writes straight into the three renderers without a null
    // check, and they must exist by then.
    const bool result = Widget::init();
    if (result)
        loadTextures(normalImage, selectedImage, disableImage, texType);
    return result;
}

void Button::initRenderer()
{
    // All three start as SIMPLE to match _scale9Enabled being false. setScale9Enabled returns
    // early when its flag is unchanged, so it would not correct a different starting mode.
    _buttonNormalRenderer = Scale9Sprite::create();
    _buttonClickedRenderer = Scale9Sprite::create();
    _buttonDisabledRenderer = Scale9Sprite::create();
    _buttonClickedRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    _buttonNormalRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    _buttonDisabledRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_buttonNormalRenderer, IMAGE_Z, RENDERER_TAG);
    addProtectedChild(_buttonClickedRenderer, IMAGE_Z, RENDERER_TAG);
    addProtectedChild(_buttonDisabledRenderer, IMAGE_Z, RENDERER_TAG);
}

// ---- Images ---------------------------------------------------------------------------------------------

void Button::loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType)
{
    // An empty name clears the image instead of keeping the last one. The setup step that follows
    // then reads the size of the cleared renderer and marks the image as not loaded.
    if (name.empty())
    {
        renderer->resetRender();
        return;
    }
    switch (texType)
    {
    case TextureResType::LOCAL:
        (void)renderer->initWithFile(name); // a failed load is logged; the renderer stays as it was left
        break;
    case TextureResType::PLIST:
        (void)renderer->initWithSpriteFrameName(name); // likewise
        break;
    }
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType)
{
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType)
{
    _normalFileName = normal;
    _normalTexType = texType;
    loadInto(_buttonNormalRenderer, normal, texType);
    // A button of fixed size that has no size yet adopts that of its image: a 100 x 40 image makes
    // the custom size 100 x 40. A later 200 x 80 image leaves it alone, since it is no longer
    // zero.
    if (!_ignoreSize && _customSize.equals(Size::ZERO))
        _customSize = _buttonNormalRenderer->getContentSize();
    setupNormalTexture(!normal.empty());
}

void Button::setupNormalTexture(bool textureLoaded)
{
    // Shared by loading and cloning, so it takes the size from the renderer and not from a file.
    // Normally the image size is offered as the new content size. With _unifySize the larger of
    // title and image is used, and a nine-slice button is not resized here, because its size is
    // the custom one.
    _normalTextureSize = _buttonNormalRenderer->getContentSize();
    updateChildrenDisplayedRGBA();
    if (!_unifySize)
        updateContentSizeWithTextureSize(_normalTextureSize);
    else if (!_scale9Enabled)
        updateContentSizeWithTextureSize(getNormalSize());
    _normalTextureLoaded = textureLoaded;
    // The renderer is not fitted here; the flag leaves that to the next adaptRenderers.
    _normalTextureAdaptDirty = true;
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType)
{
    _clickedFileName = selected;
    _pressedTexType = texType;
    loadInto(_buttonClickedRenderer, selected, texType);
    setupPressedTexture(!selected.empty());
}

void Button::setupPressedTexture(bool textureLoaded)
{
    // Unlike the normal image, the pressed and disabled ones do not resize the button; they are
    // later fitted to the size it has.
    _pressedTextureSize = _buttonClickedRenderer->getContentSize();
    updateChildrenDisplayedRGBA();
    _pressedTextureLoaded = textureLoaded;
    _pressedTextureAdaptDirty = true;
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType)
{
    _disabledFileName = disabled;
    _disabledTexType = texType;
    loadInto(_buttonDisabledRenderer, disabled, texType);
    setupDisabledTexture(!disabled.empty());
}

void Button::setupDisabledTexture(bool textureLoaded)
{
    _disabledTextureSize = _buttonDisabledRenderer->getContentSize();
    updateChildrenDisplayedRGBA();
    _disabledTextureLoaded = textureLoaded;
    _disabledTextureAdaptDirty = true;
}

void Button::setCapInsets(const Rect& capInsets)
{
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const Rect& capInsets)
{
    // The insets are limited by the size of the current texture, so the image has to be loaded
    // first. They are stored even while nine-slice is off, and setScale9Enabled hands them to the
    // renderer when it is turned on.
    _capInsetsNormal = Helper::restrictCapInsetRect(capInsets, _normalTextureSize);
    if (_scale9Enabled)
        _buttonNormalRenderer->setCapInsets(_capInsetsNormal);
}

void Button::setCapInsetsPressedRenderer(const Rect& capInsets)
{
    _capInsetsPressed = Helper::restrictCapInsetRect(capInsets, _pressedTextureSize);
    if (_scale9Enabled)
        _buttonClickedRenderer->setCapInsets(_capInsetsPressed);
}

void Button::setCapInsetsDisabledRenderer(const Rect& capInsets)
{
    _capInsetsDisabled = Helper::restrictCapInsetRect(capInsets, _disabledTextureSize);
    if (_scale9Enabled)
        _buttonDisabledRenderer->setCapInsets(_capInsetsDisabled);
}

void Button::setScale9Enabled(bool enabled)
{
    if (enabled == _scale9Enabled)
        return;
    _scale9Enabled = enabled;
    const auto type = enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE;
    _buttonNormalRenderer->setRenderingType(type);
    _buttonClickedRenderer->setRenderingType(type);
    _buttonDisabledRenderer->setRenderingType(type);
    // _prevIgnoreSize is the last choice that ignoreContentAdaptWithSize accepted, passed on here
    // because nine-slice scaling restricts that choice.
    adaptIgnoreSizeToScale9(enabled, _prevIgnoreSize);
    // The setters skip the renderers while nine-slice is off, so the stored insets are applied
    // again now that the flag has its new value.
    setCapInsetsNormalRenderer(_capInsetsNormal);
    setCapInsetsPressedRenderer(_capInsetsPressed);
    setCapInsetsDisabledRenderer(_capInsetsDisabled);
    // The remembered style is dropped before setBright, so the look is chosen afresh for the
    // changed renderers.
    _brightStyle = BrightStyle::NONE;
    setBright(_bright);
    _normalTextureAdaptDirty = true;
    _pressedTextureAdaptDirty = true;
    _disabledTextureAdaptDirty = true;
}

// ---- Press states ---------------------------------------------------------------------------------------

void Button::onPressStateChangedToNormal()
{
    _buttonNormalRenderer->setVisible(true);
    _buttonClickedRenderer->setVisible(false);
    _buttonDisabledRenderer->setVisible(false);
    // Undoes the grey that the disabled look puts on this same renderer when there is no disabled
    // image.
    _buttonNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    if (_pressedTextureLoaded)
    {
        // With a pressed image and the zoom off, pressing only swapped the images and scaled
        // nothing, so there is no scale to undo.
        if (!_pressedActionEnabled)
            return;
        _buttonNormalRenderer->stopAllActions();
        _buttonClickedRenderer->stopAllActions();
        _buttonNormalRenderer->setScale(1.0f);
        _buttonClickedRenderer->setScale(1.0f);
        if (_titleRenderer != nullptr)
        {
            _titleRenderer->stopAllActions();
            // The images snap back to scale 1, while the title shrinks back over ZOOM_DURATION
            // when _unifySize is set and snaps otherwise.
            if (_unifySize)
                _titleRenderer->runAction(ScaleTo::create(ZOOM_DURATION, 1.0f, 1.0f));
            else
                _titleRenderer->setScale(1.0f, 1.0f);
        }
        return;
    }
    // Without a pressed image the press zoomed the normal image and the title at once, whatever
    // _pressedActionEnabled says, so both are reset here unconditionally.
    _buttonNormalRenderer->stopAllActions();
    _buttonNormalRenderer->setScale(1.0f);
    if (_titleRenderer != nullptr)
    {
        _titleRenderer->stopAllActions();
        _titleRenderer->setScale(1.0f, 1.0f);
    }
}

void Button::onPressStateChangedToPressed()
{
    _buttonNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    // _zoomScale is the growth, not the final factor: the default 0.1 gives 1.1, so an image 100
    // wide is drawn 110 wide while pressed.
    const float zoom = 1.0f + _zoomScale;
    if (_pressedTextureLoaded)
    {
        _buttonNormalRenderer->setVisible(false);
        _buttonClickedRenderer->setVisible(true);
        _buttonDisabledRenderer->setVisible(false);
        if (!_pressedActionEnabled)
            return;
        // Running actions are stopped first, or a ScaleTo left from an earlier press would keep
        // changing the scale against the new one.
        _buttonNormalRenderer->stopAllActions();
        _buttonClickedRenderer->stopAllActions();
        _buttonClickedRenderer->runAction(ScaleTo::create(ZOOM_DURATION, zoom, zoom));
        // The normal image is hidden at this point, so it takes the zoom at once; only the visible
        // pressed image and the title are animated.
        _buttonNormalRenderer->setScale(zoom, zoom);
        if (_titleRenderer != nullptr)
        {
            _titleRenderer->stopAllActions();
            _titleRenderer->runAction(ScaleTo::create(ZOOM_DURATION, zoom, zoom));
        }
        return;
    }
    // Without a pressed image the normal one must stay visible and carry the zoom itself. The
    // pressed renderer is shown too, but has no image to draw.
    _buttonNormalRenderer->setVisible(true);
    _buttonClickedRenderer->setVisible(true);
    _buttonDisabledRenderer->setVisible(false);
    _buttonNormalRenderer->stopAllActions();
    _buttonNormalRenderer->setScale(zoom, zoom);
    if (_titleRenderer != nullptr)
    {
        _titleRenderer->stopAllActions();
        _titleRenderer->setScale(zoom, zoom);
    }
}

void Button::onPressStateChangedToDisabled()
{
    // A disabled image replaces the normal one; without it the normal image turns grey. With
    // neither, only the pressed renderer is hidden and the scales are reset.
    if (_disabledTextureLoaded)
    {
        _buttonNormalRenderer->setVisible(false);
        _buttonDisabledRenderer->setVisible(true);
    }
    else if (_normalTextureLoaded)
    {
        _buttonNormalRenderer->setState(Scale9Sprite::State::GRAY);
    }
    _buttonClickedRenderer->setVisible(false);
    _buttonNormalRenderer->setScale(1.0f);
    _buttonClickedRenderer->setScale(1.0f);
}

// ---- Title ----------------------------------------------------------------------------------------------

void Button::createTitleRenderer()
{
    // Made on the first title operation that needs it, so a button without a title has no label.
    // The centred anchor lets updateTitleLocation place the text by the middle of the button.
    _titleRenderer = Label::create();
    _titleRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_titleRenderer, TITLE_Z, RENDERER_TAG);
}

void Button::updateTitleLocation()
{
    // For a content size of 200 x 80 the title's centre goes to (100, 40).
    if (_titleRenderer != nullptr)
        _titleRenderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

void Button::updateContentSize()
{
    if (_unifySize)
    {
        // This calls the setter of ProtectedNode and so passes over the one of Widget;
        // onSizeChanged is therefore called by hand, to move the title and mark the renderers for
        // fitting.
        ProtectedNode::setContentSize(_scale9Enabled ? _customSize : getNormalSize());
        onSizeChanged();
        return;
    }
    // A button of fixed size keeps it, however long the title gets.
    if (_ignoreSize)
        setContentSize(getVirtualRendererSize());
}

void Button::setTitleText(const std::string& text)
{
    // An unchanged text costs nothing. As a missing title reads as empty, setting an empty text on
    // a new button does not create a label.
    if (text == getTitleText())
        return;
    if (_titleRenderer == nullptr)
        createTitleRenderer();
    // A label without a usable font size gets 12 before it receives the text.
    if (_titleRenderer->getRenderingFontSize() <= 0.0f)
        setTitleFontSize(12.0f);
    _titleRenderer->setString(text);
    updateContentSize();
    // Called even though onSizeChanged does the same: when the content size stays as it was,
    // nothing else would centre a newly made label.
    updateTitleLocation();
}

std::string Button::getTitleText() const
{
    return _titleRenderer != nullptr ? _titleRenderer->getString() : std::string();
}

void Button::setTitleFontSize(float size)
{
    if (_titleRenderer == nullptr)
        createTitleRenderer();
    // How the size is applied depends on the kind of font. A bitmap font ignores the request and
    // leaves the button's size alone.
    switch (_titleRenderer->getLabelType())
    {
    case Label::LabelType::STRING_TEXTURE:
        _titleRenderer->setSystemFontSize(size);
        break;
    case Label::LabelType::TTF:
    {
        // The configuration is copied, changed in one field and set again, so the font file and
        // the other settings survive.
        TTFConfig config = _titleRenderer->getTTFConfig();
        config.fontSize = size;
        (void)_titleRenderer->setTTFConfig(config); // a font that fails keeps the label as it was
        break;
    }
    case Label::LabelType::BMFONT:
        return;
    case Label::LabelType::CHARMAP:
        break;
    }
    updateContentSize();
}

float Button::getTitleFontSize() const
{
    return _titleRenderer != nullptr ? _titleRenderer->getRenderingFontSize() : -1.0f;
}

void Button::setTitleColor(const Color3B& color)
{
    if (_titleRenderer == nullptr)
        createTitleRenderer();
    // The button's title colour has no alpha: it is set as opaque here, and getTitleColor drops
    // the alpha again.
    _titleRenderer->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const
{
    if (_titleRenderer == nullptr)
        return Color3B::WHITE;
    const Color4B& color = _titleRenderer->getTextColor();
    return Color3B(color.r, color.g, color.b);
}

void Button::setTitleFontName(const std::string& fontName)
{
    if (_titleRenderer == nullptr)
        createTitleRenderer();
    // Whether the file exists decides between a font file and a system font, so a mistyped path is
    // taken as a system font name. "fonts/Main.FNT" is lowered before the test and counts as a
    // bitmap font.
    if (FileUtils::getInstance()->isFileExist(fontName))
    {
        if (lowerCased(fontName).find(".fnt") != std::string::npos)
        {
            (void)_titleRenderer->setBMFontFilePath(fontName); // a bad font file keeps the label as it was
        }
        else
        {
            TTFConfig config = _titleRenderer->getTTFConfig();
            config.fontFilePath = fontName;
            (void)_titleRenderer->setTTFConfig(config); // likewise
        }
    }
    else
    {
        _titleRenderer->setSystemFontName(fontName);
    }
    // Kept because getTitleFontName answers with it for a bitmap font; for the other kinds it asks
    // the label.
    _fontName = fontName;
    updateContentSize();
}

std::string Button::getTitleFontName() const
{
    if (_titleRenderer == nullptr)
        return {};
    switch (_titleRenderer->getLabelType())
    {
    case Label::LabelType::TTF:
        return _titleRenderer->getTTFConfig().fontFilePath;
    case Label::LabelType::BMFONT:
        return _fontName;
    case Label::LabelType::STRING_TEXTURE:
        return _titleRenderer->getSystemFontName();
    default:
        return {};
    }
}

// ---- Sizes and renderers --------------------------------------------------------------------------------

Size Button::getNormalSize() const
{
    // Width and height are compared separately: a 120 x 20 title on a 100 x 40 image gives 120 x
    // 40. A missing title or renderer counts as zero, so this can be called before either exists.
    const Size title = _titleRenderer != nullptr ? _titleRenderer->getContentSize() : Size::ZERO;
    const Size image =
        _buttonNormalRenderer != nullptr ? _buttonNormalRenderer->getContentSize() : Size::ZERO;
    return Size(std::max(title.width, image.width), std::max(title.height, image.height));
}

Size Button::getVirtualRendererSize() const
{
    if (_unifySize)
        return getNormalSize();
    // The title sets the size only while there is no normal image. An 80 x 20 title alone gives 80
    // x 20; with a 100 x 40 image the result is 100 x 40, even if the title is wider.
    if (_titleRenderer != nullptr && !_normalTextureLoaded && !_titleRenderer->getString().empty())
        return _titleRenderer->getContentSize();
    return _normalTextureSize;
}

Node* Button::getVirtualRenderer()
{
    // Being disabled wins over the press style. While the style is NONE the result is null, so
    // callers have to check it.
    if (!_bright)
        return _buttonDisabledRenderer;
    switch (_brightStyle)
    {
    case BrightStyle::NORMAL:
        return _buttonNormalRenderer;
    case BrightStyle::HIGHLIGHT:
        return _buttonClickedRenderer;
    default:
        return nullptr;
    }
}

void Button::ignoreContentAdaptWithSize(bool ignore)
{
    // With _unifySize the argument is not used: the size is worked out again and _prevIgnoreSize
    // stays as it was.
    if (_unifySize)
    {
        updateContentSize();
        return;
    }
    // Turning the option off is accepted in either mode. A refused request is not recorded, so
    // _prevIgnoreSize holds accepted choices only.
    if (!_scale9Enabled || !ignore)
    {
        Widget::ignoreContentAdaptWithSize(ignore);
        _prevIgnoreSize = ignore;
    }
}

void Button::onSizeChanged()
{
    Widget::onSizeChanged();
    if (_titleRenderer != nullptr)
        updateTitleLocation();
    // Only marks the renderers; several size changes in a row then cost one fitting in
    // adaptRenderers.
    _normalTextureAdaptDirty = true;
    _pressedTextureAdaptDirty = true;
    _disabledTextureAdaptDirty = true;
}

void Button::adaptRenderers()
{
    const Vec2 centre(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    // Each renderer is paired with the address of its flag, so the loop can clear the member
    // itself. A new renderer needs an entry here and a flag set wherever the others are.
    const std::pair<Scale9Sprite*, bool*> renderers[] = {
        {_buttonNormalRenderer, &_normalTextureAdaptDirty},
        {_buttonClickedRenderer, &_pressedTextureAdaptDirty},
        {_buttonDisabledRenderer, &_disabledTextureAdaptDirty}};
    for (const auto& [renderer, dirty] : renderers)
    {
        if (!*dirty)
            continue;
        renderer->setPreferredSize(_contentSize);
        renderer->setPosition(centre);
        *dirty = false;
    }
}

// ---- Cloning --------------------------------------------------------------------------------------------

Widget* Button::createCloneInstance()
{
    return Button::create();
}

void Button::copySpecialProperties(Widget* widget)
{
    // A widget of another type leaves this button unchanged.
    auto* model = dynamic_cast<Button*>(widget);
    if (model == nullptr)
        return;
    // Has to precede setScale9Enabled, which passes this value on when the mode changes.
    _prevIgnoreSize = model->_prevIgnoreSize;
    setScale9Enabled(model->_scale9Enabled);

    // The image is copied from the model's renderer, not loaded again from its file; the name and
    // type are carried along as a record. The setup step then refreshes size, loaded flag and
    // dirty flag as after a load.
    model->_buttonNormalRenderer->copyTo(_buttonNormalRenderer);
    _normalFileName = model->_normalFileName;
    _normalTexType = model->_normalTexType;
    setupNormalTexture(!_normalFileName.empty());

    model->_buttonClickedRenderer->copyTo(_buttonClickedRenderer);
    _clickedFileName = model->_clickedFileName;
    _pressedTexType = model->_pressedTexType;
    setupPressedTexture(!_clickedFileName.empty());

    model->_buttonDisabledRenderer->copyTo(_buttonDisabledRenderer);
    _disabledFileName = model->_disabledFileName;
    _disabledTexType = model->_disabledTexType;
    setupDisabledTexture(!_disabledFileName.empty());

    // The insets come after all three setups, because each is limited by the texture size just
    // refreshed; earlier they would be cut to the old sizes.
    setCapInsetsNormalRenderer(model->_capInsetsNormal);
    setCapInsetsPressedRenderer(model->_capInsetsPressed);
    setCapInsetsDisabledRenderer(model->_capInsetsDisabled);
    if (model->_titleRenderer != nullptr)
    {
        // The font name goes before the size, since it can change the kind of label, and
        // setTitleFontSize acts by that kind.
        setTitleText(model->getTitleText());
        setTitleFontName(model->getTitleFontName());
        setTitleFontSize(model->getTitleFontSize());
        setTitleColor(model->getTitleColor());
    }
    _pressedActionEnabled = model->_pressedActionEnabled;
    _zoomScale = model->_zoomScale;
}

} // namespace kiln::ui

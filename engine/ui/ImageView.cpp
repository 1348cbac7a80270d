// The image view: loading, nine-slice drawing with insets clamped to the image, the lazy fit of its
// renderer and cloning.

#include "engine/ui/ImageView.h"

#include "engine/base/ObjectFactory.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Scale9Sprite.h"

namespace kiln::ui
{

namespace
{

// Below zero, so the image sorts behind child nodes added at order 0.
constexpr int IMAGE_RENDERER_Z = -1;
constexpr int RENDERER_TAG = -1;

const ObjectFactory::TypeRecord s_imageViewType("ImageView",
                                                [] { return static_cast<Ref*>(ImageView::create()); });

} // namespace

ImageView* ImageView::create()
{
    auto* view = new ImageView();
    if (!view->init())
    {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType)
{
    auto* view = new ImageView();
    if (!view->init(imageFileName, texType))
    {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

std::string ImageView::getDescription() const
{
    return "ImageView";
}

bool ImageView::init()
{
    if (!Widget::init())
        return false;
    _imageTexType = TextureResType::LOCAL;
    return true;
}

bool ImageView::init(const std::string& imageFileName, TextureResType texType)
{
    const bool result = Widget::init();
    // A failed load does not fail init; the view then exists without an image.
    if (result)
        loadTexture(imageFileName, texType);
    return result;
}

void ImageView::initRenderer()
{
    _imageRenderer = Scale9Sprite::create();
    _imageRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_imageRenderer, IMAGE_RENDERER_Z, RENDERER_TAG);
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType)
{
    if (fileName.empty())
        return;
    _textureFile = fileName;
    _imageTexType = texType;
    switch (texType)
    {
    case TextureResType::LOCAL:
        (void)_imageRenderer->initWithFile(fileName); // a failed load is logged; the view keeps going
        break;
    case TextureResType::PLIST:
        (void)_imageRenderer->initWithSpriteFrameName(fileName); // likewise
        break;
    }
    // A view that keeps its own size but was not given one takes the size of the image; a custom
    // size set earlier stays.
    if (!_ignoreSize && _customSize.equals(Size::ZERO))
        _customSize = _imageRenderer->getContentSize();
    setupTexture();
}

void ImageView::setupTexture()
{
    // Taken while the renderer still has the image's own size. adaptRenderers later gives it the
    // widget's size, after which it may no longer serve for clamping insets.
    _imageTextureSize = _imageRenderer->getContentSize();
    updateChildrenDisplayedRGBA();
    updateContentSizeWithTextureSize(_imageTextureSize);
    _imageRendererAdaptDirty = true;
}

void ImageView::setScale9Enabled(bool enabled)
{
    if (enabled == _scale9Enabled)
        return;
    _scale9Enabled = enabled;
    _imageRenderer->setRenderingType(enabled ? Scale9Sprite::RenderingType::SLICE
                                             : Scale9Sprite::RenderingType::SIMPLE);
    // Hands over the last accepted ignore-size choice, so that it can be brought back when slicing
    // ends.
    adaptIgnoreSizeToScale9(enabled, _prevIgnoreSize);
    // The renderer receives insets just while slicing is on, so the stored ones are applied at
    // this switch.
    setCapInsets(_capInsets);
    _imageRendererAdaptDirty = true;
}

void ImageView::setCapInsets(const Rect& capInsets)
{
    // The clamp uses the image size known now, so load the image before setting the insets meant
    // for it.
    _capInsets = Helper::restrictCapInsetRect(capInsets, _imageTextureSize);
    if (_scale9Enabled)
        _imageRenderer->setCapInsets(_capInsets);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore)
{
    // Returns before _prevIgnoreSize is written, so a refused request does not replace the
    // remembered choice.
    if (_scale9Enabled && ignore)
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

Node* ImageView::getVirtualRenderer()
{
    return _imageRenderer;
}

void ImageView::onSizeChanged()
{
    Widget::onSizeChanged();
    _imageRendererAdaptDirty = true;
}

void ImageView::adaptRenderers()
{
    if (!_imageRendererAdaptDirty)
        return;
    // Sets a size rather than a scale, so that the corners need not stretch in nine-slice mode.
    _imageRenderer->setPreferredSize(_contentSize);
    _imageRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    _imageRendererAdaptDirty = false;
}

Widget* ImageView::createCloneInstance()
{
    return ImageView::create();
}

void ImageView::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<ImageView*>(widget);
    if (model == nullptr)
        return;
    // Has to come before setScale9Enabled, which passes this value on.
    _prevIgnoreSize = model->_prevIgnoreSize;
    setScale9Enabled(model->_scale9Enabled);
    if (model->_imageRenderer != nullptr)
    {
        if (SpriteFrame* frame = model->_imageRenderer->getSpriteFrame())
            (void)_imageRenderer->initWithSpriteFrame(frame); // a frame always loads
        // Refreshes _imageTextureSize for the clamp below. setScale9Enabled clamped against the
        // size from before the frame arrived, so the insets are taken from the model afresh.
        setupTexture();
    }
    _capInsets = Helper::restrictCapInsetRect(model->_capInsets, _imageTextureSize);
    if (_scale9Enabled)
        _imageRenderer->setCapInsets(_capInsets);
}

} // namespace kiln::ui

// The loading bar: its image, the fit to the widget, the progress by cutting or resizing, the two
// directions and cloning.

#include "engine/ui/LoadingBar.h"

#include "engine/base/ObjectFactory.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Scale9Sprite.h"

namespace kiln::ui
{

namespace
{

constexpr int BAR_Z = -1;
constexpr int RENDERER_TAG = -1;

const ObjectFactory::TypeRecord s_loadingBarType("LoadingBar",
                                                 [] { return static_cast<Ref*>(LoadingBar::create()); });

} // namespace

LoadingBar* LoadingBar::create()
{
    auto* bar = new LoadingBar();
    if (!bar->init())
    {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

std::string LoadingBar::getDescription() const
{
    return "LoadingBar";
}

void LoadingBar::initRenderer()
{
    _barRenderer = Scale9Sprite::create();
    _barRenderer->setScale9Enabled(false);
    addProtectedChild(_barRenderer, BAR_Z, RENDERER_TAG);
    _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType)
{
    if (texture.empty())
        return;
    _textureFile = texture;
    _renderBarTexType = texType;
    switch (texType)
    {
    case TextureResType::LOCAL:
        (void)_barRenderer->initWithFile(texture); // a failed load is logged and leaves the bar empty
        break;
    case TextureResType::PLIST:
        (void)_barRenderer->initWithSpriteFrameName(texture); // likewise
        break;
    }
    if (!_ignoreSize && _customSize.equals(Size::ZERO))
        _customSize = _barRenderer->getContentSize();
    setupTexture();
}

void LoadingBar::setupTexture()
{
    _barRendererTextureSize = _barRenderer->getContentSize();
    _originalRect = _barRenderer->getTextureRect();
    _barRenderer->setAnchorPoint(_direction == Direction::LEFT ? Vec2(0.0f, 0.5f) : Vec2(1.0f, 0.5f));
    if (!_scale9Enabled)
        _barRenderer->setFlippedX(_direction == Direction::RIGHT);
    _barRenderer->setCapInsets(_capInsets);
    updateChildrenDisplayedRGBA();
    barRendererScaleChangedWithSize();
    updateContentSizeWithTextureSize(_barRendererTextureSize);
    updateProgressBar();
    _barRendererAdaptDirty = true;
}

void LoadingBar::setDirection(Direction direction)
{
    if (direction == _direction)
        return;
    _direction = direction;
    if (direction == Direction::LEFT)
    {
        _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
        _barRenderer->setPosition(Vec2(0.0f, _contentSize.height * 0.5f));
    }
    else
    {
        _barRenderer->setAnchorPoint(Vec2(1.0f, 0.5f));
        _barRenderer->setPosition(Vec2(_totalLength, _contentSize.height * 0.5f));
    }
    if (!_scale9Enabled)
        _barRenderer->setFlippedX(direction != Direction::LEFT);
}

void LoadingBar::setPercent(float percent)
{
    if (percent > 100.0f)
        percent = 100.0f;
    if (!(percent > 0.0f))
        percent = 0.0f;
    if (percent == _percent)
        return;
    _percent = percent;
    if (_totalLength <= 0.0f)
        return;
    updateProgressBar();
}

void LoadingBar::updateProgressBar()
{
    if (_scale9Enabled)
    {
        _barRenderer->setPreferredSize(Size(_totalLength * _percent / 100.0f, _contentSize.height));
        return;
    }
    Rect rect = _barRenderer->getTextureRect();
    rect.size.width = _barRendererTextureSize.width * _percent / 100.0f;
    _barRenderer->setTextureRect(rect, _barRenderer->isTextureRectRotated(), rect.size);
}

void LoadingBar::restoreFullRect()
{
    _barRenderer->setTextureRect(_originalRect, _barRenderer->isTextureRectRotated(),
                                 _barRendererTextureSize);
}

void LoadingBar::setCapInsets(const Rect& capInsets)
{
    _capInsets = Helper::restrictCapInsetRect(capInsets, _barRendererTextureSize);
    if (!_scale9Enabled)
        return;
    restoreFullRect();
    _barRenderer->setCapInsets(_capInsets);
}

void LoadingBar::setScale9Enabled(bool enabled)
{
    if (enabled == _scale9Enabled)
        return;
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    adaptIgnoreSizeToScale9(enabled, _prevIgnoreSize);
    setCapInsets(_capInsets);
    updateProgressBar();
    _barRendererAdaptDirty = true;
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore)
{
    if (_scale9Enabled && ignore)
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

Node* LoadingBar::getVirtualRenderer()
{
    return _barRenderer;
}

void LoadingBar::onSizeChanged()
{
    Widget::onSizeChanged();
    _barRendererAdaptDirty = true;
}

void LoadingBar::adaptRenderers()
{
    if (!_barRendererAdaptDirty)
        return;
    barRendererScaleChangedWithSize();
    _barRendererAdaptDirty = false;
}

void LoadingBar::barRendererScaleChangedWithSize()
{
    if (_unifySize)
    {
        _totalLength = _contentSize.width;
        setPercent(_percent);
    }
    else if (_ignoreSize)
    {
        if (!_scale9Enabled)
        {
            _totalLength = _barRendererTextureSize.width;
            _barRenderer->setScale(1.0f);
        }
    }
    else
    {
        _totalLength = _contentSize.width;
        if (_scale9Enabled)
        {
            _barRenderer->setPreferredSize(Size(_totalLength * _percent / 100.0f, _contentSize.height));
            _barRenderer->setScale(1.0f);
        }
        else
        {
            const Size texture = _barRendererTextureSize;
            if (texture.width <= 0.0f || texture.height <= 0.0f)
            {
                _barRenderer->setScale(1.0f);
                return;
            }
            _barRenderer->setScaleX(_contentSize.width / texture.width);
            _barRenderer->setScaleY(_contentSize.height / texture.height);
        }
    }
    _barRenderer->setPosition(_direction == Direction::LEFT ? Vec2(0.0f, _contentSize.height * 0.5f)
                                                            : Vec2(_totalLength, _contentSize.height * 0.5f));
}

Widget* LoadingBar::createCloneInstance()
{
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<LoadingBar*>(widget);
    if (model == nullptr)
        return;
    _prevIgnoreSize = model->_prevIgnoreSize;
    setScale9Enabled(model->_scale9Enabled);
    model->_barRenderer->copyTo(_barRenderer);
    // The model's sprite shows its percent of the image; the copy starts again from the whole image.
    if (_scale9Enabled)
        _barRenderer->setPreferredSize(model->_barRendererTextureSize);
    else
        _barRenderer->setTextureRect(model->_originalRect, _barRenderer->isTextureRectRotated(),
                                     model->_barRendererTextureSize);
    setupTexture();
    setCapInsets(model->_capInsets);
    setPercent(model->_percent);
    setDirection(model->_direction);
    _textureFile = model->_textureFile;
    _totalLength = model->_totalLength;
    _barRendererTextureSize = model->_barRendererTextureSize;
}

} // namespace kiln::ui

// The check-button base with its five images, press-state looks and fitting, and the check box.

#include "engine/ui/CheckBox.h"

#include "engine/base/ObjectFactory.h"
#include "engine/ui/Scale9Sprite.h"

namespace kiln::ui
{

namespace
{

// Below zero, so the images sort behind child nodes added at the usual order 0.
constexpr int RENDERER_Z = -1;
constexpr int RENDERER_TAG = -1;

// The record is built during static initialisation, so the name "CheckBox" is known before main
// runs. The cast gives the lambda a Ref pointer as its result.
const ObjectFactory::TypeRecord s_checkBoxType("CheckBox",
                                               [] { return static_cast<Ref*>(CheckBox::create()); });

} // namespace

AbstractCheckButton::AbstractCheckButton()
{
    setTouchEnabled(true);
}

bool AbstractCheckButton::init()
{
    if (!Widget::init())
        return false;
    // Widget::init has to succeed first, because setSelected uses _frontCrossRenderer. _isSelected
    // starts as true, so this call passes the equality test and hides the cross; from a false
    // start it would return early and leave the cross showing.
    setSelected(false);
    return true;
}

bool AbstractCheckButton::init(const std::string& backGround, const std::string& backGroundSelected,
                               const std::string& cross, const std::string& backGroundDisabled,
                               const std::string& frontCrossDisabled, TextureResType texType)
{
    // The plain init comes first so that there are renderers to load into. A failed image load
    // does not make this method fail, since load drops the result.
    if (!init())
        return false;
    loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    return true;
}

void AbstractCheckButton::initRenderer()
{
    // The five images share one z order, so the sequence of adding is what is left to place a
    // cross above its background.
    for (Scale9Sprite** renderer :
         {&_backGroundBoxRenderer, &_backGroundSelectedBoxRenderer, &_frontCrossRenderer,
          &_backGroundBoxDisabledRenderer, &_frontCrossDisabledRenderer})
    {
        *renderer = Scale9Sprite::create();
        (*renderer)->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
        addProtectedChild(*renderer, RENDERER_Z, RENDERER_TAG);
    }
}

void AbstractCheckButton::load(Scale9Sprite* renderer, const std::string& name, TextureResType texType)
{
    // An empty name is handed on as it is; the loaders of the three optional images filter it out
    // before they get here.
    switch (texType)
    {
    case TextureResType::LOCAL:
        (void)renderer->initWithFile(name); // a failed load is logged and leaves the sprite empty
        break;
    case TextureResType::PLIST:
        (void)renderer->initWithSpriteFrameName(name); // likewise
        break;
    }
}

void AbstractCheckButton::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                                       const std::string& cross, const std::string& backGroundDisabled,
                                       const std::string& frontCrossDisabled, TextureResType texType)
{
    // One texture type serves the five names; to mix files and sprite frames, call the single
    // loaders instead.
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void AbstractCheckButton::loadTextureBackGround(const std::string& backGround, TextureResType texType)
{
    _backGroundFileName = backGround;
    _backGroundTexType = texType;
    // Of the five loaders this one alone sets the widget's natural size. The load must come before
    // the size update, which reads the size of the new image.
    load(_backGroundBoxRenderer, backGround, texType);
    updateChildrenDisplayedRGBA();
    updateContentSizeWithTextureSize(_backGroundBoxRenderer->getContentSize());
    // Raised by hand, since a new image may need another scale even when the widget's size stays
    // the same.
    _backGroundBoxRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureFrontCross(const std::string& cross, TextureResType texType)
{
    _frontCrossFileName = cross;
    _frontCrossTexType = texType;
    // The cross leaves the widget's size alone; it is scaled to the widget later, by
    // adaptRenderers.
    load(_frontCrossRenderer, cross, texType);
    updateChildrenDisplayedRGBA();
    _frontCrossRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureBackGroundSelected(const std::string& backGroundSelected,
                                                        TextureResType texType)
{
    _backGroundSelectedFileName = backGroundSelected;
    // The flag follows the name, not the outcome of the load, and decides in
    // onPressStateChangedToPressed between swapping the background and zooming it. An empty name
    // clears the flag but leaves the sprite and its texture type as they were.
    _isBackgroundSelectedTextureLoaded = !backGroundSelected.empty();
    if (backGroundSelected.empty())
        return;
    _backGroundSelectedTexType = texType;
    load(_backGroundSelectedBoxRenderer, backGroundSelected, texType);
    updateChildrenDisplayedRGBA();
    _backGroundSelectedBoxRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureBackGroundDisabled(const std::string& backGroundDisabled,
                                                        TextureResType texType)
{
    _backGroundDisabledFileName = backGroundDisabled;
    // Works like the pressed background, but this flag counts just together with
    // _isFrontCrossDisabledTextureLoaded: one of the two alone leaves the disabled look grey.
    _isBackgroundDisabledTextureLoaded = !backGroundDisabled.empty();
    if (backGroundDisabled.empty())
        return;
    _backGroundDisabledTexType = texType;
    load(_backGroundBoxDisabledRenderer, backGroundDisabled, texType);
    updateChildrenDisplayedRGBA();
    _backGroundBoxDisabledRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureFrontCrossDisabled(const std::string& frontCrossDisabled,
                                                        TextureResType texType)
{
    _frontCrossDisabledFileName = frontCrossDisabled;
    _isFrontCrossDisabledTextureLoaded = !frontCrossDisabled.empty();
    if (frontCrossDisabled.empty())
        return;
    _frontCrossDisabledTexType = texType;
    load(_frontCrossDisabledRenderer, frontCrossDisabled, texType);
    updateChildrenDisplayedRGBA();
    _frontCrossDisabledRendererAdaptDirty = true;
}

void AbstractCheckButton::setSelected(bool selected)
{
    // Setting the current value does nothing, so it does not bring the cross's visibility up to
    // date either.
    if (selected == _isSelected)
        return;
    _isSelected = selected;
    _frontCrossRenderer->setVisible(selected);
}

Node* AbstractCheckButton::getVirtualRenderer()
{
    return _backGroundBoxRenderer;
}

Size AbstractCheckButton::getVirtualRendererSize() const
{
    // The background answers even while another image is shown, so the natural size does not shift
    // with the press state.
    return _backGroundBoxRenderer->getContentSize();
}

void AbstractCheckButton::onSizeChanged()
{
    Widget::onSizeChanged();
    // The images are marked, not fitted: adaptRenderers does the work later, so several size
    // changes in a row cost one fit.
    _backGroundBoxRendererAdaptDirty = true;
    _backGroundSelectedBoxRendererAdaptDirty = true;
    _frontCrossRendererAdaptDirty = true;
    _backGroundBoxDisabledRendererAdaptDirty = true;
    _frontCrossDisabledRendererAdaptDirty = true;
}

// ---- Press states ---------------------------------------------------------------------------------------

void AbstractCheckButton::onPressStateChangedToNormal()
{
    // Undoes both other looks: the disabled one may have hidden or greyed the background, the
    // pressed one may have hidden or enlarged it.
    _backGroundBoxRenderer->setVisible(true);
    _backGroundSelectedBoxRenderer->setVisible(false);
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
    _backGroundBoxRenderer->setState(Scale9Sprite::State::NORMAL);
    _frontCrossRenderer->setState(Scale9Sprite::State::NORMAL);
    // Goes back from the pressed zoom to the fitted scale: a stored 2 by 1 with a zoom of 0.1 was
    // drawn at 2.1 by 1.1.
    _backGroundBoxRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    _frontCrossRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    if (_isSelected)
    {
        _frontCrossRenderer->setVisible(true);
        // The cross was just given the background's scale, which suits it when both images have
        // the same size, so a fit of its own is requested.
        _frontCrossRendererAdaptDirty = true;
    }
}

void AbstractCheckButton::onPressStateChangedToPressed()
{
    // Lifts the grey that the disabled look may have left behind.
    _backGroundBoxRenderer->setState(Scale9Sprite::State::NORMAL);
    _frontCrossRenderer->setState(Scale9Sprite::State::NORMAL);
    if (!_isBackgroundSelectedTextureLoaded)
    {
        // Without a pressed image the button grows instead. The zoom is added, not multiplied:
        // scale 0.5 becomes 0.6, a fifth larger, while scale 2 becomes 2.1, a twentieth larger.
        _backGroundBoxRenderer->setScale(_backgroundTextureScaleX + _zoomScale,
                                         _backgroundTextureScaleY + _zoomScale);
        _frontCrossRenderer->setScale(_backgroundTextureScaleX + _zoomScale,
                                      _backgroundTextureScaleY + _zoomScale);
        return;
    }
    // With a pressed image the backgrounds are swapped and nothing is zoomed; the cross keeps its
    // visibility.
    _backGroundBoxRenderer->setVisible(false);
    _backGroundSelectedBoxRenderer->setVisible(true);
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
}

void AbstractCheckButton::onPressStateChangedToDisabled()
{
    // Both disabled images are needed for the swap. Otherwise the ordinary images are greyed,
    // which the normal and pressed handlers lift again.
    if (_isBackgroundDisabledTextureLoaded && _isFrontCrossDisabledTextureLoaded)
    {
        _backGroundBoxRenderer->setVisible(false);
        _backGroundBoxDisabledRenderer->setVisible(true);
    }
    else
    {
        _backGroundBoxRenderer->setState(Scale9Sprite::State::GRAY);
        _frontCrossRenderer->setState(Scale9Sprite::State::GRAY);
    }
    _backGroundSelectedBoxRenderer->setVisible(false);
    _frontCrossRenderer->setVisible(false);
    // Drops the zoom in case the button is disabled while it is pressed.
    _backGroundBoxRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    _frontCrossRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    if (_isSelected)
    {
        _frontCrossDisabledRenderer->setVisible(true);
        _frontCrossDisabledRendererAdaptDirty = true;
    }
}

// ---- Fitting --------------------------------------------------------------------------------------------

void AbstractCheckButton::fit(Scale9Sprite* renderer, bool background)
{
    // The scale stays 1 when the widget takes its image's size. Otherwise it is content over image
    // per axis: an 80 by 40 widget with a 40 by 40 image gets 2 by 1, so proportions are not kept.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    const Size size = renderer->getContentSize();
    // An image without extent would cause a division by zero below.
    const bool empty = size.width <= 0.0f || size.height <= 0.0f;
    if (!_ignoreSize && !empty)
    {
        scaleX = _contentSize.width / size.width;
        scaleY = _contentSize.height / size.height;
    }
    renderer->setScale(scaleX, scaleY);
    if (background)
    {
        // The press handlers start from this stored scale, so it must come from the background and
        // not from a mark.
        _backgroundTextureScaleX = scaleX;
        _backgroundTextureScaleY = scaleY;
    }
    // An image without extent keeps its place in a widget with a size of its own; with _ignoreSize
    // set it is still centred.
    if (!_ignoreSize && empty)
        return;
    renderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

void AbstractCheckButton::adaptRenderers()
{
    // Pairs each image with its own flag, so that one newly loaded image is refitted alone.
    const std::pair<Scale9Sprite*, bool*> renderers[] = {
        {_backGroundBoxRenderer, &_backGroundBoxRendererAdaptDirty},
        {_backGroundSelectedBoxRenderer, &_backGroundSelectedBoxRendererAdaptDirty},
        {_frontCrossRenderer, &_frontCrossRendererAdaptDirty},
        {_backGroundBoxDisabledRenderer, &_backGroundBoxDisabledRendererAdaptDirty},
        {_frontCrossDisabledRenderer, &_frontCrossDisabledRendererAdaptDirty},
    };
    for (const auto& [renderer, dirty] : renderers)
    {
        if (!*dirty)
            continue;
        fit(renderer, renderer == _backGroundBoxRenderer);
        *dirty = false;
    }
}

void AbstractCheckButton::refitMarks()
{
    // Leaves the dirty flags as they are, so a pending fit still runs in adaptRenderers. The
    // background is left out, which keeps its stored scale unchanged.
    fit(_backGroundSelectedBoxRenderer, false);
    fit(_backGroundBoxDisabledRenderer, false);
    fit(_frontCrossRenderer, false);
    fit(_frontCrossDisabledRenderer, false);
}

void AbstractCheckButton::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<AbstractCheckButton*>(widget);
    if (model == nullptr)
        return;
    const std::pair<Scale9Sprite*, Scale9Sprite*> pairs[] = {
        {_backGroundBoxRenderer, model->_backGroundBoxRenderer},
        {_backGroundSelectedBoxRenderer, model->_backGroundSelectedBoxRenderer},
        {_frontCrossRenderer, model->_frontCrossRenderer},
        {_backGroundBoxDisabledRenderer, model->_backGroundBoxDisabledRenderer},
        {_frontCrossDisabledRenderer, model->_frontCrossDisabledRenderer},
    };
    for (const auto& [mine, theirs] : pairs)
    {
        // Takes over the model's sprite frames, so no image is loaded by name here. The content
        // size is then read from the background, after its frame has been set.
        mine->setSpriteFrame(theirs->getSpriteFrame());
        updateChildrenDisplayedRGBA();
        if (mine == _backGroundBoxRenderer)
            updateContentSizeWithTextureSize(mine->getContentSize());
    }
    _backGroundBoxRendererAdaptDirty = true;
    _backGroundSelectedBoxRendererAdaptDirty = true;
    _frontCrossRendererAdaptDirty = true;
    _backGroundBoxDisabledRendererAdaptDirty = true;
    _frontCrossDisabledRendererAdaptDirty = true;
    // Goes through the setter so that the visibility of the cross follows the flag.
    setSelected(model->_isSelected);
    _zoomScale = model->_zoomScale;
    // The model's scale serves until adaptRenderers handles the flag raised above and stores the
    // one fitted to this widget.
    _backgroundTextureScaleX = model->_backgroundTextureScaleX;
    _backgroundTextureScaleY = model->_backgroundTextureScaleY;
    // Without these flags the press handlers would treat the copied images as absent.
    _isBackgroundSelectedTextureLoaded = model->_isBackgroundSelectedTextureLoaded;
    _isBackgroundDisabledTextureLoaded = model->_isBackgroundDisabledTextureLoaded;
    _isFrontCrossDisabledTextureLoaded = model->_isFrontCrossDisabledTextureLoaded;
}

// ---- Check box ------------------------------------------------------------------------------------------

CheckBox* CheckBox::create()
{
    auto* checkBox = new CheckBox();
    // Until autorelease is called nothing else owns the object, so a failed init has to delete it
    // here.
    if (!checkBox->init())
    {
        delete checkBox;
        return nullptr;
    }
    checkBox->autorelease();
    return checkBox;
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType)
{
    auto* checkBox = new CheckBox();
    if (!checkBox->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled,
                        texType))
    {
        delete checkBox;
        return nullptr;
    }
    checkBox->autorelease();
    return checkBox;
}

std::string CheckBox::getDescription() const
{
    return "CheckBox";
}

void CheckBox::onTouchEnded(Touch* touch, Event* event)
{
    // A handler called below may drop the last outside reference to this check box; this one keeps
    // the members valid until the method ends.
    const RefPtr<Ref> alive(this);
    // Read before the base handler runs, since that may change it. A touch that ends without the
    // highlight toggles nothing.
    const bool highlighted = _highlight;
    AbstractCheckButton::onTouchEnded(touch, event);
    if (highlighted)
    {
        // The state changes before the report, so a callback that asks isSelected gets the new
        // value.
        setSelected(!_isSelected);
        dispatchSelectChangedEvent(_isSelected);
    }
}

void CheckBox::dispatchSelectChangedEvent(bool selected)
{
    // The first callback may release the check box before the second one is looked at.
    const RefPtr<Ref> alive(this);
    if (_checkBoxEventCallback)
        _checkBoxEventCallback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
    // Both callbacks run when both are set, the typed one first. A box just ticked sends 0 here,
    // one just cleared sends 1.
    if (_eventCallback)
        _eventCallback(this, static_cast<int>(selected ? EventType::SELECTED : EventType::UNSELECTED));
}

Widget* CheckBox::createCloneInstance()
{
    return CheckBox::create();
}

void CheckBox::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<CheckBox*>(widget);
    if (model == nullptr)
        return;
    // The base copies images and state; the callbacks follow, so a clone's events reach the same
    // handlers with the clone as sender.
    AbstractCheckButton::copySpecialProperties(widget);
    _checkBoxEventCallback = model->_checkBoxEventCallback;
    _eventCallback = model->_eventCallback;
}

} // namespace kiln::ui

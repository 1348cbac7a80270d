// The layout container: children with layout parameters, the layout pass, background renderers,
// clipping rectangles and stencil shape, cloning and focus navigation among the children.
//
// The background renderers and the image are protected children (owned by the node tree); the stencil
// shape is held by the layout. Main thread only.

#include "engine/ui/Layout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/base/ObjectFactory.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StencilStateManager.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Scale9Sprite.h"

namespace kiln::ui
{

namespace
{

// The colour lies at -2, under the image at -1, and both lie under children added at order 0.
constexpr int BACKGROUND_IMAGE_Z = -1;
constexpr int BACKGROUND_COLOR_Z = -2;
constexpr int RENDERER_TAG = -1;

const ObjectFactory::TypeRecord s_layoutType("Layout", [] { return static_cast<Ref*>(Layout::create()); });

bool isVerticalType(Layout::Type type)
{
    return type == Layout::Type::VERTICAL || type == Layout::Type::CENTER_VERTICAL;
}

bool isHorizontalType(Layout::Type type)
{
    return type == Layout::Type::HORIZONTAL || type == Layout::Type::CENTER_HORIZONTAL;
}

} // namespace

Layout* Layout::create()
{
    auto* layout = new Layout();
    if (!layout->init())
    {
        delete layout;
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

Layout::Layout() = default;

Layout::~Layout() = default;

std::string Layout::getDescription() const
{
    return "Layout";
}

bool Layout::init()
{
    if (!Widget::init())
        return false;
    // A layout keeps the size it is given instead of taking one from a renderer, so it starts at
    // zero until someone sets it.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    // The nearest child is the starting choice; findProperSearchingFunctor later picks the search
    // that suits the direction.
    onPassFocusToChild = [this](FocusDirection direction, Widget* base)
    { return findNearestChildWidgetIndex(direction, base); };
    return true;
}

void Layout::onEnter()
{
    Widget::onEnter();
    // The stencil shape is not a child of this node, so the tree does not tell it about entering,
    // leaving, global order or camera mask. The layout passes these on by hand, here and in the
    // next three methods.
    if (_clippingStencil)
        _clippingStencil->onEnter();
    // While it was out of the scene the layout may have got another parent, which changes its
    // place on the screen and the clipping layouts above it.
    _doLayoutDirty = true;
    _clippingRectDirty = true;
}

void Layout::onExit()
{
    Widget::onExit();
    if (_clippingStencil)
        _clippingStencil->onExit();
}

void Layout::setGlobalZOrder(float globalZOrder)
{
    Widget::setGlobalZOrder(globalZOrder);
    if (_clippingStencil)
        _clippingStencil->setGlobalZOrder(globalZOrder);
    // The clipping commands are queued at _globalZOrder. A child with another global order could
    // be drawn before or after them and so escape the clip.
    for (Node* child : _children)
        child->setGlobalZOrder(globalZOrder);
}

void Layout::setCameraMask(unsigned short mask, bool applyChildren)
{
    Widget::setCameraMask(mask, applyChildren);
    if (_clippingStencil)
        _clippingStencil->setCameraMask(mask, applyChildren);
}

// ---- Children -------------------------------------------------------------------------------------------

void Layout::addChild(Node* child)
{
    // Keeps the child's own order and tag; the overload that takes both does the work.
    if (child != nullptr)
        addChild(child, child->getLocalZOrder(), child->getTag());
}

void Layout::addChild(Node* child, int localZOrder)
{
    if (child != nullptr)
        addChild(child, localZOrder, child->getTag());
}

void Layout::addChild(Node* child, int localZOrder, int tag)
{
    if (child == nullptr)
        return;
    // The parameter is supplied before the child joins, so that the next layout pass finds one of
    // the kind its manager reads. Nodes that are no widgets get none.
    if (auto* widget = dynamic_cast<Widget*>(child))
        supplyTheLayoutParameterLackToChild(widget);
    child->setGlobalZOrder(_globalZOrder);
    Widget::addChild(child, localZOrder, tag);
    _doLayoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, std::string_view name)
{
    if (child == nullptr)
        return;
    if (auto* widget = dynamic_cast<Widget*>(child))
        supplyTheLayoutParameterLackToChild(widget);
    child->setGlobalZOrder(_globalZOrder);
    Widget::addChild(child, localZOrder, name);
    _doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup)
{
    Widget::removeChild(child, cleanup);
    _doLayoutDirty = true;
}

void Layout::removeAllChildren()
{
    Widget::removeAllChildren();
    _doLayoutDirty = true;
}

void Layout::removeAllChildrenWithCleanup(bool cleanup)
{
    Widget::removeAllChildrenWithCleanup(cleanup);
    _doLayoutDirty = true;
}

void Layout::supplyTheLayoutParameterLackToChild(Widget* child)
{
    if (child == nullptr)
        return;
    // A parameter of the right kind is kept with its settings. A missing one, or one of another
    // kind, is replaced by a fresh default, so switching from linear to relative and back loses
    // the linear settings.
    switch (_layoutType)
    {
    case Type::VERTICAL:
    case Type::HORIZONTAL:
    case Type::CENTER_VERTICAL:
    case Type::CENTER_HORIZONTAL:
        if (dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter()) == nullptr)
            child->setLayoutParameter(LinearLayoutParameter::create());
        break;
    case Type::RELATIVE:
        if (dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter()) == nullptr)
            child->setLayoutParameter(RelativeLayoutParameter::create());
        break;
    default:
        break;
    }
}

void Layout::setLayoutType(Type type)
{
    // Stored before the loop, since supplyTheLayoutParameterLackToChild reads the type to choose
    // the kind of parameter.
    _layoutType = type;
    for (Node* child : _children)
    {
        if (auto* widget = dynamic_cast<Widget*>(child))
            supplyTheLayoutParameterLackToChild(widget);
    }
    _doLayoutDirty = true;
}

// ---- Layout pass ----------------------------------------------------------------------------------------

void Layout::forceDoLayout()
{
    // doLayout returns at once on a layout that is not marked, so the mark comes first.
    requestDoLayout();
    doLayout();
}

void Layout::doLayout()
{
    if (!_doLayoutDirty)
        return;
    // Settles pending order changes, so that the manager works on the sorted children.
    sortAllChildren();
    RefPtr<LayoutManager> manager(createLayoutManager());
    if (manager)
        manager->doLayout(this);
    // Cleared after the manager has run, so that changes the pass itself makes do not ask for
    // another one. A request raised by other code during the pass is cleared with them.
    _doLayoutDirty = false;
}

LayoutManager* Layout::createLayoutManager()
{
    switch (_layoutType)
    {
    case Type::VERTICAL:
        return LinearVerticalLayoutManager::create();
    case Type::HORIZONTAL:
        return LinearHorizontalLayoutManager::create();
    case Type::RELATIVE:
        return RelativeLayoutManager::create();
    case Type::CENTER_VERTICAL:
        return LinearCenterVerticalLayoutManager::create();
    case Type::CENTER_HORIZONTAL:
        return LinearCenterHorizontalLayoutManager::create();
    default:
        // Without a manager, doLayout leaves the children at the positions they were given.
        return nullptr;
    }
}

void Layout::onSizeChanged()
{
    Widget::onSizeChanged();
    setStencilClippingSize();
    _doLayoutDirty = true;
    _clippingRectDirty = true;
    // With slicing the image stretches to the new size; otherwise it keeps its texture size and is
    // just centred again. A 64 by 64 image in a layout of 200 by 100 stays 64 by 64 and moves to
    // 100, 50.
    if (_backgroundImage != nullptr)
    {
        _backgroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
        _backgroundImage->setPreferredSize(_backgroundScale9Enabled ? _contentSize
                                                                    : _backgroundImageTextureSize);
    }
    if (_colorRender != nullptr)
        _colorRender->setContentSize(_contentSize);
    if (_gradientRender != nullptr)
        _gradientRender->setContentSize(_contentSize);
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!_visible)
        return;
    // Tested before the base visit, which may clear these flags. The cached clipping rectangle is
    // in world space, so a change of transform or size makes it stale.
    if ((parentFlags & FLAGS_TRANSFORM_DIRTY) != 0 || _transformUpdated || _contentSizeDirty)
        _clippingRectDirty = true;
    adaptRenderers();
    // Runs before the children are visited, so that they are drawn at their new positions in the
    // same frame.
    doLayout();
    // Decided anew on each visible visit and before the children are visited, because nested
    // layouts read this flag of their ancestor in stencilIsScreenRectangle.
    _stencilAsScissor = _clippingEnabled && _clippingType == ClippingType::STENCIL &&
                        stencilIsScreenRectangle(transform(parentTransform));
    if (!_clippingEnabled)
        ProtectedNode::visit(renderer, parentTransform, parentFlags);
    else if (_clippingType == ClippingType::STENCIL && !_stencilAsScissor)
        stencilClippingVisit(renderer, parentTransform, parentFlags);
    else
        scissorClippingVisit(renderer, parentTransform, parentFlags);
}

bool Layout::stencilIsScreenRectangle(const Mat4& modelView)
{
    // Tells whether a scissor rectangle could stand in for the stencil shape. It checks that there
    // is a view and that the sizes are usable, then the nearest clipping layout above, then where
    // the four corners land on the screen. A failed check answers false and keeps the stencil.
    Director* director = Director::getInstance();
    const Size window = director->getWinSize();
    if (director->getOpenGLView() == nullptr || window.width <= 0.0f || window.height <= 0.0f ||
        _contentSize.width <= 0.0f || _contentSize.height <= 0.0f)
        return false;
    // The clipping rectangle of the nearest clipping layout above is a rectangle on the screen only when
    // that layout clips by scissor too.
    for (Node* parent = getParent(); parent != nullptr; parent = parent->getParent())
    {
        // Stops at the first parent that is no layout, as getClippingRect does, so both methods
        // look at the same clipping ancestor.
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout == nullptr)
            break;
        if (layout->isClippingEnabled())
        {
            // The ancestor's flag is already up to date here, since a layout sets it before it
            // visits its children.
            if (layout->_clippingType == ClippingType::STENCIL && !layout->_stencilAsScissor)
                return false;
            break;
        }
    }
    // Each corner where the projection puts it on the screen, in points, against where the clipping
    // rectangle takes it to be; the corners must also make an upright rectangle.
    const Mat4 toClip = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * modelView;
    const Vec2 corners[4] = {Vec2::ZERO, Vec2(_contentSize.width, 0.0f),
                             Vec2(_contentSize.width, _contentSize.height), Vec2(0.0f, _contentSize.height)};
    // This is 0.015625 of a point, enough for rounding in the matrix work but not for a real tilt:
    // an edge of 100 points turned by one degree rises by about 1.7 points.
    constexpr float tolerance = 1.0f / 64.0f; // points
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i)
    {
        const Vec4 clip = toClip * Vec4(corners[i].x, corners[i].y, 0.0f, 1.0f);
        // Written as a negation so that a NaN is refused too. A corner with w at or below zero has
        // no usable place on the screen.
        if (!(clip.w > 0.0f))
            return false;
        // Maps the range -1 to 1 onto points: in a window 960 wide, clip.x / clip.w of 0.5 gives
        // 1.5 * 0.5 * 960 = 720.
        screen[i] = Vec2((clip.x / clip.w + 1.0f) * 0.5f * window.width,
                         (clip.y / clip.w + 1.0f) * 0.5f * window.height);
        // getClippingRect builds on convertToWorldSpace. Where the projection puts a corner
        // elsewhere, the scissor would cut in another place than the stencil.
        if (screen[i].distance(convertToWorldSpace(corners[i])) > tolerance)
            return false;
    }
    // The corners run around the box from its origin, so the bottom and top edges must be level
    // and the two sides upright. A layout given a quarter turn fails this and keeps its stencil.
    return std::fabs(screen[0].y - screen[1].y) <= tolerance &&
           std::fabs(screen[1].x - screen[2].x) <= tolerance &&
           std::fabs(screen[2].y - screen[3].y) <= tolerance &&
           std::fabs(screen[3].x - screen[0].x) <= tolerance;
}

void Layout::stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    // With no renderer or no shape there is nothing to clip with, so the content is visited
    // unclipped.
    if (renderer == nullptr || !_clippingStencil)
    {
        ProtectedNode::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // This transform is for the model view stack and the shape. ProtectedNode::visit below still
    // gets the parent's transform, because it applies this node's own one itself.
    const Mat4 modelView = transform(parentTransform);
    Director* director = Director::getInstance();
    director->pushModelView(modelView);
    // What is queued from here to popGroup lands in one group, so that shape, content and clean-up
    // run together and the stencil state does not reach the siblings of this layout.
    GroupCommand* group = renderer->nextGroupCommand();
    group->init(_globalZOrder);
    renderer->addCommand(group);
    renderer->pushGroup(group->getQueueId());

    // The shape goes into this level's stencil bit; the content then draws only where it is set.
    _stencilStateManager->beginStencilDraw(_globalZOrder);
    // The parent flags do not tell the shape that this layout itself has moved, so the added flag
    // makes it rebuild its transform.
    _clippingStencil->visit(renderer, modelView, parentFlags | FLAGS_TRANSFORM_DIRTY);
    CallbackCommand* afterShape = renderer->nextCallbackCommand();
    afterShape->init(_globalZOrder);
    // Runs when the queue is drawn, not during this visit, and holds a bare pointer.
    // setClippingEnabled therefore must not drop the manager when it switches clipping off.
    afterShape->func = [manager = _stencilStateManager.get()] { manager->onAfterDrawShape(); };
    renderer->addCommand(afterShape);

    // The call is qualified because a plain visit would come back to this method without end.
    ProtectedNode::visit(renderer, parentTransform, parentFlags);

    CallbackCommand* afterContent = renderer->nextCallbackCommand();
    afterContent->init(_globalZOrder);
    afterContent->func = [manager = _stencilStateManager.get()] { manager->onAfterDrawContent(); };
    renderer->addCommand(afterContent);

    // Group and matrix have to be popped as often as they were pushed, or the siblings visited
    // next would land in this group with this transform.
    renderer->popGroup();
    director->popModelView();
}

void Layout::scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if ((parentFlags & (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY)) != 0)
        _clippingRectDirty = true;
    if (renderer == nullptr)
    {
        ProtectedNode::visit(renderer, parentTransform, parentFlags);
        return;
    }
    Director* director = Director::getInstance();
    director->pushModelView(transform(parentTransform));
    GroupCommand* group = renderer->nextGroupCommand();
    group->init(_globalZOrder);
    renderer->addCommand(group);
    renderer->pushGroup(group->getQueueId());

    // The two callbacks enclose the children in the queue. They run at draw time, so
    // onBeforeVisitScissor asks for the clipping rectangle after the visit has settled the
    // positions. Both capture this, so the layout has to live until the frame is drawn.
    CallbackCommand* before = renderer->nextCallbackCommand();
    before->init(_globalZOrder);
    before->func = [this, renderer] { onBeforeVisitScissor(renderer); };
    renderer->addCommand(before);
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
    CallbackCommand* after = renderer->nextCallbackCommand();
    after->init(_globalZOrder);
    after->func = [this, renderer] { onAfterVisitScissor(renderer); };
    renderer->addCommand(after);

    renderer->popGroup();
    director->popModelView();
}

namespace
{

// The view's scissor operations: design points through the view's scale and viewport offset. Without a
// view the target is taken as one pixel per point.
Rect currentScissorRect(Renderer* renderer)
{
    if (const GLView* view = Director::getInstance()->getOpenGLView())
        return view->getScissorRect();
    const Renderer::ScissorRect& rect = renderer->getScissorRect();
    return Rect(rect.x, rect.y, rect.width, rect.height);
}

void setScissorInPoints(Renderer* renderer, const Rect& rect)
{
    // Has to use the same unit as currentScissorRect, because onAfterVisitScissor passes back the
    // rectangle read there. Without a view fractions are cut off, so 10.9 becomes 10.
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    else
        renderer->setScissorRect(std::trunc(rect.origin.x), std::trunc(rect.origin.y),
                                 std::trunc(rect.size.width), std::trunc(rect.size.height));
}

} // namespace

void Layout::onBeforeVisitScissor(Renderer* renderer)
{
    // If the test is already on, an enclosing clip is active and its rectangle has to be put back
    // later. The old state is kept in the layout itself, so nested layouts each restore what they
    // found, the innermost first.
    _scissorOldState = renderer->getScissorTest();
    if (!_scissorOldState)
        renderer->setScissorTest(true);
    // This rectangle is already cut to the clipping layouts above; what follows adds the scissor
    // in force at draw time.
    _scissorRect = getClippingRect();
    _clippingOldRect = currentScissorRect(renderer);
    // In place of a stencil the scissor keeps to the one it is drawn within, as the stencil would.
    if (_stencilAsScissor && _scissorOldState)
    {
        // A span from 10 to 110 within one from 50 to 200 gives left 50 and right 110, so a width
        // of 60. Without an overlap the width is held at 0 instead of turning negative.
        const float left = std::max(_scissorRect.origin.x, _clippingOldRect.origin.x);
        const float bottom = std::max(_scissorRect.origin.y, _clippingOldRect.origin.y);
        const float right = std::min(_scissorRect.getMaxX(), _clippingOldRect.getMaxX());
        const float top = std::min(_scissorRect.getMaxY(), _clippingOldRect.getMaxY());
        _scissorRect = Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
    }
    // Spares the call when the rectangle already stands. onAfterVisitScissor repeats this
    // comparison to know whether there is something to put back, so neither rectangle may change
    // in between.
    if (!_clippingOldRect.equals(_scissorRect))
        setScissorInPoints(renderer, _scissorRect);
}

void Layout::onAfterVisitScissor(Renderer* renderer)
{
    // The test was off before, so no enclosing clip relies on the rectangle, and it can stay as it
    // is.
    if (!_scissorOldState)
    {
        renderer->setScissorTest(false);
        return;
    }
    if (!_clippingOldRect.equals(_scissorRect))
        setScissorInPoints(renderer, _clippingOldRect);
}

// ---- Background -----------------------------------------------------------------------------------------

void Layout::setBackgroundColorType(BackgroundColorType type)
{
    if (type == _colorType)
        return;
    // The renderer of the old type goes before the one of the new type is made, so that the two
    // fills are not shown together.
    switch (_colorType)
    {
    case BackgroundColorType::NONE:
        if (_colorRender != nullptr)
            removeProtectedChild(_colorRender, true);
        if (_gradientRender != nullptr)
            removeProtectedChild(_gradientRender, true);
        // The other setters test these pointers before using them, so they must be null once the
        // child has been removed.
        _colorRender = nullptr;
        _gradientRender = nullptr;
        break;
    case BackgroundColorType::SOLID:
        if (_colorRender != nullptr)
            removeProtectedChild(_colorRender, true);
        _colorRender = nullptr;
        break;
    case BackgroundColorType::GRADIENT:
        if (_gradientRender != nullptr)
            removeProtectedChild(_gradientRender, true);
        _gradientRender = nullptr;
        break;
    }
    _colorType = type;
    switch (type)
    {
    case BackgroundColorType::SOLID:
        // Built from the stored fields, so a colour or opacity set while another type was active
        // takes effect now. The gradient below is built the same way.
        _colorRender = LayerColor::create();
        _colorRender->setContentSize(_contentSize);
        _colorRender->setOpacity(_backgroundColorOpacity);
        _colorRender->setColor(_backgroundColor);
        addProtectedChild(_colorRender, BACKGROUND_COLOR_Z, RENDERER_TAG);
        break;
    case BackgroundColorType::GRADIENT:
        _gradientRender = LayerGradient::create();
        _gradientRender->setContentSize(_contentSize);
        _gradientRender->setOpacity(_backgroundColorOpacity);
        _gradientRender->setStartColor(_gradientStartColor);
        _gradientRender->setEndColor(_gradientEndColor);
        _gradientRender->setVector(_alongVector);
        addProtectedChild(_gradientRender, BACKGROUND_COLOR_Z, RENDERER_TAG);
        break;
    default:
        break;
    }
}

void Layout::setBackgroundColor(const Color3B& color)
{
    // Stored even when there is no renderer, for setBackgroundColorType to apply later. The
    // setters for gradient colours, opacity and vector follow the same pattern.
    _backgroundColor = color;
    if (_colorRender != nullptr)
        _colorRender->setColor(color);
}

void Layout::setBackgroundGradientColors(const Color3B& startColor, const Color3B& endColor)
{
    _gradientStartColor = startColor;
    _gradientEndColor = endColor;
    if (_gradientRender != nullptr)
    {
        _gradientRender->setStartColor(startColor);
        _gradientRender->setEndColor(endColor);
    }
}

void Layout::setBackgroundColorOpacity(std::uint8_t opacity)
{
    _backgroundColorOpacity = opacity;
    if (_colorType == BackgroundColorType::SOLID && _colorRender != nullptr)
        _colorRender->setOpacity(opacity);
    else if (_colorType == BackgroundColorType::GRADIENT && _gradientRender != nullptr)
        _gradientRender->setOpacity(opacity);
}

void Layout::setBackgroundColorVector(const Vec2& vector)
{
    _alongVector = vector;
    if (_gradientRender != nullptr)
        _gradientRender->setVector(vector);
}

void Layout::addBackgroundImage()
{
    // Starts unsliced; both callers set the rendering type afterwards when slicing is on.
    _backgroundImage = Scale9Sprite::create();
    _backgroundImage->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_backgroundImage, BACKGROUND_IMAGE_Z, RENDERER_TAG);
    _backgroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

void Layout::removeBackgroundImage()
{
    if (_backgroundImage == nullptr)
        return;
    removeProtectedChild(_backgroundImage, true);
    _backgroundImage = nullptr;
    // Name and size go with the image, while slicing, insets, colour and opacity are kept for the
    // next one.
    _backgroundImageFileName.clear();
    _backgroundImageTextureSize = Size::ZERO;
}

void Layout::setBackgroundImage(const std::string& fileName, TextureResType texType)
{
    // An empty name changes nothing and does not remove the image. copySpecialProperties relies on
    // this when its model has no image.
    if (fileName.empty())
        return;
    if (_backgroundImage == nullptr)
    {
        addBackgroundImage();
        if (_backgroundScale9Enabled)
            _backgroundImage->setRenderingType(Scale9Sprite::RenderingType::SLICE);
    }
    _backgroundImageFileName = fileName;
    _bgImageTexType = texType;
    switch (texType)
    {
    case TextureResType::LOCAL:
        (void)_backgroundImage->initWithFile(fileName); // a failed load is logged and keeps the empty image
        break;
    case TextureResType::PLIST:
        (void)_backgroundImage->initWithSpriteFrameName(fileName); // likewise
        break;
    }
    // Read right after the load, while the sprite has the image's own size; setPreferredSize below
    // may change that.
    _backgroundImageTextureSize = _backgroundImage->getContentSize();
    _backgroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    _backgroundImage->setPreferredSize(_backgroundScale9Enabled ? _contentSize : _backgroundImageTextureSize);
    // Applied after the load, so that a sprite created just now picks up a colour and opacity set
    // before it existed.
    _backgroundImage->setColor(_backgroundImageColor);
    _backgroundImage->setOpacity(_backgroundImageOpacity);
}

void Layout::setBackgroundImageScale9Enabled(bool enabled)
{
    if (enabled == _backgroundScale9Enabled)
        return;
    _backgroundScale9Enabled = enabled;
    // The calls below need a sprite, so one is created even when no image has been chosen yet.
    if (_backgroundImage == nullptr)
    {
        addBackgroundImage();
        if (!_backgroundImageFileName.empty())
            setBackgroundImage(_backgroundImageFileName, _bgImageTexType);
    }
    _backgroundImage->setRenderingType(enabled ? Scale9Sprite::RenderingType::SLICE
                                               : Scale9Sprite::RenderingType::SIMPLE);
    _backgroundImage->setPreferredSize(enabled ? _contentSize : _backgroundImageTextureSize);
    // The insets reach the sprite just while slicing is on, so the stored ones are handed over at
    // this switch.
    setBackgroundImageCapInsets(_backgroundImageCapInsets);
}

void Layout::setBackgroundImageCapInsets(const Rect& capInsets)
{
    _backgroundImageCapInsets = capInsets;
    if (_backgroundScale9Enabled && _backgroundImage != nullptr)
        _backgroundImage->setCapInsets(capInsets);
}

void Layout::setBackgroundImageColor(const Color3B& color)
{
    _backgroundImageColor = color;
    if (_backgroundImage != nullptr)
        _backgroundImage->setColor(color);
}

void Layout::setBackgroundImageOpacity(std::uint8_t opacity)
{
    _backgroundImageOpacity = opacity;
    if (_backgroundImage != nullptr)
        _backgroundImage->setOpacity(opacity);
}

// ---- Clipping -------------------------------------------------------------------------------------------

void Layout::setClippingEnabled(bool enabled)
{
    if (enabled == _clippingEnabled)
        return;
    // Set before the stencil work, because setStencilClippingSize returns early while clipping is
    // off.
    _clippingEnabled = enabled;
    // Scissor clipping needs no shape, so the flag alone is enough for it.
    if (_clippingType != ClippingType::STENCIL)
        return;
    if (enabled)
    {
        _clippingStencil.reset(DrawNode::create(2.0f));
        if (!_stencilStateManager)
            _stencilStateManager = std::make_unique<StencilStateManager>(); // its buffers only when needed
        _clippingStencil->setGlobalZOrder(_globalZOrder);
        // A running layout had its onEnter before this shape existed, so the shape is entered
        // here. The branch for switching off mirrors this before it lets the shape go.
        if (_running)
            _clippingStencil->onEnter();
        setStencilClippingSize();
    }
    else
    {
        if (_running && _clippingStencil)
            _clippingStencil->onExit();
        // The shape is released but the state manager stays, because callbacks already queued may
        // still point at it.
        _clippingStencil = nullptr;
    }
}

void Layout::setClippingType(ClippingType type)
{
    if (type == _clippingType)
        return;
    const bool clipping = _clippingEnabled;
    // Switches off under the old type and on again under the new one, since setClippingEnabled
    // releases or builds the shape according to _clippingType. Changing the type alone would leave
    // a stencil layout without a shape, and stencilClippingVisit would draw it unclipped.
    setClippingEnabled(false);
    _clippingType = type;
    setClippingEnabled(clipping);
}

void Layout::setStencilClippingSize()
{
    if (!_clippingEnabled || _clippingType != ClippingType::STENCIL || !_clippingStencil)
        return;
    const Color4B green(0, 255, 0, 255);
    const Vec2 corners[] = {Vec2::ZERO, Vec2(_contentSize.width, 0.0f),
                            Vec2(_contentSize.width, _contentSize.height), Vec2(0.0f, _contentSize.height)};
    // Without this the rectangle of the former size would stay part of the shape.
    _clippingStencil->clear();
    _clippingStencil->drawPolygon(corners, 4, green, 0.0f, green);
    _clippingStencil->setContentSize(_contentSize);
}

const Rect& Layout::getClippingRect()
{
    if (!_clippingRectDirty)
        return _clippingRect;
    // Takes two opposite corners to world space. The minimum and fabs keep the size positive when
    // the layout is mirrored: corners at x 300 and 200 give x 200 and width 100.
    const Vec2 a = convertToWorldSpace(Vec2::ZERO);
    const Vec2 b = convertToWorldSpace(Vec2(_contentSize.width, _contentSize.height));
    Rect rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));

    _clippingParent = nullptr;
    // Looks for the nearest clipping layout, passing over layouts that do not clip and ending at
    // the first parent of another type.
    for (Node* parent = getParent(); parent != nullptr; parent = parent->getParent())
    {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout == nullptr)
            break;
        if (layout->isClippingEnabled())
        {
            _clippingParent = layout;
            break;
        }
    }
    if (_clippingParent != nullptr)
    {
        // The parent's rectangle is already cut to its own clipping ancestors, so one intersection
        // is enough. A span from 0 to 50 against one from 80 to 200 gives left 80, right 50 and
        // thus width 0.
        const Rect parentRect = _clippingParent->getClippingRect();
        const float left = std::max(rect.origin.x, parentRect.origin.x);
        const float bottom = std::max(rect.origin.y, parentRect.origin.y);
        const float right = std::min(rect.getMaxX(), parentRect.getMaxX());
        const float top = std::min(rect.getMaxY(), parentRect.getMaxY());
        rect = Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
    }
    _clippingRect = rect;
    _clippingRectDirty = false;
    return _clippingRect;
}

// ---- Cloning --------------------------------------------------------------------------------------------

Widget* Layout::createCloneInstance()
{
    return Layout::create();
}

void Layout::copyClonedWidgetChildren(Widget* model)
{
    Widget::copyClonedWidgetChildren(model);
}

void Layout::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<Layout*>(widget);
    if (model == nullptr)
        return;
    // Goes through the setters so that the renderers are built along with the values. Slicing
    // comes before the image, so that the image is given its preferred size for the right mode.
    setBackgroundImageScale9Enabled(model->_backgroundScale9Enabled);
    setBackgroundImage(model->_backgroundImageFileName, model->_bgImageTexType);
    setBackgroundImageCapInsets(model->_backgroundImageCapInsets);
    // May come before the colours, since the setters that follow update the renderer made here.
    setBackgroundColorType(model->_colorType);
    setBackgroundColor(model->_backgroundColor);
    setBackgroundGradientColors(model->_gradientStartColor, model->_gradientEndColor);
    setBackgroundColorOpacity(model->_backgroundColorOpacity);
    setBackgroundColorVector(model->_alongVector);
    setLayoutType(model->_layoutType);
    // The order of these two does not matter for the result: setClippingType switches clipping off
    // and on again when the type differs.
    setClippingEnabled(model->_clippingEnabled);
    setClippingType(model->_clippingType);
    _isInterceptTouch = model->_isInterceptTouch;
    _loopFocus = model->_loopFocus;
    _passFocusToChild = model->_passFocusToChild;
}

// ---- Focus ----------------------------------------------------------------------------------------------

long long Layout::indexOfChild(Node* child) const
{
    // A node that is no child gives -1, so moveFocusAmongChildren going forwards then starts at
    // index 0.
    const auto found = std::find(_children.begin(), _children.end(), child);
    return found == _children.end() ? -1 : static_cast<long long>(found - _children.begin());
}

Widget* Layout::getChildWidgetByIndex(long long index) const
{
    // Searches forwards from the index, then wraps to the start, passing over nodes that are no
    // widgets: with sprite, button, sprite, index 2 gives the button at 1. Whether the widget can
    // take focus is not tested.
    const long long count = static_cast<long long>(_children.size());
    if (count == 0 || index < 0 || index >= count)
        return nullptr;
    for (long long i = index; i < count; ++i)
    {
        if (auto* widget = dynamic_cast<Widget*>(_children.at(static_cast<std::size_t>(i))))
            return widget;
    }
    for (long long i = 0; i < index; ++i)
    {
        if (auto* widget = dynamic_cast<Widget*>(_children.at(static_cast<std::size_t>(i))))
            return widget;
    }
    return nullptr;
}

bool Layout::checkFocusEnabledChild() const
{
    for (Node* child : _children)
    {
        // Looks at direct children; a nested layout counts by its own flag, not by what it holds.
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget != nullptr && widget->isFocusEnabled())
            return true;
    }
    return false;
}

Size Layout::getLayoutAccumulatedSize() const
{
    Size size;
    int count = 0;
    for (Node* child : _children)
    {
        // A nested layout adds the sum of its children, not its own content size.
        if (auto* layout = dynamic_cast<Layout*>(child))
        {
            const Size inner = layout->getLayoutAccumulatedSize();
            size.width += inner.width;
            size.height += inner.height;
        }
        else if (auto* widget = dynamic_cast<Widget*>(child))
        {
            ++count;
            const Size cs = widget->getContentSize();
            size.width += cs.width;
            size.height += cs.height;
            if (LayoutParameter* parameter = widget->getLayoutParameter())
            {
                const Margin& m = parameter->getMargin();
                // Half of both margins together is added: left 10 and right 30 make 20.
                size.width += (m.left + m.right) * 0.5f;
                size.height += (m.top + m.bottom) * 0.5f;
            }
        }
    }
    if (count > 0)
    {
        // Turns the sum across the stacking axis into a mean. In a vertical layout, three plain
        // widgets without margins, 100, 80 and 60 wide, sum to 240, and 240 - 240 / 3 * 2 leaves
        // 80.
        const float n = static_cast<float>(count);
        if (isVerticalType(_layoutType))
            size.width = size.width - size.width / n * (n - 1.0f);
        if (isHorizontalType(_layoutType))
            size.height = size.height - size.height / n * (n - 1.0f);
    }
    return size;
}

Vec2 Layout::getWorldCenterPoint(Widget* widget) const
{
    auto* layout = dynamic_cast<Layout*>(widget);
    // For a layout the middle of its accumulated children counts, so unused room in its content
    // size does not shift the point. The widget must not be null.
    const Size size = layout != nullptr ? layout->getLayoutAccumulatedSize() : widget->getContentSize();
    return widget->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
}

float Layout::calculateNearestDistance(Widget* baseWidget)
{
    // Finds the smallest distance between centres, going down into nested layouts. FLT_MAX comes
    // back when nothing focusable is found, so such a layout loses to a real candidate.
    float distance = FLT_MAX;
    for (Node* child : _children)
    {
        float candidate = 0.0f;
        if (auto* layout = dynamic_cast<Layout*>(child))
            candidate = layout->calculateNearestDistance(baseWidget);
        else if (auto* widget = dynamic_cast<Widget*>(child); widget != nullptr && widget->isFocusEnabled())
            candidate = getWorldCenterPoint(widget).distance(getWorldCenterPoint(baseWidget));
        else
            continue;
        // Fractions are cut, so 12.9 and 12.1 both count as 12.
        candidate = std::trunc(candidate);
        distance = std::min(distance, candidate);
    }
    return distance;
}

float Layout::calculateFarthestDistance(Widget* baseWidget)
{
    // Starts at the lowest value, so that a first real distance of 0 already wins; a layout with
    // nothing focusable hands this value back.
    float distance = -FLT_MAX;
    for (Node* child : _children)
    {
        float candidate = 0.0f;
        if (auto* layout = dynamic_cast<Layout*>(child))
            candidate = layout->calculateFarthestDistance(baseWidget);
        else if (auto* widget = dynamic_cast<Widget*>(child); widget != nullptr && widget->isFocusEnabled())
            candidate = getWorldCenterPoint(widget).distance(getWorldCenterPoint(baseWidget));
        else
            continue;
        candidate = std::trunc(candidate);
        distance = std::max(distance, candidate);
    }
    return distance;
}

int Layout::findFirstFocusEnabledWidgetIndex()
{
    // The answer 0 stands for a match at the first child as well as for no match, so a caller that
    // needs the difference has to ask checkFocusEnabledChild.
    for (std::size_t i = 0; i < _children.size(); ++i)
    {
        auto* widget = dynamic_cast<Widget*>(_children.at(i));
        if (widget != nullptr && widget->isFocusEnabled())
            return static_cast<int>(i);
    }
    return 0;
}

int Layout::findChildWidgetIndexByDistance(Widget* baseWidget, bool nearest)
{
    // With no widget to start from, or with this layout as the start, no distance is measured and
    // the first focusable child is taken.
    if (baseWidget == nullptr || baseWidget == this)
        return findFirstFocusEnabledWidgetIndex();
    int found = 0;
    // Starts at the worst value for the chosen search. The comparison below is strict, so the
    // earlier child wins a tie.
    float best = nearest ? FLT_MAX : -FLT_MAX;
    for (std::size_t i = 0; i < _children.size(); ++i)
    {
        auto* widget = dynamic_cast<Widget*>(_children.at(i));
        if (widget == nullptr || !widget->isFocusEnabled())
            continue;
        float distance = 0.0f;
        // A nested layout is judged by the focusable widgets inside it, not by its own centre.
        if (auto* layout = dynamic_cast<Layout*>(widget))
            distance = nearest ? layout->calculateNearestDistance(baseWidget)
                               : layout->calculateFarthestDistance(baseWidget);
        else
            distance = getWorldCenterPoint(widget).distance(getWorldCenterPoint(baseWidget));
        if (nearest ? distance < best : distance > best)
        {
            best = distance;
            found = static_cast<int>(i);
        }
    }
    return found;
}

// Every one of the four directions measures the same distances.
int Layout::findNearestChildWidgetIndex(FocusDirection, Widget* baseWidget)
{
    return findChildWidgetIndexByDistance(baseWidget, true);
}

int Layout::findFarthestChildWidgetIndex(FocusDirection, Widget* baseWidget)
{
    return findChildWidgetIndexByDistance(baseWidget, false);
}

Widget* Layout::findFirstNonLayoutWidget()
{
    // Goes depth first in child order and passes over a nested layout that holds no plain widget.
    // Focus is not tested.
    for (Node* child : _children)
    {
        if (auto* layout = dynamic_cast<Layout*>(child))
        {
            if (Widget* found = layout->findFirstNonLayoutWidget())
                return found;
        }
        else if (auto* widget = dynamic_cast<Widget*>(child))
        {
            return widget;
        }
    }
    return nullptr;
}

void Layout::findProperSearchingFunctor(FocusDirection direction, Widget* baseWidget)
{
    if (baseWidget == nullptr)
        return;
    Widget* first = findFirstNonLayoutWidget();
    if (first == nullptr)
        return;
    // The first plain widget marks where the content lies. Moving LEFT from x 300 with that widget
    // at x 100 is an approach from the right, so the nearest child is taken. From x 50 the same
    // move takes the farthest child.
    const Vec2 p = getWorldCenterPoint(baseWidget);
    const Vec2 w = getWorldCenterPoint(first);
    bool nearest = false;
    switch (direction)
    {
    case FocusDirection::LEFT:
        nearest = p.x > w.x;
        break;
    case FocusDirection::RIGHT:
        nearest = p.x <= w.x;
        break;
    case FocusDirection::UP:
        nearest = p.y < w.y;
        break;
    case FocusDirection::DOWN:
        nearest = p.y > w.y;
        break;
    }
    // Replaces what onPassFocusToChild held. The choice stays in force for later calls that return
    // early above.
    if (nearest)
        onPassFocusToChild = [this](FocusDirection d, Widget* base)
        { return findNearestChildWidgetIndex(d, base); };
    else
        onPassFocusToChild = [this](FocusDirection d, Widget* base)
        { return findFarthestChildWidgetIndex(d, base); };
}

Widget* Layout::findFocusEnabledChildWidgetByIndex(long long index)
{
    return getChildWidgetByIndex(index);
}

Widget* Layout::passFocusToChild(FocusDirection direction, Widget* current)
{
    // Answering with the layout itself tells findNextFocusedWidget that nothing inside took the
    // focus.
    if (!checkFocusEnabledChild())
        return this;
    Widget* previous = getCurrentFocusedWidget();
    findProperSearchingFunctor(direction, previous);
    const int index = onPassFocusToChild ? onPassFocusToChild(direction, previous) : 0;
    Widget* widget = getChildWidgetByIndex(index);
    if (widget == nullptr)
        return this;
    if (auto* layout = dynamic_cast<Layout*>(widget))
    {
        // The mark makes the nested layout search its own children as if it held the focus,
        // instead of moving among siblings.
        layout->_isFocusPassing = true;
        return layout->findNextFocusedWidget(direction, layout);
    }
    dispatchFocusEvent(current, widget);
    return widget;
}

bool Layout::isLastWidgetInContainer(Widget* widget, FocusDirection direction) const
{
    // Tells whether the widget sits at the outer end of the layouts around it in this direction. A
    // linear layout running along the direction must have it at that end; one running across is
    // passed over. The climb ends with true at a parent that is no layout.
    auto* parent = dynamic_cast<Layout*>(widget->getParent());
    if (parent == nullptr)
        return true;
    const Vector<Node*>& children = parent->getChildren();
    const long long index = parent->indexOfChild(widget);
    const long long last = static_cast<long long>(children.size()) - 1;
    if (isVerticalType(parent->_layoutType))
    {
        if (direction == FocusDirection::UP)
            return index == 0 ? isLastWidgetInContainer(parent, direction) : false;
        if (direction == FocusDirection::DOWN)
            return index == last ? isLastWidgetInContainer(parent, direction) : false;
        return isLastWidgetInContainer(parent, direction);
    }
    if (isHorizontalType(parent->_layoutType))
    {
        if (direction == FocusDirection::LEFT)
            return index == 0 ? isLastWidgetInContainer(parent, direction) : false;
        if (direction == FocusDirection::RIGHT)
            return index == last ? isLastWidgetInContainer(parent, direction) : false;
        return isLastWidgetInContainer(parent, direction);
    }
    // A parent that is neither a row nor a column has no end to compare with, so the widget does
    // not count as last.
    return false;
}

bool Layout::isWidgetAncestorSupportLoopFocus(Widget* widget, FocusDirection direction) const
{
    auto* parent = dynamic_cast<Layout*>(widget->getParent());
    if (parent == nullptr)
        return false;
    // A looping ancestor counts when it runs along the direction. A looping row answers true for
    // LEFT and RIGHT, while for UP the search climbs on.
    if (!parent->isLoopFocus())
        return isWidgetAncestorSupportLoopFocus(parent, direction);
    const bool sideways = direction == FocusDirection::LEFT || direction == FocusDirection::RIGHT;
    if (isHorizontalType(parent->_layoutType))
        return sideways ? true : isWidgetAncestorSupportLoopFocus(parent, direction);
    if (isVerticalType(parent->_layoutType))
        return sideways ? isWidgetAncestorSupportLoopFocus(parent, direction) : true;
    return false;
}

Widget* Layout::getLastChildWidgetUpTo(long long index) const
{
    // The mirror of getChildWidgetByIndex: backwards from the index, then from the end. With
    // button, sprite, button, index 1 gives the button at 0.
    const long long count = static_cast<long long>(_children.size());
    if (count == 0 || index < 0 || index >= count)
        return nullptr;
    for (long long i = index; i >= 0; --i)
    {
        if (auto* widget = dynamic_cast<Widget*>(_children.at(static_cast<std::size_t>(i))))
            return widget;
    }
    for (long long i = count - 1; i > index; --i)
    {
        if (auto* widget = dynamic_cast<Widget*>(_children.at(static_cast<std::size_t>(i))))
            return widget;
    }
    return nullptr;
}

Widget* Layout::moveFocusAmongChildren(FocusDirection direction, Widget* current, bool forwards)
{
    // Each round looks at the neighbour of current; one that cannot take focus becomes the next
    // starting point. The position is either among the children, past an end with looping on, or
    // past an end without it.
    for (;;)
    {
        const long long count = static_cast<long long>(_children.size());
        const long long position = indexOfChild(current) + (forwards ? 1 : -1);
        Widget* candidate = nullptr;
        if (position >= 0 && position < count)
        {
            candidate = forwards ? getChildWidgetByIndex(position) : getLastChildWidgetUpTo(position);
        }
        else if (_loopFocus)
        {
            // Wrapping makes sense just when a direct child can take focus, or the rounds would
            // keep passing the same widgets.
            if (!checkFocusEnabledChild())
                return dynamic_cast<Layout*>(current) != nullptr ? current : getCurrentFocusedWidget();
            candidate = forwards ? getChildWidgetByIndex(0) : getLastChildWidgetUpTo(count - 1);
        }
        else
        {
            // Past the end without looping, the focus stays put when nothing lies beyond in this
            // direction and no ancestor wraps. Otherwise the search goes on from this layout as a
            // whole.
            if (isLastWidgetInContainer(current, direction) &&
                !isWidgetAncestorSupportLoopFocus(this, direction))
                return dynamic_cast<Layout*>(current) != nullptr ? current : getCurrentFocusedWidget();
            return Widget::findNextFocusedWidget(direction, this);
        }
        if (candidate == nullptr)
            return current;
        if (candidate->isFocusEnabled())
        {
            if (auto* layout = dynamic_cast<Layout*>(candidate))
            {
                // Sends the search down into the nested layout, which then picks one of its own
                // children.
                layout->_isFocusPassing = true;
                return layout->findNextFocusedWidget(direction, layout);
            }
            dispatchFocusEvent(current, candidate);
            return candidate;
        }
        // The search has come back to its starting point, so there is no other widget to move to.
        if (candidate == current)
            return current;
        current = candidate;
    }
}

Widget* Layout::getNextFocusedWidget(FocusDirection direction, Widget* current)
{
    return moveFocusAmongChildren(direction, current, true);
}

Widget* Layout::getPreviousFocusedWidget(FocusDirection direction, Widget* current)
{
    return moveFocusAmongChildren(direction, current, false);
}

Widget* Layout::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    // There are two ways in. When the layout holds the focus or is being passed through, the
    // search goes down to a child or up to the parent. Otherwise the request concerns a child and
    // moves among its siblings.
    if (_isFocusPassing || isFocused())
    {
        // The mark serves a single pass; left set, the next ordinary move among the children would
        // be taken for another pass.
        _isFocusPassing = false;
        auto* parent = dynamic_cast<Layout*>(getParent());
        if (_passFocusToChild)
        {
            Widget* widget = passFocusToChild(direction, current);
            // A layout as the answer means that no plain widget was reached, so the parent goes on
            // searching from this layout.
            if (dynamic_cast<Layout*>(widget) != nullptr && parent != nullptr)
            {
                parent->_isFocusPassing = true;
                return parent->findNextFocusedWidget(direction, this);
            }
            return widget;
        }
        if (parent == nullptr)
            return this;
        parent->_isFocusPassing = true;
        return parent->findNextFocusedWidget(direction, this);
    }
    if (current == nullptr)
        return current;
    // A move starts from the focused widget or from a layout; another widget is handed back
    // unchanged.
    if (!current->isFocused() && dynamic_cast<Layout*>(current) == nullptr)
        return current;

    const bool vertical = isVerticalType(_layoutType);
    const bool horizontal = isHorizontalType(_layoutType);
    // Without a row or column there is no next sibling, so the focus stays.
    if (!vertical && !horizontal)
        return current;
    const bool along = vertical ? (direction == FocusDirection::UP || direction == FocusDirection::DOWN)
                                : (direction == FocusDirection::LEFT || direction == FocusDirection::RIGHT);
    if (along)
    {
        // The child index grows downwards in a column and to the right in a row, so UP and LEFT
        // step backwards.
        const bool backwards = direction == FocusDirection::UP || direction == FocusDirection::LEFT;
        if (backwards)
            return getPreviousFocusedWidget(direction, current);
        return getNextFocusedWidget(direction, current);
    }
    // A move across the axis is not for the siblings here. For LEFT a column searches on from
    // itself, unless it already lies at that edge and no ancestor of current loops in that
    // direction.
    if (!isLastWidgetInContainer(this, direction) || isWidgetAncestorSupportLoopFocus(current, direction))
        return Widget::findNextFocusedWidget(direction, this);
    return current;
}

} // namespace kiln::ui

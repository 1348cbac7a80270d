// The view: design resolution and its policies, viewport and scales, and the platform's touches turned
// into touch events for the director's dispatcher. At most 15 touches at once; the touch slots are
// shared by every view and own the touches in them. Main thread only.

#include "engine/platform/GLView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Touch.h"
#include "engine/renderer/Renderer.h"

namespace kiln
{

// A held touch is recorded in three places that must agree: its slot here, the bit of the same
// index below, and the map entry from platform id to index. Begin fills the three; end, cancel and
// resetTouches clear them.
Touch* GLView::s_touches[GLView::MAX_TOUCHES] = {};
unsigned int GLView::s_indexBitsUsed = 0;
std::map<intptr_t, int> GLView::s_touchIdReorderMap;

namespace
{

// Float to int with saturation (NaN gives 0).
int saturatedInt(float value)
{
    // Converting a NaN or an out-of-range float to int is undefined in C++, so those inputs are
    // handled before the cast.
    if (std::isnan(value))
    {
        return 0;
    }
    // As a float this constant rounds to 2147483648, so the test catches the first value too large
    // for an int.
    if (value >= 2147483647.0f)
    {
        return 2147483647;
    }
    if (value <= -2147483648.0f)
    {
        // Written as a subtraction because 2147483648 alone does not fit an int.
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

// The version for widths and heights: negative sizes become 0 instead of reaching an undefined
// conversion.
unsigned int saturatedUnsigned(float value)
{
    if (std::isnan(value) || value <= 0.0f)
    {
        return 0;
    }
    if (value >= 4294967295.0f)
    {
        return 4294967295u;
    }
    return static_cast<unsigned int>(value);
}

// Takes the lowest clear bit and marks it. With used at binary 1011 it returns 2 and leaves 1111;
// when the first count bits are set it returns -1 and changes nothing. count must not exceed the
// bits of an unsigned int.
int takeUnusedIndex(unsigned int& used, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if ((used & (1u << i)) == 0)
        {
            used |= 1u << i;
            return i;
        }
    }
    return -1;
}

void dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches)
{
    EventTouch touchEvent;
    touchEvent.setEventCode(code);
    touchEvent.setTouches(touches);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&touchEvent);
}

} // namespace

void GLView::setFrameSize(float width, float height)
{
    _screenSize = Size(width, height);
    // The first frame size doubles as the design resolution until one is set. Scales and viewport
    // are not touched here; updateDesignResolutionSize computes them.
    if (_designResolutionSize.width == 0.0f && _designResolutionSize.height == 0.0f)
    {
        _designResolutionSize = _screenSize;
    }
}

void GLView::setDesignResolutionSize(float width, float height, int resolutionPolicy)
{
    if (width == 0.0f || height == 0.0f)
    {
        return;
    }
    _designResolutionSize.setSize(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

// Derives scales and viewport from frame and design size. For a frame of 1920 x 1080 and a design
// of 960 x 640 the raw scales are 2 and 1.6875: COVER takes 2 and a viewport of 1920 x 1280 at y
// -100, FIT takes 1.6875 and 1620 x 1080 at x 150.
void GLView::updateDesignResolutionSize()
{
    // Guards the divisions below. The negated form also turns NaN sizes away, since comparisons
    // with NaN are false.
    if (!(_screenSize.width > 0 && _screenSize.height > 0 && _designResolutionSize.width > 0 &&
          _designResolutionSize.height > 0))
    {
        return;
    }
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (static_cast<ResolutionPolicy>(_resolutionPolicy))
    {
    case ResolutionPolicy::COVER:
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FIT:
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        // The design width itself is replaced: 1920 / 1.6875 is 1137.8, which becomes 1138.
        // Rounding up lets the viewport overlap the frame slightly instead of leaving a gap.
        _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
        break;
    // STRETCH and UNSET keep the two separate scales, so the design fills the frame and may be
    // distorted.
    default:
        break;
    }
    const float viewPortW = _designResolutionSize.width * _scaleX;
    const float viewPortH = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((_screenSize.width - viewPortW) / 2, (_screenSize.height - viewPortH) / 2,
                          viewPortW, viewPortH);
    // Comes last, so the director sees the new scales and viewport when it asks this view for
    // them.
    Director::getInstance()->onViewDesignResolutionChanged(this);
}

Size GLView::getVisibleSize() const
{
    // Under COVER part of the design falls outside the frame. In the 1920 x 1080 example with
    // scale 2, the visible part is 960 x 540 of 960 x 640.
    if (_resolutionPolicy == static_cast<int>(ResolutionPolicy::COVER))
    {
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    }
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const
{
    if (_resolutionPolicy == static_cast<int>(ResolutionPolicy::COVER))
    {
        // The hidden part is split evenly between both sides: (640 - 540) / 2 puts the visible
        // area's lower edge at 50.
        return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                    (_designResolutionSize.height - _screenSize.height / _scaleY) / 2);
    }
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const
{
    return Rect(getVisibleOrigin(), getVisibleSize());
}

void GLView::setViewPortInPoints(float x, float y, float w, float h)
{
    Viewport viewport;
    // Positions are scaled and then shifted by the viewport's origin, while sizes are only scaled.
    // With FIT at 1.6875 and an origin of 150, x 0 becomes pixel 150 and a width of 960 becomes
    // 1620.
    viewport.left = saturatedInt(x * _scaleX + _viewPortRect.origin.x);
    viewport.bottom = saturatedInt(y * _scaleY + _viewPortRect.origin.y);
    viewport.width = saturatedUnsigned(w * _scaleX);
    viewport.height = saturatedUnsigned(h * _scaleY);
    Camera::setDefaultViewport(viewport);
}

void GLView::setScissorInPoints(float x, float y, float w, float h)
{
    const int left = saturatedInt(x * _scaleX + _viewPortRect.origin.x);
    const int bottom = saturatedInt(y * _scaleY + _viewPortRect.origin.y);
    const unsigned int width = saturatedUnsigned(w * _scaleX);
    const unsigned int height = saturatedUnsigned(h * _scaleY);
    Director::getInstance()->getRenderer()->setScissorRect(
        static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(width),
        static_cast<float>(height));
}

bool GLView::isScissorEnabled() const
{
    return Director::getInstance()->getRenderer()->getScissorTest();
}

Rect GLView::getScissorRect() const
{
    const Renderer::ScissorRect& rect = Director::getInstance()->getRenderer()->getScissorRect();
    // Undoes the mapping of setScissorInPoints. Since that one truncated to whole pixels, the
    // result can differ by a fraction of a point from what was set.
    return Rect((rect.x - _viewPortRect.origin.x) / _scaleX, (rect.y - _viewPortRect.origin.y) / _scaleY,
                rect.width / _scaleX, rect.height / _scaleY);
}

void GLView::renderScene(Scene* scene, Renderer* renderer)
{
    if (scene != nullptr)
    {
        scene->render(renderer, Mat4::IDENTITY, nullptr);
    }
}

// Removes the viewport's origin before dividing by the scale: with FIT at 1.6875 and origin (150,
// 0), pixel (960, 540) is design point (480, 320). The y axis is not flipped.
Vec2 GLView::toDesignPoint(float x, float y) const
{
    return Vec2((x - _viewPortRect.origin.x) / _scaleX, (y - _viewPortRect.origin.y) / _scaleY);
}

void GLView::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    if (ids == nullptr || xs == nullptr || ys == nullptr)
    {
        return;
    }
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i)
    {
        const intptr_t id = ids[i];
        // A second begin for an id still held is skipped; it would otherwise take another slot
        // while the map kept only one index for the id.
        if (s_touchIdReorderMap.count(id) != 0)
        {
            continue;
        }
        const int unusedIndex = takeUnusedIndex(s_indexBitsUsed, MAX_TOUCHES);
        // With the 15 slots full the touch is dropped. Its id gets no map entry, so its later
        // moves and end are skipped as well.
        if (unusedIndex == -1)
        {
            continue;
        }
        auto* touch = new Touch();
        s_touches[unusedIndex] = touch;
        const Vec2 point = toDesignPoint(xs[i], ys[i]);
        // The touch is given the slot index, not the platform's id, which can be any pointer-sized
        // number.
        touch->setTouchInfo(unusedIndex, point.x, point.y);
        s_touchIdReorderMap.emplace(id, unusedIndex);
        touches.push_back(touch);
    }
    if (!touches.empty())
    {
        dispatchTouches(EventTouch::EventCode::BEGAN, touches);
    }
}

void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouchesMove(num, ids, xs, ys, nullptr, nullptr);
}

void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[],
                               const float fs[], const float ms[])
{
    if (ids == nullptr || xs == nullptr || ys == nullptr)
    {
        return;
    }
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i)
    {
        // Either force array may be null, as in the overload above; the values are then 0.
        const float force = fs != nullptr ? fs[i] : 0.0f;
        const float maxForce = ms != nullptr ? ms[i] : 0.0f;
        auto found = s_touchIdReorderMap.find(ids[i]);
        if (found == s_touchIdReorderMap.end())
        {
            continue;
        }
        Touch* touch = s_touches[found->second];
        if (touch == nullptr)
        {
            return;
        }
        const Vec2 point = toDesignPoint(xs[i], ys[i]);
        touch->setTouchInfo(found->second, point.x, point.y, force, maxForce);
        touches.push_back(touch);
    }
    if (!touches.empty())
    {
        dispatchTouches(EventTouch::EventCode::MOVED, touches);
    }
}

void GLView::handleTouchesOfEndOrCancel(int eventCode, int num, const intptr_t ids[], const float xs[],
                                        const float ys[])
{
    if (ids == nullptr || xs == nullptr || ys == nullptr)
    {
        return;
    }
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i)
    {
        auto found = s_touchIdReorderMap.find(ids[i]);
        if (found == s_touchIdReorderMap.end())
        {
            continue;
        }
        const int index = found->second;
        Touch* touch = s_touches[index];
        if (touch == nullptr)
        {
            // The touches gathered so far have already left their slots, so this list holds the
            // last pointers to them; they are released here because the normal release below is
            // not reached.
            for (Touch* held : touches)
            {
                held->release();
            }
            return;
        }
        const Vec2 point = toDesignPoint(xs[i], ys[i]);
        touch->setTouchInfo(index, point.x, point.y, 0.0f, 0.0f);
        touches.push_back(touch);
        // Slot, bit and map entry are cleared before the dispatch, so a touch that begins while
        // listeners run can use this index or id again.
        s_touches[index] = nullptr;
        s_indexBitsUsed &= ~(1u << index);
        s_touchIdReorderMap.erase(found);
    }
    if (!touches.empty())
    {
        dispatchTouches(static_cast<EventTouch::EventCode>(eventCode), touches);
    }
    // Released only after the dispatch, because the listeners work with these objects.
    for (Touch* touch : touches)
    {
        touch->release();
    }
}

void GLView::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::ENDED), num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::CANCELLED), num, ids, xs, ys);
}

// Sends no ended or cancelled event. Later moves and ends for the old ids find no map entry and
// are skipped.
void GLView::resetTouches()
{
    for (Touch*& touch : s_touches)
    {
        safeRelease(touch);
    }
    s_indexBitsUsed = 0;
    s_touchIdReorderMap.clear();
}

} // namespace kiln

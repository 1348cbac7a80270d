// The twelve key-frame types of layout timelines. A frame does nothing until its timeline binds it to a
// node; tweening types keep the difference to the next key frame from their last enter and skip the
// node's setter while it is zero (alpha always sets). Products and sums are single precision.

#include "extensions/kilnstudio/timeline/Frame.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/2d/TweenFunction.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "extensions/kilnstudio/timeline/Timeline.h"

namespace kilnstudio::timeline
{

namespace
{

// Gives a new frame to the autorelease pool and passes it on, so each create can be one
// expression. A caller that keeps the frame has to retain it.
template <class T> T* autoreleased(T* frame)
{
    frame->autorelease();
    return frame;
}

// The next key frame as the same type, or null when it is of another type.
template <class T> const T* sameType(const Frame* next)
{
    // A null `next` also comes out as null, so a last key frame and a neighbour of another type
    // are handled alike: their tween has nothing to move toward.
    return dynamic_cast<const T*>(next);
}

// A channel value truncated toward zero and kept to its low 8 bits. Values no int holds (an easing
// curve far outside 0..1) saturate first, so the conversion is always defined.
std::uint8_t lowByte(float value)
{
    // Only NaN differs from itself; converting it to int would be undefined, and it would slip
    // past both range checks below.
    if (!(value == value))
        return 0;
    // As a float INT_MAX rounds up to 2147483648, the first value an int cannot hold, so the test
    // has to be >= and not >. The result is 255.
    if (value >= static_cast<float>(INT_MAX))
        return static_cast<std::uint8_t>(INT_MAX & 0xFF);
    if (value <= static_cast<float>(INT_MIN))
        return 0;
    // Values outside 0..255 wrap instead of clamping: 260.7 becomes 260 and then 4, and -1.5
    // becomes -1 and then 255.
    return static_cast<std::uint8_t>(static_cast<int>(value) & 0xFF);
}

// Parameters the tween of an easing type reads: the custom curve reads four points.
constexpr std::size_t CustomCurveParameters = 8;

} // namespace

// ---- Frame ----------------------------------------------------------------------------------------------

Frame::Frame(const Frame& other)
    : kiln::Ref(), _frameIndex(other._frameIndex), _tween(other._tween),
      _firesWhenPassed(other._firesWhenPassed), _easingType(other._easingType),
      _easingPoints(other._easingPoints), _timeline(other._timeline), _node(other._node)
{
}

// Turns the linear progress into eased progress and hands it to the type's applyProgress. A frame
// that does not tween stays at what enter set. The differences come from enter, so enter has to
// run first.
void Frame::apply(float progress)
{
    if (!_tween)
        return;
    // Both excluded easing types use the progress exactly as it came in.
    if (_easingType != kiln::tweenfunc::Linear && _easingType != 10000)
        progress = easeProgress(progress);
    applyProgress(progress);
}

float Frame::easeProgress(float progress)
{
    // The custom curve reads eight floats, two for each of four points. A list of one to seven
    // would be read past its end, so the progress is returned uneased.
    if (_easingType == kiln::tweenfunc::Custom && !_easingPoints.empty() &&
        _easingPoints.size() < CustomCurveParameters)
        return progress;
    return kiln::tweenfunc::tweenTo(progress, _easingType,
                                    _easingPoints.empty() ? nullptr : _easingPoints.data());
}

// The event climbs from frame to timeline to action, whose callback receives this frame. With
// either link missing it is dropped silently, as happens once the action has been destroyed and
// has cleared itself from its timelines.
void Frame::fireEvent()
{
    if (_timeline == nullptr)
        return;
    if (ActionTimeline* action = _timeline->getActionTimeline())
        action->fireFrameEvent(this);
}

// Copies what clones of all types share. The timeline, node and tween differences are left out, so
// a clone is unbound until it gets its own. `_firesWhenPassed` is left out too: a clone has the
// value its constructor gives it.
void Frame::copyCommonFrom(const Frame* source)
{
    _frameIndex = source->_frameIndex;
    _tween = source->_tween;
    _easingType = source->_easingType;
    _easingPoints = source->_easingPoints;
}

// ---- Visible, texture, z order, blend function ----------------------------------------------------------

VisibleFrame* VisibleFrame::create()
{
    return autoreleased(new VisibleFrame());
}

// A switch has no in-between values, so neither the next key frame nor the current frame is
// needed.
void VisibleFrame::enter(Frame*, int)
{
    if (_node != nullptr)
        _node->setVisible(_visible);
}

VisibleFrame* VisibleFrame::clone() const
{
    VisibleFrame* frame = create();
    frame->_visible = _visible;
    frame->copyCommonFrom(this);
    return frame;
}

TextureFrame* TextureFrame::create()
{
    return autoreleased(new TextureFrame());
}

// The cast is done once per binding and not on every enter. A node that is not a sprite leaves
// `_sprite` null, which turns enter into a no-op.
void TextureFrame::setNode(kiln::Node* node)
{
    Frame::setNode(node);
    _sprite = dynamic_cast<kiln::Sprite*>(node);
}

void TextureFrame::enter(Frame*, int)
{
    if (_sprite == nullptr)
        return;
    // Changing the texture may make the sprite choose another blend function, so the present one
    // is remembered and put back below.
    const kiln::BlendFunc kept = _sprite->getBlendFunc();
    // The name is tried as a cached sprite frame first and is taken as a texture name only when
    // the cache has none.
    if (kiln::SpriteFrame* frame = kiln::SpriteFrameCache::getInstance()->findFrame(_textureName))
        _sprite->setSpriteFrame(frame);
    else
        _sprite->setTexture(std::string_view(_textureName));
    if (_sprite->getBlendFunc() != kept)
        _sprite->setBlendFunc(kept);
}

TextureFrame* TextureFrame::clone() const
{
    TextureFrame* frame = create();
    frame->_textureName = _textureName;
    frame->copyCommonFrom(this);
    return frame;
}

ZOrderFrame* ZOrderFrame::create()
{
    return autoreleased(new ZOrderFrame());
}

void ZOrderFrame::enter(Frame*, int)
{
    if (_node != nullptr)
        _node->setLocalZOrder(_zOrder);
}

ZOrderFrame* ZOrderFrame::clone() const
{
    ZOrderFrame* frame = create();
    frame->_zOrder = _zOrder;
    frame->copyCommonFrom(this);
    return frame;
}

BlendFuncFrame* BlendFuncFrame::create()
{
    return autoreleased(new BlendFuncFrame());
}

void BlendFuncFrame::enter(Frame*, int)
{
    // The cast gives null both for an unbound frame and for a node that cannot blend, so one test
    // covers the two cases.
    if (auto* blending = dynamic_cast<kiln::BlendProtocol*>(_node))
        blending->setBlendFunc(_blendFunc);
}

BlendFuncFrame* BlendFuncFrame::clone() const
{
    BlendFuncFrame* frame = create();
    frame->_blendFunc = _blendFunc;
    frame->copyCommonFrom(this);
    return frame;
}

// ---- Tweening transforms --------------------------------------------------------------------------------

RotationSkewFrame* RotationSkewFrame::create()
{
    return autoreleased(new RotationSkewFrame());
}

void RotationSkewFrame::enter(Frame* next, int)
{
    if (_node == nullptr)
        return;
    _node->setRotationSkewX(_skewX);
    _node->setRotationSkewY(_skewY);
    // Without tweening the differences keep their old values, which does no harm since apply
    // returns before they are read.
    if (_tween)
    {
        // The cast asks for SkewFrame and not for this class, so any next frame derived from it
        // can be the goal of the tween.
        const auto* to = sameType<SkewFrame>(next);
        _deltaSkewX = to != nullptr ? to->getSkewX() - _skewX : 0.0f;
        _deltaSkewY = to != nullptr ? to->getSkewY() - _skewY : 0.0f;
    }
}

void RotationSkewFrame::applyProgress(float progress)
{
    // With both differences zero the values set by enter already hold, so the setters are spared.
    if (_node == nullptr || (_deltaSkewX == 0.0f && _deltaSkewY == 0.0f))
        return;
    _node->setRotationSkewX(_skewX + _deltaSkewX * progress);
    _node->setRotationSkewY(_skewY + _deltaSkewY * progress);
}

RotationSkewFrame* RotationSkewFrame::clone() const
{
    RotationSkewFrame* frame = create();
    frame->_skewX = _skewX;
    frame->_skewY = _skewY;
    frame->copyCommonFrom(this);
    return frame;
}

PositionFrame* PositionFrame::create()
{
    return autoreleased(new PositionFrame());
}

// Places the node on this key frame at once and notes the way to the next one. With no matching
// next frame the way is zero and the node stays put until another frame is entered.
void PositionFrame::enter(Frame* next, int)
{
    if (_node == nullptr)
        return;
    _node->setPosition(_position);
    if (_tween)
    {
        const auto* to = sameType<PositionFrame>(next);
        _deltaX = to != nullptr ? to->_position.x - _position.x : 0.0f;
        _deltaY = to != nullptr ? to->_position.y - _position.y : 0.0f;
    }
}

void PositionFrame::applyProgress(float progress)
{
    if (_node == nullptr || (_deltaX == 0.0f && _deltaY == 0.0f))
        return;
    // Computed from the key frame's own position, not from where the node is now, so rounding does
    // not add up over steps. From x 100 to 160 the difference is 60, and progress 0.25 gives 115.
    _node->setPosition(_position.x + _deltaX * progress, _position.y + _deltaY * progress);
}

PositionFrame* PositionFrame::clone() const
{
    PositionFrame* frame = create();
    frame->_position = _position;
    frame->copyCommonFrom(this);
    return frame;
}

ScaleFrame* ScaleFrame::create()
{
    return autoreleased(new ScaleFrame());
}

void ScaleFrame::enter(Frame* next, int)
{
    if (_node == nullptr)
        return;
    _node->setScaleX(_scaleX);
    _node->setScaleY(_scaleY);
    if (_tween)
    {
        const auto* to = sameType<ScaleFrame>(next);
        _deltaX = to != nullptr ? to->_scaleX - _scaleX : 0.0f;
        _deltaY = to != nullptr ? to->_scaleY - _scaleY : 0.0f;
    }
}

void ScaleFrame::applyProgress(float progress)
{
    if (_node == nullptr || (_deltaX == 0.0f && _deltaY == 0.0f))
        return;
    // Progress is not limited to 0..1: an easing that overshoots to 1.1 takes a scale going from 1
    // to 2 up to about 2.1.
    _node->setScaleX(_scaleX + _deltaX * progress);
    _node->setScaleY(_scaleY + _deltaY * progress);
}

ScaleFrame* ScaleFrame::clone() const
{
    ScaleFrame* frame = create();
    frame->_scaleX = _scaleX;
    frame->_scaleY = _scaleY;
    frame->copyCommonFrom(this);
    return frame;
}

AnchorPointFrame* AnchorPointFrame::create()
{
    return autoreleased(new AnchorPointFrame());
}

void AnchorPointFrame::enter(Frame* next, int)
{
    if (_node == nullptr)
        return;
    if (_tween)
    {
        const auto* to = sameType<AnchorPointFrame>(next);
        _deltaAnchor = to != nullptr ? to->_anchorPoint - _anchorPoint : kiln::Vec2();
    }
    _node->setAnchorPoint(_anchorPoint);
}

void AnchorPointFrame::applyProgress(float progress)
{
    if (_node == nullptr || (_deltaAnchor.x == 0.0f && _deltaAnchor.y == 0.0f))
        return;
    _node->setAnchorPoint(
        kiln::Vec2(_deltaAnchor.x * progress + _anchorPoint.x, _deltaAnchor.y * progress + _anchorPoint.y));
}

AnchorPointFrame* AnchorPointFrame::clone() const
{
    AnchorPointFrame* frame = create();
    frame->_anchorPoint = _anchorPoint;
    frame->copyCommonFrom(this);
    return frame;
}

// ---- Colour and alpha -----------------------------------------------------------------------------------

ColorFrame* ColorFrame::create()
{
    return autoreleased(new ColorFrame());
}

void ColorFrame::enter(Frame* next, int)
{
    if (_node == nullptr)
        return;
    _node->setColor(_color);
    if (_tween)
    {
        // The channels are widened to int because a difference can be negative: from 200 to 50 it
        // is -150, which a byte cannot hold.
        const auto* to = sameType<ColorFrame>(next);
        _deltaRed = to != nullptr ? int{to->_color.r} - int{_color.r} : 0;
        _deltaGreen = to != nullptr ? int{to->_color.g} - int{_color.g} : 0;
        _deltaBlue = to != nullptr ? int{to->_color.b} - int{_color.b} : 0;
    }
}

void ColorFrame::applyProgress(float progress)
{
    if (_node == nullptr || (_deltaRed == 0 && _deltaGreen == 0 && _deltaBlue == 0))
        return;
    // Fractions are cut off, not rounded: 200 with a difference of -150 at progress 0.33 is 150.5
    // and is stored as 150.
    const kiln::Color3B color{lowByte(_color.r + static_cast<float>(_deltaRed) * progress),
                              lowByte(_color.g + static_cast<float>(_deltaGreen) * progress),
                              lowByte(_color.b + static_cast<float>(_deltaBlue) * progress)};
    _node->setColor(color);
}

ColorFrame* ColorFrame::clone() const
{
    ColorFrame* frame = create();
    frame->_color = _color;
    frame->copyCommonFrom(this);
    return frame;
}

AlphaFrame* AlphaFrame::create()
{
    return autoreleased(new AlphaFrame());
}

void AlphaFrame::enter(Frame* next, int)
{
    if (_node == nullptr)
        return;
    _node->setOpacity(_alpha);
    if (_tween)
    {
        const auto* to = sameType<AlphaFrame>(next);
        _deltaAlpha = to != nullptr ? int{to->_alpha} - int{_alpha} : 0;
    }
}

// Unlike the other tweens this one also writes when the difference is zero, so an opacity set
// elsewhere between steps is overwritten on each apply.
void AlphaFrame::applyProgress(float progress)
{
    if (_node != nullptr)
        _node->setOpacity(lowByte(_alpha + static_cast<float>(_deltaAlpha) * progress));
}

AlphaFrame* AlphaFrame::clone() const
{
    AlphaFrame* frame = create();
    frame->_alpha = _alpha;
    frame->copyCommonFrom(this);
    return frame;
}

// ---- Events ---------------------------------------------------------------------------------------------

EventFrame::EventFrame()
{
    _firesWhenPassed = true;
}

EventFrame* EventFrame::create()
{
    return autoreleased(new EventFrame());
}

// The action is looked up here and cached for enter, so the timeline must know its action before
// the node is bound. Binding again refreshes it.
void EventFrame::setNode(kiln::Node* node)
{
    Frame::setNode(node);
    _action = _timeline != nullptr ? _timeline->getActionTimeline() : nullptr;
}

void EventFrame::enter(Frame*, int currentFrame)
{
    if (_action == nullptr)
        return;
    const int frameIndex = static_cast<int>(_frameIndex);
    // Both ends count as inside. While the action plays 10 to 20, events at 10 and 20 can fire,
    // but one at 25 stays silent even if its frame is entered.
    if (frameIndex < _action->getStartFrame() || frameIndex > _action->getEndFrame())
        return;
    // A key frame may be entered before the counter reaches it: with the counter at 12, an event
    // at 15 must not fire yet.
    if (currentFrame >= frameIndex)
        fireEvent();
}

EventFrame* EventFrame::clone() const
{
    EventFrame* frame = create();
    frame->_eventName = _eventName;
    frame->copyCommonFrom(this);
    return frame;
}

// ---- Inner actions --------------------------------------------------------------------------------------

InnerActionFrame* InnerActionFrame::create()
{
    return autoreleased(new InnerActionFrame());
}

void InnerActionFrame::setInnerStartFrame(int frame)
{
    if (!_enterByName)
        _innerStartFrame = frame;
}

void InnerActionFrame::setInnerEndFrame(int frame)
{
    if (!_enterByName)
        _innerEndFrame = frame;
}

// Takes effect only in by-name mode, while the start and end setters work only outside it, so the
// mode has to be chosen before any of the three is called.
void InnerActionFrame::setInnerClipName(std::string_view name)
{
    if (_enterByName)
        _innerClipName = name;
}

void InnerActionFrame::enter(Frame*, int)
{
    if (_node == nullptr)
        return;
    // startWithTarget gives an ActionTimeline its target's tag, which is why the node's own tag
    // finds the nested one. The lookup fails if either tag changes afterwards.
    auto* inner = dynamic_cast<ActionTimeline*>(_node->getActionByTag(_node->getTag()));
    if (inner == nullptr)
        return;
    if (_playMode == HoldFrame)
    {
        inner->pauseAtFrame(_singleFrame);
        return;
    }

    // These stored numbers also remain in use when a clip name is unknown to the inner action.
    int start = _innerStartFrame;
    int end = _innerEndFrame;
    if (_enterByName)
    {
        if (_innerClipName == WholeTimelineClipName)
        {
            start = 0;
            end = inner->getDuration();
        }
        else if (inner->hasClip(_innerClipName))
        {
            const AnimationClip& clip = inner->getClip(_innerClipName);
            start = clip.startFrame;
            end = clip.endFrame;
        }
    }

    // The inner range ends no later than the outer timeline does.
    const ActionTimeline* outer = _timeline != nullptr ? _timeline->getActionTimeline() : nullptr;
    if (outer != nullptr)
    {
        // Negative room is how many frames the inner range is too long for what is left of the
        // outer timeline. With range 10 to 70, outer duration 100 and this frame at 60, room is
        // -20 and the end becomes 50, filling the 40 frames left. The sum is done in long long so
        // that it cannot overflow an int.
        const long long room = static_cast<long long>(start) + outer->getDuration() - end - _frameIndex;
        if (room < 0)
            end = static_cast<int>(std::max<long long>(end + room, INT_MIN));
    }

    // Either call restarts the inner action at `start`, whatever it was playing before.
    if (_playMode == Looping)
        inner->playRange(start, end, true);
    else if (_playMode == Once)
        inner->playRange(start, end, false);
}

InnerActionFrame* InnerActionFrame::clone() const
{
    InnerActionFrame* frame = create();
    frame->_playMode = _playMode;
    frame->_singleFrame = _singleFrame;
    if (_enterByName)
    {
        // Has to come before the name is set, because setInnerClipName ignores the name while the
        // flag is off.
        frame->_enterByName = true;
        frame->setInnerClipName(_innerClipName);
    }
    else
    {
        frame->setInnerStartFrame(_innerStartFrame);
        frame->setInnerEndFrame(_innerEndFrame);
    }
    frame->copyCommonFrom(this);
    return frame;
}

} // namespace kilnstudio::timeline

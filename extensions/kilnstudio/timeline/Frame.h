#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/RenderTypes.h"

namespace kiln
{
class Node;
class Sprite;
} // namespace kiln

namespace kilnstudio::timeline
{

class Timeline;
class ActionTimeline;

// One key frame of a timeline: sets its property on the node when entered and, when it tweens,
// interpolates toward the next key frame of the same timeline. The timeline, the node and (for event
// frames) the action are borrowed; a frame is owned by the timeline that holds it.
class Frame : public kiln::Ref
{
public:
    ~Frame() override = default;

    virtual void setFrameIndex(unsigned int frameIndex) { _frameIndex = frameIndex; }
    virtual unsigned int getFrameIndex() const { return _frameIndex; }
    virtual void setTimeline(Timeline* timeline) { _timeline = timeline; }
    virtual Timeline* getTimeline() const { return _timeline; }
    virtual void setNode(kiln::Node* node) { _node = node; }
    virtual kiln::Node* getNode() const { return _node; }
    virtual void setTween(bool tween) { _tween = tween; }
    virtual bool isTween() const { return _tween; }
    virtual void setEasingType(int easingType) { _easingType = easingType; }
    virtual int getEasingType() const { return _easingType; }
    virtual void setEasingPoints(const std::vector<float>& points) { _easingPoints = points; }
    virtual const std::vector<float>& getEasingPoints() const { return _easingPoints; }
    // Whether a walk that passes over this frame enters it on the way.
    virtual bool firesWhenPassed() const { return _firesWhenPassed; }

    // Sets the property; `next` is the following key frame (this one when it is the last).
    virtual void enter(Frame* next, int currentFrame) = 0;
    // Progress 0 at this frame, 1 at the next; eased, then applied, when the frame tweens.
    virtual void apply(float progress);
    // A new, autoreleased frame with the same values and no timeline or node.
    [[nodiscard]] virtual Frame* clone() const = 0;

protected:
    Frame() = default;
    // Copies every field, timeline and node included (for derived frames made from this one).
    Frame(const Frame& other);
    Frame& operator=(const Frame&) = delete;

    virtual void applyProgress(float) {}
    // The engine tween of the easing type; a custom curve with fewer than its eight parameters is linear.
    virtual float easeProgress(float progress);
    // Hands this frame to the timeline's action (its frame-event callback).
    virtual void fireEvent();
    // Frame index, tween, easing type and parameters.
    virtual void copyCommonFrom(const Frame* source);

    unsigned int _frameIndex = 0;
    bool _tween = true;
    bool _firesWhenPassed = false;
    int _easingType = 0;
    std::vector<float> _easingPoints;
    Timeline* _timeline = nullptr;
    kiln::Node* _node = nullptr;
};

class VisibleFrame : public Frame
{
public:
    [[nodiscard]] static VisibleFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] VisibleFrame* clone() const override;

    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

protected:
    VisibleFrame() = default;

    bool _visible = true;
};

// Shows a sprite frame of the frame cache, else the texture file of that name, keeping the sprite's
// blend function. Only sprites take texture frames.
class TextureFrame : public Frame
{
public:
    [[nodiscard]] static TextureFrame* create();

    void setNode(kiln::Node* node) override;
    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] TextureFrame* clone() const override;

    void setTextureName(std::string_view textureName) { _textureName = textureName; }
    const std::string& getTextureName() const { return _textureName; }

protected:
    TextureFrame() = default;

    kiln::Sprite* _sprite = nullptr;
    std::string _textureName;
};

// Never made by itself: the skew part shared with the rotation-skew frame.
class SkewFrame : public Frame
{
public:
    void setSkewX(float skewX) { _skewX = skewX; }
    float getSkewX() const { return _skewX; }
    void setSkewY(float skewY) { _skewY = skewY; }
    float getSkewY() const { return _skewY; }

protected:
    SkewFrame() = default;

    float _skewX = 0.0f;
    float _skewY = 0.0f;
    float _deltaSkewX = 0.0f;
    float _deltaSkewY = 0.0f;
};

class RotationSkewFrame : public SkewFrame
{
public:
    [[nodiscard]] static RotationSkewFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] RotationSkewFrame* clone() const override;

protected:
    RotationSkewFrame() = default;
    void applyProgress(float progress) override;
};

class PositionFrame : public Frame
{
public:
    [[nodiscard]] static PositionFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] PositionFrame* clone() const override;

    void setPosition(const kiln::Vec2& position) { _position = position; }
    const kiln::Vec2& getPosition() const { return _position; }
    void setX(float x) { _position.x = x; }
    void setY(float y) { _position.y = y; }
    float getX() const { return _position.x; }
    float getY() const { return _position.y; }

protected:
    PositionFrame() = default;
    void applyProgress(float progress) override;

    kiln::Vec2 _position;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

class ScaleFrame : public Frame
{
public:
    [[nodiscard]] static ScaleFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] ScaleFrame* clone() const override;

    void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }

protected:
    ScaleFrame() = default;
    void applyProgress(float progress) override;

    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

class AnchorPointFrame : public Frame
{
public:
    [[nodiscard]] static AnchorPointFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] AnchorPointFrame* clone() const override;

    void setAnchorPoint(const kiln::Vec2& anchorPoint) { _anchorPoint = anchorPoint; }
    const kiln::Vec2& getAnchorPoint() const { return _anchorPoint; }

protected:
    AnchorPointFrame() = default;
    void applyProgress(float progress) override;

    kiln::Vec2 _deltaAnchor;
    kiln::Vec2 _anchorPoint{0.5f, 0.5f};
};

enum InnerPlayMode : int
{
    Looping = 0,
    Once = 1,
    HoldFrame = 2,
};

// Plays (or holds) the action timeline of a nested layout: the action that its node runs under the
// node's own tag. The range comes from the frames given or, when entered by name, from a clip.
class InnerActionFrame : public Frame
{
public:
    [[nodiscard]] static InnerActionFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] InnerActionFrame* clone() const override;

    void setPlayMode(int playMode) { _playMode = playMode; }
    int getPlayMode() const { return _playMode; }
    void setSingleFrame(int singleFrame) { _singleFrame = singleFrame; }
    int getSingleFrame() const { return _singleFrame; }
    void setEnterByName(bool enterByName) { _enterByName = enterByName; }
    bool isEnterByName() const { return _enterByName; }
    // The two frames are kept only while the frame is not entered by name, the clip name only while it is.
    void setInnerStartFrame(int frame);
    void setInnerEndFrame(int frame);
    void setInnerClipName(std::string_view name);
    int getInnerStartFrame() const { return _innerStartFrame; }
    int getInnerEndFrame() const { return _innerEndFrame; }
    const std::string& getInnerClipName() const { return _innerClipName; }

protected:
    InnerActionFrame() = default;
    InnerActionFrame(const InnerActionFrame& other) = default;

    int _playMode = HoldFrame;
    int _innerStartFrame = 0;
    int _innerEndFrame = 0;
    int _singleFrame = 0;
    std::string _innerClipName;
    bool _enterByName = false;
};

class ColorFrame : public Frame
{
public:
    [[nodiscard]] static ColorFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] ColorFrame* clone() const override;

    void setColor(const kiln::Color3B& color) { _color = color; }
    const kiln::Color3B& getColor() const { return _color; }

protected:
    ColorFrame() = default;
    void applyProgress(float progress) override;

    kiln::Color3B _color{255, 255, 255};
    int _deltaRed = 0;
    int _deltaGreen = 0;
    int _deltaBlue = 0;
};

class AlphaFrame : public Frame
{
public:
    [[nodiscard]] static AlphaFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] AlphaFrame* clone() const override;

    void setAlpha(std::uint8_t alpha) { _alpha = alpha; }
    std::uint8_t getAlpha() const { return _alpha; }

protected:
    AlphaFrame() = default;
    void applyProgress(float progress) override;

    std::uint8_t _alpha = 255;
    int _deltaAlpha = 0;
};

// Fires its event when entered at or after its frame, while the frame lies within the action's range.
class EventFrame : public Frame
{
public:
    [[nodiscard]] static EventFrame* create();

    // Also takes the action of the frame's timeline.
    void setNode(kiln::Node* node) override;
    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] EventFrame* clone() const override;

    void setEvent(std::string_view eventName) { _eventName = eventName; }
    const std::string& getEvent() const { return _eventName; }

protected:
    EventFrame();

    std::string _eventName;
    ActionTimeline* _action = nullptr;
};

class ZOrderFrame : public Frame
{
public:
    [[nodiscard]] static ZOrderFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] ZOrderFrame* clone() const override;

    void setZOrder(int zOrder) { _zOrder = zOrder; }
    int getZOrder() const { return _zOrder; }

protected:
    ZOrderFrame() = default;

    int _zOrder = 0;
};

// Sets the blend function of nodes that have one.
class BlendFuncFrame : public Frame
{
public:
    [[nodiscard]] static BlendFuncFrame* create();

    void enter(Frame* next, int currentFrame) override;
    [[nodiscard]] BlendFuncFrame* clone() const override;

    void setBlendFunc(const kiln::BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const kiln::BlendFunc& getBlendFunc() const { return _blendFunc; }

protected:
    BlendFuncFrame() = default;

    kiln::BlendFunc _blendFunc{kiln::backend::BlendFactor::ONE,
                               kiln::backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
};

} // namespace kilnstudio::timeline

#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace kiln
{
class ActionInterval;
}

namespace kilnstudio
{

// One key frame of an older UI action: the target value of one property at a frame index, with an
// easing. getAction turns it into an engine interval action of the given duration, wrapped in the
// easing action its easing type names. Actions come back autoreleased; null only from the plain base.
class ActionFrame : public kiln::Ref
{
public:
    enum FrameType : std::int32_t
    {
        MOVE = 0,
        SCALE = 1,
        ROTATION = 2,
        TINT = 3,
        FADE = 4,
    };

    ActionFrame() = default;
    ~ActionFrame() override = default;

    // The plain frame logs "Need a definition of <getAction> for ActionFrame" and gives null.
    [[nodiscard]] virtual kiln::ActionInterval* getAction(float duration);
    // The same as getAction (duration) unless the kind moves relative to the source frame.
    [[nodiscard]] virtual kiln::ActionInterval* getAction(float duration, ActionFrame* sourceFrame);
    virtual void setEasingParams(const std::vector<float>& params) { _easingParams = params; }
    // The action in the easing of the easing type: 0 and unknown types leave it as it is, and so does a
    // curve (-1) with fewer than four values. Null gives null.
    [[nodiscard]] virtual kiln::ActionInterval* applyEasing(kiln::ActionInterval* action);

    std::int32_t getFrameType() const { return _frameType; }
    void setFrameIndex(std::int32_t index) { _frameIndex = index; }
    std::int32_t getFrameIndex() const { return _frameIndex; }
    void setEasingType(std::int32_t type) { _easingType = type; }
    std::int32_t getEasingType() const { return _easingType; }
    const std::vector<float>& getEasingParams() const { return _easingParams; }

protected:
    explicit ActionFrame(std::int32_t frameType) : _frameType(frameType) {}

    std::int32_t _frameType = MOVE;
    std::int32_t _frameIndex = 0;
    std::int32_t _easingType = 0;
    std::vector<float> _easingParams;
};

// Moves to a position.
class ActionMoveFrame : public ActionFrame
{
public:
    ActionMoveFrame() : ActionFrame(MOVE) {}

    [[nodiscard]] kiln::ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

    void setPosition(const kiln::Vec2& position) { _position = position; }
    const kiln::Vec2& getPosition() const { return _position; }

private:
    kiln::Vec2 _position;
};

// Scales to (scale X, scale Y).
class ActionScaleFrame : public ActionFrame
{
public:
    ActionScaleFrame() : ActionFrame(SCALE) {}

    [[nodiscard]] kiln::ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }

private:
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

// Rotates to an angle in degrees, or by the difference to a source rotation frame.
class ActionRotationFrame : public ActionFrame
{
public:
    ActionRotationFrame() : ActionFrame(ROTATION) {}

    [[nodiscard]] kiln::ActionInterval* getAction(float duration) override;
    // A relative rotation by this angle minus the source's; without a rotation frame as source, the
    // absolute one.
    [[nodiscard]] kiln::ActionInterval* getAction(float duration, ActionFrame* sourceFrame) override;

    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }

private:
    float _rotation = 0.0f;
};

// Tints to a colour.
class ActionTintFrame : public ActionFrame
{
public:
    ActionTintFrame() : ActionFrame(TINT) {}

    [[nodiscard]] kiln::ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

    void setColor(const kiln::Color3B& color) { _color = color; }
    const kiln::Color3B& getColor() const { return _color; }

private:
    kiln::Color3B _color = kiln::Color3B::WHITE;
};

// Fades to an opacity, stored as a float and set from an integer.
class ActionFadeFrame : public ActionFrame
{
public:
    ActionFadeFrame() : ActionFrame(FADE) {}

    // Fades to the opacity truncated to an integer, held to 0..255.
    [[nodiscard]] kiln::ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

    void setOpacity(int opacity) { _opacity = static_cast<float>(opacity); }
    float getOpacity() const { return _opacity; }

private:
    float _opacity = 255.0f;
};

} // namespace kilnstudio

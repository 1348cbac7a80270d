/*
 * Turns key frames into engine actions. Each kind creates a plain interval action towards its own
 * value and passes it through applyEasing, which wraps it by the frame's easing type. The form
 * with a source frame falls back to the one without, and only rotation makes use of the source.
 * The frame itself is not changed, so the same frame can be asked again with another duration.
 */
#include "extensions/kilnstudio/uiaction/ActionFrame.h"

#include <algorithm>

#include "engine/2d/ActionEase.h"
#include "engine/2d/PropertyActions.h"
#include "engine/base/Log.h"

namespace kilnstudio
{

namespace
{

constexpr float kElasticPeriod = 0.3f;

} // namespace

kiln::ActionInterval* ActionFrame::getAction(float)
{
    kiln::log("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

// Calls the one-argument form through virtual dispatch, so a kind that overrides only that one
// answers both calls.
kiln::ActionInterval* ActionFrame::getAction(float duration, ActionFrame*)
{
    return getAction(duration);
}

// The easing wraps the given action, so the caller has to run the returned one; running the
// argument would play it linearly.
kiln::ActionInterval* ActionFrame::applyEasing(kiln::ActionInterval* action)
{
    using namespace kiln;
    if (action == nullptr)
    {
        return nullptr;
    }
    switch (_easingType)
    {
    case -1:
    {
        // A curve needs its four control values; a shorter list moves linearly.
        if (_easingParams.size() < 4)
        {
            return action;
        }
        EaseBezierAction* bezier = EaseBezierAction::create(action);
        if (bezier != nullptr)
        {
            bezier->setBezierParameters(_easingParams[0], _easingParams[1], _easingParams[2],
                                        _easingParams[3]);
        }
        return bezier;
    }
    case 1:
        // The wrappers are made for one easing type each; the numbers come from the loaded data,
        // so the cases must keep their values.
        return EaseSineIn::create(action);
    case 2:
        return EaseSineOut::create(action);
    case 3:
        return EaseSineInOut::create(action);
    case 4:
        return EaseQuadraticActionIn::create(action);
    // Type 11 of these frames is the quadratic ease out too.
    case 5:
    case 11:
        return EaseQuadraticActionOut::create(action);
    case 6:
        return EaseQuadraticActionInOut::create(action);
    case 7:
        return EaseCubicActionIn::create(action);
    case 8:
        return EaseCubicActionOut::create(action);
    case 9:
        return EaseCubicActionInOut::create(action);
    case 10:
        return EaseQuarticActionIn::create(action);
    case 12:
        return EaseQuarticActionInOut::create(action);
    case 13:
        return EaseQuinticActionIn::create(action);
    case 14:
        return EaseQuinticActionOut::create(action);
    case 15:
        return EaseQuinticActionInOut::create(action);
    case 16:
        return EaseExponentialIn::create(action);
    case 17:
        return EaseExponentialOut::create(action);
    case 18:
        return EaseExponentialInOut::create(action);
    case 19:
        return EaseCircleActionIn::create(action);
    case 20:
        return EaseCircleActionOut::create(action);
    case 21:
        return EaseCircleActionInOut::create(action);
    case 22:
        return EaseElasticIn::create(action, kElasticPeriod);
    case 23:
        return EaseElasticOut::create(action, kElasticPeriod);
    case 24:
        return EaseElasticInOut::create(action, kElasticPeriod);
    case 25:
        return EaseBackIn::create(action);
    case 26:
        return EaseBackOut::create(action);
    case 27:
        return EaseBackInOut::create(action);
    case 28:
        return EaseBounceIn::create(action);
    case 29:
        return EaseBounceOut::create(action);
    case 30:
        return EaseBounceInOut::create(action);
    default:
        return action;
    }
}

kiln::ActionInterval* ActionMoveFrame::getAction(float duration)
{
    return applyEasing(kiln::MoveTo::create(duration, _position));
}

kiln::ActionInterval* ActionScaleFrame::getAction(float duration)
{
    return applyEasing(kiln::ScaleTo::create(duration, _scaleX, _scaleY));
}

kiln::ActionInterval* ActionRotationFrame::getAction(float duration)
{
    return applyEasing(kiln::RotateTo::create(duration, _rotation));
}

kiln::ActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* sourceFrame)
{
    // The cast gives null for a null source as well as for a frame of another kind, so both end in
    // the absolute rotation.
    const auto* source = dynamic_cast<const ActionRotationFrame*>(sourceFrame);
    if (source == nullptr)
    {
        return getAction(duration);
    }
    // The difference is taken as it is, without wrapping at 360: from 30 to 90 turns by 60, from
    // 350 to 10 turns by -340.
    return applyEasing(kiln::RotateBy::create(duration, _rotation - source->_rotation));
}

kiln::ActionInterval* ActionTintFrame::getAction(float duration)
{
    return applyEasing(kiln::TintTo::create(duration, _color.r, _color.g, _color.b));
}

kiln::ActionInterval* ActionFadeFrame::getAction(float duration)
{
    // Held to the range before the narrowing to a byte, which would otherwise wrap: 300 gives 255
    // and not 44, -5 gives 0.
    const int opacity = static_cast<int>(std::clamp(_opacity, 0.0f, 255.0f));
    return applyEasing(kiln::FadeTo::create(duration, static_cast<std::uint8_t>(opacity)));
}

} // namespace kilnstudio

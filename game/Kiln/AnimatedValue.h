#pragma once

// A number shown on a node, set at once or moved to a new value in five visible steps, each a short swell
// of the node. Held by shared pointer, typically inside the update function of the node's value binder;
// it refers to its node without retaining it and the running steps hold it only weakly. Main thread only.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "engine/2d/PropertyActions.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Utils/Number.h"

namespace Velmora::Kiln
{

namespace Details
{

template <class T> struct IsNumber : std::false_type
{
};
template <class T, class Tag> struct IsNumber<QethGames::Utils::Number<T, Tag>> : std::true_type
{
};

// start + (target - start) * step / steps: the product first, an integer quotient truncated toward zero.
// Integers are widened so that no value range overflows; the result lies between start and target.
template <class T> T Interpolate(T start, T target, int step, int steps)
{
    if constexpr (IsNumber<T>::value)
    {
        using Raw = typename T::ValueType;
        return T(Interpolate<Raw>(start.Get(), target.Get(), step, steps));
    }
    else if constexpr (std::is_integral_v<T>)
    {
        const __int128 from = start;
        return static_cast<T>(from + (static_cast<__int128>(target) - from) * step / steps);
    }
    else
        return start + (target - start) * static_cast<T>(step) / static_cast<T>(steps);
}

} // namespace Details

template <class T> class AnimatedValue : public std::enable_shared_from_this<AnimatedValue<T>>
{
public:
    using DisplayFunction = std::function<void(T)>;

    static constexpr int StepCount = 5;
    static constexpr float StepSeconds = 0.1f;
    static constexpr float StepScale = 1.1f;

    // Marks the value's animation on its node; one per instantiation.
    static inline const char ActionTag = 0;
    static int Tag() { return QethGames::Kiln::ActionTagOf(&ActionTag); }

    // The node is borrowed and must outlive the value.
    [[nodiscard]] static std::shared_ptr<AnimatedValue> Create(kiln::Node* node, DisplayFunction display)
    {
        return std::shared_ptr<AnimatedValue>(new AnimatedValue(node, std::move(display)));
    }

    T Get() const { return current_; }

    // Shows the value; a running animation is not stopped (call Stop first).
    void Set(T value)
    {
        current_ = value;
        Show();
    }

    // Runs the five steps from the value shown now to the target on the node, tagged with Tag().
    void SetAnimated(T target)
    {
        if (node_ == nullptr)
            return;
        const T start = current_;
        const std::weak_ptr<AnimatedValue> weak = this->weak_from_this();
        kiln::Vector<kiln::FiniteTimeAction*> actions;
        for (int i = 1; i <= StepCount; ++i)
        {
            actions.pushBack(kiln::ScaleTo::create(StepSeconds, StepScale));
            const T value = Details::Interpolate(start, target, i, StepCount);
            actions.pushBack(kiln::CallFunc::create(
                [weak, value]
                {
                    if (auto self = weak.lock())
                    {
                        self->node_->setScale(1.0f);
                        self->Set(value);
                    }
                }));
        }
        kiln::Action* sequence = kiln::Sequence::create(actions);
        if (sequence == nullptr)
            return;
        sequence->setTag(Tag());
        node_->runAction(sequence);
    }

    // Stops a running animation where it stands.
    void Stop()
    {
        if (node_ != nullptr)
            node_->stopActionByTag(Tag());
    }

private:
    AnimatedValue(kiln::Node* node, DisplayFunction display) : node_(node), display_(std::move(display)) {}

    void Show()
    {
        if (display_)
            display_(current_);
    }

    kiln::Node* node_;
    T current_{};
    DisplayFunction display_;
};

} // namespace Velmora::Kiln

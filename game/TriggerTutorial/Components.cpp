/*
 * Hangs a tap action on the widget that owns the component, at the moment that widget enters the
 * scene.
 */
#include "game/TriggerTutorial/Components.h"

#include "engine/ui/Widget.h"
#include "game/Kiln/Creation.h"
#include "game/TriggerTutorial/ITutorialContext.h"

#include <new>
#include <utility>

namespace Velmora::TriggerTutorial
{

ControlTutorialComponent* ControlTutorialComponent::Create(std::function<void()> action)
{
    return Kiln::Initialized(new (std::nothrow) ControlTutorialComponent(std::move(action)));
}

void ControlTutorialComponent::onEnter()
{
    // An owner that is not a widget gets no listener.
    auto* widget = dynamic_cast<kiln::ui::Widget*>(getOwner());
    if (widget == nullptr)
        return;
    // The listener carries its own copy of the action, so it does not reach back into the
    // component.
    widget->addTouchEventListener(
        [action = action_](kiln::Ref*, kiln::ui::Widget::TouchEventType type)
        {
            if (type == kiln::ui::Widget::TouchEventType::ENDED && action)
                action();
        });
}

} // namespace Velmora::TriggerTutorial

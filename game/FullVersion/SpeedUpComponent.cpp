/*
 * Switches the game loop between two day lengths from a button click. The flag s_speedUp is shared
 * by all instances: the click listener flips it and sets the executor's interval, and onAdd()
 * applies the current flag, so a new component starts in the mode last chosen.
 */
#include "game/FullVersion/SpeedUpComponent.h"

#include <new>

#include "engine/ui/Widget.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Kiln/Creation.h"

namespace Velmora::FullVersion
{
namespace
{

bool s_speedUp = false;

} // namespace

SpeedUpComponent* SpeedUpComponent::Create(std::shared_ptr<GameLoopExecutor> executor)
{
    return Kiln::Initialized(new (std::nothrow) SpeedUpComponent(std::move(executor)));
}

SpeedUpComponent::SpeedUpComponent(std::shared_ptr<GameLoopExecutor> executor)
    : executor_(std::move(executor))
{
}

bool SpeedUpComponent::IsSpeedUp()
{
    return s_speedUp;
}

void SpeedUpComponent::onAdd()
{
    Component::onAdd();
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(getOwner()))
    {
        widget->setVisible(true);
        widget->setEnabled(true);
        // The widget owns the listener and the listener this component's executor, not the component.
        widget->addClickEventListener(
            [executor = std::weak_ptr<GameLoopExecutor>(executor_)](kiln::Ref*)
            {
                // Flipped even when the executor is gone; the next component added picks the mode
                // up through Apply().
                s_speedUp = !s_speedUp;
                if (auto locked = executor.lock())
                    locked->SetInterval(s_speedUp ? GameLoopExecutor::FastDayLength
                                                  : GameLoopExecutor::NormalDayLength);
            });
    }
    Apply();
}

void SpeedUpComponent::Apply()
{
    // Relies on init() having refused a null executor.
    executor_->SetInterval(s_speedUp ? GameLoopExecutor::FastDayLength : GameLoopExecutor::NormalDayLength);
}

} // namespace Velmora::FullVersion

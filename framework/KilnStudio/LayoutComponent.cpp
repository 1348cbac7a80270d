#include "framework/KilnStudio/LayoutComponent.h"

#include <new>

#include "engine/2d/Node.h"
#include "engine/ui/LayoutComponent.h"

namespace QethGames::KilnStudio
{

LayoutComponent* LayoutComponent::create(kiln::ui::LayoutComponent* engineComponent)
{
    auto* component = new (std::nothrow) LayoutComponent(engineComponent);
    if (component == nullptr)
        return nullptr;
    static_assert(keepsBaseUpdate<LayoutComponent>());
    component->setTakesUpdates(false);
    component->autorelease();
    return component;
}

bool LayoutComponent::Layout()
{
    if (engineComponent_ == nullptr)
        return true;
    kiln::ui::Helper::changeLayoutSystemActiveState(false);
    engineComponent_->refreshLayout();
    kiln::ui::Helper::changeLayoutSystemActiveState(true);
    return true;
}

void AttachLayoutComponent(kiln::Node* node)
{
    if (node == nullptr)
        return;
    // Only the engine's own layout class under that name: another component there is left alone.
    auto* engineComponent = dynamic_cast<kiln::ui::LayoutComponent*>(
        node->getComponent(kiln::ui::LayoutComponent::COMPONENT_NAME));
    if (engineComponent == nullptr || node->getComponent(LayoutComponent::Key()) != nullptr)
        return;
    LayoutComponent* component = LayoutComponent::create(engineComponent);
    if (component == nullptr || !component->init())
        return;
    (void)node->addComponent(component); // the key was checked above
}

} // namespace QethGames::KilnStudio

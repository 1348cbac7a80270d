#pragma once

#include "framework/Kiln/Component.h"

namespace kiln
{
class Node;
namespace ui
{
class LayoutComponent;
}
} // namespace kiln

namespace QethGames::KilnStudio
{

// Puts the engine layout component of its node into the framework's layout pass: each Layout refreshes
// this node only, so that the pass reaches every node once, parents before children. Holds no reference
// on the engine component: both belong to the same node.
class LayoutComponent : public Kiln::Component<LayoutComponent>, public Kiln::ILayout
{
public:
    // Autoreleased; null when allocation fails.
    [[nodiscard]] static LayoutComponent* create(kiln::ui::LayoutComponent* engineComponent);

    // Refreshes the engine component with the layout system off (no cascade), then switches it on again.
    bool Layout() override;

private:
    explicit LayoutComponent(kiln::ui::LayoutComponent* engineComponent) : engineComponent_(engineComponent)
    {
    }

    kiln::ui::LayoutComponent* engineComponent_;
};

// Attaches a layout component beside the node's engine layout component; nothing when the node has none
// or already has one.
void AttachLayoutComponent(kiln::Node* node);

} // namespace QethGames::KilnStudio

#pragma once

// Small node helpers the garage components share; every one skips a null node.

#include <utility>

#include "engine/2d/Node.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Quantities/Coins.h"

namespace Velmora::GarageDialog::Support
{

// A click on the node when it is a widget.
template <class F> void OnClick(kiln::Node* node, F callback)
{
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(node))
        widget->addClickEventListener([callback = std::move(callback)](kiln::Ref*) mutable { callback(); });
}

// A coins formatter on the node, printing through the format.
template <class Format> void AttachFormatter(kiln::Node* node, Format format)
{
    if (auto* component = Kiln::FormatterComponent<Coins>::Create(QethGames::Text::Formatter<Coins>(format)))
        node->addComponent(component);
}

// The coins on the coins formatter of the node's descendant "Title".
inline void SetTitleCoins(kiln::Node* button, Coins coins)
{
    if (button == nullptr)
        return;
    if (auto* formatter = Kiln::FormatterComponent<Coins>::Of(QethGames::Kiln::FindNode(button, "Title")))
        formatter->Set(coins);
}

} // namespace Velmora::GarageDialog::Support

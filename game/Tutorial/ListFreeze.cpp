/*
 * Switches the touches of the widget that does the scrolling; a failed cast or a list without a
 * scroll view leaves it null, and nothing happens.
 */
#include "game/Tutorial/ListFreeze.h"

#include "engine/ui/ScrollView.h"
#include "game/Kiln/List.h"

namespace Velmora::Tutorial
{

void SetListTouch(kiln::Node* owner, bool scrollView, bool enabled)
{
    kiln::ui::Widget* widget = nullptr;
    if (scrollView)
        widget = dynamic_cast<kiln::ui::Widget*>(owner);
    else if (auto* list = dynamic_cast<Kiln::List*>(owner))
        widget = list->GetScrollView();
    if (widget != nullptr)
        widget->setTouchEnabled(enabled);
}

} // namespace Velmora::Tutorial

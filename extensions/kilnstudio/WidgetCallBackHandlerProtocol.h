#pragma once

#include <string_view>

#include "engine/ui/Widget.h"

namespace kilnstudio
{

// Added to a node class that supplies the callbacks of the widgets below it in a layout; the loader
// binds each widget's callback name to the innermost such node around it. An empty callable means that
// there is no callback of that name.
class WidgetCallBackHandlerProtocol
{
public:
    WidgetCallBackHandlerProtocol() = default;
    WidgetCallBackHandlerProtocol(const WidgetCallBackHandlerProtocol&) = delete;
    WidgetCallBackHandlerProtocol& operator=(const WidgetCallBackHandlerProtocol&) = delete;
    virtual ~WidgetCallBackHandlerProtocol() = default;

    virtual kiln::ui::Widget::TouchCallback findTouchCallback(std::string_view callbackName) = 0;
    virtual kiln::ui::Widget::ClickCallback findClickCallback(std::string_view callbackName) = 0;
    virtual kiln::ui::Widget::EventCallback findEventCallback(std::string_view callbackName) = 0;
};

} // namespace kilnstudio

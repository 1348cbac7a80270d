#include "framework/KilnStudio/ExtendedWidget.h"

namespace QethGames::KilnStudio
{

void WidgetExtension::AddReleaseHandler(std::function<void()> handler, int order)
{
    auto after = std::upper_bound(handlers_.begin(), handlers_.end(), order,
                                  [](int value, const Handler& h) { return value < h.order; });
    handlers_.insert(after, Handler{order, std::move(handler)});
}

std::size_t WidgetExtension::CallReleaseHandlersUpTo(int order)
{
    std::size_t called = 0;
    while (called < handlers_.size() && handlers_[called].order <= order)
    {
        // A copy: the handler may add handlers and so move the list.
        const std::function<void()> handler = handlers_[called].function;
        ++called;
        if (handler)
            handler();
    }
    return called;
}

void WidgetExtension::CallReleaseHandlersFrom(std::size_t index)
{
    for (std::size_t i = index; i < handlers_.size(); ++i)
    {
        const std::function<void()> handler = handlers_[i].function;
        if (handler)
            handler();
    }
}

void AddReleaseHandler(kiln::ui::Widget* widget, std::function<void()> handler)
{
    if (auto* extension = dynamic_cast<WidgetExtension*>(widget); extension != nullptr)
        extension->AddReleaseHandler(std::move(handler), 1);
}

} // namespace QethGames::KilnStudio

#pragma once

// The text handlers of the bank's layouts: a formatter component over a copy of one of the deposit
// texts, and the value written through a label's formatter component.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/KilnStudio/Context.h"
#include "game/Kiln/FormatterComponent.h"

namespace Velmora::DepositScene
{

template <class... Args> struct TextPrinter
{
    std::function<std::string(Args...)> function;
    std::string Print(const Args&... args) const { return function(args...); }
};

// Attaches nothing for an empty text function.
template <class... Args>
QethGames::KilnStudio::Context::Handler AttachingFormatter(std::function<std::string(Args...)> function)
{
    return [function = std::move(function)](kiln::Node* node, std::string_view, std::string_view)
    {
        if (!function)
            return;
        if (auto* component = Kiln::FormatterComponent<Args...>::Create(TextPrinter<Args...>{function}))
            (void)node->addComponent(component);
    };
}

// Nothing for a null label or one without a formatter component of that kind.
template <class... Args> void WriteValue(const kiln::Node* label, Args... values)
{
    if (auto* formatter = Kiln::FormatterComponent<Args...>::Of(label))
        formatter->Set(values...);
}

} // namespace Velmora::DepositScene

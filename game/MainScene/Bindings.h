#pragma once

// The main screen's bindings of parameter values: a bar's fill and a percentage label. Main thread only.

#include <string>

#include "engine/ui/Text.h"
#include "framework/Text/Format.h"
#include "framework/Text/Formatter.h"
#include "framework/Utils/Number.h"
#include "game/Kiln/ValueBinder.h"
#include "game/MainScene/ProgressBars.h"
#include "game/Quantities/Coins.h"

namespace Velmora::MainScene
{

// The bar shows the value as a percentage: at once at the load pass, animated after every change.
template <class Tag>
void BindLinearProgressBar(LinearProgressBar* bar,
                           const QethGames::Utils::Value<QethGames::Utils::Number<double, Tag>>& value)
{
    if (bar == nullptr)
        return;
    auto update = [bar, value](bool animated)
    { bar->SetValue(animated, static_cast<float>(value.Get().Get())); };
    Kiln::AttachValueBinder(bar, Kiln::ValueBinder::Create(std::move(update), value));
}

// "$0%" with the value truncated toward zero: 73.9 shows 73%.
template <class Tag> struct ProcentPrinter
{
    QethGames::Text::Format::Parsed pattern{"$0%"};
    std::string Print(const QethGames::Utils::Value<QethGames::Utils::Number<double, Tag>>& value) const
    {
        return pattern.Print(TruncateToInt32(value.Get().Get()));
    }
};

template <class Tag>
void BindProcentType(kiln::ui::Text* label,
                     const QethGames::Utils::Value<QethGames::Utils::Number<double, Tag>>& value)
{
    using Percent = QethGames::Utils::Value<QethGames::Utils::Number<double, Tag>>;
    Kiln::BindLabel(label, QethGames::Text::Formatter<Percent>(ProcentPrinter<Tag>{}), value);
}

} // namespace Velmora::MainScene

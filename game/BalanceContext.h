#pragma once

// The binding of the coin balance to the labels of screen layouts. Main thread only.

#include <string_view>
#include <utility>

#include "framework/Text/Formatter.h"
#include "framework/Utils/Value.h"
#include "game/Coins.h"

namespace kiln::ui
{
class Text;
} // namespace kiln::ui

namespace Velmora::BalanceContext
{

// The coin count, with the flag of the change being announced.
using BalanceValue = QethGames::Utils::Value<std::pair<Coins, bool>>;

inline constexpr std::string_view BalanceLabelHandler = "BalanceLabel";

// Attaches a value binder that shows the formatted coin count on the label once its layout has loaded
// and again after every change of the balance, for as long as the label exists.
void BindBalanceLabel(kiln::ui::Text* label, const BalanceValue& balance,
                      const QethGames::Text::Formatter<Coins>& formatter);

} // namespace Velmora::BalanceContext

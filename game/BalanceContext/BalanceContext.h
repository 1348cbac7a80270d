#pragma once

// The binding of the coin balance to the labels of screen layouts. Main thread only.

#include <memory>
#include <string_view>
#include <utility>

#include "framework/Text/Formatter.h"
#include "framework/Utils/Value.h"
#include "game/Quantities/Coins.h"

namespace kiln::ui
{
class Text;
} // namespace kiln::ui

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::BalanceContext
{

// The coin count, with the flag of the change being announced.
using BalanceValue = QethGames::Utils::Value<std::pair<Coins, bool>>;

inline constexpr std::string_view BalanceLabelHandler = "BalanceLabel";

// Attaches a value binder that shows the formatted coin count on the label once its layout has loaded
// and again after every change of the balance, for as long as the label exists.
void BindBalanceLabel(kiln::ui::Text* label, const BalanceValue& balance,
                      const QethGames::Text::Formatter<Coins>& formatter);

// Registers the label handler "BalanceLabel" (BindBalanceLabel on each label that names it) and returns
// the loader, so that bindings chain.
std::shared_ptr<QethGames::KilnStudio::NodeLoader>
BindNodeLoader(BalanceValue balance, QethGames::Text::Formatter<Coins> formatter,
               std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

} // namespace Velmora::BalanceContext

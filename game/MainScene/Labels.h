#pragma once

// The main screen's status labels: name, age, years left, the date and the monthly amounts. Main thread
// only.

#include <string>
#include <string_view>

namespace kiln::ui
{
class Text;
} // namespace kiln::ui

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::MainScene
{

class Context;

// The font file of the language's record in the language font table; the default language's for a
// language the table lacks; empty when neither is there.
std::string FontOfLanguage(std::string_view language);
// Sets that font on the label; a label keeps its font when there is none.
void SetLanguageFont(kiln::ui::Text* label, std::string_view language);

// Registers "StatsCoinsLabel" to "FullDateLabel", with the values and formatters of this moment: the
// name and its language are read once, here.
void RegisterLabels(QethGames::KilnStudio::NodeLoader& loader, const Context& context);

} // namespace Velmora::MainScene

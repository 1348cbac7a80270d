#pragma once

#include <array>
#include <memory>
#include <string>

#include "base/Date.h"
#include "framework/Text/Formatter.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/ItemCategory.h"

namespace Velmora
{
class TextContext;
}

namespace Velmora::GameOverScene
{

// The formatters of every value on the game-over screen, their patterns read once from the texts (a
// missing key is its own pattern). A printf conversion in a pattern is used only when it suits the value's
// type; otherwise the value is written in its default form. Built once per application.
class Context
{
public:
    struct ItemFormatter
    {
        ItemCategory category = ItemCategory::Marital;
        // Empty for the categories the screen has no line for.
        QethGames::Text::Formatter<std::string> formatter;
    };

    // Refuses (MissingService) without texts.
    explicit Context(const std::shared_ptr<TextContext>& text);

    // "StatisticsFormat": the value at "$0", with the pattern's conversion or six decimals.
    QethGames::Text::Formatter<float> statistics;
    // The coins text alone.
    QethGames::Text::Formatter<Coins> bequest;
    // "GameOver.BalanceFormat" over the coins text.
    QethGames::Text::Formatter<Coins> balance;
    // "DatesOfLifeFormat" over the short dates of birth ("$0") and death ("$1").
    QethGames::Text::Formatter<Date, Date> datesOfLife;
    // "GameOver.AgeFormat" over the age in years with its plural noun.
    QethGames::Text::Formatter<int> age;
    // Entry i is category i: its "GameOver.<Category>Format" over the item's title.
    std::array<ItemFormatter, 11> items;
};

} // namespace Velmora::GameOverScene

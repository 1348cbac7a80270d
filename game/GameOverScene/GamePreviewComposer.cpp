/*
 * Turns a saved game's state and character into the plain records that screens display. The list
 * entry and the game-over summary both take their portrait from ComposePortrait, so the same game
 * looks alike in both. The methods change nothing in the game and expect it to have a model state
 * and a character.
 */
#include "game/GameOverScene/GamePreviewComposer.h"

#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Calendar.h"
#include "game/Game/State.h"
#include "game/LoadGameScene/Game.h"
#include "game/Settings/Library.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora::FullVersion
{

GamePreviewComposer::GamePreviewComposer(std::shared_ptr<const std::pair<int, int>> ageCurve,
                                         std::shared_ptr<const BequestCounter> bequest,
                                         std::shared_ptr<const Settings::Library> library)
    : ageCurve_(std::move(ageCurve)), bequest_(std::move(bequest)), library_(std::move(library))
{
}

Portrait GamePreviewComposer::ComposePortrait(const GameState& game) const
{
    const Game::State& model = *game.GetModelState();
    const CharacterInfo& character = *game.GetCharacter();
    Portrait portrait;
    // The search ends at the first item of category Clothes, even when its id is empty; in that
    // case the portrait gets no clothes.
    for (const std::string& id : model.items)
    {
        if (library_->GetCategory(id) != ItemCategory::Clothes)
            continue;
        if (!id.empty())
            portrait.clothes = Portrait::Clothes{id, character.GetClothesVariant()};
        break;
    }
    portrait.model = character.GetModel();
    portrait.happiness = model.happiness;
    portrait.age = model.age;
    return portrait;
}

std::shared_ptr<LoadGameScene::Game> GamePreviewComposer::ComposeGameEntry(const GameState& game) const
{
    auto entry = std::make_shared<LoadGameScene::Game>();
    entry->id = game.GetId();
    entry->characterName = game.GetCharacter()->GetName();
    entry->nameLanguage = game.GetCharacter()->GetNameLanguage();
    entry->portrait = ComposePortrait(game);
    entry->coins = game.GetModelState()->balance;
    entry->currentDate = game.GetModelState()->currentDate;
    entry->gameOver = game.IsGameOver();
    return entry;
}

GameOverScene::GameInfo GamePreviewComposer::ComposeGameOverSummary(const GameState& game) const
{
    const Game::State& model = *game.GetModelState();
    GameOverScene::GameInfo info;
    info.name = game.GetCharacter()->GetName();
    info.portrait = ComposePortrait(game);
    // Years played minus the present age gives the start year less the starting age. A start in
    // year 100, 50 years played and age 68 give 100 + 50 - 68 = 82. The sum is done in long long
    // and clamped below, so extreme values cannot overflow int.
    const long long birthYear = static_cast<long long>(model.startDate.yearIndex) +
                                Game::GetYearsBetween(model.startDate, model.currentDate) - model.age;
    // Day and month come from the start date, so the birthday falls on the day the game began.
    info.birth = Date{model.startDate.dayIndex, model.startDate.monthIndex,
                      static_cast<int>(std::clamp<long long>(birthYear, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()))};
    info.death = model.currentDate;
    info.balance = model.balance;
    info.bequest = game.WasUsedForSuccessor() ? 0 : bequest_->Count(model);
    const double start = ageCurve_->first;
    const double lived = static_cast<double>(model.age) - start;
    // For a curve of {18, 82} and age 58, lived is 40 and the exponent is -1600 / (8 x 100) = -2,
    // which gives about 13.5. The two curve ages must add up to more than zero, or the value would
    // no longer fall with age.
    info.statistics =
        static_cast<float>(100.0 * std::exp(-lived * lived / (8.0 * (start + ageCurve_->second))));
    // Labels the entries up front, so those left without an item carry their category too.
    for (std::size_t i = 0; i < info.items.size(); ++i)
        info.items[i].category = static_cast<ItemCategory>(i);
    for (const std::string& id : model.itemsStatistics)
    {
        const std::optional<ItemCategory> category = library_->GetCategory(id);
        // Ids the library does not know, and categories past the end of the array, are skipped.
        if (!category || static_cast<std::size_t>(*category) >= info.items.size())
            continue;
        std::optional<std::string>& slot = info.items[static_cast<std::size_t>(*category)].id;
        // Keeps the later of the two in catalogue order. If the catalogue runs A, B, C and the
        // history reads A, C, B, the slot goes from A to C and stays there.
        if (!slot || library_->IsBefore(*slot, id))
            slot = id;
    }
    return info;
}

} // namespace Velmora::FullVersion

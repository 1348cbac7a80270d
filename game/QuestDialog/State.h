#pragma once

#include "engine/base/Value.h"
#include "game/Storage/State.h"

#include <map>
#include <memory>
#include <string>

namespace Velmora::QuestDialog
{

// The saved quests of one game: which rewards were collected ("QuestCompleteKey") and the quest stack
// timer ("QuestStackTimerKey"), both directly in the game's dictionary.
class State : public Storage::IState
{
public:
    State() = default;

    // Never fails: a missing or malformed key keeps its default.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& game);
    void Save(kiln::ValueMap& game) override;

    std::map<std::string, bool> completed;
    double stackTimer = -1.0;
};

} // namespace Velmora::QuestDialog

#include "game/TriggerTutorial/State.h"

#include "game/Tutorial/StoredStages.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace Velmora::TriggerTutorial
{

namespace
{
constexpr const char* kFinishedKey = "TutorialV5FinishedStages";
// Records of earlier versions of the tutorials; a player who had one never sees the tutorials again.
constexpr std::array<const char*, 2> kOlderKeys{"TriggerTutorialFinishedStages", "TutorialV4FinishedStages"};
} // namespace

std::shared_ptr<State> State::Load(const kiln::ValueMap& record)
{
    auto state = std::make_shared<State>();
    // Unlike the single value, a member text is true only when not empty.
    Tutorial::ApplyStoredStages(
        Tutorial::ReadStoredStages(record, kFinishedKey, "TriggerTutorial", Tutorial::MemberRead::Flag),
        *state, ParseStage);
    if (std::any_of(kOlderKeys.begin(), kOlderKeys.end(),
                    [&record](const char* key) { return record.find(key) != record.end(); }))
        state->MarkAllFinished();
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    kiln::ValueMap stages;
    for (const Entry& entry : GetEntries())
        stages[std::string(GetStageName(entry.stage))] = kiln::Value(entry.finished);
    document[kFinishedKey] = kiln::Value(std::move(stages));
}

} // namespace Velmora::TriggerTutorial

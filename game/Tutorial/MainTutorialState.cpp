/*
 * Reads and writes the main tutorial's progress in the play-through's dictionary, with stages
 * keyed by name through ToStage and ToString.
 */
#include "game/Tutorial/MainTutorialState.h"

#include "game/Storage/Storage.h"
#include "game/Tutorial/StoredStages.h"

#include <algorithm>
#include <utility>

namespace Velmora::TutorialV3
{

std::shared_ptr<State> State::Load(const kiln::ValueMap& dictionary)
{
    auto state = std::make_shared<State>();
    Tutorial::ApplyStoredStages(
        Tutorial::ReadStoredStages(dictionary, kFinishedKey, "TutorialV3", Tutorial::MemberRead::Bool),
        *state, ToStage);
    state->monthsSkipped_ = Storage::ReadBool(Storage::Get(dictionary, kMonthsSkippedKey)).value_or(false);
    if (std::any_of(kOtherVersionKeys.begin(), kOtherVersionKeys.end(),
                    [&dictionary](const char* key) { return dictionary.find(key) != dictionary.end(); }))
    {
        state->oldTutorial_ = true;
        // Runs after the stored stages are applied, so it overrides any that were saved as
        // unfinished.
        state->SetAllFinished(true);
    }
    return state;
}

void State::Save(kiln::ValueMap& dictionary)
{
    kiln::ValueMap stages;
    // Writes unfinished stages too, as false. The old-tutorial flag is not written; Load derives
    // it again from the other versions' keys.
    for (const Stage stage : kStageOrder)
        stages[ToString(stage)] = kiln::Value(IsFinished(stage));
    dictionary[kFinishedKey] = kiln::Value(std::move(stages));
    dictionary[kMonthsSkippedKey] = kiln::Value(monthsSkipped_);
}

} // namespace Velmora::TutorialV3

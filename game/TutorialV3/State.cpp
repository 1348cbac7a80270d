/*
 * Keeps the finished flag of each stage and converts it to and from the saved dictionary. Load
 * accepts one scalar for all stages or a map of stage names, and falls back to unfinished for
 * anything else; Save writes the map form. The entries are indexed by the stage's value, while
 * saving and the activity check walk kStageOrder.
 */
#include "game/TutorialV3/State.h"

#include "engine/base/Log.h"
#include "game/Storage/Storage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::TutorialV3
{

namespace
{
// Tells the form with a single flag for the whole tutorial from the form with one flag per stage.
bool IsScalar(const kiln::Value& value)
{
    switch (value.getType() & kiln::Value::KindMask)
    {
    case kiln::Value::Int:
    case kiln::Value::Float:
    case kiln::Value::Double:
    case kiln::Value::Bool:
    case kiln::Value::String:
        return true;
    default:
        return false;
    }
}

// The flags of a stage dictionary, or nothing when one of its values reads as no boolean.
std::optional<std::vector<std::pair<Stage, bool>>> ReadStages(const kiln::ValueMap& stages)
{
    std::vector<std::pair<Stage, bool>> read;
    for (const auto& [name, value] : stages)
    {
        // The value is checked before the name, so an unreadable value under an unknown name also
        // rejects the whole dictionary. An unknown name with a readable value is just skipped.
        const std::optional<bool> flag = Storage::ReadBool(value);
        if (!flag)
            return std::nullopt;
        if (const auto stage = ToStage(name))
            read.emplace_back(*stage, *flag);
    }
    return read;
}
} // namespace

State::State()
{
    // Entry i holds the stage of value i, which is what lets IndexOf address the table directly.
    for (std::size_t i = 0; i < kStageCount; ++i)
        entries_[i] = Entry{static_cast<Stage>(i), false};
}

std::shared_ptr<State> State::Load(const kiln::ValueMap& dictionary)
{
    auto state = std::make_shared<State>();
    const kiln::Value& stored = Storage::Get(dictionary, kFinishedKey);
    const int kind = stored.getType() & kiln::Value::KindMask;
    if (IsScalar(stored))
    {
        const bool all = Storage::ReadBool(stored).value_or(false);
        for (Entry& entry : state->entries_)
            entry.finished = all;
    }
    else if (kind == kiln::Value::Map)
    {
        // The map is read completely before any flag is set, so a damaged one leaves every stage
        // unfinished instead of half applied. Stages the map doesn't name stay unfinished too.
        if (const auto read = ReadStages(stored.asValueMap()))
            for (const auto& [stage, flag] : *read)
                state->SetFinished(stage, flag);
        else
            kiln::log("TutorialV3: damaged \"{}\" ignored", kFinishedKey);
    }
    else if (kind != kiln::Value::None)
    {
        kiln::log("TutorialV3: \"{}\" of an unknown kind ignored", kFinishedKey);
    }
    state->monthsSkipped_ = Storage::ReadBool(Storage::Get(dictionary, kMonthsSkippedKey)).value_or(false);
    // Comes last because it overrides the flags read above: one key of another version is enough
    // to finish every stage.
    if (std::any_of(kOtherVersionKeys.begin(), kOtherVersionKeys.end(),
                    [&dictionary](const char* key) { return dictionary.find(key) != dictionary.end(); }))
    {
        state->oldTutorial_ = true;
        for (Entry& entry : state->entries_)
            entry.finished = true;
    }
    return state;
}

void State::Save(kiln::ValueMap& dictionary)
{
    kiln::ValueMap stages;
    // The names written here are the ones ToStage reads back on load. Other keys of the dictionary
    // are left alone.
    for (const Stage stage : kStageOrder)
        stages[ToString(stage)] = kiln::Value(IsFinished(stage));
    dictionary[kFinishedKey] = kiln::Value(std::move(stages));
    dictionary[kMonthsSkippedKey] = kiln::Value(monthsSkipped_);
}

bool State::IsActive() const
{
    return std::any_of(kStageOrder.begin(), kStageOrder.end(),
                       [this](Stage stage) { return !IsFinished(stage); });
}

bool State::IsFinished(Stage stage) const
{
    const auto index = IndexOf(stage);
    // A value outside the enumeration counts as finished, and SetFinished ignores it.
    return !index || entries_[*index].finished;
}

void State::SetFinished(Stage stage, bool finished)
{
    if (const auto index = IndexOf(stage))
        entries_[*index].finished = finished;
}

} // namespace Velmora::TutorialV3

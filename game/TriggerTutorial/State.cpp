#include "game/TriggerTutorial/State.h"

#include "engine/base/Log.h"
#include "game/Storage/Storage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::TriggerTutorial
{

namespace
{
constexpr const char* kFinishedKey = "TutorialV5FinishedStages";
// Records of earlier versions of the tutorials; a player who had one never sees the tutorials again.
constexpr std::array<const char*, 2> kOlderKeys{"TriggerTutorialFinishedStages", "TutorialV4FinishedStages"};

bool IsScalar(const kiln::Value& value)
{
    switch ((value.getType() & kiln::Value::KindMask))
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
} // namespace

std::shared_ptr<State> State::Load(const kiln::ValueMap& record)
{
    auto state = std::make_shared<State>();
    const kiln::Value& stored = Storage::Get(record, kFinishedKey);
    if (IsScalar(stored))
    {
        const bool all = Storage::ReadBool(stored).value_or(false);
        for (Entry& entry : state->entries_)
            entry.finished = all;
    }
    else if ((stored.getType() & kiln::Value::KindMask) == kiln::Value::Map)
    {
        std::vector<std::pair<Stage, bool>> read;
        bool damaged = false;
        for (const auto& [name, value] : stored.asValueMap())
        {
            // Unlike the single value, a member text is true only when not empty.
            const std::optional<bool> flag = Storage::ReadFlag(value);
            if (!flag)
            {
                damaged = true;
                break;
            }
            if (const auto stage = ParseStage(name))
                read.emplace_back(*stage, *flag);
        }
        if (damaged)
            kiln::log("TriggerTutorial: damaged \"{}\" ignored", kFinishedKey);
        else
            for (const auto& [stage, flag] : read)
                state->SetFinished(stage, flag);
    }
    else if ((stored.getType() & kiln::Value::KindMask) != kiln::Value::None)
    {
        kiln::log("TriggerTutorial: \"{}\" of an unknown kind ignored", kFinishedKey);
    }
    if (std::any_of(kOlderKeys.begin(), kOlderKeys.end(),
                    [&record](const char* key) { return record.find(key) != record.end(); }))
        state->MarkAllFinished();
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    kiln::ValueMap stages;
    for (const Entry& entry : entries_)
        stages[std::string(GetStageName(entry.stage))] = kiln::Value(entry.finished);
    document[kFinishedKey] = kiln::Value(std::move(stages));
}

bool State::HasUnfinishedStages() const
{
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.finished; });
}

void State::MarkAllFinished()
{
    for (Entry& entry : entries_)
        entry.finished = true;
}

bool State::IsFinished(Stage stage) const
{
    const auto index = IndexOf(stage);
    return !index || entries_[*index].finished;
}

void State::SetFinished(Stage stage, bool finished)
{
    if (const auto index = IndexOf(stage))
        entries_[*index].finished = finished;
}

} // namespace Velmora::TriggerTutorial

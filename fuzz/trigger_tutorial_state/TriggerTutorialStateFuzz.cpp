// Reads arbitrary bytes as a game's dictionary and loads the triggered tutorials' record under
// "TriggerTutoruailKey" from it; the record written back reads as the same flags, and a progress made
// from it only ever gains finished stages.
#include "engine/platform/FileUtils.h"
#include "game/Storage/Storage.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/State.h"

#include <cstdint>
#include <cstdlib>

namespace
{
using Velmora::TriggerTutorial::kAllStages;
using Velmora::TriggerTutorial::Progress;
using Velmora::TriggerTutorial::State;

void Check(const kiln::Value& entry)
{
    const auto state = (entry.getType() & kiln::Value::KindMask) == kiln::Value::Map
                           ? State::Load(entry.asValueMap())
                           : std::make_shared<State>();
    const auto again = State::Load(Velmora::Storage::MakeDocument(*state));
    for (const auto stage : kAllStages)
        if (again->IsFinished(stage) != state->IsFinished(stage))
            std::abort();

    Progress progress(*state);
    for (const auto stage : kAllStages)
    {
        if (progress.IsFinished(stage) != state->IsFinished(stage))
            std::abort();
        progress.SetRunningStage(stage);
        progress.SetFinishState(stage);
        if (!progress.IsFinished(stage) || progress.GetRunningStage())
            std::abort();
    }
    if (progress.HasUnfinishedStages())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ValueMap document;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    document) != kiln::PlistReadStatus::Ok)
        return 0;
    Check(Velmora::Storage::Get(document, "TriggerTutoruailKey"));
    return 0;
}

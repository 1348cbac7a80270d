// Reads arbitrary bytes as a game's dictionary and loads the main tutorial's record from it; the record
// written back reads as the same flags, and a progress made from it only ever gains finished stages.
#include "engine/platform/FileUtils.h"
#include "game/Storage/Storage.h"
#include "game/Tutorial/MainTutorialState.h"
#include "game/TutorialV3/Progress.h"

#include <cstdint>
#include <cstdlib>

namespace
{
using Velmora::TutorialV3::GetStageOrder;
using Velmora::TutorialV3::Progress;
using Velmora::TutorialV3::State;

void Check(const kiln::ValueMap& dictionary)
{
    const auto state = State::Load(dictionary);
    const auto again = State::Load(Velmora::Storage::MakeDocument(*state));
    for (const auto stage : GetStageOrder())
        if (again->IsFinished(stage) != state->IsFinished(stage))
            std::abort();
    if (again->WereMonthsSkipped() != state->WereMonthsSkipped())
        std::abort();
    if (state->IsOldTutorial() && state->IsActive())
        std::abort();

    Progress progress(*state);
    for (const auto stage : GetStageOrder())
    {
        if (progress.IsStageFinished(stage) != state->IsFinished(stage))
            std::abort();
        progress.SetRunningStage(stage);
        progress.SetFinishState(stage);
        if (!progress.IsStageFinished(stage) || progress.GetRunningStage())
            std::abort();
    }
    if (progress.IsActive())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ValueMap document;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    document) != kiln::PlistReadStatus::Ok)
        return 0;
    Check(document);
    return 0;
}

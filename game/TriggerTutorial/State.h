#pragma once

#include "game/Storage/State.h"
#include "game/TriggerTutorial/Stage.h"
#include "game/Tutorial/StageFlags.h"

#include <memory>

namespace Velmora::TriggerTutorial
{

// The saved record of the triggered tutorials of one play-through: which stages are finished.
// Values outside the enumeration read as finished and are not written (IsFinished, SetFinished).
class State : public Storage::IState, public Tutorial::StageFlags<Stage, kAllStages.size()>
{
public:
    State() = default;

    // Reads the record kept under "TriggerTutoruailKey". A damaged member list is ignored as a whole
    // (logged); the older records of the tutorials mark every stage finished.
    static std::shared_ptr<State> Load(const kiln::ValueMap& record);

    void Save(kiln::ValueMap& document) override;

    bool HasUnfinishedStages() const { return HasUnfinished(); }
    void MarkAllFinished() { SetAllFinished(true); }
};

} // namespace Velmora::TriggerTutorial

#pragma once

#include "game/Storage/State.h"
#include "game/Tutorial/MainTutorialStage.h"
#include "game/Tutorial/StageFlags.h"

#include <array>
#include <memory>

namespace Velmora::TutorialV3
{

// The saved record of the main tutorial of one play-through: which stages are finished, whether the
// game had a record of another version of the tutorial, and whether the second job's skip of three
// months has happened.
// Values outside the enumeration read as finished and are not written (IsFinished, SetFinished).
class State : public Storage::IState, public Tutorial::StageFlags<Stage, kStageCount>
{
public:
    static constexpr const char* kFinishedKey = "TutorialV4FinishedStages";
    static constexpr const char* kMonthsSkippedKey = "TutorialV4MonthsSkipped";
    // Records of other versions of the tutorial, tested for presence only.
    static constexpr std::array<const char*, 3> kOtherVersionKeys{
        "TutorialFinishedStages", "TutorialV3FinishedStages", "TutorialV5FinishedStages"};

    State() = default;

    // Reads the record from the play-through's dictionary. A damaged stage dictionary is ignored as
    // a whole (logged); a record of another version marks every stage finished.
    static std::shared_ptr<State> Load(const kiln::ValueMap& dictionary);

    void Save(kiln::ValueMap& dictionary) override;

    // While a stage of the stage order is unfinished.
    bool IsActive() const { return HasUnfinished(); }
    bool IsOldTutorial() const { return oldTutorial_; }
    bool WereMonthsSkipped() const { return monthsSkipped_; }
    void SetMonthsSkipped(bool skipped) { monthsSkipped_ = skipped; }

private:
    bool oldTutorial_ = false;
    bool monthsSkipped_ = false;
};

} // namespace Velmora::TutorialV3

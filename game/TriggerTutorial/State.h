#pragma once

#include "game/Storage/State.h"
#include "game/TriggerTutorial/Stage.h"

#include <array>
#include <memory>

namespace Velmora::TriggerTutorial
{

// The saved record of the triggered tutorials of one play-through: which stages are finished.
class State : public Storage::IState
{
public:
    struct Entry
    {
        Stage stage;
        bool finished = false;
    };

    State() = default;

    // Reads the record kept under "TriggerTutoruailKey". A damaged member list is ignored as a whole
    // (logged); the older records of the tutorials mark every stage finished.
    static std::shared_ptr<State> Load(const kiln::ValueMap& record);

    void Save(kiln::ValueMap& document) override;

    bool HasUnfinishedStages() const;
    void MarkAllFinished();
    // Values outside the enumeration read as finished and are not written.
    bool IsFinished(Stage stage) const;
    void SetFinished(Stage stage, bool finished);

    const std::array<Entry, kAllStages.size()>& GetEntries() const { return entries_; }

private:
    std::array<Entry, kAllStages.size()> entries_{
        {{Stage::TransportSell, false}, {Stage::Business, false}, {Stage::Collection, false}}};
};

} // namespace Velmora::TriggerTutorial

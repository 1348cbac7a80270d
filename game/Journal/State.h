#pragma once

#include "engine/base/Value.h"
#include "framework/Utils/List.h"
#include "game/Journal/Entry.h"
#include "game/Storage/State.h"

#include <memory>
#include <vector>

namespace Velmora::Journal
{

// The saved journal under "Journal": one dictionary per entry, newest first.
class State : public Storage::IState
{
public:
    State() = default;
    explicit State(kiln::ValueVector saved) : entries(std::move(saved)) {}

    // Absent gives an empty record; a value of another kind is dropped with a warning and gives an
    // empty record too, so the game still opens. Never null.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& document);
    void Save(kiln::ValueMap& document) override;

    kiln::ValueVector entries;
};

// The stored dictionary of an entry.
[[nodiscard]] kiln::Value SaveEntry(const Entry& entry);
// The entry, or null when the dictionary is unreadable.
[[nodiscard]] std::unique_ptr<Entry> LoadEntry(const kiln::ValueMap& record);
// Every readable entry in saved order; an unreadable one is skipped with a warning.
[[nodiscard]] std::vector<std::unique_ptr<Entry>> LoadEntries(const State& state);
// The record's array from the entries, newest first as the list hands them out.
[[nodiscard]] kiln::ValueVector SaveEntries(const QethGames::Utils::IList<const Entry&>& entries);

} // namespace Velmora::Journal

#pragma once

// The finished flags of a tutorial's stages, one entry a stage in the order of its enumeration (values 0
// to N-1), as the saved record and the live progress of the main and the triggered tutorials keep them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace Velmora::Tutorial
{

// The index of a stage of an enumeration of N values from 0, or nothing for a value outside it.
template <std::size_t N, class Stage> constexpr std::optional<std::size_t> StageIndex(Stage stage)
{
    const auto value = static_cast<std::underlying_type_t<Stage>>(stage);
    if (value < 0 || value >= static_cast<std::underlying_type_t<Stage>>(N))
        return std::nullopt;
    return static_cast<std::size_t>(value);
}

template <class Stage, std::size_t N> class StageFlags
{
public:
    struct Entry
    {
        Stage stage;
        bool finished = false;
    };
    using Entries = std::array<Entry, N>;

    StageFlags()
    {
        for (std::size_t i = 0; i < N; ++i)
            entries_[i] = Entry{static_cast<Stage>(i), false};
    }

    // Values outside the enumeration read as finished.
    bool IsFinished(Stage stage) const
    {
        const auto index = StageIndex<N>(stage);
        return !index || entries_[*index].finished;
    }
    // Values outside the enumeration are not written.
    void SetFinished(Stage stage, bool finished)
    {
        if (const auto index = StageIndex<N>(stage))
            entries_[*index].finished = finished;
    }
    void SetAllFinished(bool finished)
    {
        for (Entry& entry : entries_)
            entry.finished = finished;
    }
    bool HasUnfinished() const
    {
        return std::any_of(entries_.begin(), entries_.end(),
                           [](const Entry& entry) { return !entry.finished; });
    }
    const Entries& GetEntries() const { return entries_; }

private:
    Entries entries_;
};

} // namespace Velmora::Tutorial

#pragma once

#include "framework/Utils/Value.h"
#include "game/Utils/ValueDispatcher.h"

#include <vector>

namespace Velmora::FullVersion
{

// An observable bool over other observable bools: all of one list, or any of another. Tells its
// observers when the combined value changes; an empty all-of list counts as false. Main thread only.
class Predicate : public Utils::ValueDispatcher, public QethGames::Utils::IValueHandler
{
public:
    Predicate() = default;
    ~Predicate() override = default;
    Predicate(const Predicate&) = delete;
    Predicate& operator=(const Predicate&) = delete;

    // Adding tells nobody, whatever the cached value becomes.
    void AddAll(QethGames::Utils::Value<bool> condition);
    void AddAny(QethGames::Utils::Value<bool> condition);

    // Computed now; the cache is left alone.
    bool Get() const;
    // Computes the value and tells the observers when it differs from the cached one.
    void Recompute();
    void OnValueChanged() override { Recompute(); }

private:
    // A condition with its subscription, removed when the entry goes.
    class Entry
    {
    public:
        Entry(QethGames::Utils::Value<bool> condition, QethGames::Utils::IValueHandler* handler);
        ~Entry();
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&&) = delete;
        Entry(const Entry&) = delete;

        bool Get() const { return condition_.Get(); }

    private:
        QethGames::Utils::Value<bool> condition_;
        QethGames::Utils::IValueHandler* handler_ = nullptr;
    };

    std::vector<Entry> all_;
    std::vector<Entry> any_;
    bool cached_ = false;
};

} // namespace Velmora::FullVersion

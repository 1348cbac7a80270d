#pragma once

#include "base/HandlerRegistration.h"
#include "game/Utils/ValueDispatcher.h"

#include "framework/Utils/Value.h"

#include <memory>
#include <vector>

namespace Velmora::Game
{

// One required level of a hint and whether the player reaches it.
template <class Category> struct HintEntry
{
    Category category{};
    int level = 0;
    QethGames::Utils::Value<bool> value;
    HandlerRegistration<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler> connection;
};

// Which categories still lack the level a job requires. It does not combine its entries: it tells
// its handlers of every change of its condition or of an entry, and they read the entries.
template <class Category>
class HintPredicate : public Utils::ValueDispatcher, public QethGames::Utils::IValueHandler
{
public:
    HintPredicate() = default;
    ~HintPredicate() override
    {
        // Leave every source before the values go.
        conditionConnection_.Release();
        for (HintEntry<Category>& entry : entries_)
            entry.connection.Release();
    }

    void SetCondition(QethGames::Utils::Value<bool> condition)
    {
        condition_ = std::move(condition);
        conditionValue_ = condition_.Get();
        conditionConnection_ = {condition_.GetDispatcher(),
                                static_cast<QethGames::Utils::IValueHandler*>(this)};
        Notify();
    }

    void Add(Category category, int level, QethGames::Utils::Value<bool> value)
    {
        HintEntry<Category> entry{category, level, std::move(value), {}};
        entry.connection = {entry.value.GetDispatcher(), static_cast<QethGames::Utils::IValueHandler*>(this)};
        entries_.push_back(std::move(entry));
    }

    void OnValueChanged() override
    {
        const bool value = condition_.Get();
        if (value != conditionValue_)
            conditionValue_ = value;
        Notify();
    }

    const std::vector<HintEntry<Category>>& GetEntries() const { return entries_; }
    bool GetConditionValue() const { return conditionValue_; }
    const QethGames::Utils::Value<bool>& GetCondition() const { return condition_; }

    // The first entry of the category, or null when the category has none (it counts as met).
    const HintEntry<Category>* Find(Category category) const
    {
        for (const HintEntry<Category>& entry : entries_)
        {
            if (entry.category == category)
                return &entry;
        }
        return nullptr;
    }

private:
    QethGames::Utils::Value<bool> condition_{true};
    std::vector<HintEntry<Category>> entries_;
    bool conditionValue_ = true;
    HandlerRegistration<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler>
        conditionConnection_;
};

} // namespace Velmora::Game

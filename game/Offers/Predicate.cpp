/*
 * Combines observable bools into one that is true when a non-empty all_ list holds throughout or
 * at least one entry of any_ holds. Each Entry subscribes the Predicate to its condition, and a
 * reported change runs Recompute, which notifies only if the result differs from cached_.
 */
#include "game/Offers/Predicate.h"

#include <algorithm>

namespace Velmora::FullVersion
{

Predicate::Entry::Entry(QethGames::Utils::Value<bool> condition, QethGames::Utils::IValueHandler* handler)
    : condition_(std::move(condition)), handler_(handler)
{
    condition_.AddHandler(handler_);
}

// Runs when a vector grows and relocates its entries; no second AddHandler is made.
Predicate::Entry::Entry(Entry&& other) noexcept : condition_(other.condition_), handler_(other.handler_)
{
    // The registration moves with the entry: the one left behind removes nothing.
    other.handler_ = nullptr;
}

Predicate::Entry::~Entry()
{
    if (handler_ != nullptr)
        condition_.RemoveHandler(handler_);
}

void Predicate::AddAll(QethGames::Utils::Value<bool> condition)
{
    cached_ = cached_ && condition.Get();
    all_.emplace_back(std::move(condition), this);
}

void Predicate::AddAny(QethGames::Utils::Value<bool> condition)
{
    cached_ = cached_ || condition.Get();
    any_.emplace_back(std::move(condition), this);
}

bool Predicate::Get() const
{
    const bool all =
        !all_.empty() && std::all_of(all_.begin(), all_.end(), [](const Entry& e) { return e.Get(); });
    return all || std::any_of(any_.begin(), any_.end(), [](const Entry& e) { return e.Get(); });
}

void Predicate::Recompute()
{
    const bool value = Get();
    if (value == cached_)
        return;
    // Stored before Notify, so an observer that causes another Recompute compares with the new
    // value.
    cached_ = value;
    Notify();
}

} // namespace Velmora::FullVersion

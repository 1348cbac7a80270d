/*
 * Keeps the started educations in a list sorted by identifier, without duplicates, and reports
 * changes to handlers. Progress is not stored in the list: each record points at the shared
 * experience store, and completion is worked out from it on demand. Studying therefore means
 * adding months to the store under the education's identifier, then sending OnChanged. Handlers
 * may change the list while being told, so each notification carries a copy of the record and the
 * loops look records up again.
 */
#include "game/Game/Education.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Velmora::Game
{

namespace
{

// Has static lifetime because Get returns it by reference for an index outside the list.
const EducationItem kNoEducation{};

// The records are kept sorted by identifier.
template <class Items> auto LowerBoundById(Items& items, const std::string& id)
{
    return std::lower_bound(items.begin(), items.end(), id,
                            [](const EducationItem& item, const std::string& wanted)
                            { return item.id < wanted; });
}

} // namespace

int GetEducationItemProgress(const EducationItem& item)
{
    if (item.experience == nullptr)
        return 0;
    // The store may hold more months than the education takes: 50 recorded months for a length of
    // 48 count as 48.
    return std::min(item.length, item.experience->Get(item.id));
}

bool IsEducationItemCompleted(const EducationItem& item)
{
    // A record without a store has progress 0, so it counts as completed only if its length is 0,
    // as in the empty record.
    return GetEducationItemProgress(item) == item.length;
}

int GetEducationItemMonthsLeft(const EducationItem& item)
{
    // Subtracts in 64 bits so that extreme values saturate instead of overflowing. A length of 48
    // with 30 months studied leaves 18.
    return SaturateToInt32(static_cast<long long>(item.length) - GetEducationItemProgress(item));
}

Education::Education(std::shared_ptr<Experience> experience, const std::vector<EducationItem>& started)
    : experience_(std::move(experience))
{
    for (const EducationItem& item : started)
    {
        const auto position = LowerBound(item.id);
        // The first record with an identifier wins. Otherwise the position found is where the new
        // one belongs, which keeps the list sorted for the binary searches.
        if (position != items_.end() && position->id == item.id)
            continue;
        items_.insert(position, MakeRecord(item));
    }
}

EducationItem Education::MakeRecord(const EducationItem& item) const
{
    // The record gets this object's store, whatever store the given item carries; catalogue items
    // have none.
    return EducationItem{experience_, item.id, item.length, item.level, item.price};
}

std::vector<EducationItem>::iterator Education::LowerBound(const std::string& id)
{
    return LowerBoundById(items_, id);
}

int Education::GetCount() const
{
    return SaturateToInt32(static_cast<long long>(items_.size()));
}

const EducationItem& Education::Get(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        return kNoEducation;
    return items_[static_cast<std::size_t>(index)];
}

const EducationItem* Education::Find(const std::string& id) const
{
    const auto position = LowerBoundById(items_, id);
    return position != items_.end() && position->id == id ? &*position : nullptr;
}

void Education::Start(const EducationItem& item)
{
    const auto position = LowerBound(item.id);
    // Starting an education again changes nothing and sends no notification.
    if (position != items_.end() && position->id == item.id)
        return;
    // A copy, because a handler that starts or removes an education would invalidate a reference
    // into the list.
    const EducationItem record = *items_.insert(position, MakeRecord(item));
    OnStarted(record);
}

void Education::Remove(const std::string& id)
{
    const auto position = LowerBound(id);
    if (position == items_.end() || position->id != id)
        return;
    // Moved out before the erase, so that handlers still receive the full record once it has left
    // the list.
    const EducationItem removed = std::move(*position);
    items_.erase(position);
    OnRemoved(removed);
}

void Education::RemoveUnfinished()
{
    // The running records leave one at a time, the greatest identifier first, each reported right
    // after it left: handlers see the ones still to go. The list stays sorted throughout.
    std::vector<std::string> running;
    for (const EducationItem& item : items_)
    {
        // Completed educations stay in the list, where they still count towards the education
        // level.
        if (!IsEducationItemCompleted(item))
            running.push_back(item.id);
    }
    for (auto id = running.rbegin(); id != running.rend(); ++id)
    {
        const auto position = LowerBound(*id);
        // A handler told of an earlier removal may already have taken this one out.
        if (position == items_.end() || position->id != *id)
            continue;
        const EducationItem removed = std::move(*position);
        items_.erase(position);
        OnRemoved(removed);
    }
}

void Education::Complete(const std::string& id)
{
    const EducationItem* found = Find(id);
    if (found == nullptr || IsEducationItemCompleted(*found) || experience_ == nullptr)
        return;
    // The copy outlives changes handlers make to the list, and it shares the store, so they read
    // the new progress through it.
    const EducationItem record = *found;
    // Adds just the months still open: with 30 of 48 studied, 18 are added and the progress
    // reaches the length.
    experience_->Add(id, GetEducationItemMonthsLeft(record));
    OnChanged(record);
}

void Education::AddProgress(const std::string& id, int months)
{
    const EducationItem* found = Find(id);
    if (found == nullptr || IsEducationItemCompleted(*found) || experience_ == nullptr)
        return;
    const EducationItem record = *found;
    // Months beyond the length still go into the store; only the progress read back is capped.
    experience_->Add(id, months);
    OnChanged(record);
}

void Education::NextMonth()
{
    if (experience_ == nullptr)
        return;
    // Handlers may change the list: walk the identifiers present when the month ended.
    std::vector<std::string> ids;
    ids.reserve(items_.size());
    for (const EducationItem& item : items_)
    {
        if (!IsEducationItemCompleted(item))
            ids.push_back(item.id);
    }
    for (const std::string& id : ids)
    {
        // An earlier handler may have removed or completed this education, in which case it gets
        // no month.
        const EducationItem* found = Find(id);
        if (found == nullptr || IsEducationItemCompleted(*found))
            continue;
        const EducationItem record = *found;
        experience_->Add(id, 1);
        OnChanged(record);
    }
}

int Education::GetMonthsLeft() const
{
    int result = 0;
    // The educations advance side by side each month, so the longest remainder counts, not the
    // sum: 12 and 30 months left give 30.
    for (const EducationItem& item : items_)
        result = std::max(result, GetEducationItemMonthsLeft(item));
    return result;
}

void Education::AddHandler(IEducationHandler* handler)
{
    handlers_.Add(handler, 0);
}
void Education::RemoveHandler(IEducationHandler* handler)
{
    handlers_.Remove(handler);
}

void Education::OnStarted(const EducationItem& item)
{
    handlers_.Notify([this, &item](IEducationHandler* handler) { handler->OnStarted(*this, item); });
}

void Education::OnRemoved(const EducationItem& item)
{
    handlers_.Notify([this, &item](IEducationHandler* handler) { handler->OnRemoved(*this, item); });
}

void Education::OnChanged(const EducationItem& item)
{
    handlers_.Notify([this, &item](IEducationHandler* handler) { handler->OnChanged(*this, item); });
}

} // namespace Velmora::Game

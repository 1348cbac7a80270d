/*
 * Feeds the quest list its rows from three sections and animates the change when a quest is
 * collected. Each section keeps a table whose entry 0 is the header and whose other entries are
 * quest ids, up to a limit; the joined source maps the list's indexes onto these tables. On a
 * collected quest its row shrinks and is removed after one delay, and after another a waiting
 * quest may take the free place. This runs only once the list has asked for its first index, as
 * that call supplies the list pointer.
 */
#include "game/QuestDialog/ListSources.h"

#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "engine/ui/Widget.h"
#include "game/Kiln/List.h"
#include "game/QuestDialog/Quest.h"

namespace Velmora::QuestDialog
{

QuestItemSourceWithSeparator::QuestItemSourceWithSeparator(std::vector<std::shared_ptr<IQuest>> quests,
                                                           ItemCreator item, HeaderCreator header, int limit)
    : item_(std::move(item)), header_(std::move(header)), limit_(limit), quests_(std::move(quests))
{
    entries_.emplace_back(kSeparator);
    for (const std::shared_ptr<IQuest>& quest : quests_)
    {
        // The header's entry does not count towards the limit, hence the minus one. With limit 3
        // and five quests, the second consumed, the table becomes header, first, third, fourth;
        // the fifth waits for AppendNext.
        if (static_cast<int>(entries_.size()) - 1 >= limit_)
            break;
        if (quest && !quest->IsConsumed())
            entries_.push_back(quest->GetId());
    }
}

int QuestItemSourceWithSeparator::GetCount()
{
    // A section without quests hides its header too: 1 entry counts as 0 rows, 2 entries as 2.
    return entries_.size() <= 1 ? 0 : static_cast<int>(entries_.size());
}

kiln::ui::Widget* QuestItemSourceWithSeparator::CreateItem(int index, float width)
{
    if (index == 0)
        return header_ ? header_(width) : nullptr;
    // An index outside the table still gets an item, with an empty id.
    const bool shown = index > 0 && index < static_cast<int>(entries_.size());
    return item_ ? item_(shown ? entries_[static_cast<std::size_t>(index)] : std::string(), width) : nullptr;
}

// 0 means not found, which is free for that because entry 0 is the header. Callers test for more
// than 0.
int QuestItemSourceWithSeparator::IndexOf(const std::string& id) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == id)
            return static_cast<int>(i);
    return 0;
}

// Drops the row only; the quest stays in `quests_` and must be consumed by the next AppendNext, or
// it would be offered again. Callers pass 1 or more, since erasing entry 0 would take the header.
void QuestItemSourceWithSeparator::RemoveAt(int index)
{
    if (index >= 0 && index < static_cast<int>(entries_.size()))
        entries_.erase(entries_.begin() + index);
}

// Takes the first open quest without a row, in list order, and puts it last. Returns an empty id
// when none is waiting or the section is full.
std::string QuestItemSourceWithSeparator::AppendNext()
{
    for (const std::shared_ptr<IQuest>& quest : quests_)
    {
        if (!quest || quest->IsConsumed() || IndexOf(quest->GetId()) > 0)
            continue;
        if (static_cast<int>(entries_.size()) - 1 >= limit_)
            return {};
        entries_.push_back(quest->GetId());
        return entries_.back();
    }
    return {};
}

// Counts open quests with or without a row. Once a row is freed, at most `limit_` - 1 are shown,
// so `limit_` open ones leave at least one waiting: limit 3, two shown, three open, one to add.
bool QuestItemSourceWithSeparator::CanRefill() const
{
    int open = 0;
    for (const std::shared_ptr<IQuest>& quest : quests_)
        if (quest && !quest->IsConsumed())
            ++open;
    return open >= limit_;
}

RefreshDoubleListSource::RefreshDoubleListSource(std::shared_ptr<QuestItemSourceWithSeparator> regular,
                                                 std::shared_ptr<QuestItemSourceWithSeparator> garage,
                                                 std::shared_ptr<QuestItemSourceWithSeparator> win,
                                                 std::shared_ptr<QuestDispatcher> dispatcher)
    : sections_{std::move(regular), std::move(garage), std::move(win)}, dispatcher_(std::move(dispatcher))
{
    if (dispatcher_)
        dispatcher_->AddHandler(this, 0);
}

RefreshDoubleListSource::~RefreshDoubleListSource()
{
    // The dispatcher was given a plain pointer to this object, which must not stay behind.
    if (dispatcher_)
        dispatcher_->RemoveHandler(this);
}

int RefreshDoubleListSource::GetFirstIndex(Kiln::List* list)
{
    list_ = list;
    return 0;
}

int RefreshDoubleListSource::GetCount()
{
    int count = 0;
    for (const auto& section : sections_)
        count += section ? section->GetCount() : 0;
    return count;
}

// Turns a list index into a section and an index within it. With 4, 0 and 3 rows, index 5 becomes
// 1 after the first section, passes the empty one and lands on entry 1 of the third, its first
// quest. The last section takes whatever index is left over.
std::pair<QuestItemSourceWithSeparator*, int> RefreshDoubleListSource::Locate(int index) const
{
    int local = index;
    for (std::size_t i = 0; i < sections_.size(); ++i)
    {
        const int count = sections_[i] ? sections_[i]->GetCount() : 0;
        if (local < count || i + 1 == sections_.size())
            return {sections_[i].get(), local};
        local -= count;
    }
    return {nullptr, 0};
}

kiln::ui::Widget* RefreshDoubleListSource::CreateItem(int index, float width)
{
    const auto [section, local] = Locate(index);
    return section != nullptr ? section->CreateItem(local, width) : nullptr;
}

// The reverse of Locate, adding up the same row counts: behind a section of 4 rows, the next one's
// first quest is 4 + 1 = 5. 0 means no row, as no quest can come before the first header.
int RefreshDoubleListSource::GlobalIndexOf(const std::string& id) const
{
    int before = 0;
    for (const auto& section : sections_)
    {
        if (!section)
            continue;
        if (const int index = section->IndexOf(id); index > 0)
            return before + index;
        before += section->GetCount();
    }
    return 0;
}

kiln::ui::Widget* RefreshDoubleListSource::CreatedItem(int index) const
{
    if (list_ == nullptr)
        return nullptr;
    return list_->GetCreatedItem(index - list_->GetFirstIndex());
}

void RefreshDoubleListSource::Grow(kiln::ui::Widget* item, int index, kiln::Size full, bool in)
{
    kiln::ui::Widget* target = item;
    auto step = kiln::ActionFloat::create(kFade, in ? 0.0f : 1.0f, in ? 1.0f : 0.0f,
                                          [this, target, index, full](float t)
                                          {
                                              // Handlers are given the old size, so it is read
                                              // before the change. Only the height follows `t`: a
                                              // row 200 high is 50 high at 0.25.
                                              const kiln::Size before = target->getContentSize();
                                              target->setContentSize(kiln::Size(full.width, full.height * t));
                                              handlers_.Notify([&](Kiln::IItemsHandler* handler)
                                                               { handler->OnItemResized(index, before); });
                                          });
    kiln::FiniteTimeAction* fade =
        in ? static_cast<kiln::FiniteTimeAction*>(kiln::FadeIn::create(kFade)) : kiln::FadeOut::create(kFade);
    item->runAction(kiln::Spawn::createWithTwoActions(fade, step));
}

void RefreshDoubleListSource::OnQuestConsumed(const IQuest& quest)
{
    const int index = GlobalIndexOf(quest.GetId());
    // A quest beyond its section's limit has no row, so nothing is animated for it.
    if (index == 0 || list_ == nullptr)
        return;
    QuestItemSourceWithSeparator* section = Locate(index).first;
    if (section == nullptr)
        return;
    kiln::ui::Widget* item = CreatedItem(index);
    const kiln::Size full = item != nullptr ? item->getContentSize() : kiln::Size();
    if (item != nullptr)
        Grow(item, index, full, false);

    const std::shared_ptr<QuestItemSourceWithSeparator> kept = [&]
    {
        for (const auto& each : sections_)
            if (each.get() == section)
                return each;
        return std::shared_ptr<QuestItemSourceWithSeparator>();
    }();
    // The delayed steps get a copy of the id, as `quest` is only a reference for the length of
    // this call.
    const std::string id = quest.GetId();
    list_->runAction(kiln::Sequence::create(kiln::DelayTime::create(kFade),
                                            kiln::CallFunc::create(
                                                [this, kept, id]
                                                {
                                                    // Looked up again, because other rows may have come
                                                    // or gone during the delay. The entry is erased
                                                    // before the handlers are told, so they see the new
                                                    // count.
                                                    const int at = GlobalIndexOf(id);
                                                    if (at == 0)
                                                        return;
                                                    kept->RemoveAt(Locate(at).second);
                                                    handlers_.Notify([&](Kiln::IItemsHandler* handler)
                                                                     { handler->OnItemsRemoved(at, 1); });
                                                }),
                                            nullptr));

    // Decided now, so that a quest collected during the delay does not alter this one's outcome.
    // The refill has to run after the removal, since AppendNext adds nothing to a full section.
    const bool refill = section->CanRefill();
    list_->runAction(kiln::Sequence::create(
        kiln::DelayTime::create(kRefill),
        kiln::CallFunc::create(
            [this, kept, refill, full]
            {
                if (!refill)
                {
                    // With its last quest gone the section's count fell by two, header included,
                    // but only one row was reported as removed; the reload brings the list back in
                    // step.
                    if (kept->GetCount() == 0)
                        handlers_.Notify([](Kiln::IItemsHandler* handler) { handler->OnReload(0); });
                    return;
                }
                const std::string appended = kept->AppendNext();
                const int next = appended.empty() ? 0 : GlobalIndexOf(appended);
                if (next == 0)
                    return;
                handlers_.Notify([&](Kiln::IItemsHandler* handler) { handler->OnItemsInserted(next, 1); });
                // Looked up after the handlers have been told, as the new row cannot have a widget
                // earlier. It grows to the size of the row it replaces.
                if (kiln::ui::Widget* added = CreatedItem(next))
                    Grow(added, next, full, true);
            }),
        nullptr));
}

} // namespace Velmora::QuestDialog

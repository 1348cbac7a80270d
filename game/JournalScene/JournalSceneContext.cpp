/*
 * Keeps a ready-made row for each journal entry and passes the journal's changes on to whoever
 * watches the rows. A list composes its rows when it is made, then updates its own copy on a
 * notice from the journal before telling its handlers, so a handler that reads back at once finds
 * the new state. Lists made by separate calls share the journal and the composer but not their
 * rows.
 */
#include "game/JournalScene/JournalSceneContext.h"

#include <deque>
#include <stdexcept>
#include <utility>

#include "base/HandlerList.h"
#include "game/Journal/Journal.h"

namespace Velmora::FullVersion
{

namespace
{

class JournalItems final : public JournalScene::Items, public QethGames::Utils::IListHandler
{
public:
    JournalItems(std::shared_ptr<Journal::Journal::List> entries,
                 std::shared_ptr<JournalScene::ItemsComposer> composer)
        : entries_(std::move(entries)), composer_(std::move(composer))
    {
        // Rows first, registration second: the journal's list is given a bare pointer to this
        // object, which the destructor takes back.
        Fill();
        entries_->AddHandler(this);
    }
    ~JournalItems() override { entries_->RemoveHandler(this); }
    JournalItems(const JournalItems&) = delete;
    JournalItems& operator=(const JournalItems&) = delete;

    int GetCount() const override { return static_cast<int>(items_.size()); }
    const JournalScene::Item& Get(int index) const override
    {
        if (index < 0 || index >= GetCount())
            throw std::out_of_range("JournalItems::Get: index outside the list");
        return items_[static_cast<std::size_t>(index)];
    }
    void AddHandler(QethGames::Utils::IListHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(QethGames::Utils::IListHandler* handler) override { handlers_.Remove(handler); }

    void OnInserted(int index) override
    {
        // The code counts on the journal having already grown while the rows have not, hence two
        // limits: with 3 rows and 4 entries, 0 to 3 can be inserted, 3 being the end. Any other
        // index means the two no longer match, and all rows are composed again.
        if (index < 0 || index > GetCount() || index >= entries_->GetCount())
            return OnReloaded();
        items_.insert(items_.begin() + index, Compose(entries_->Get(index)));
        handlers_.Notify([index](QethGames::Utils::IListHandler* handler) { handler->OnInserted(index); });
    }
    void OnRemoved(int index) override
    {
        if (index < 0 || index >= GetCount())
            return OnReloaded();
        items_.erase(items_.begin() + index);
        handlers_.Notify([index](QethGames::Utils::IListHandler* handler) { handler->OnRemoved(index); });
    }
    void OnReloaded() override
    {
        Fill();
        handlers_.Notify([](QethGames::Utils::IListHandler* handler) { handler->OnReloaded(); });
    }

private:
    JournalScene::Item Compose(const Journal::Entry& entry) const { return composer_->Compose(entry); }
    void Fill()
    {
        items_.clear();
        for (int index = 0; index < entries_->GetCount(); ++index)
            items_.push_back(Compose(entries_->Get(index)));
    }

    // Shared ownership keeps the journal's list alive until the destructor has unregistered from
    // it.
    std::shared_ptr<Journal::Journal::List> entries_;
    std::shared_ptr<JournalScene::ItemsComposer> composer_;
    // Newest first, as the journal hands them out.
    std::deque<JournalScene::Item> items_;
    HandlerList<QethGames::Utils::IListHandler> handlers_;
};

} // namespace

JournalSceneContext::JournalSceneContext(std::shared_ptr<JournalScene::ApplicationContext> application,
                                         std::shared_ptr<Journal::Journal> journal)
    : JournalScene::GameContext(std::move(application)),
      journal_(std::move(journal), "JournalScene", "journal")
{
}

std::shared_ptr<JournalScene::Items> JournalSceneContext::CreateList() const
{
    return std::make_shared<JournalItems>(journal_->GetList(), applicationContext->composer);
}

} // namespace Velmora::FullVersion

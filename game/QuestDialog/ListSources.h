#pragma once

// The quest dialog's list models: one section per quest list (a header entry, then the quests shown, at
// most the section's limit), and the model the list sees, which joins the three sections and, when a
// shown quest's reward is collected, takes its entry out and brings the section's next quest in. Main
// thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/HandlerList.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/QuestDialog/QuestDispatcher.h"

namespace Velmora::QuestDialog
{

class IQuest;

class QuestItemSourceWithSeparator : public Kiln::IListItemsSource
{
public:
    static constexpr const char* kSeparator = "Separator";
    using ItemCreator = std::function<kiln::ui::Widget*(std::string, float)>;
    using HeaderCreator = std::function<kiln::ui::Widget*(float)>;

    // Shows the first `limit` quests not consumed, in order.
    QuestItemSourceWithSeparator(std::vector<std::shared_ptr<IQuest>> quests, ItemCreator item,
                                 HeaderCreator header, int limit);

    // 0 while no quest is shown: no header either.
    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;

    // The entry of the id; 0, the header's, when it is not shown.
    int IndexOf(const std::string& id) const;
    void RemoveAt(int index);
    // Appends the first quest neither consumed nor shown while fewer than the limit are shown; its id, or
    // empty when none is appended.
    std::string AppendNext();
    // Whether as many quests as the limit are still to collect.
    bool CanRefill() const;
    const std::vector<std::string>& GetEntries() const { return entries_; }

private:
    ItemCreator item_;
    HeaderCreator header_;
    int limit_;
    std::vector<std::shared_ptr<IQuest>> quests_;
    std::vector<std::string> entries_;
};

class RefreshDoubleListSource : public Kiln::IListItemsSource, public IQuestHandler
{
public:
    static constexpr float kFade = 0.15f;
    static constexpr float kRefill = 0.16f;

    RefreshDoubleListSource(std::shared_ptr<QuestItemSourceWithSeparator> regular,
                            std::shared_ptr<QuestItemSourceWithSeparator> garage,
                            std::shared_ptr<QuestItemSourceWithSeparator> win,
                            std::shared_ptr<QuestDispatcher> dispatcher);
    ~RefreshDoubleListSource() override;
    RefreshDoubleListSource(const RefreshDoubleListSource&) = delete;
    RefreshDoubleListSource& operator=(const RefreshDoubleListSource&) = delete;

    int GetFirstIndex(Kiln::List* list) override;
    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;
    void AddHandler(Kiln::IItemsHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(Kiln::IItemsHandler* handler) override { handlers_.Remove(handler); }

    // Fades the collected entry out, removes it, then brings the section's next quest in.
    void OnQuestConsumed(const IQuest& quest) override;
    // The list index of the id, 0 when no section shows it.
    int GlobalIndexOf(const std::string& id) const;

private:
    // The section holding the global index and the index within it.
    std::pair<QuestItemSourceWithSeparator*, int> Locate(int index) const;
    kiln::ui::Widget* CreatedItem(int index) const;
    void Grow(kiln::ui::Widget* item, int index, kiln::Size full, bool in);

    std::array<std::shared_ptr<QuestItemSourceWithSeparator>, 3> sections_;
    Kiln::List* list_ = nullptr;
    HandlerList<Kiln::IItemsHandler> handlers_;
    std::shared_ptr<QuestDispatcher> dispatcher_;
};

} // namespace Velmora::QuestDialog

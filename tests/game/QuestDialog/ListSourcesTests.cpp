/*
 * Checks which entries the quest list shows, using plain ids and no scene. A section puts a header
 * above its first quests that are not consumed, up to its limit, and the list joins three sections
 * under one running index. Replacing a collected entry takes three steps in order: mark the quest
 * consumed, remove its entry, then append the next one.
 */
#include "game/QuestDialog/ListSources.h"
#include "game/QuestDialog/Quest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::QuestDialog
{
namespace
{

class FakeQuest final : public QuestBase<QuestKind::Regular>
{
public:
    explicit FakeQuest(std::string_view id, bool consumed = false) : QuestBase(id, 100, consumed) {}
    // The quest is its own target, so no item tables are needed.
    const std::string& GetTarget() const override { return GetId(); }
};

// Each pair gives the id and whether the quest starts out consumed.
std::vector<std::shared_ptr<IQuest>> Quests(std::initializer_list<std::pair<const char*, bool>> rows)
{
    std::vector<std::shared_ptr<IQuest>> quests;
    for (const auto& [id, consumed] : rows)
        quests.push_back(std::make_shared<FakeQuest>(id, consumed));
    return quests;
}

std::shared_ptr<QuestItemSourceWithSeparator> Section(std::vector<std::shared_ptr<IQuest>> quests, int limit)
{
    return std::make_shared<QuestItemSourceWithSeparator>(std::move(quests), nullptr, nullptr, limit);
}

using Entries = std::vector<std::string>;

TEST(QuestSection, ShowsTheFirstQuestsNotConsumedUnderAHeaderAndNothingWhenNoneIsLeft)
{
    const auto section =
        Section(Quests({{"A", true}, {"B", false}, {"C", false}, {"D", false}, {"E", false}}), 3);
    // The limit counts quests without the header, so 3 quests make 4 entries. A is consumed and
    // skipped, and E has to wait.
    EXPECT_EQ(section->GetEntries(), (Entries{"Separator", "B", "C", "D"}));
    EXPECT_EQ(section->GetCount(), 4);
    EXPECT_EQ(section->IndexOf("C"), 2);
    // Index 0 belongs to the header, so it can also stand for an id that is not shown.
    EXPECT_EQ(section->IndexOf("A"), 0) << "a consumed quest is not shown";

    const auto done = Section(Quests({{"A", true}}), 3);
    EXPECT_EQ(done->GetCount(), 0) << "no header over an empty section";
    EXPECT_FALSE(done->CanRefill());
}

// After a shown quest is collected and taken out, the next quest neither consumed nor shown comes in, at
// whatever limit the section has; nothing shown twice.
TEST(QuestSection, ACollectedEntryIsReplacedByTheNextQuestNotShownAtTheSectionsLimit)
{
    struct Case
    {
        int limit;
        const char* collected;
        Entries after;
        bool refill;
    };
    // With limit 3 the section starts as A, B, C; taking B out leaves room for D. With limit 5 all
    // quests are shown from the start, so nothing is left to come in.
    const Case cases[] = {
        {3, "B", {"Separator", "A", "C", "D"}, true},
        {4, "A", {"Separator", "B", "C", "D", "E"}, true},
        {2, "A", {"Separator", "B", "C"}, true},
        {5, "C", {"Separator", "A", "B", "D", "E"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        std::vector<std::shared_ptr<IQuest>> quests =
            Quests({{"A", false}, {"B", false}, {"C", false}, {"D", false}, {"E", false}});
        const auto section = Section(quests, c.limit);
        // Marked before the entry is removed: once it is gone from the list, only the consumed
        // flag keeps the same quest from being appended again.
        for (const auto& quest : quests)
            if (quest->GetId() == c.collected)
                quest->SetConsumed(true);
        EXPECT_EQ(section->CanRefill(), c.refill);
        section->RemoveAt(section->IndexOf(c.collected));
        const std::string added = section->AppendNext();
        EXPECT_EQ(section->GetEntries(), c.after);
        EXPECT_EQ(added.empty(), !c.refill);
        // In the first case E is still waiting here, so it is the limit that stops a second
        // append.
        EXPECT_EQ(section->AppendNext(), "") << "never more than the limit";
    }
}

TEST(QuestList, JoinsTheSectionsAndFindsAnEntryByItsIdAcrossThem)
{
    const auto regular = Section(Quests({{"A", false}, {"B", false}}), 3);
    const auto empty = Section(Quests({{"G", true}}), 4);
    const auto win = Section(Quests({{"W", false}}), 2);
    RefreshDoubleListSource list(regular, empty, win, nullptr);
    EXPECT_EQ(list.GetCount(), 3 + 0 + 2);
    // The regular section fills 0 to 2, its header being 0. The empty section adds nothing, so the
    // win header is 3 and W is 4. G is consumed and gives 0, as within a section.
    EXPECT_EQ(list.GlobalIndexOf("B"), 2);
    EXPECT_EQ(list.GlobalIndexOf("W"), 4) << "the empty section takes no rows";
    EXPECT_EQ(list.GlobalIndexOf("G"), 0);
    EXPECT_EQ(list.CreateItem(0, 100.0f), nullptr) << "no creator: nothing made, no crash";
}

} // namespace
} // namespace Velmora::QuestDialog

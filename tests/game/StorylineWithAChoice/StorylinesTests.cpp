// The storyline tables as the program carries them: their counts and order, the follow-ups that stay
// within a storyline and resolve to exactly one node, the answers that offer to go back, what a walk from
// the first events reaches, and the rows that are fixed in full.
#include "game/StorylineWithAChoice/Storylines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace Velmora::StorylineWithAChoice
{
namespace
{

// The kind of a node is read from its id alone. The marker is searched anywhere because a variant
// number may follow it, as in "Event1.2_Answer1_1".
bool IsAnswer(const Node& node)
{
    return node.Id.find("_Answer") != std::string_view::npos;
}

// The storyline number an id belongs to: the digits after "Event".
int StorylineOf(std::string_view id)
{
    // Reads one digit, so "Event5.12_Answer2" gives 5. The size check guards id[5], and any other
    // id gives 0, which is no storyline's number. A storyline number of two digits would be cut to
    // its first.
    return id.substr(0, 5) == "Event" && id.size() > 5 ? id[5] - '0' : 0;
}

// Indexes the node table by id. Keys and pointers refer into Nodes itself, so they stay usable
// after the map is gone. On a duplicate id emplace keeps the first node and the expectation fails,
// but the map is still returned.
std::map<std::string_view, const Node*> ById()
{
    std::map<std::string_view, const Node*> nodes;
    for (const Node& node : Nodes)
        EXPECT_TRUE(nodes.emplace(node.Id, &node).second) << "twice: " << node.Id;
    return nodes;
}

TEST(Storylines, SixStorylinesPairAJobWithTheirFirstEvent)
{
    const std::vector<std::pair<std::string_view, std::string_view>> expected{
        {"Job1.2", "Event1.1"},           {"Job1.4", "Event2.1"},           {"Job1.6", "Event3.1"},
        {"AdditionalJob1.2", "Event4.1"}, {"AdditionalJob1.4", "Event5.1"}, {"Job3.1", "Event6.1"}};
    // Has to stop the test on a mismatch, since the loop indexes both tables with one counter.
    ASSERT_EQ(Storylines.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index)
    {
        // Index counts from 0 while the event ids count from 1: the entry with Index 3 starts at
        // "Event4.1".
        EXPECT_EQ(Storylines[index].Index, static_cast<int>(index));
        EXPECT_EQ(Storylines[index].JobId, expected[index].first) << index;
        EXPECT_EQ(Storylines[index].FirstEventId, expected[index].second) << index;
    }
}

TEST(Storylines, TheNodeTableHoldsItsEventsAndAnswersStorylineAfterStoryline)
{
    ASSERT_EQ(Nodes.size(), 213u);
    const std::map<std::string_view, const Node*> nodes = ById();
    EXPECT_EQ(nodes.size(), Nodes.size());
    // Both maps go from a number of follow-ups to the number of nodes that have that many.
    std::map<std::size_t, int> events;
    std::map<std::size_t, int> answers;
    // Seven slots let the storyline number serve directly as the index; slot 0 stays 0.
    std::vector<int> perStoryline(7, 0);
    int previous = 1;
    for (const Node& node : Nodes)
    {
        const int storyline = StorylineOf(node.Id);
        // These two bounds are assertions because the number indexes perStoryline a few lines
        // below.
        ASSERT_GE(storyline, 1) << node.Id;
        ASSERT_LE(storyline, 6) << node.Id;
        EXPECT_GE(storyline, previous) << "authoring order: " << node.Id;
        previous = storyline;
        ++perStoryline[storyline];
        ++(IsAnswer(node) ? answers : events)[node.Next.size()];
    }
    EXPECT_EQ(perStoryline, (std::vector<int>{0, 39, 32, 31, 35, 41, 35}));
    // The totals tie together: 17 + 42 = 59 events and 105 + 49 = 154 answers make the 213 nodes,
    // as do the six counts per storyline. Adding or removing a node means changing several of
    // these numbers together.
    EXPECT_EQ(events, (std::map<std::size_t, int>{{2, 17}, {3, 42}}));
    EXPECT_EQ(answers, (std::map<std::size_t, int>{{1, 105}, {2, 49}}));
    EXPECT_EQ(nodes.count(kCloseButton), 0u) << "\"CloseButton\" is never a node";
}

TEST(Storylines, FollowUpsFindExactlyOneNodeOfTheirStoryline)
{
    const std::map<std::string_view, const Node*> nodes = ById();
    int closing = 0;
    for (const Node& node : Nodes)
        for (std::size_t at = 0; at < node.Next.size(); ++at)
        {
            const std::string_view next = node.Next[at];
            // The close marker has no node, so it must be handled before the lookup. It may stand
            // only in the first slot of an answer, as in "Event1.3_Answer2", whose second slot
            // leads back to "Event1.3".
            if (next == kCloseButton)
            {
                EXPECT_TRUE(IsAnswer(node) && at == 0) << node.Id;
                ++closing;
                continue;
            }
            const auto found = nodes.find(next);
            // Stops the test on an unknown id, because the iterator is dereferenced below.
            ASSERT_NE(found, nodes.end()) << node.Id << " -> " << next;
            EXPECT_EQ(StorylineOf(next), StorylineOf(node.Id)) << node.Id << " -> " << next;
            EXPECT_NE(IsAnswer(*found->second), IsAnswer(node))
                << "events list answers, answers lead to events";
        }
    // With 154 answers, 90 that close leave 64 whose first follow-up is another event.
    EXPECT_EQ(closing, 90);
}

// In an answer, slot 0 is where the choice leads and slot 1, if present, is the way back. The flag
// marks the 49 answers with a way back and four single ones, which makes the 53 counted at the
// end.
TEST(Storylines, AnAnswerWithTwoFollowUpsIsFlaggedAndGoesBackToAnEventThatListsIt)
{
    const std::map<std::string_view, const Node*> nodes = ById();
    // These have one follow-up and are flagged all the same; an unflagged single is the normal
    // case, so a new exception has to be named here.
    const std::set<std::string_view> flaggedSingles{"Event3.6_Answer2", "Event4.4_Answer3",
                                                    "Event5.12_Answer2", "Event6.4_1_Answer3"};
    int flags = 0;
    for (const Node& node : Nodes)
    {
        flags += node.Flag ? 1 : 0;
        if (!IsAnswer(node))
        {
            EXPECT_FALSE(node.Flag) << node.Id;
            continue;
        }
        if (node.Next.size() == 1)
        {
            EXPECT_EQ(node.Flag, flaggedSingles.count(node.Id) == 1) << node.Id;
            continue;
        }
        EXPECT_TRUE(node.Flag) << node.Id;
        if (node.Id == "Event5.7_Answer3")
            continue; // listed by no event: it goes back to the event it stands after (below)
        // Going back must land on an event that offers this very answer again, so the answer is
        // looked up in that event's own list.
        const std::vector<std::string_view>& back = nodes.at(node.Next[1])->Next;
        EXPECT_NE(std::find(back.begin(), back.end(), node.Id), back.end())
            << node.Id << " goes back to " << node.Next[1];
    }
    EXPECT_EQ(flags, 53);
    // Being listed does not settle the target when two events list the answer, and it says nothing
    // when none does, so both targets are pinned by name.
    EXPECT_EQ(nodes.at("Event5.5_Answer3")->Next.back(), "Event5.5") << "listed by two events";
    EXPECT_EQ(nodes.at("Event5.7_Answer3")->Next.back(), "Event5.7") << "listed by none";
}

TEST(Storylines, AWalkFromTheFirstEventsReachesAllButTheTwoUnlistedAnswers)
{
    const std::map<std::string_view, const Node*> nodes = ById();
    // Also keeps the walk finite: ways back form cycles, such as "Event1.3" to "Event1.3_Answer2"
    // and back to "Event1.3", and an id that is already in the set is not expanded again.
    std::set<std::string_view> reached;
    std::vector<std::string_view> open;
    for (const Storyline& storyline : Storylines)
        open.push_back(storyline.FirstEventId);
    while (!open.empty())
    {
        const std::string_view id = open.back();
        open.pop_back();
        // The marker is tested first, so it never enters the reached set and is never looked up as
        // a node.
        if (id == kCloseButton || !reached.insert(id).second)
            continue;
        for (std::string_view next : nodes.at(id)->Next)
            open.push_back(next);
    }
    // Filled in table order, which lets the result be compared as a plain list. "Event4.3" lists
    // only its second and third answers, which leaves the first one out of reach.
    std::vector<std::string_view> unreached;
    for (const Node& node : Nodes)
        if (reached.count(node.Id) == 0)
            unreached.push_back(node.Id);
    EXPECT_EQ(unreached, (std::vector<std::string_view>{"Event4.3_Answer1", "Event5.7_Answer3"}));

    // The first events: two are nobody's follow-up, four only the way back of one of their own answers.
    std::map<std::string_view, std::pair<int, int>> leadsTo; // first follow-ups, second follow-ups
    // Only answers are counted, since they are the nodes that lead to events. The pair keeps slot
    // 0 and slot 1 apart.
    for (const Node& node : Nodes)
        if (IsAnswer(node))
            for (std::size_t at = 0; at < node.Next.size(); ++at)
                ++(at == 0 ? leadsTo[node.Next[at]].first : leadsTo[node.Next[at]].second);
    // For an event that no answer leads to, operator[] creates a pair of zeros, so a missing entry
    // compares as (0, 0).
    for (std::string_view first : {"Event1.1", "Event3.1"})
        EXPECT_EQ(leadsTo[first], std::make_pair(0, 0)) << first;
    for (std::string_view first : {"Event2.1", "Event4.1", "Event5.1", "Event6.1"})
        EXPECT_EQ(leadsTo[first], std::make_pair(0, 1)) << first;
}

TEST(Storylines, ValuesKeysAndStepsFollowTheirRules)
{
    const std::set<int> first{-8, -6, -4, -2, 0, 2, 4, 6};
    const std::set<int> second{-6, -4, -2, 0, 2};
    const std::set<int> coins{-1000, -750, -500, -250, 0, 250, 500, 750};
    for (const Node& node : Nodes)
    {
        if (!IsAnswer(node))
        {
            // The bitwise or is zero only if all three values are zero, whatever their signs.
            EXPECT_EQ(node.Value1 | node.Value2 | node.Value3, 0) << node.Id;
            EXPECT_GE(node.Value4, 0) << node.Id;
            EXPECT_LE(node.Value4, 3) << node.Id;
            // Compares two conditions, so it demands both directions: "Event1.2_1" must have a
            // label and every other event must have none.
            EXPECT_EQ(node.LabelKey.empty(), node.Id != "Event1.2_1") << node.Id;
            // A variant ("Event1.4_1") carries its base event's text.
            const std::size_t cut = node.Id.find('_');
            // Without an underscore cut is npos and substr returns the whole id, so "Event1.1"
            // must carry its own id and "Event1.7_3" must carry "Event1.7".
            EXPECT_EQ(node.TextKey, node.Id.substr(0, cut)) << node.Id;
            continue;
        }
        EXPECT_EQ(first.count(node.Value1), 1u) << node.Id;
        EXPECT_EQ(second.count(node.Value2), 1u) << node.Id;
        EXPECT_EQ(coins.count(node.Value3), 1u) << node.Id;
        // Value4 may differ from 0 only on events, where it runs from 0 to 3.
        EXPECT_EQ(node.Value4, 0) << node.Id;
        EXPECT_NE(node.LabelKey.find("_Answer"), std::string_view::npos) << node.Id;
        const std::string_view text = node.TextKey;
        // One text key ends in a numbered result and is allowed by name. For the others the length
        // check comes first, because size() - 7 would wrap around on a shorter key.
        EXPECT_TRUE(text == "Event1.2_Answer2_Result1" ||
                    (text.size() > 7 && text.substr(text.size() - 7) == "_Result"))
            << node.Id;
    }
    for (const Storyline& storyline : Storylines)
        EXPECT_EQ(ById().at(storyline.FirstEventId)->Value4, 0) << storyline.FirstEventId;
}

TEST(Storylines, TheRowsGivenInFullAreCarriedAsGiven)
{
    // The rows below are brace-initialized in this order: id, label, text, follow-ups, the four
    // values, the flag. Reordering the fields would break them.
    struct Row
    {
        std::string_view id, label, text;
        std::vector<std::string_view> next;
        int v1, v2, v3, v4;
        bool flag;
    };
    // Several rows pin what the general rules let through: "Event1.4_1_Answer1" uses the label of
    // its base answer, "Event2.1_22_Answer3" carries a result text of Event2.2, and "Event5.7"
    // lists the answers of Event5.5.
    const std::vector<Row> rows{
        {"Event1.1",
         "",
         "Event1.1",
         {"Event1.1_Answer1", "Event1.1_Answer2", "Event1.1_Answer3"},
         0,
         0,
         0,
         0,
         false},
        {"Event1.1_Answer1",
         "Event1.1_Answer1",
         "Event1.1_Answer1_Result",
         {"Event1.2"},
         2,
         0,
         -500,
         0,
         false},
        {"Event1.3_Answer2",
         "Event1.3_Answer2",
         "Event1.3_Answer2_Result",
         {"CloseButton", "Event1.3"},
         0,
         -4,
         -500,
         0,
         true},
        {"Event1.4_1_Answer1",
         "Event1.4_Answer1",
         "Event1.4_Answer1_Result",
         {"CloseButton"},
         4,
         0,
         -500,
         0,
         false},
        {"Event1.2_1",
         "Event1.2",
         "Event1.2",
         {"Event1.2_Answer1_1", "Event1.2_Answer2_1"},
         0,
         0,
         0,
         2,
         false},
        {"Event1.7_3",
         "",
         "Event1.7",
         {"Event1.7_2_Answer2", "Event1.9_Answer1", "Event1.7_3_Answer1"},
         0,
         0,
         0,
         1,
         false},
        {"Event1.8_Answer1",
         "Event1.8_Answer1",
         "Event1.8_Answer1_Result",
         {"CloseButton"},
         0,
         0,
         0,
         0,
         false},
        {"Event2.1_22_Answer3",
         "Event2.1_Answer3",
         "Event2.2_Answer2_Result",
         {"Event2.4"},
         0,
         -4,
         0,
         0,
         false},
        {"Event3.6_Answer2",
         "Event3.5_Answer3",
         "Event3.5_Answer3_Result",
         {"Event3.8"},
         -6,
         0,
         -1000,
         0,
         true},
        {"Event4.3", "", "Event4.3", {"Event4.3_Answer2", "Event4.3_Answer3"}, 0, 0, 0, 1, false},
        {"Event4.4_Answer3",
         "Event4.4_Answer3",
         "Event4.4_Answer3_Result",
         {"CloseButton"},
         2,
         0,
         0,
         0,
         true},
        {"Event5.7",
         "",
         "Event5.7",
         {"Event5.5_Answer1", "Event5.5_Answer2", "Event5.5_Answer3"},
         0,
         0,
         0,
         2,
         false},
        {"Event6.8_Answer2",
         "Event6.8_Answer2",
         "Event6.8_Answer2_Result",
         {"Event6.4", "Event6.8"},
         -4,
         0,
         -750,
         0,
         true},
    };
    const std::map<std::string_view, const Node*> nodes = ById();
    for (const Row& row : rows)
    {
        const auto found = nodes.find(row.id);
        ASSERT_NE(found, nodes.end()) << row.id;
        const Node& node = *found->second;
        EXPECT_EQ(node.LabelKey, row.label) << row.id;
        EXPECT_EQ(node.TextKey, row.text) << row.id;
        // Order counts here, because the position of a follow-up decides whether it leads on or
        // back.
        EXPECT_EQ(node.Next, row.next) << row.id;
        // Compared as one list so that a failure prints all four values of the row together.
        EXPECT_EQ(std::vector<int>({node.Value1, node.Value2, node.Value3, node.Value4}),
                  std::vector<int>({row.v1, row.v2, row.v3, row.v4}))
            << row.id;
        EXPECT_EQ(node.Flag, row.flag) << row.id;
    }
}

} // namespace
} // namespace Velmora::StorylineWithAChoice

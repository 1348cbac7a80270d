/*
 * Checks the sources that feed rows to a list: one that inserts a separator, one that makes a row
 * per id, one that packs ids into columns, one that joins two sources and one that picks the start
 * row from a default item. The wrapping sources sit on a RecordingSource, whose widget tags and
 * call logs reveal the inner index that an outer index was turned into. Row ranges are half-open
 * throughout, so a height is asked for the rows from the first index up to but excluding the
 * second.
 */
#include "game/ItemsScene/ListSources.h"

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/game/ItemsScene/GameContextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::ItemsScene
{
namespace
{

using Ids = QethGames::Utils::VectorList<std::string_view, std::string_view>;

// The elements are views and own no characters, so the text must outlive the list; the callers
// here pass string literals.
std::shared_ptr<const IdList> MakeIds(const std::vector<std::string_view>& ids)
{
    return std::make_shared<Ids>(ids);
}

// A source of `count` plain rows that records what it was asked.
class RecordingSource : public Kiln::IListItemsSource
{
public:
    explicit RecordingSource(int count_, float height_ = 10.0f) : count(count_), height(height_) {}

    int GetFirstIndex(Kiln::List*) override { return first; }
    void OnTopItemChanged(int index) override { tops.push_back(index); }
    int GetCount() override { return count; }
    // The tag carries the inner index out to the test, which then sees which row was really asked
    // for even after a wrapper has shifted the index. The width plays no part.
    kiln::ui::Widget* CreateItem(int index, float) override
    {
        created.push_back(index);
        kiln::ui::Widget* widget = kiln::ui::Widget::create();
        widget->setTag(index);
        return widget;
    }
    void ReleaseItem(kiln::ui::Widget*, int index) override { released.push_back(index); }
    // All rows are equally high, so only the length of the range counts: 3 to 6 at height 10 gives
    // 30.
    float GetHeight(int from, int to) override { return height * static_cast<float>(to - from); }

    int count;
    float height;
    // Tests set this to the start row the inner source should ask for, then look at what the
    // wrapper makes of it.
    int first = 0;
    std::vector<int> tops;
    std::vector<int> created;
    std::vector<int> released;
};

class ListSourcesTest : public kiln::testing::UITest
{
protected:
    // Separator widgets are tagged -1 and 30 high.
    ListWithSeparatorItemsSource::SeparatorFactory Separator()
    {
        // The factory holds the fixture's pointer, so it must not be called after the test ends.
        // Counting each call lets a test prove that no separator was built when none was needed.
        return [this](float width)
        {
            ++separatorsMade;
            kiln::ui::Widget* widget = kiln::ui::Widget::create();
            widget->setTag(-1);
            widget->setContentSize(kiln::Size(width, 30.0f));
            return widget;
        };
    }

    int separatorsMade = 0;
};

TEST_F(ListSourcesTest, SeparatorStandsAtItsIndexOnceTheInnerSourceReachesIt)
{
    struct Case
    {
        int inner;
        int expectedCount;
    };
    // The separator belongs at index 2 and counts only once two inner rows stand before it: one
    // inner row stays 1, while two become 3 with the separator last.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{5, 6}})
    {
        auto inner = std::make_shared<RecordingSource>(c.inner);
        ListWithSeparatorItemsSource source(2, Separator(), inner);
        EXPECT_EQ(source.GetCount(), c.expectedCount) << c.inner;
    }

    auto inner = std::make_shared<RecordingSource>(5);
    ListWithSeparatorItemsSource source(2, Separator(), inner);
    std::vector<int> tags;
    for (int i = 0; i < source.GetCount(); ++i)
        tags.push_back(source.CreateItem(i, 100.0f)->getTag());
    // Outer rows 0 and 1 match the inner ones, 2 is the separator, and from 3 on the inner index
    // is one lower, so outer 3 is inner 2.
    EXPECT_EQ(tags, (std::vector<int>{0, 1, -1, 2, 3, 4}));

    kiln::RefPtr<kiln::ui::Widget> row(kiln::ui::Widget::create());
    // Releasing needs the same shift as creating: outer 4 lies past the separator and is inner 3,
    // outer 1 lies before it and stays 1. The recorder ignores the widget, so one node serves for
    // both calls.
    source.ReleaseItem(row.get(), 4);
    source.ReleaseItem(row.get(), 1);
    EXPECT_EQ(inner->released, (std::vector<int>{3, 1}));

    // The start row is mapped the other way, from inner to outer: inner 2 is the first row behind
    // the separator and so becomes 3.
    inner->first = 2;
    EXPECT_EQ(source.GetFirstIndex(nullptr), 3);
    // With the separator itself on top, the inner source is told of the row above it, so outer 2
    // and outer 1 both arrive as 1.
    source.OnTopItemChanged(2);
    source.OnTopItemChanged(1);
    EXPECT_EQ(inner->tops, (std::vector<int>{1, 1}));
}

TEST_F(ListSourcesTest, SeparatorBeyondTheInnerCountPassesEveryIndexThrough)
{
    auto inner = std::make_shared<RecordingSource>(3);
    ListWithSeparatorItemsSource source(4, Separator(), inner);
    EXPECT_EQ(source.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(source.CreateItem(i, 10.0f)->getTag(), i);
    // Three rows never reach index 4, so the factory must stay unused as well as the count
    // unchanged.
    EXPECT_EQ(separatorsMade, 0);
}

TEST_F(ListSourcesTest, SeparatorHeightIsMeasuredForRangesThatHoldIt)
{
    auto inner = std::make_shared<RecordingSource>(5, 10.0f);
    ListWithSeparatorItemsSource source(2, Separator(), inner);
    EXPECT_FLOAT_EQ(source.GetHeight(0, 2), 20.0f);
    // Six outer rows are five inner ones of 10 plus the separator's 30. The ranges before and
    // after this one leave the separator out and add up inner rows alone.
    EXPECT_FLOAT_EQ(source.GetHeight(0, 6), 30.0f + 50.0f);
    EXPECT_FLOAT_EQ(source.GetHeight(3, 6), 30.0f);
    // Just the one range that holds the separator had to build one to measure it.
    EXPECT_EQ(separatorsMade, 1);
}

TEST_F(ListSourcesTest, ListRowsAreAsHighAsRowZeroMeasuredOnce)
{
    int made = 0;
    ListItemsSource source(
        [&made](std::string_view id, int, float width)
        {
            ++made;
            kiln::ui::Widget* row = kiln::ui::Widget::create();
            row->setName(std::string(id));
            row->setContentSize(kiln::Size(width, 120.0f));
            return row;
        },
        MakeIds({"A", "B", "C"}));
    EXPECT_EQ(source.GetCount(), 3);
    // Row 0 is built once, found to be 120 high, and that height is multiplied by the number of
    // rows, giving 360 for three.
    EXPECT_FLOAT_EQ(source.GetHeight(0, 3), 360.0f);
    EXPECT_FLOAT_EQ(source.GetHeight(1, 2), 120.0f);
    // Must be read before the CreateItem calls below, since those run the same factory and would
    // raise the count.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(source.CreateItem(2, 50.0f)->getName(), "C");
    // An index equal to the count yields null instead of a read past the last id.
    EXPECT_EQ(source.CreateItem(3, 50.0f), nullptr);
}

TEST_F(ListSourcesTest, ColumnListPutsTheFirstIdAloneThenPairsWithoutReadingPastTheEnd)
{
    std::vector<std::string> asked;
    auto itemFactory = [&asked](std::string_view id, int)
    {
        asked.emplace_back(id);
        kiln::Node* item = kiln::Node::create();
        item->setName(std::string(id));
        return item;
    };
    auto cellFactory = [](float width, bool single)
    {
        kiln::ui::Widget* cell = kiln::ui::Widget::create();
        cell->setContentSize(kiln::Size(width, 100.0f));
        // The holder names tell the source where to put its items: "Item" in a single cell,
        // "Item1" and "Item2" in a pair.
        for (const char* name :
             single ? std::vector<const char*>{"Item"} : std::vector<const char*>{"Item1", "Item2"})
        {
            kiln::Node* holder = kiln::Node::create();
            holder->setName(name);
            cell->addChild(holder);
        }
        return cell;
    };
    auto isSingle = [](std::string_view id) { return id == "Ads"; };

    struct Case
    {
        int ids;
        int rows;
    };
    // The first id takes a row of its own and the rest go in twos, rounded up: 9 ids make 1 + 4
    // rows, 10 make 1 + 5 with the last row half filled.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{9, 5}, Case{10, 6}})
    {
        std::vector<std::string_view> ids{"Ads", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8", "H9"};
        ids.resize(static_cast<std::size_t>(c.ids));
        ColumnListItemsSource source(itemFactory, cellFactory, isSingle, MakeIds(ids));
        EXPECT_EQ(source.GetCount(), c.rows) << c.ids;
        asked.clear();
        for (int row = 0; row < source.GetCount(); ++row)
            ASSERT_NE(source.CreateItem(row, 300.0f), nullptr);
        std::vector<std::string> expected(ids.begin(), ids.end());
        // Each id is asked for exactly once and in order, so with ten ids the last row asks for H9
        // and nothing more.
        EXPECT_EQ(asked, expected) << c.ids;
        EXPECT_EQ(source.CreateItem(c.rows, 300.0f), nullptr);
    }

    ColumnListItemsSource source(itemFactory, cellFactory, isSingle,
                                 MakeIds({"Ads", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8"}));
    kiln::RefPtr<kiln::ui::Widget> first(source.CreateItem(0, 300.0f));
    EXPECT_EQ(QethGames::Kiln::FindNode(first.get(), "Ads")->getParent()->getName(), "Item");
    // Row 4 starts at id index 2 * 4 - 1 = 7, which is H7, and H8 fills the second holder.
    kiln::RefPtr<kiln::ui::Widget> last(source.CreateItem(4, 300.0f));
    EXPECT_EQ(QethGames::Kiln::FindNode(last.get(), "H7")->getParent()->getName(), "Item1");
    EXPECT_EQ(QethGames::Kiln::FindNode(last.get(), "H8")->getParent()->getName(), "Item2");
    EXPECT_FLOAT_EQ(source.GetHeight(0, 5), 0.0f);
    // Releasing takes the pair's items out of their holders.
    source.ReleaseItem(last.get(), 4);
    EXPECT_EQ(QethGames::Kiln::FindNode(last.get(), "H7"), nullptr);
    EXPECT_EQ(QethGames::Kiln::FindNode(last.get(), "H8"), nullptr);
}

TEST_F(ListSourcesTest, DoubleSourceRoutesByTheFirstCount)
{
    // Different row heights show in the sums below which of the two sources answered.
    auto first = std::make_shared<RecordingSource>(3, 10.0f);
    auto second = std::make_shared<RecordingSource>(10, 20.0f);
    DoubleSourceDecorator source(first, second);
    EXPECT_EQ(source.GetCount(), 13);
    EXPECT_EQ(source.CreateItem(2, 0.0f)->getTag(), 2);
    // Index 3 equals the first source's count, so it is the second source's row 0.
    EXPECT_EQ(source.CreateItem(3, 0.0f)->getTag(), 0);
    EXPECT_EQ(first->created, std::vector<int>{2});
    EXPECT_EQ(second->created, std::vector<int>{0});
    EXPECT_FLOAT_EQ(source.GetHeight(0, 2), 20.0f);
    EXPECT_FLOAT_EQ(source.GetHeight(4, 6), 40.0f);
    // The range crosses the border and is split: rows 1 and 2 of the first source give 20, rows 0
    // and 1 of the second give 40.
    EXPECT_FLOAT_EQ(source.GetHeight(1, 5), 20.0f + 40.0f);
    source.OnTopItemChanged(5);
    EXPECT_EQ(second->tops, std::vector<int>{2});
    EXPECT_EQ(source.GetFirstIndex(nullptr), 0);
}

TEST(ItemsListDefaults, StartRowIsTheRowHoldingTheDefaultItem)
{
    auto defaults = std::make_shared<Testing::FakeDefaults>();
    const auto ids = MakeIds({"I1", "I0", "A", "B", "C", "D"});
    auto inner = std::make_shared<RecordingSource>(8);
    // Four serves as the fallback, so a result of 4 for an id missing from the list shows that the
    // inner source was asked.
    inner->first = 4;

    struct Case
    {
        int columns;
        std::vector<int> separators;
        std::string id;
        int row;
    };
    // In two columns, id index i lands on row (i + 1) / 2 in whole numbers, so B at 3 is on row 2.
    // In one column, each separator at or before the row reached so far pushes it down by one:
    // with {2, 5}, C at 4 moves to 5 and then to 6, while B at 3 stops at 4. Zero columns give row
    // 0, not the fallback.
    const Case cases[] = {
        // Two columns: the first id alone, then pairs.
        {2, {}, "I1", 0},
        {2, {}, "I0", 1},
        {2, {}, "A", 1},
        {2, {}, "B", 2},
        // One column under the investment rows and their separator at row 2.
        {1, {2}, "I1", 0},
        {1, {2}, "I0", 1},
        {1, {2}, "A", 3},
        {1, {2}, "D", 6},
        {1, {}, "C", 4},
        // A job page: the investment part's separator, then the additional jobs' separator at row 5, which
        // stands before C (the page's rows: I1, I0, -, A, B, -, C, D).
        {1, {2, 5}, "B", 4},
        {1, {2, 5}, "C", 6},
        {1, {2, 5}, "D", 7},
        // An id not in the list, and no columns.
        {1, {2}, "Z", 4},
        {0, {2}, "A", 0},
    };
    for (const Case& c : cases)
    {
        defaults->items[Section::Food] = c.id;
        ListItemsSourceDefaultsDecorator source(inner, defaults, ids, Section::Food, c.columns, c.separators);
        EXPECT_EQ(source.GetFirstIndex(nullptr), c.row) << c.columns << " " << c.id;
    }

    // With no default items left, the section decides: Food falls back to the inner source's 4,
    // while Transport starts at row 2.
    defaults->items.clear();
    ListItemsSourceDefaultsDecorator food(inner, defaults, ids, Section::Food, 1, {2});
    ListItemsSourceDefaultsDecorator transport(inner, defaults, ids, Section::Transport, 1, {2});
    EXPECT_EQ(food.GetFirstIndex(nullptr), 4);
    EXPECT_EQ(transport.GetFirstIndex(nullptr), 2);
}

TEST(ItemsListDefaults, ScrollReportsTheRowsFirstIdAndForwardsTheRest)
{
    auto defaults = std::make_shared<Testing::FakeDefaults>();
    auto inner = std::make_shared<RecordingSource>(3);
    ListItemsSourceDefaultsDecorator source(inner, defaults, MakeIds({"A", "B", "C"}), Section::Health, 2);
    // Three ids in two columns fill rows 0 and 1, so row 2 holds no id. Both calls still reach the
    // inner source, but just one of them reports an id to the defaults.
    source.OnTopItemChanged(1);
    source.OnTopItemChanged(2);
    EXPECT_EQ(inner->tops, (std::vector<int>{1, 2}));
    ASSERT_EQ(defaults->reached.size(), 1u);
    EXPECT_EQ(defaults->reached[0].second, "C");
    EXPECT_EQ(source.GetCount(), 3);
}

} // namespace
} // namespace Velmora::ItemsScene

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/ScrollView.h"
#include "game/Kiln/AggregateListItemsSource.h"
#include "game/Kiln/List.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::RefPtr;
using kiln::Size;
using kiln::Vec2;
using kiln::ui::ScrollView;
using Testing::RowSource;

constexpr float kWidth = 400.0f;
constexpr float kHeight = 600.0f;

// A list node of 400 x 600 with its scroll view "Scroll" of the same size.
std::string ListLayout(const std::string& handlers, bool withScroll = true)
{
    std::string scroll = withScroll ? R"(<Children>
        <AbstractNodeData Name="Scroll" ScrollDirectionType="Vertical" ctype="ScrollViewObjectData">
          <Size X="400" Y="600"/>
        </AbstractNodeData>
      </Children>)"
                                    : "";
    return R"(<ObjectData Name="list" CustomClassName="List" UserData=")" + handlers +
           R"(" ctype="NodeObjectData"><Size X="400" Y="600"/>)" + scroll + "</ObjectData>";
}

class ListTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        loader->RegisterFactory("List", Testing::FactoryOf([this] { return List::Create(source); }));
        // The vocabulary's "List" row: spacing always, then top padding, bottom padding, scroll margin.
        loader->RegisterHandler<List>(
            "List",
            [](List* target, std::string_view, std::string_view argument)
            {
                std::vector<float> pieces;
                std::string text(argument);
                std::size_t start = 0;
                while (true)
                {
                    const std::size_t comma = text.find(',', start);
                    pieces.push_back(std::strtof(text.substr(start, comma - start).c_str(), nullptr));
                    if (comma == std::string::npos)
                        break;
                    start = comma + 1;
                }
                target->SetSpacing(pieces[0]);
                if (pieces.size() > 1)
                    target->SetTopPadding(pieces[1]);
                if (pieces.size() > 2)
                    target->SetBottomPadding(pieces[2]);
                if (pieces.size() > 3)
                    target->SetScrollMargin(pieces[3]);
            });
    }

    List* Open(std::shared_ptr<RowSource> rows, const std::string& handlers = "List(0,0,0,0)")
    {
        source = std::move(rows);
        kiln::Node* root = Load(ListLayout(handlers), Vec2(kWidth, kHeight));
        list = dynamic_cast<List*>(root);
        EXPECT_NE(list, nullptr);
        if (list != nullptr)
            scene->addChild(list);
        return list;
    }

    ScrollView* Scroll() const { return list->GetScrollView(); }
    float ContainerY() const { return Scroll()->getInnerContainerPosition().y; }

    // The top of a created row in the scroll view's space (0 its bottom, 600 its top).
    float ScreenTop(int index) const
    {
        kiln::ui::Widget* row = list->GetCreatedItem(index - list->GetFirstIndex());
        EXPECT_NE(row, nullptr) << "row " << index << " is not created";
        if (row == nullptr)
            return NAN;
        return ContainerY() + row->getPosition().y +
               (1.0f - row->getAnchorPoint().y) * row->getContentSize().height;
    }

    // Moves the content up (positive) or down, as a drag would.
    void Drag(float dy)
    {
        const Vec2 position = Scroll()->getInnerContainerPosition();
        Scroll()->setInnerContainerPosition(Vec2(position.x, position.y + dy));
    }

    // The source's indices of the created rows, each checked against its place among them.
    std::vector<int> CreatedIndices() const
    {
        std::vector<int> indices;
        for (int i = 0; i < list->GetCreatedCount(); ++i)
        {
            indices.push_back(source->IndexOf(list->GetCreatedItem(i)->getTag()));
            EXPECT_EQ(indices.back(), list->GetFirstIndex() + i) << "created row " << i;
        }
        return indices;
    }

    std::shared_ptr<RowSource> source;
    List* list = nullptr;
};

TEST_F(ListTest, AShortListLiesAtTheTopBelowItsPaddingAndScrollsByOnePoint)
{
    Open(std::make_shared<RowSource>(3), "List(5,20,10,0)");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSpacing(), 5.0f);
    EXPECT_EQ(list->GetTopPadding(), 20.0f);
    EXPECT_EQ(list->GetBottomPadding(), 10.0f);
    EXPECT_EQ(Scroll()->getContentSize(), Size(kWidth, kHeight));
    EXPECT_FALSE(Scroll()->isScrollBarEnabled());
    EXPECT_EQ(CreatedIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(ScreenTop(0), kHeight - 20.0f);
    EXPECT_FLOAT_EQ(ScreenTop(1), kHeight - 20.0f - 105.0f);
    EXPECT_FLOAT_EQ(ScreenTop(2), kHeight - 20.0f - 210.0f);
    EXPECT_FLOAT_EQ(Scroll()->getInnerContainerSize().height, kHeight + 1.0f);
    // Rows span the view's width, left edge at 0.
    kiln::ui::Widget* row = list->GetCreatedItem(0);
    EXPECT_FLOAT_EQ(row->getContentSize().width, kWidth);
    EXPECT_FLOAT_EQ(row->getPosition().x - row->getAnchorPoint().x * kWidth, 0.0f);
}

TEST_F(ListTest, ALayoutPassKeepsTheRowsBuiltForTheSameSizesAndCountAndRebuildsOtherwise)
{
    auto rows = std::make_shared<RowSource>(20);
    Open(rows);
    ASSERT_NE(list, nullptr);
    const auto asked = [&] { return rows->made + rows->reused; };
    Drag(30.0f);
    const int first = asked();
    kiln::ui::Widget* top = list->GetCreatedItem(0);
    QethGames::Kiln::RunLayoutPass(list);
    EXPECT_EQ(asked(), first) << "the same rows would be built again";
    EXPECT_EQ(list->GetCreatedItem(0), top);
    EXPECT_FLOAT_EQ(ScreenTop(0), kHeight + 30.0f) << "and the scroll stays where the finger left it";
    // A row the source gained without telling the list, then a wider spacing: a rebuild each.
    rows->heights.push_back(100.0f);
    rows->ids.push_back(rows->nextId++);
    QethGames::Kiln::RunLayoutPass(list);
    const int afterCount = asked();
    EXPECT_GT(afterCount, first);
    EXPECT_FLOAT_EQ(ScreenTop(0), kHeight) << "rebuilt from the first index";
    list->SetSpacing(10.0f);
    QethGames::Kiln::RunLayoutPass(list);
    EXPECT_GT(asked(), afterCount);
    EXPECT_FLOAT_EQ(ScreenTop(1), kHeight - 110.0f);
    // A view half as tall: the same rows, placed as a rebuild would place them, as many as cover it.
    const int beforeShorter = asked();
    kiln::ui::Widget* kept = list->GetCreatedItem(0);
    Drag(40.0f);
    Scroll()->setContentSize(Size(kWidth, kHeight / 2));
    QethGames::Kiln::RunLayoutPass(list);
    EXPECT_EQ(asked(), beforeShorter) << "no row made";
    EXPECT_EQ(list->GetCreatedItem(0), kept);
    EXPECT_EQ(CreatedIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(ScreenTop(0), kHeight / 2);
    EXPECT_FLOAT_EQ(ScreenTop(2), kHeight / 2 - 220.0f);
    // And back: the rows below are made again.
    Scroll()->setContentSize(Size(kWidth, kHeight));
    QethGames::Kiln::RunLayoutPass(list);
    EXPECT_EQ(list->GetCreatedItem(0), kept);
    EXPECT_EQ(CreatedIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(ScreenTop(5), kHeight - 550.0f);
}

// The row a list opens at stays the one shown while the view still changes size: a container moved in the
// meantime by no finger does not make the rebuild start from the rows above it.
TEST_F(ListTest, TheRowAListOpensAtIsShownAgainWhenTheViewChangesBeforeItsBuildStands)
{
    auto rows = std::make_shared<RowSource>(20);
    rows->firstIndex = 19;
    Open(rows);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetCreatedCount(), 0);
    EXPECT_EQ(list->GetFirstIndex() + list->GetCreatedCount() - 1, 19) << "the last row is built";
    // The container goes to the top without a finger, then the view narrows.
    Drag(-ContainerY() - Scroll()->getInnerContainerSize().height);
    Scroll()->setContentSize(Size(kWidth - 20.0f, kHeight));
    QethGames::Kiln::RunLayoutPass(list);
    ASSERT_EQ(list->GetFirstIndex() + list->GetCreatedCount() - 1, 19);
    EXPECT_GE(ScreenTop(19), 100.0f) << "the last row is in view";
    EXPECT_LE(ScreenTop(19), kHeight);
    // Once a build stands, the rows follow the container again.
    QethGames::Kiln::RunLayoutPass(list);
    Drag(-ContainerY() - Scroll()->getInnerContainerSize().height);
    Scroll()->setContentSize(Size(kWidth, kHeight));
    QethGames::Kiln::RunLayoutPass(list);
    EXPECT_NE(list->GetFirstIndex() + list->GetCreatedCount() - 1, 19);
}

TEST_F(ListTest, AnEmptySourceGivesAnEmptyListOnePointTallerThanTheView)
{
    Open(std::make_shared<RowSource>(0), "List(5,20,10,0)");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCreatedCount(), 0);
    EXPECT_FLOAT_EQ(Scroll()->getInnerContainerSize().height, kHeight + 1.0f);
    EXPECT_FLOAT_EQ(ContainerY(), kHeight - (kHeight + 1.0f)) << "top-aligned";
    EXPECT_EQ(list->GetTopItemIndex(), 0);
}

// Heights that vary, so that every offset is checked against its own sum.
float HeightOf(int index)
{
    return 60.0f + static_cast<float>((index * 37) % 90);
}

TEST_F(ListTest, AThousandRowsScrolledStepByStepKeepOnlyTheVisibleRowsAtTheirPlaces)
{
    constexpr int kRows = 1000;
    auto rows = std::make_shared<RowSource>(kRows);
    for (int i = 0; i < kRows; ++i)
        rows->heights[static_cast<std::size_t>(i)] = HeightOf(i);
    constexpr float kSpacing = 4.0f;
    constexpr float kTopPadding = 12.0f;
    constexpr float kBottomPadding = 8.0f;
    Open(rows, "List(4,12,8,0)");
    ASSERT_NE(list, nullptr);

    // Where row i's top should be on screen after the content has moved up by `scrolled`.
    std::vector<float> offsetOf(kRows + 1, 0.0f);
    for (int i = 0; i < kRows; ++i)
        offsetOf[static_cast<std::size_t>(i + 1)] =
            offsetOf[static_cast<std::size_t>(i)] + HeightOf(i) + kSpacing;
    const float total = offsetOf[kRows] - kSpacing + kTopPadding + kBottomPadding;
    const auto expectedTop = [&](int i, float scrolled)
    { return kHeight - kTopPadding - offsetOf[static_cast<std::size_t>(i)] + scrolled; };

    float scrolled = 0.0f;
    int shifts = 0;
    const float firstContainerHeight = Scroll()->getInnerContainerSize().height;
    float lastContainerHeight = firstContainerHeight;
    std::size_t mostAtOnce = 0;
    const auto check = [&]
    {
        std::vector<int> visible;
        for (int i = 0; i < kRows; ++i)
        {
            const float top = expectedTop(i, scrolled);
            if (top > 0.0f && top - HeightOf(i) < kHeight)
                visible.push_back(i);
        }
        ASSERT_EQ(CreatedIndices(), visible) << "after scrolling " << scrolled;
        for (int i : visible)
            ASSERT_NEAR(ScreenTop(i), expectedTop(i, scrolled), 0.05f) << "row " << i << " at " << scrolled;
        ASSERT_EQ(rows->live.size(), visible.size());
        mostAtOnce = std::max(mostAtOnce, visible.size());
        const float height = Scroll()->getInnerContainerSize().height;
        if (height != lastContainerHeight)
            ++shifts;
        lastContainerHeight = height;
    };
    check();
    EXPECT_LT(firstContainerHeight, total / 2.0f) << "the container is not sized to the whole list";

    // Down to the end at 61 points a frame, then back to the top at 89.
    const float range = total - kHeight;
    while (scrolled + 61.0f < range)
    {
        Drag(61.0f);
        scrolled += 61.0f;
        check();
        if (HasFatalFailure())
            return;
    }
    list->ScrollToItem(kRows - 1);
    scrolled = range;
    check();
    EXPECT_NEAR(ScreenTop(kRows - 1) - HeightOf(kRows - 1), kBottomPadding, 0.05f)
        << "the last row above the padding";
    while (scrolled - 89.0f > 0.0f)
    {
        Drag(-89.0f);
        scrolled -= 89.0f;
        check();
        if (HasFatalFailure())
            return;
    }

    EXPECT_GT(shifts, 3) << "the container grew and shifted on the way";
    // Every row came from the pool but for the first screenful and an edge row or two.
    EXPECT_LE(static_cast<std::size_t>(rows->made), mostAtOnce + 2);
    EXPECT_GT(rows->reused, kRows);
    EXPECT_EQ(rows->pool->GetPooledCount() + rows->live.size(), static_cast<std::size_t>(rows->made));
}

TEST_F(ListTest, ScrollingToAnItemJumpsOrRebuilds)
{
    auto rows = std::make_shared<RowSource>(1000);
    Open(rows, "List(0,20,10,30)");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(CreatedIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // Far below: rebuilt from the item, which sits one scroll margin below the view's top.
    list->ScrollToItem(500);
    EXPECT_EQ(list->GetFirstIndex(), 500);
    EXPECT_FLOAT_EQ(ScreenTop(500), kHeight - 30.0f);
    EXPECT_EQ(CreatedIndices(), (std::vector<int>{500, 501, 502, 503, 504, 505}))
        << "six rows cover the view";

    // Inside the created range: brought to the top, then shown one margin below it.
    list->ScrollToItem(502);
    EXPECT_FLOAT_EQ(ScreenTop(502), kHeight - 30.0f);
    EXPECT_EQ(list->GetTopItemIndex(), 502);

    list->ScrollToItem(999);
    EXPECT_FLOAT_EQ(ScreenTop(999) - 100.0f, 10.0f) << "the bottom padding below the last row";
    EXPECT_NEAR(ContainerY(), 0.0f, 0.01f) << "at the container's bottom";

    list->ScrollToItem(0);
    EXPECT_FLOAT_EQ(ScreenTop(0), kHeight - 20.0f);
    EXPECT_EQ(CreatedIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    kiln::ScopedLogCapture log;
    list->ScrollToItem(1000);
    list->ScrollToItem(-1);
    EXPECT_TRUE(log.contains("TOOLKIT: list \"list\" has no item 1000"));
    EXPECT_EQ(CreatedIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ListTest, AnAnimatedScrollTakesASecondAndEndsWithTheItemAtTheTop)
{
    auto rows = std::make_shared<RowSource>(50);
    rows->spacing = 5.0f;
    Open(rows, "List(5,20,10,0)");
    ASSERT_NE(list, nullptr);

    list->ScrollToItemAnimated(12);
    frame();
    const float early = ScreenTop(list->GetFirstIndex());
    Run(0.5f);
    ASSERT_LT(list->GetFirstIndex(), 12) << "half-way it is not there yet";
    Run(0.5f);
    frame();
    EXPECT_FLOAT_EQ(ScreenTop(12), kHeight);
    EXPECT_FALSE(std::isnan(early));

    // The list follows the player again once the animation is over.
    const int first = list->GetFirstIndex();
    Drag(250.0f);
    EXPECT_GT(list->GetFirstIndex(), first);
}

TEST_F(ListTest, AnAnimatedScrollAcrossAContainerShiftKeepsItsCourse)
{
    auto rows = std::make_shared<RowSource>(1000);
    Open(rows);
    ASSERT_NE(list, nullptr);
    // Three rows above the container's lower end, then animated twenty rows on, past it.
    const float containerHeight = Scroll()->getInnerContainerSize().height;
    list->JumpToOffset(300.0f);
    list->ScrollToItem(list->GetTopItemIndex());
    const int start = list->GetTopItemIndex();
    ASSERT_FLOAT_EQ(ScreenTop(start), kHeight);
    ASSERT_LT(list->GetOffset(), 20.0f * 100.0f) << "the container's end lies on the way";
    // How far row `start` has moved up on screen: it grows steadily and never jumps.
    const auto travelled = [&]
    {
        return ScreenTop(list->GetFirstIndex()) + 100.0f * static_cast<float>(list->GetFirstIndex() - start) -
               kHeight;
    };

    list->ScrollToItemAnimated(start + 20);
    float previous = travelled();
    for (int i = 0; i < 62; ++i)
    {
        frame();
        const float now = travelled();
        ASSERT_GE(now, previous - 0.05f) << "frame " << i;
        ASSERT_LT(now - previous, 100.0f) << "frame " << i;
        previous = now;
    }
    EXPECT_GT(Scroll()->getInnerContainerSize().height, containerHeight) << "the container shifted meanwhile";
    EXPECT_NEAR(previous, 2000.0f, 0.05f);
    EXPECT_FLOAT_EQ(ScreenTop(start + 20), kHeight);
}

TEST_F(ListTest, ChangesOfTheSourceMoveTheRowsAround)
{
    auto rows = std::make_shared<RowSource>(20);
    Open(rows, "List(10,0,0,0)");
    ASSERT_NE(list, nullptr);
    list->ScrollToItem(5);
    ASSERT_EQ(list->GetFirstIndex(), 5);
    ASSERT_FLOAT_EQ(ScreenTop(5), kHeight);

    // Removing the row at the top moves the following ones up into its place.
    const float topOfSix = ScreenTop(6);
    rows->Remove(5, 1);
    EXPECT_EQ(rows->released.back(), 5);
    EXPECT_FLOAT_EQ(ScreenTop(5), kHeight) << "the old sixth row takes the top";
    EXPECT_FLOAT_EQ(ScreenTop(6), topOfSix);

    // Inserting above the created rows renumbers them only.
    const int made = rows->made + rows->reused;
    const float top = ScreenTop(5);
    rows->Insert(0, 3, 100.0f);
    EXPECT_EQ(list->GetFirstIndex(), 8);
    EXPECT_EQ(rows->made + rows->reused, made) << "nothing new is created";
    EXPECT_FLOAT_EQ(ScreenTop(8), top);

    // Inserting inside: the new block appears there and the following rows move down.
    const float belowTop = ScreenTop(9);
    rows->Insert(9, 1, 50.0f);
    EXPECT_FLOAT_EQ(ScreenTop(9), belowTop);
    EXPECT_FLOAT_EQ(ScreenTop(10), belowTop - 50.0f - 10.0f);

    // Resizing keeps the row's top and pushes the ones below.
    kiln::ui::Widget* row = list->GetCreatedItem(1);
    ASSERT_EQ(rows->IndexOf(row->getTag()), 9);
    const float nextTop = ScreenTop(10);
    row->setContentSize(Size(kWidth, 80.0f));
    rows->heights[9] = 80.0f;
    rows->handler->OnItemResized(9, Size(kWidth, 50.0f));
    EXPECT_FLOAT_EQ(ScreenTop(9), belowTop);
    EXPECT_FLOAT_EQ(ScreenTop(10), nextTop - 30.0f);

    // A reload rebuilds from the index.
    rows->handler->OnReload(2);
    EXPECT_EQ(list->GetFirstIndex(), 2);
    EXPECT_FLOAT_EQ(ScreenTop(2), kHeight);
    EXPECT_EQ(rows->live.size(), static_cast<std::size_t>(list->GetCreatedCount()));
}

TEST_F(ListTest, RemovingRowsAboveOrAcrossTheCreatedOnesRenumbersThem)
{
    auto rows = std::make_shared<RowSource>(30);
    Open(rows);
    list->ScrollToItem(10);
    const float top = ScreenTop(11);
    rows->Remove(8, 3); // 8 and 9 above, 10 created
    EXPECT_EQ(list->GetFirstIndex(), 8);
    EXPECT_EQ(list->GetCreatedItem(0)->getTag(), 11) << "the row that was 11 is now the first, index 8";
    EXPECT_FLOAT_EQ(ContainerY() + list->GetTopEdge(), kHeight);
    EXPECT_FLOAT_EQ(ScreenTop(8), top + 100.0f) << "moved up into the removed row's place";
    EXPECT_EQ(CreatedIndices(), (std::vector<int>{8, 9, 10, 11, 12, 13}));
}

TEST_F(ListTest, TheSourceHearsWhichRowIsAtTheTopOnEveryMove)
{
    auto rows = std::make_shared<RowSource>(100);
    Open(rows);
    rows->topItems.clear();
    Drag(140.0f);
    ASSERT_FALSE(rows->topItems.empty());
    EXPECT_EQ(rows->topItems.back(), 1) << "row 1's top is 40 points above the view's top, row 2's 60 below";
    Drag(20.0f);
    EXPECT_EQ(rows->topItems.back(), 2) << "a tie (60 and 40 now 40 and 60) goes to the nearer";
    EXPECT_EQ(list->GetTopItemIndex(), 2);
}

TEST_F(ListTest, WithoutAScrollViewTheListStaysInert)
{
    source = std::make_shared<RowSource>(10);
    kiln::ScopedLogCapture log;
    kiln::Node* root = Load(ListLayout("", false), Vec2(kWidth, kHeight));
    list = dynamic_cast<List*>(root);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(log.contains("TOOLKIT: list \"list\" has no scroll view \"Scroll\""));
    list->ScrollToItem(3);
    list->ScrollToItemAnimated(3);
    source->handler->OnItemsInserted(0, 2);
    source->handler->OnReload(0);
    EXPECT_EQ(list->GetCreatedCount(), 0);
    EXPECT_EQ(source->made, 0);
}

TEST_F(ListTest, ASourceThatMakesNoRowStopsTheFillOnce)
{
    auto rows = std::make_shared<RowSource>(10);
    rows->refuse = true;
    kiln::ScopedLogCapture log;
    Open(rows);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCreatedCount(), 0);
    Drag(30.0f);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("the source made no free item 0"));
    rows->refuse = false;
    rows->handler->OnReload(0);
    EXPECT_EQ(list->GetCreatedCount(), 6);
}

TEST_F(ListTest, DestroyingTheListHandsEveryRowBackAndUnregisters)
{
    auto rows = std::make_shared<RowSource>(10);
    Open(rows);
    ASSERT_EQ(rows->live.size(), 6u);
    list->removeFromParent();
    list = nullptr;
    Testing::ToolkitTest::frame();
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(rows->live.empty());
    EXPECT_EQ(rows->handler, nullptr);
    EXPECT_EQ(rows->pool->GetPooledCount(), 6u);
}

// ---- Aggregate source -----------------------------------------------------------------------------------

using AggregateListItemsSourceTest = Testing::ToolkitTest;

TEST_F(AggregateListItemsSourceTest, IndicesRunThroughTheSourcesInTurn)
{
    auto first = std::make_shared<RowSource>(2, 10.0f);
    auto empty = std::make_shared<RowSource>(0);
    auto third = std::make_shared<RowSource>(3, 30.0f);
    AggregateListItemsSource all({first, empty, third});
    EXPECT_EQ(all.GetCount(), 5);
    EXPECT_EQ(all.GetFirstIndex(nullptr), 0);
    EXPECT_EQ(all.GetHeight(0, 5), 0.0f);

    std::vector<RefPtr<kiln::ui::Widget>> made;
    const struct
    {
        int index;
        RowSource* from;
        int local;
    } cases[] = {{0, first.get(), 0},
                 {1, first.get(), 1},
                 {2, third.get(), 0},
                 {3, third.get(), 1},
                 {4, third.get(), 2}};
    for (const auto& c : cases)
    {
        kiln::ui::Widget* item = all.CreateItem(c.index, 100.0f);
        ASSERT_NE(item, nullptr) << c.index;
        made.emplace_back(item);
        EXPECT_EQ(item->getTag(), c.local) << c.index;
        EXPECT_TRUE(c.from->live.count(c.local)) << c.index;
    }
    EXPECT_EQ(empty->made, 0) << "the empty source is never asked";

    // Released rows do not go back to their sources.
    all.ReleaseItem(made.front().get(), 0);
    EXPECT_TRUE(first->live.count(0));

    // A count that changes moves every later range at the next call.
    first->heights.push_back(10.0f);
    // The aggregate keeps no rows: the third source makes its first row afresh.
    third->live.clear();
    EXPECT_EQ(all.GetCount(), 6);
    RefPtr<kiln::ui::Widget> shifted(all.CreateItem(3, 100.0f));
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ(shifted->getTag(), 0);
    EXPECT_TRUE(third->live.count(0));

    kiln::ScopedLogCapture log;
    EXPECT_EQ(all.CreateItem(6, 100.0f), nullptr);
    EXPECT_EQ(all.CreateItem(-1, 100.0f), nullptr);
    EXPECT_TRUE(log.contains("TOOLKIT: aggregate items source has no item 6 (count 6)"));

    AggregateListItemsSource none({});
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.CreateItem(0, 100.0f), nullptr);
}

} // namespace
} // namespace Velmora::Kiln

/*
 * Tests how a row of tabs, a switcher and a page view agree on one current section, using fakes
 * that journal their calls. A tap goes from the tabs to the switcher, and title, sound and switch
 * handlers follow; a switch by another sender goes the other way and selects the tab. With a page
 * view in between, a tap moves the view and the view's movement makes the switch. Nodes and
 * components are put together first and the load pass runs after that, because partners are looked
 * up by name at load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "framework/Sound/IPlayer.h"
#include "game/Kiln/ButtonsGroupComponent.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/PageView.h"
#include "game/Kiln/SectionsSwitcher.h"
#include "tests/engine/ui/UITestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::Size;
using kiln::Vec2;

// A row of tabs as the buttons group keeps it: one selected at most; a tap asks the can-select test and,
// when allowed, deselects the old tab and selects the new one, telling the handlers of both. A selection
// made in code changes the looks only, and is journaled.
class Tabs : public QethGames::Kiln::Component<Tabs>, public ISectionButtons
{
public:
    static Tabs* Create() { return Initialized(new (std::nothrow) Tabs()); }

    void SetCanSelect(CanSelect predicate) override { canSelect_ = std::move(predicate); }
    // Handlers pile up and stay for the life of the tabs, while SetCanSelect keeps just the latest
    // predicate. Both may therefore outlive the switcher that registered them.
    void AddSelectionHandler(SelectionHandler handler) override { handlers_.push_back(std::move(handler)); }
    // Writes one journal entry per call: "2+" is tab 2 selected at once, "2+~" the same with
    // animation, "2-" a deselection. No handler is called, so a switcher that selects a tab from
    // inside a switch does not trigger itself again.
    void Select(int index, bool selected, bool animated) override
    {
        selects.push_back(std::to_string(index) + (selected ? "+" : "-") + (animated ? "~" : ""));
        selected_ = selected ? std::optional<int>(index) : std::nullopt;
    }
    std::optional<int> GetSelected() const override { return selected_; }

    void Tap(int index)
    {
        // With no tab selected the empty optional differs from every index, so a first tap is a
        // selection. With tab 1 selected, a tap on 1 asks to deselect it.
        const bool select = selected_ != index;
        // The predicate runs before anything changes and gets the state asked for. A refusal
        // leaves the selection as it was and keeps the handlers silent; the page switcher tests
        // rely on this when a tap only starts a scroll.
        if (canSelect_ && !canSelect_(index, select))
            return;
        // The old index is saved because the selection is overwritten before the handlers run, so
        // a handler that calls GetSelected sees the new state.
        const std::optional<int> old = selected_;
        selected_ = select ? std::optional<int>(index) : std::nullopt;
        // Works on a copy, so a handler that registers another one cannot invalidate the loops
        // below; the newcomer is first called on the next tap.
        const std::vector<SelectionHandler> handlers = handlers_;
        // From tab 0 to tab 1 the handlers get (0, false) and then (1, true). When the selected
        // tab itself is deselected, this step is skipped and the loop below reports it once.
        if (old && *old != index)
            for (const SelectionHandler& handler : handlers)
                handler(*old, false);
        for (const SelectionHandler& handler : handlers)
            handler(index, select);
    }

    std::vector<std::string> selects;

private:
    // Takes the component name of the real buttons group, under which the switcher finds its tabs.
    // With another name the load would end without buttons.
    Tabs() { setName(kButtonsGroupComponentName); }

    CanSelect canSelect_;
    std::vector<SelectionHandler> handlers_;
    std::optional<int> selected_;
};

class RecordingPlayer : public QethGames::Sound::IPlayer
{
public:
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    float GetVolume() const override { return 1.0f; }
    void SetVolume(float) override {}
    bool Play(std::string_view path, float startOffset, float volume,
              const std::function<void()>& completion) override
    {
        plays.push_back(std::string(path) + "@" + std::to_string(startOffset) + "x" + std::to_string(volume) +
                        (completion ? "+completion" : ""));
        // Nothing is played, and the completion is never called.
        return false;
    }
    std::unique_ptr<QethGames::Sound::ISource> CreateSource(std::string_view) override { return nullptr; }
    void Load(std::string_view,
              const std::function<void(std::unique_ptr<QethGames::Sound::ISource>&&)>&) override
    {
    }

    std::vector<std::string> plays;
};

std::string TitleOf(int index)
{
    return "Section " + std::to_string(index);
}

// A screen node with the tabs on "ButtonsPanel" and the text "SectionTitle".
class SectionsTest : public kiln::testing::UITest
{
protected:
    // Builds the nodes that the components look up by name at load. A failed ASSERT here also
    // keeps the test body from running.
    void SetUp() override
    {
        UITest::SetUp();
        // The RefPtr keeps the screen alive; the raw pointers to tabs and title stay valid because
        // the screen's tree holds them.
        screen = RefPtr<Node>(Node::create());
        screen->setName("screen");
        Node* panel = Node::create();
        panel->setName("ButtonsPanel");
        screen->addChild(panel);
        tabs = Tabs::Create();
        ASSERT_TRUE(panel->addComponent(tabs));
        title = kiln::ui::Text::create();
        title->setName("SectionTitle");
        screen->addChild(title);
    }

    // The switcher with a title and a sound on the screen, loaded.
    void Attach(SectionsSwitcherComponent* made)
    {
        // Kept in the fixture because the handler below reads it at each switch. A failed ASSERT
        // in this helper leaves the helper only, and the test goes on.
        switcher = made;
        ASSERT_TRUE(screen->addComponent(switcher));
        ASSERT_TRUE(screen->addComponent(SectionTitleComponent::Create(TitleOf)));
        ASSERT_TRUE(screen->addComponent(SectionSoundComponent::Create(player, "Sounds/ScreenChange.wav")));
        switcher->AddSwitchHandler(
            [this](int index) {
                // Notes the section passed in together with the one the switcher reports at that
                // moment, with -1 for none. A switcher that called its handlers before updating
                // itself would give {1, 0} instead of {1, 1}.
                switches.push_back({index, switcher->GetCurrentSection().value_or(-1)});
            });
        // Runs after the handler is registered, so a switch wrongly announced during load would
        // land in the journal too.
        QethGames::Kiln::RunLoadPass(screen.get());
    }

    struct Seen
    {
        int index;
        int current;
        // EXPECT_EQ on vectors of Seen needs this comparison.
        bool operator==(const Seen&) const = default;
    };

    RefPtr<Node> screen;
    Tabs* tabs = nullptr;
    kiln::ui::Text* title = nullptr;
    SectionsSwitcherComponent* switcher = nullptr;
    // Shared with the sound component, which lets the test read the journal while the component
    // plays.
    std::shared_ptr<RecordingPlayer> player = std::make_shared<RecordingPlayer>();
    std::vector<Seen> switches;
};

// Loading with an initial section sets up tab and title but does not count as a switch: neither
// the handlers nor the sound may react.
TEST_F(SectionsTest, TheInitialSectionIsSelectedAndTitledAtLoadWithoutASound)
{
    Attach(SectionsSwitcherComponent::Create(2));
    EXPECT_EQ(tabs->selects, (std::vector<std::string>{"2+"})) << "selected without animation";
    EXPECT_EQ(switcher->GetCurrentSection(), 2);
    EXPECT_EQ(switcher->GetButtons(), tabs);
    EXPECT_EQ(title->getString(), "Section 2");
    EXPECT_TRUE(player->plays.empty());
    EXPECT_TRUE(switches.empty());
}

TEST_F(SectionsTest, ATappedTabSwitchesOnceAndTheSelectedTabStaysSelected)
{
    Attach(SectionsSwitcherComponent::Create(0));
    // Drops the "0+" left by the load; otherwise the check for an empty journal after the tap
    // would fail.
    tabs->selects.clear();
    tabs->Tap(1);
    // The tap calls the tabs' handlers twice, with (0, false) and (1, true), yet there is one
    // switch: the deselection of the old tab must not count.
    EXPECT_EQ(switches, (std::vector<Seen>{{1, 1}})) << "handlers see the new current section";
    EXPECT_TRUE(tabs->selects.empty()) << "the tab that sent the switch is not selected again";
    EXPECT_EQ(title->getString(), "Section 1");
    EXPECT_EQ(player->plays, (std::vector<std::string>{"Sounds/ScreenChange.wav@0.000000x1.000000"}));

    // Asks the predicate for (1, false). The switcher has to refuse, or the screen would be left
    // without a section.
    tabs->Tap(1);
    EXPECT_EQ(tabs->GetSelected(), 1) << "the current tab cannot be deselected";
    EXPECT_EQ(switches.size(), 1u);
}

TEST_F(SectionsTest, ASwitchFromElsewhereShowsTheTabAndRepeatsForTheSameSection)
{
    Attach(SectionsSwitcherComponent::Create());
    EXPECT_EQ(switcher->GetCurrentSection(), std::nullopt) << "no tab selected: no section";
    EXPECT_EQ(title->getString(), "") << "no title without a section";
    // Just the address matters: it identifies a sender that is not the tabs, so the switcher has
    // to select the tab itself.
    int other = 0;
    switcher->Switch(&other, 3);
    switcher->Switch(&other, 3);
    // The second call is not filtered out as a duplicate: tab, handlers and sound are all served
    // again. The entries carry no "~", so the tab changes without animation.
    EXPECT_EQ(tabs->selects, (std::vector<std::string>{"3+", "3+"}));
    EXPECT_EQ(switches, (std::vector<Seen>{{3, 3}, {3, 3}}));
    EXPECT_EQ(player->plays.size(), 2u);
    EXPECT_EQ(title->getString(), "Section 3");
}

// Runs the switcher against the real buttons group, so that the rules the fake tabs assume are
// checked on real buttons as well.
TEST_F(SectionsTest, TheButtonsGroupIsTheRowOfTabsOfItsSwitcher)
{
    EXPECT_EQ(ButtonsGroupComponent::Key(), kButtonsGroupComponentName);
    RefPtr<Node> tabbed(Node::create());
    Node* panel = Node::create();
    panel->setName("ButtonsPanel");
    tabbed->addChild(panel);
    std::vector<QethGames::KilnStudio::AnimatedSelectableButton*> buttons;
    for (int i = 0; i < 3; ++i)
    {
        buttons.push_back(QethGames::KilnStudio::AnimatedSelectableButton::create());
        // The three buttons share one name on purpose, since the group collects its members by it;
        // their order under the panel gives the indices 0 to 2.
        buttons.back()->setName("Tab");
        panel->addChild(buttons.back());
    }
    auto* group = ButtonsGroupComponent::Create("Tab");
    ASSERT_TRUE(panel->addComponent(group));
    auto* sections = SectionsSwitcherComponent::Create(1);
    ASSERT_TRUE(tabbed->addComponent(sections));
    auto* titles = kiln::ui::Text::create();
    titles->setName("SectionTitle");
    tabbed->addChild(titles);
    ASSERT_TRUE(tabbed->addComponent(SectionTitleComponent::Create(TitleOf)));
    std::vector<int> seen;
    sections->AddSwitchHandler([&seen](int index) { seen.push_back(index); });
    QethGames::Kiln::RunLoadPass(tabbed.get());

    // Draws the row as text, one character per button: ".x." means that the middle one alone is
    // selected.
    const auto states = [&]
    {
        std::string marks;
        for (const auto* button : buttons)
            marks += button->IsSelected() ? "x" : ".";
        return marks;
    };
    ASSERT_EQ(sections->GetButtons(), group);
    EXPECT_EQ(states(), ".x.");
    EXPECT_EQ(sections->GetCurrentSection(), 1);
    EXPECT_EQ(titles->getString(), "Section 1");

    buttons[2]->Toggle(); // the player taps the third tab
    EXPECT_EQ(states(), "..x");
    // Just the tap is listed; the selection of section 1 at load sent no switch.
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(titles->getString(), "Section 2");
    buttons[2]->Toggle();
    EXPECT_EQ(states(), "..x") << "the current tab stays selected";
    EXPECT_EQ(seen.size(), 1u);

    // Again an address used as the sender, this time in the role of a page view.
    int pages = 0;
    sections->Switch(&pages, 0); // a page view turned to the first page
    EXPECT_EQ(states(), "x..");
    // The switch selects button 0 in code, and a selection made in code calls no selection
    // handler. If it did, 0 would come back as a second switch.
    EXPECT_EQ(seen, (std::vector<int>{2, 0})) << "once per switch";
    EXPECT_EQ(group->GetSelected(), 0);
}

TEST_F(SectionsTest, MissingPartsLeaveTheComponentsInert)
{
    // Has to exist before the load pass, which is where the missing buttons are logged.
    kiln::ScopedLogCapture log;
    RefPtr<Node> bare(Node::create());
    bare->setName("bare");
    auto* alone = SectionsSwitcherComponent::Create(1);
    ASSERT_TRUE(bare->addComponent(alone));
    auto* lonelyTitle = SectionTitleComponent::Create(TitleOf);
    ASSERT_TRUE(bare->addComponent(lonelyTitle));
    QethGames::Kiln::RunLoadPass(bare.get());
    EXPECT_TRUE(log.contains("TOOLKIT: sections switcher of \"bare\" has no buttons \"ButtonsPanel\""));
    EXPECT_EQ(alone->GetButtons(), nullptr);
    // Without buttons the switcher still keeps a section: the call moves it to 2 although there is
    // no tab to select, no title text and a null sender.
    alone->Switch(nullptr, 2);
    EXPECT_EQ(alone->GetCurrentSection(), 2);

    // The tabs outlive a switcher that is gone: taps reach nothing.
    Attach(SectionsSwitcherComponent::Create(0));
    switcher->AddSwitchHandler([](int) { FAIL() << "no switch after the switcher has gone"; });
    // Removes the switcher while the tabs still hold the predicate and the handler it gave them.
    ASSERT_TRUE(screen->removeComponent(switcher));
    (void)screen->removeComponent(SectionTitleComponent::Key());
    (void)screen->removeComponent(SectionSoundComponent::Key());
    // Releases what the autorelease pool still holds, so the removed components are really gone
    // before the tap. Without this step they could live on and the tap would prove nothing.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    tabs->Tap(2);
}

// ---- Page view ------------------------------------------------------------------------------------------

// Four 400 x 300 pages, the second one first; the factory journals the pages it makes.
class PageViewTest : public kiln::testing::UITest
{
protected:
    PageView* Open(int count = 4, int initial = 1, bool withFactory = true)
    {
        // Stays an empty std::function when no factory is wanted, which is the case the view has
        // to report at load.
        PageView::PageFactory factory;
        if (withFactory)
            factory = [this](int index, const Vec2& size)
            {
                // Records the order of creation, so a test can tell a page made on demand from one
                // made in advance.
                made.push_back(index);
                Node* content = Node::create();
                content->setName("Page" + std::to_string(index));
                EXPECT_EQ(size, Vec2(400.0f, 300.0f));
                return content;
            };
        view = PageView::Create(std::move(factory), count, initial);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; callers
        // check the result themselves.
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(view->init());
        view->setName("PageView");
        // The size is set before the load pass because the factory is handed the page size there
        // and checks it for 400 x 300.
        view->setContentSize(Size(400.0f, 300.0f));
        scene->addChild(view);
        QethGames::Kiln::RunLoadPass(view);
        QethGames::Kiln::RunLayoutPass(view);
        return view;
    }

    std::vector<bool> Filled() const
    {
        std::vector<bool> filled;
        for (int i = 0; i < view->GetPageCount(); ++i)
            filled.push_back(view->IsFilled(i));
        return filled;
    }

    // Scrolls to the page over 0.3 s and lets the view settle.
    void GoTo(int page)
    {
        // Thirty frames of 1/60 s make 0.5 s, which outlasts the scroll of 0.3 s.
        view->scrollToItem(page, 0.3f);
        for (int i = 0; i < 30; ++i)
            frame();
    }

    PageView* view = nullptr;
    std::vector<int> made;
};

TEST_F(PageViewTest, OnlyTheInitialPageIsFilledAtLoad)
{
    ASSERT_NE(Open(), nullptr);
    // All four items exist from the start, but the factory was asked for page 1 alone: item and
    // content are separate things.
    EXPECT_EQ(view->getItems().size(), 4u);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(made, (std::vector<int>{1}));
    EXPECT_TRUE(view->isBounceEnabled());
    frame();
    EXPECT_EQ(Filled(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(PageViewTest, PagesFillAsTheyComeIntoViewAndEmptyTwoPagesAway)
{
    ASSERT_NE(Open(), nullptr);
    GoTo(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(Filled(), (std::vector<bool>{false, true, true, false})) << "page 1 stays: it is next to 2";
    GoTo(3);
    // Page 1 is now two pages away from 3 and is emptied, while page 2 stays as its neighbour.
    EXPECT_EQ(Filled(), (std::vector<bool>{false, false, true, true}));
    GoTo(0);
    // On the way from 3 to 0 the pages 2 and 1 pass through the view. At rest page 1 is a
    // neighbour and keeps its content; 2 and 3 are too far away.
    EXPECT_EQ(Filled(), (std::vector<bool>{true, true, false, false}))
        << "pages passed on the way came and went";
    EXPECT_EQ(view->getItem(0)->getChildren().front()->getName(), "Page0");
}

TEST_F(PageViewTest, LayoutAndResizeKeepThePageAndFitTheContent)
{
    ASSERT_NE(Open(), nullptr);
    GoTo(2);
    // Checked in two steps: the page index has to survive the bare change of size, and again the
    // layout pass that fits items and contents to it.
    view->setContentSize(Size(500.0f, 320.0f));
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    QethGames::Kiln::RunLayoutPass(view);
    EXPECT_EQ(view->getItem(2)->getContentSize(), Size(500.0f, 320.0f));
    EXPECT_EQ(view->getItem(2)->getChildren().front()->getContentSize(), Size(500.0f, 320.0f));
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
}

TEST_F(PageViewTest, WithoutAFactoryOrWithAnInitialPageOutsideTheViewStaysEmpty)
{
    kiln::ScopedLogCapture log;
    Open(4, 1, false);
    EXPECT_TRUE(log.contains("TOOLKIT: page view \"PageView\" has no page factory"));
    EXPECT_TRUE(view->getItems().empty());
    frame();
    // Valid initial pages for a count of 3 are 0 to 2, so 3 is the first one outside. The factory
    // is present this time, and must still not be called.
    Open(3, 3);
    EXPECT_TRUE(log.contains("TOOLKIT: page view \"PageView\": initial page 3 is not one of its 3 pages"));
    EXPECT_TRUE(view->getItems().empty());
    frame();
    EXPECT_TRUE(made.empty());
}

// ---- Page switcher --------------------------------------------------------------------------------------

// The screen of the sections tests with four pages in "PageView" and a clock moved by hand.
class PageSwitcherTest : public SectionsTest
{
protected:
    void Open(bool animated)
    {
        // The view has to hang on the screen before Attach runs the load pass, because the
        // switcher looks it up by name there.
        pages = PageView::Create([](int, const Vec2&) { return Node::create(); }, 4, 0);
        ASSERT_NE(pages, nullptr);
        ASSERT_TRUE(pages->init());
        pages->setName("PageView");
        pages->setContentSize(Size(400.0f, 300.0f));
        screen->addChild(pages);
        scene->addChild(screen.get());
        // The lambda reads the field at each call, so a test moves time by changing "now".
        pageSwitcher = PageSwitcherComponent::Create(0, animated, [this] { return now; });
        // The fixture's "switcher" and "pageSwitcher" now point to the same component.
        Attach(pageSwitcher);
        tabs->selects.clear();
    }

    // Frames of 1/60 s with the clock moving along.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // One 60th of a second in nanoseconds. The clock moves before the frame, so whatever
            // the frame triggers sees the new time; 60 frames add up to about one second.
            now += 16'666'667;
            frame();
        }
    }

    PageView* pages = nullptr;
    PageSwitcherComponent* pageSwitcher = nullptr;
    long long now = 1'000'000'000;
};

TEST_F(PageSwitcherTest, AnimatedATapMovesTheViewAndTheViewMovesTheTabs)
{
    Open(true);
    EXPECT_EQ(pageSwitcher->GetPageView(), pages);
    tabs->Tap(2);
    // The predicate refuses the tap and starts the scroll instead. The tab changes later, when the
    // view brings the page under the centre.
    EXPECT_EQ(tabs->GetSelected(), 0) << "the tab does not change by itself";
    EXPECT_EQ(pageSwitcher->GetPendingPage(), 2);
    EXPECT_TRUE(pages->isAutoScrolling());
    EXPECT_TRUE(switches.empty());

    Frames(60);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    ASSERT_FALSE(switches.empty());
    // Looks at the last entry, since page 1 may pass under the centre on the way to 2 and be a
    // switch of its own.
    EXPECT_EQ(switches.back().index, 2);
    EXPECT_EQ(tabs->GetSelected(), 2);
    EXPECT_EQ(title->getString(), "Section 2");
    // Each page passed under the centre once at most, each a switch.
    for (std::size_t i = 1; i < switches.size(); ++i)
        EXPECT_NE(switches[i].index, switches[i - 1].index);
}

TEST_F(PageSwitcherTest, AnimatedChangesWithinATenthOfASecondWaitForALaterMove)
{
    Open(true);
    // The page under the centre changes while the clock stands still: skipped. (Page 1 lies at a third
    // of the way; every move below keeps it under the centre.)
    pages->setCurrentPageIndex(1);
    ASSERT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_TRUE(switches.empty()) << "within 100 ms of the load";
    // The limit is counted from the load and must be exceeded: at 100 ms nothing happens, one
    // nanosecond later the next movement switches.
    now += 100'000'000;
    pages->jumpToPercentHorizontal(34.0f);
    EXPECT_TRUE(switches.empty()) << "exactly 100 ms is still too soon";
    now += 1;
    pages->jumpToPercentHorizontal(35.0f);
    EXPECT_EQ(switches, (std::vector<Seen>{{1, 1}}));
    // Time no longer holds a switch back here, so the unchanged page alone has to prevent it.
    now += 500'000'000;
    pages->jumpToPercentHorizontal(36.0f);
    EXPECT_EQ(switches.size(), 1u) << "the same page under the centre: no switch";
}

TEST_F(PageSwitcherTest, AnimatedATurnEndingWithinATenthOfASecondOfItsLastSwitchEndsOnItsPage)
{
    Open(true);
    now += 200'000'000;
    tabs->Tap(2);
    // A fast turn: page 1 passes under the centre and is switched to, page 2 comes within 100 ms after.
    for (int i = 0; i < 60; ++i)
    {
        // The clock gains 1 ms per frame while the view moves on by a full frame, so the whole
        // turn takes 60 ms of clock time. Page 2 therefore falls within the 100 ms after the
        // switch to page 1, and the end of the scroll has to make up for the skipped one.
        now += 1'000'000;
        frame();
    }
    ASSERT_FALSE(pages->isAutoScrolling());
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(tabs->GetSelected(), 2) << "the tab of the page shown, not of the one passed";
    EXPECT_EQ(title->getString(), "Section 2");
}

TEST_F(PageSwitcherTest, NotAnimatedATapJumpsAndEveryEventConfirmsThePendingPage)
{
    Open(false);
    // No frame runs before the checks: the jump and the switch it causes both happen inside the
    // tap.
    tabs->Tap(3);
    EXPECT_EQ(pages->getCurrentPageIndex(), 3);
    ASSERT_FALSE(switches.empty()) << "the jump's own movement confirms it";
    EXPECT_EQ(switches.back().index, 3);
    EXPECT_EQ(tabs->GetSelected(), 3);
    const std::size_t count = switches.size();
    // At 99 percent page 3 is still under the centre. The animated mode would ignore this
    // movement, but here each one switches to the pending page again.
    pages->jumpToPercentHorizontal(99.0f);
    EXPECT_EQ(switches.size(), count + 1);
    EXPECT_EQ(switches.back().index, 3) << "again the pending page";
}

TEST_F(PageSwitcherTest, NotAnimatedThePageASwipeComesToRestOnBecomesTheSection)
{
    Open(false);
    // A swipe lets the view scroll on by itself to the next page but one.
    pages->scrollToItem(2, 0.3f);
    Frames(60);
    ASSERT_EQ(pages->getCurrentPageIndex(), 2);
    // No tap asked for page 2; the pending page was taken from where the view came to rest.
    // Otherwise the next movement would confirm an outdated page.
    EXPECT_EQ(pageSwitcher->GetPendingPage(), 2);
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.back().index, 2);
    EXPECT_EQ(tabs->GetSelected(), 2) << "the tab follows the page shown";
    EXPECT_EQ(title->getString(), "Section 2");
    // A tap while the view scrolls by itself is dropped: the tabs show where the view stops.
    pages->scrollToItem(0, 0.3f);
    tabs->Tap(3);
    Frames(60);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(tabs->GetSelected(), 0);
}

TEST_F(PageSwitcherTest, ATapWhileTheViewScrollsByItselfIsOnlyRemembered)
{
    Open(true);
    pages->scrollToItem(1, 0.5f);
    // Arrives while the scroll to page 1 is under way: the page is stored as pending, but no
    // second scroll replaces the first.
    tabs->Tap(3);
    EXPECT_EQ(pageSwitcher->GetPendingPage(), 3);
    Frames(60);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1) << "the swipe's own scroll ran on";
}

TEST_F(PageSwitcherTest, WithoutAPageViewTheSwitcherIgnoresEveryone)
{
    kiln::ScopedLogCapture log;
    // Open is not called, so the screen has tabs and title but no page view.
    pageSwitcher = PageSwitcherComponent::Create(0, true, [this] { return now; });
    Attach(pageSwitcher);
    EXPECT_TRUE(log.contains("TOOLKIT: page switcher of \"screen\" has no page view \"PageView\""));
    tabs->Tap(1);
    // Even a direct switch is dropped, unlike in the plain sections switcher, which keeps a
    // section without its buttons.
    pageSwitcher->Switch(tabs, 1);
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(tabs->GetSelected(), 0);
}

} // namespace
} // namespace Velmora::Kiln

// Job pages and garage rows: the job list's investment part, jobs with their cars and the separator
// before the additional jobs; the page buttons' look along the career; garage rows by level and reach.
#include "game/ItemsScene/JobPages.h"

#include "engine/platform/FileUtils.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/Game/JobItem.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/GarageRows.h"
#include "game/ItemsScene/Settings.h"
#include "game/Kiln/ButtonsGroupComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/PageView.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/ItemsScene/GameContextTestSupport.h"
#include "tests/game/ItemsScene/ItemsScreenTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::ItemsScene
{
namespace
{

using Testing::Element;
using Testing::Panel;
using Testing::Plain;
using Testing::Sized;

// Jobs held by hand, with the next job of the ladder set by the test.
class HeldJobs : public Game::IJob
{
public:
    int GetCount() const override { return held ? 1 : 0; }
    // The index is ignored. The held job is read without a check, so this may be called only while
    // GetCount gives 1.
    const Game::JobItem& Get(int) const override { return *held; }
    const Game::JobItem* Get(Game::JobType type) const override
    {
        // The held job answers for the main type alone; asking for another type gives null even
        // while a job is held.
        return type == Game::JobType::Main && held ? &*held : nullptr;
    }
    void Set(const Game::JobItem& item) override
    {
        // The job is stored before the handlers hear of it, so a handler that reads the model back
        // finds the new one. The loop uses a copy of the list, since a handler may remove itself
        // during the call.
        held = item;
        for (Game::IJobHandler* handler : std::vector(handlers))
            handler->OnChanged(*this);
    }
    // Removing clears the held job whatever the type and tells no handler; in this class Set is
    // the call that notifies.
    void Remove(Game::JobType) override { held.reset(); }
    void RemoveAll() override { held.reset(); }
    bool IsExperienceMissing(const std::string&) const override { return false; }
    // The next job is a plain field. A test sets it first and then calls Set, because changing the
    // field alone makes nobody look again.
    const Game::JobItem* GetNextJob() const override { return next ? &*next : nullptr; }
    int GetExperienceLeft() const override { return 0; }
    void AddHandler(Game::IJobHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Game::IJobHandler* handler) override
    {
        handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
    }

    std::optional<Game::JobItem> held;
    std::optional<Game::JobItem> next;
    std::vector<Game::IJobHandler*> handlers;
};

// The id alone is filled in; the other fields keep their defaults.
Game::JobItem JobOf(std::string id)
{
    Game::JobItem item;
    item.id = std::move(id);
    return item;
}

// A game context with a garage and a job model of its own.
class CareerContext : public Testing::FakeGameContext
{
public:
    CareerContext(std::shared_ptr<ApplicationContext> screen, std::shared_ptr<HeldJobs> jobs)
        : FakeGameContext(std::move(screen), nullptr, std::move(jobs))
    {
    }
    std::shared_ptr<Game::Garage> GetGarage() override { return cars; }
    // The flag answers for any job. Rows notice a change of it only when the job model next
    // notifies them.
    bool IsJobReached(std::string_view) override { return reached; }

    // The one car names Job1.2, which is why its row comes right after that job in the list and
    // counts as an item of the first group.
    std::shared_ptr<Game::Garage> cars = std::make_shared<Game::Garage>(
        std::vector<Game::GarageItem>{{"Car1", Coins{100}, Coins{50}, Coins{80}, "Job1.2", 0, 0}});
    bool reached = false;
};

class JobPagesTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        bundle.write("Localization/en/texts.json", R"({"PluralNounFormat": "$0 $1"})");
        // The root panels have different names, so a created row's kind can be told by its name
        // alone.
        const Element row = Sized(Panel("JobRow", "", {Panel("Content")}), 300, 100);
        WriteLayout("Job/JobItem.ksb", row);
        WriteLayout("Job/ListSeparator.ksb", Sized(Panel("JobSeparator"), 300, 20));
        WriteLayout("PropertyItems/SeparatorItem.ksb", Sized(Panel("Separator"), 300, 20));
        Element accept = Testing::Button("AvailableStateButton");
        accept.handlers = "AcceptButton";
        accept.children = {Plain("AcceptGray")};
        // The state sits on a panel below the row's root here; a later test puts it on the root
        // itself. "AcceptGray" is a child of the button and "Layout" stands beside it, so the two
        // can be shown separately.
        WriteLayout("GarageItem/Item.ksb",
                    Sized(Panel("GarageRow", "",
                                {Sized(Panel("State", "GarageItem", {accept, Plain("Layout")}), 300, 100),
                                 Testing::Sprite("Icon", "GarageIcon"), Panel("Content")}),
                          300, 100));
        auto services = Testing::MakeItemsServices(bundle.path());
        screen = std::make_shared<ApplicationContext>(services);
        game = std::make_shared<CareerContext>(screen, jobs);
    }
    void TearDown() override
    {
        // The game context goes first, while the bundle can still be reached. The process-wide
        // file utilities and resource root are reset after it.
        game.reset();
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
        ToolkitTest::TearDown();
    }

    void WriteLayout(const std::string& path, const Element& root)
    {
        Testing::WriteItemsLayout(bundle, path, root);
    }

    // Creates the row only to read its name. The smart pointer releases it again on return, and a
    // row that could not be made gives an empty name.
    std::string NameOf(const std::shared_ptr<Kiln::IListItemsSource>& source, int index)
    {
        kiln::RefPtr<kiln::ui::Widget> item(source->CreateItem(index, 300));
        return item ? item->getName() : std::string();
    }

    kiln::testing::TempFolder bundle;
    std::shared_ptr<HeldJobs> jobs = std::make_shared<HeldJobs>();
    std::shared_ptr<ApplicationContext> screen;
    std::shared_ptr<CareerContext> game;
};

TEST_F(JobPagesTest, AJobPageListsItsJobsWithTheirCarsAndSeparatesTheAdditionalJobs)
{
    // Two of the model arguments are null, and the page then has no investment part. The row
    // numbers below therefore start with the group's first job.
    const auto first =
        JobListLayerFactory::CreateJobItemsSource(game, nullptr, nullptr, loader, {}, {}, Section::Job1);
    // No investment rows here: Job1.1, Job1.2, its car, the separator, then the additional job.
    ASSERT_EQ(first->GetCount(), 5);
    EXPECT_EQ(NameOf(first, 0), "JobRow");
    EXPECT_EQ(NameOf(first, 2), "GarageRow");
    EXPECT_EQ(NameOf(first, 3), "JobSeparator");
    EXPECT_EQ(NameOf(first, 4), "JobRow");

    // The second group has no additional job: no separator.
    const auto second =
        JobListLayerFactory::CreateJobItemsSource(game, nullptr, nullptr, loader, {}, {}, Section::Job2);
    EXPECT_EQ(second->GetCount(), 1);
    // A page without an additional job gets an index one beyond the end: one id gives 2 and no ids
    // give 1. No row ever has that number, so no separator appears.
    EXPECT_EQ(JobSeparatorIndex(*game, {"Job2.1"}, Section::Job2), 2);
    EXPECT_EQ(JobSeparatorIndex(*game, {}, Section::Job3), 1);
    // The additional job is at index 3 of the ids. The separator takes row 3 and the job moves on
    // to row 4.
    EXPECT_EQ(JobSeparatorIndex(*game, {"Job1.1", "Job1.2", "Car1", "AdditionalJob1.1"}, Section::Job1), 3);
}

TEST_F(JobPagesTest, AJobPageOpensOnTheRowOfItsDefaultItemPastEitherSeparator)
{
    game->defaults = std::make_shared<Testing::FakeDefaults>();
    // Without investment rows the page is Job1.1, Job1.2, Car1, the separator, AdditionalJob1.1.
    const std::pair<std::string, int> cases[] = {
        {"Job1.1", 0}, {"Job1.2", 1}, {"Car1", 2}, {"AdditionalJob1.1", 4}};
    for (const auto& [id, row] : cases)
    {
        // Set before the page's source is created, and each round creates a new source, so no
        // answer can come from the previous default.
        game->defaults->items[Section::Job1] = id;
        const auto page =
            JobListLayerFactory::CreateJobItemsSource(game, nullptr, nullptr, loader, {}, {}, Section::Job1);
        // Ids past the separator are shifted by one: AdditionalJob1.1 is the fourth id, index 3,
        // yet its row is 4. Opening on 3 would land on the separator.
        EXPECT_EQ(page->GetFirstIndex(nullptr), row) << id;
        EXPECT_EQ(NameOf(page, row), id == "Car1" ? "GarageRow" : "JobRow") << id;
    }
}

TEST_F(JobPagesTest, GarageRowsShowTheCarsLevelAndReach)
{
    std::vector<std::string> accepted;
    GarageItemFactory factory(
        game, loader,
        [&](kiln::Node* content, std::string_view id)
        { accepted.emplace_back(std::string(content != nullptr ? "Content " : "") + std::string(id)); },
        {});
    kiln::RefPtr<kiln::Node> row(factory.Create("Car1", 300));
    ASSERT_NE(row, nullptr);
    // The row has to be in the scene for the tap further down to reach its button.
    scene->addChild(row.get());
    auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(row, "AvailableStateButton"));
    ASSERT_NE(button, nullptr);
    // Out of reach and never taken: the button shows, disabled, with its grey mark.
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(QethGames::Kiln::FindNode(button, "AcceptGray")->isVisible());
    auto* icon = dynamic_cast<Kiln::ImageComponent*>(
        QethGames::Kiln::GetComponent<Kiln::ItemComponent>(QethGames::Kiln::FindNode(row, "Icon")));
    ASSERT_NE(icon, nullptr);

    // The order matters: the flag is changed first, and the notification sent by Set then makes
    // the row read it again. The other way round the button would stay disabled.
    game->reached = true;
    jobs->Set(JobOf("Job1.2"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(QethGames::Kiln::FindNode(row, "Layout")->isVisible());

    // The tap is given in world coordinates, so the middle of the button is converted from its own
    // space.
    const kiln::Vec2 centre = button->convertToWorldSpace(
        kiln::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    tap(centre);
    EXPECT_EQ(accepted, std::vector<std::string>{"Content Car1"});
    // One tap both ran the action and took the car, and the taken car is what hides the button.
    EXPECT_EQ(game->cars->Find("Car1")->level, 1);
    // Taken: the button stays hidden from now on.
    EXPECT_FALSE(button->isVisible());

    // Without an accept action nothing changes, not even the garage.
    GarageItemFactory idle(game, loader, {}, {});
    kiln::RefPtr<kiln::Node> other(idle.Create("Car1", 300));
    ASSERT_NE(other, nullptr);
    // The car is already taken and its button hidden, so a tap would prove nothing; the context is
    // called directly. A level of 2 would mean that the garage changed without an action.
    QethGames::Kiln::GetComponent<GarageItemContext>(other)->Accept();
    EXPECT_EQ(game->cars->Find("Car1")->level, 1);
}

TEST_F(JobPagesTest, AGarageRowWhoseRootWidgetCarriesTheStateGetsItsComponent)
{
    Element accept = Testing::Button("AvailableStateButton");
    accept.handlers = "AcceptButton";
    accept.children = {Plain("AcceptGray")};
    // Overwrites the layout written by SetUp under the same path, before the factory creates any
    // row. The root now carries the state, and there is no panel in between.
    WriteLayout(
        "GarageItem/Item.ksb",
        Sized(Panel("GarageRow", "GarageItem", {accept, Plain("Layout"), Panel("Content")}), 300, 100));
    GarageItemFactory factory(game, loader, [](kiln::Node*, std::string_view) {}, {});
    kiln::RefPtr<kiln::Node> row(factory.Create("Car1", 300));
    ASSERT_NE(row, nullptr);
    // The component must sit on the root itself, the node the row's own creation gives back, and
    // not only on nodes below it.
    EXPECT_NE(QethGames::Kiln::GetComponent<GarageItemComponent>(row.get()), nullptr);
    auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(row, "AvailableStateButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->isEnabled()) << "out of reach";

    game->reached = true;
    jobs->Set(JobOf("Job1.2"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(QethGames::Kiln::FindNode(button, "AcceptGray")->isVisible());
}

// The page switcher's nodes as the job layer names them: "ButtonsPanel" with its group component, holding
// "Buttons" with the seven page buttons, each with a hidden "Complete" mark. Each part may be left out.
struct SwitcherParts
{
    bool panel = true;
    bool group = true;
    bool buttons = true;
};

// The root owns the tree. The page pointers are plain ones and stay valid only as long as this
// object holds the root.
struct PageSwitcher
{
    kiln::RefPtr<kiln::Node> root;
    std::vector<kiln::ui::Widget*> pages;

    bool Complete(int page) const
    {
        // The page is an index from 0 to 6 and is not checked.
        return QethGames::Kiln::FindNode(pages[static_cast<std::size_t>(page)], "Complete")->isVisible();
    }
};

PageSwitcher MakePageSwitcher(SwitcherParts parts = {})
{
    PageSwitcher made{kiln::RefPtr<kiln::Node>(kiln::Node::create()), {}};
    kiln::Node* panel = kiln::Node::create();
    // A part that is to be missing is created under another name instead. The seven buttons thus
    // exist in every case, and their state can be compared even when the component cannot find
    // them.
    panel->setName(parts.panel ? "ButtonsPanel" : "Panel");
    made.root->addChild(panel);
    kiln::Node* buttons = kiln::Node::create();
    buttons->setName(parts.buttons ? "Buttons" : "Pages");
    panel->addChild(buttons);
    if (parts.group)
    {
        EXPECT_TRUE(panel->addComponent(Kiln::ButtonsGroupComponent::Create("Button")));
    }
    for (int i = 0; i < 7; ++i)
    {
        kiln::ui::Widget* button = JobSelectableButton::create();
        kiln::Node* complete = kiln::Node::create();
        // The mark starts hidden, so a visible one proves that a refresh showed it.
        complete->setName("Complete");
        complete->setVisible(false);
        button->addChild(complete);
        buttons->addChild(button);
        // The timeline gives each button the two animations the component plays, and the tests
        // read the page's state from the one playing.
        Testing::AttachTimeline(button, {"Normal", "Locked"});
        made.pages.push_back(button);
    }
    return made;
}

TEST_F(JobPagesTest, PageButtonsShowFinishedOpenAndLockedPages)
{
    const PageSwitcher switcher = MakePageSwitcher();
    const std::vector<kiln::ui::Widget*>& pages = switcher.pages;
    auto* look = JobPageBtnAnimationComponent::Create(jobs, screen->settings);
    ASSERT_TRUE(switcher.root->addComponent(look));
    auto complete = [&](int i) { return switcher.Complete(i); };

    // No job: page 0 open, the others locked.
    jobs->next = JobOf("Job1.1");
    // Called by hand, because setting the next job notifies nobody.
    look->Refresh();
    EXPECT_EQ(Testing::Playing(pages[0]), "Normal");
    EXPECT_TRUE(pages[0]->isEnabled());
    for (int i = 1; i < 7; ++i)
    {
        EXPECT_EQ(Testing::Playing(pages[static_cast<std::size_t>(i)]), "Locked") << i;
        EXPECT_FALSE(pages[static_cast<std::size_t>(i)]->isEnabled()) << i;
        EXPECT_FALSE(complete(i)) << i;
    }
    // The last job of group 1 held, the next on page 1: page 0 finished, page 1 open, at once.
    jobs->next = JobOf("Job2.1");
    // Set notifies the component, so no further Refresh is needed. The held job is the last of
    // group 1, so page 0 is complete; the next job, Job2.1, opens page 1, and page 2 stays locked.
    jobs->Set(JobOf("AdditionalJob1.1"));
    EXPECT_TRUE(complete(0));
    EXPECT_EQ(Testing::Playing(pages[1]), "Normal");
    EXPECT_TRUE(pages[1]->isEnabled());
    EXPECT_FALSE(pages[2]->isEnabled());
}

TEST_F(JobPagesTest, PageButtonsStayAsLoadedWithoutTheJobModelTheSettingsOrTheirPanel)
{
    // Group 1 finished and the next job on page 1: a complete look marks page 0 and locks pages 2 on.
    jobs->next = JobOf("Job2.1");
    // Set before any component exists, so each case below begins with a job model that would
    // change the buttons if a refresh got through.
    jobs->Set(JobOf("AdditionalJob1.1"));
    struct Case
    {
        const char* what;
        bool job;
        bool settings;
        SwitcherParts parts;
        bool refreshed;
    };
    // Each case after the first takes away exactly one thing, so a failure names the missing part
    // that was not handled.
    const Case cases[] = {
        {"everything there", true, true, {}, true},
        {"no job model", false, true, {}, false},
        {"no settings", true, false, {}, false},
        {"no \"ButtonsPanel\"", true, true, {false, true, true}, false},
        {"a panel without its group component", true, true, {true, false, true}, false},
        {"no \"Buttons\"", true, true, {true, true, false}, false},
    };
    for (const Case& c : cases)
    {
        const PageSwitcher switcher = MakePageSwitcher(c.parts);
        // The playing animation is noted before the component is added. Comparing with it later
        // also catches a refresh that reached just some of the buttons.
        std::vector<std::string> before;
        for (const kiln::ui::Widget* page : switcher.pages)
            before.push_back(Testing::Playing(page));
        // Creation succeeds even with null arguments; the component then has to do nothing when it
        // loads.
        auto* look = JobPageBtnAnimationComponent::Create(c.job ? jobs : nullptr,
                                                          c.settings ? screen->settings : nullptr);
        ASSERT_NE(look, nullptr) << c.what;
        ASSERT_TRUE(switcher.root->addComponent(look)) << c.what;
        // Loading is triggered by hand, and the job change after it gives the component a second
        // chance to act. Both must leave an incomplete switcher alone.
        look->OnLoad();
        // A job change refreshes again.
        jobs->Set(JobOf("AdditionalJob1.1"));
        EXPECT_EQ(switcher.Complete(0), c.refreshed) << c.what;
        // Page 2 is the telling one. It starts enabled, and with Job2.1 next, on page 1, a refresh
        // locks it, so it stays enabled only if no refresh took place.
        EXPECT_EQ(switcher.pages[2]->isEnabled(), !c.refreshed) << c.what;
        if (c.refreshed)
            continue;
        // Page 0 and page 2 don't tell the whole story, so each of the seven buttons is checked
        // for its animation, its enabled state and its mark.
        for (std::size_t page = 0; page < switcher.pages.size(); ++page)
        {
            EXPECT_EQ(Testing::Playing(switcher.pages[page]), before[page]) << c.what << " " << page;
            EXPECT_TRUE(switcher.pages[page]->isEnabled()) << c.what << " " << page;
            EXPECT_FALSE(switcher.Complete(static_cast<int>(page))) << c.what << " " << page;
        }
    }
}

// The job screen's pages as its layout names them: a page-view node made by the registered factory,
// initialised and with the layout's name and size, its open page filled at that size.
TEST_F(JobPagesTest, TheLayoutsPageViewIsMadeReadyWithItsNameAndSizeAndFillsItsOpenPage)
{
    Element view = Sized(Testing::Of("PageViewObjectData", "PageView"), 400, 300);
    // The custom class makes the loader call the factory registered under that name instead of
    // building the standard node for the type.
    view.customClass = "PageView";
    WriteLayout("Job/Layer.ksb", Sized(Panel("JobLayer", "", {view}), 400, 300));
    std::array<std::function<kiln::Node*(const kiln::Vec2&)>, 7> pages;
    std::vector<kiln::Vec2> asked;
    for (auto& page : pages)
        page = [&asked](const kiln::Vec2& size)
        {
            // Keeps the sizes in the order they were asked for. The test needs the first one, as
            // it shows how large the view was when its open page was filled.
            asked.push_back(size);
            kiln::Node* content = kiln::Node::create();
            content->setName("JobPage");
            return content;
        };
    // The factory must be known to the loader before the layout is loaded, since custom classes
    // are resolved during loading.
    RegisterJobPages(*loader, game, pages);
    const kiln::RefPtr<kiln::Node> layer(
        loader->Create("Scenes/ItemsScene/Job/Layer.ksb", kiln::Vec2(400, 300)));
    ASSERT_NE(layer, nullptr);
    auto* made = dynamic_cast<Kiln::PageView*>(QethGames::Kiln::FindNode(layer.get(), "PageView"));
    ASSERT_NE(made, nullptr);
    // The inner container exists only once the view has been initialised, so a view that was
    // merely constructed would fail here.
    EXPECT_NE(made->getInnerContainer(), nullptr);
    EXPECT_EQ(made->getContentSize(), kiln::Size(400, 300));
    EXPECT_EQ(made->GetPageCount(), 7);
    EXPECT_TRUE(made->IsFilled(0));
    ASSERT_FALSE(asked.empty());
    // The first request already has the layout's 400 by 300, so the page was filled after the view
    // got its size. Filled earlier, it would have been built for some other size.
    EXPECT_EQ(asked.front(), kiln::Vec2(400, 300));
}

} // namespace
} // namespace Velmora::ItemsScene

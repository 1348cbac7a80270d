// The items screen over layouts written into a bundle: the activation at once for welfare and through
// the ordinary or premium dialog otherwise, the dialog growing out of its row with its requirement lines,
// the category lists and the screen layer with its title, background and list.
#include "game/ItemsScene/ItemsLayerFactory.h"

#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/InvestitionContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemDialog.h"
#include "game/ItemsScene/ItemsListLayerFactory.h"
#include "game/ItemsScene/RequirementsPanelComponent.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Kiln/List.h"
#include "game/Kiln/NodeCache.h"
#include "game/KilnStudio/Backgrounds.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/ItemsScene/GameContextTestSupport.h"
#include "tests/game/ItemsScene/ItemsScreenTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::ItemsScene
{
namespace
{

using Testing::Custom;
using Testing::Element;
using Testing::Label;
using Testing::Of;
using Testing::Panel;
using Testing::Plain;
using Testing::SetAndNotify;
using Testing::Sized;

// "$(0:%.0f)" prints the value with no decimals, so a health of 73.25 reads "Health 73". The
// dialog test expects "BICYCLE" for the "Bicycle" given here, because the dialog shows titles in
// capitals.
constexpr const char* kScreenTexts = R"json({
  "PluralNounFormat": "$0 $1", "Months": ["month", "months"], "Days": ["day", "days"],
  "RequirementAgeFormat": "Age $0",
  "ItemCategory": {"Food": "Food", "Health": "Health $(0:%.0f)", "Transport": "Transport"},
  "ItemsTitles": {"Transport1": "Bicycle"}
})json";

// Takes and returns the element by value, so calls can be nested inside the initializer lists of a
// layout.
Element Handled(Element element, std::string handlers)
{
    element.handlers = std::move(handlers);
    return element;
}

Element At(Element element, float x)
{
    element.x = x;
    return element;
}

// The marker becomes the root's name, the only difference between the two dialog layouts, so a
// test can tell from getName() which one was opened. The tests find the inner nodes by name, so
// "Panel", "Expandable", "Name", "Reqs" and the button names must stay as they are. The buttons
// get different x positions because the tests tap them at their centres.
Element DialogLayout(const std::string& marker)
{
    Element panel = Sized(Custom("ExpandablePanel", "Panel", "",
                                 {Sized(Panel("Expandable"), 400, 300), Label("Name", "InfoLabel(Title)"),
                                  Sized(Plain("Reqs", "RequirementsSet;BindRequirementsSet"), 300, 200),
                                  At(Handled(Testing::Button("Accept"), "AcceptButton"), 20),
                                  At(Handled(Testing::Button("Cancel"), "CancelButton"), 140),
                                  At(Handled(Testing::Button("Close"), "CloseButton"), 260)}),
                          400, 300);
    return Sized(Custom("PresentableNode", marker, "", {Sized(Panel("Constraints"), 800, 500), panel}), 960,
                 640);
}

// gtest builds a new fixture for each test, so the bundle, cache and fake game start fresh and
// tests may run in any order. The scene and the loader come from ToolkitTest.
class ItemsScreenTest : public Testing::ToolkitTest
{
protected:
    // The order matters: the base comes first because it provides the scene, then the files are
    // written, and only then are the services made that read from the bundle. A layout written
    // after that could be looked up too early.
    void SetUp() override
    {
        ToolkitTest::SetUp();
        bundle.write("Localization/en/texts.json", kScreenTexts);
        WriteLayout("Dialog/PopUp.ksb", DialogLayout("Ordinary"));
        WriteLayout("Dialog/PremiumPopUp.ksb", DialogLayout("Premium"));
        // One line of the requirements panel. The dialogs fill their "Reqs" node with nodes made
        // from this layout.
        WriteLayout("Dialog/Requirements/Panel.ksb",
                    Sized(Plain("Line", "Requirement", {Label("Label", ""), Plain("Check"), Plain("Icon")}),
                          200, 40));
        // The five item layouts share this tree, so whatever is built from any of them has a root
        // called "Row". The list test relies on this to recognise a row that came from a layout.
        const Element row =
            Sized(Panel("Row", "", {Panel("Content"), Label("Name", "InfoLabel(Title)")}), 300, 120);
        for (const char* path :
             {"PropertyItems/Item.ksb", "PropertyItems/TransportItem.ksb", "WelfareItem/Item.ksb",
              "WelfareItem/AdsItem.ksb", "PropertyItems/PremiumItem.ksb"})
            WriteLayout(path, row);
        WriteLayout("PropertyItems/SeparatorItem.ksb", Sized(Panel("Separator"), 300, 30));
        WriteLayout("PropertyItems/List.ksb", Testing::ItemsListLayout());
        WriteLayout("WelfareItem/List.ksb", Testing::ItemsListLayout());
        // A welfare row has two slots, and the items are hung under "Item1" and "Item2". The ads
        // row below has the single slot "Item".
        WriteLayout("WelfareItem/Row.ksb",
                    Sized(Panel("Cell", "", {Plain("Item1"), Plain("Item2")}), 300, 120));
        WriteLayout("WelfareItem/AdsRow.ksb", Sized(Panel("Cell", "", {Plain("Item")}), 300, 120));
        WriteLayout("Layer.ksb", Sized(Panel("Layer", "",
                                             {Label("Title", "Title"), Custom("Background", "Background"),
                                              Sized(Panel("ListPlacement"), 400, 600)}),
                                       960, 640));
        // Also moves the resource root to the bundle and drops the old FileUtils instance, so this
        // has to happen before anything loads a layout.
        auto services = Testing::MakeItemsServices(bundle.path());
        library = services->settings->library;
        screen = std::make_shared<ApplicationContext>(services);
        game = std::make_shared<Testing::FakeGameContext>(screen);
        dialogLayer = Scene::LoadablePresentableNode::create();
        // The same 960 by 640 as the dialog layouts, which puts the middle across at the 480 that
        // the position test expects.
        dialogLayer->setContentSize(kiln::Size(960, 640));
        scene->addChild(dialogLayer);
        presenter = std::make_shared<Scene::Presenter>(dialogLayer);
    }
    // Releases in the reverse order of SetUp: the presenter was built over dialogLayer, so it goes
    // while the base's scene still stands, and the base is torn down last. FileUtils is dropped so
    // that the next test does not go on with an instance that served this bundle.
    void TearDown() override
    {
        presenter.reset();
        game.reset();
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
        ToolkitTest::TearDown();
    }

    void WriteLayout(const std::string& path, const Element& root)
    {
        Testing::WriteItemsLayout(bundle, path, root);
    }

    // Builds the same action the screen gives its rows. The section decides whether a call
    // activates the item directly or goes through the presenter to a dialog.
    ItemContext::ActivateFunction Action(Section section)
    {
        return ItemsLayerFactory::CreateActivationAction(presenter, library, game, cache, loader, {},
                                                         section);
    }

    // Taps need a point in world space, so the middle of the node's own box is converted: a 400 by
    // 300 node gives (200, 150) before conversion, wherever its parents stand.
    static kiln::Vec2 Centre(kiln::Node* node)
    {
        return node->convertToWorldSpace(
            kiln::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }

    // Returns the newest dialog, as the last child of the layer, or null when the layer is empty.
    // An earlier dialog may still be open underneath. The 0.1 seconds only bring the dialog up; a
    // test that measures its final size or place must run longer.
    kiln::Node* OpenDialog(kiln::Node* source, const std::string& id, Section section)
    {
        Action(section)(source, id);
        Run(0.1f);
        return dialogLayer->getChildren().empty() ? nullptr : dialogLayer->getChildren().back();
    }

    // Declared first and therefore destroyed last of these fields, so the folder outlives the
    // objects that read from it.
    kiln::testing::TempFolder bundle;
    std::shared_ptr<const Velmora::Settings::Library> library;
    std::shared_ptr<ApplicationContext> screen;
    std::shared_ptr<Testing::FakeGameContext> game;
    std::shared_ptr<Cache> cache = std::make_shared<Cache>();
    // A plain pointer that does not keep the node alive; it is good only while the scene holds the
    // layer.
    Scene::PresentableNode* dialogLayer = nullptr;
    std::shared_ptr<Scene::Presenter> presenter;
};

// Time is never advanced here, so the activation has to happen inside the call itself. The null
// source shows that welfare needs no row to start from.
TEST_F(ItemsScreenTest, WelfareItemsActivateAtOnceWithoutADialog)
{
    Action(Section::Happiness)(nullptr, "Happiness1");
    Action(Section::Health)(nullptr, "Health2");
    EXPECT_EQ(game->activated, (std::vector<std::string>{"Happiness1", "Health2"}));
    EXPECT_TRUE(dialogLayer->getChildren().empty());
}

TEST_F(ItemsScreenTest, TheDialogAcceptsOnceAndCancelOrCloseActivateNothing)
{
    // The three passes share one record of activations. If Cancel or Close activated anything, or
    // Accept did so twice, the list checked after the loop would hold more than one entry.
    for (const char* button : {"Cancel", "Close", "Accept"})
    {
        kiln::Node* dialog = OpenDialog(nullptr, "Transport1", Section::Transport);
        ASSERT_NE(dialog, nullptr) << button;
        EXPECT_EQ(dialog->getName(), "Ordinary");
        EXPECT_EQ(dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, "Name"))->getString(),
                  "BICYCLE");
        // Both taps come before the next Run, so the second reaches a dialog that has been
        // answered but is still on the layer. It must have no further effect.
        tap(Centre(QethGames::Kiln::FindNode(dialog, button)));
        tap(Centre(QethGames::Kiln::FindNode(dialog, button)));
        // Gives the dialog time to close, so the next pass finds its own dialog and not this one.
        Run(0.5f);
    }
    EXPECT_EQ(game->activated, std::vector<std::string>{"Transport1"});
    // A premium item opens the premium dialog.
    kiln::Node* premium = OpenDialog(nullptr, "PremiumTransport3", Section::Transport);
    ASSERT_NE(premium, nullptr);
    EXPECT_EQ(premium->getName(), "Premium");
}

// Checks the whole trip: the row hides while the panel grows from its place, and shows again once
// the dialog has closed.
TEST_F(ItemsScreenTest, TheDialogStandsInForItsRowWithinTheConstraints)
{
    kiln::ui::Widget* row = kiln::ui::Widget::create();
    row->setContentSize(kiln::Size(300, 100));
    row->setPosition(kiln::Vec2(100, 0));
    scene->addChild(row);
    kiln::Node* dialog = OpenDialog(row, "Transport1", Section::Transport);
    ASSERT_NE(dialog, nullptr);
    auto* panel = dynamic_cast<ExpandablePanel*>(QethGames::Kiln::FindNode(dialog, "Panel"));
    ASSERT_NE(panel, nullptr);
    // Lets the growth finish; position and size are checked at rest, not on the way.
    Run(0.5f);
    EXPECT_FALSE(row->isVisible());
    // The row's centre (250, 50) lies below the constraints (0 to 500): the panel rises to the lower
    // bound, the smaller of 0 + 300 / 2 and 640 / 2, and to the middle across.
    EXPECT_FLOAT_EQ(panel->getPositionX(), 480.0f);
    EXPECT_FLOAT_EQ(panel->getPositionY(), 150.0f);
    // The panel ends at the 400 by 300 of its layout, no longer at the 300 by 100 of the row.
    EXPECT_EQ(panel->GetExpandable()->getContentSize(), kiln::Size(400, 300));
    tap(Centre(QethGames::Kiln::FindNode(dialog, "Close")));
    Run(0.5f);
    EXPECT_TRUE(row->isVisible());
}

TEST_F(ItemsScreenTest, RequirementLinesFollowTheItemAndReturnToThePool)
{
    kiln::Node* dialog = OpenDialog(nullptr, "Job1.2", Section::Job1);
    ASSERT_NE(dialog, nullptr);
    kiln::Node* panel = QethGames::Kiln::FindNode(dialog, "Reqs");
    auto* requirements = QethGames::Kiln::GetComponent<RequirementsPanelComponent>(panel);
    ASSERT_NE(requirements, nullptr);
    // Counted while the dialog is open, as its nodes must not be used after closing. The exact
    // number depends on the built-in tables, so the test asks for at least one line and later for
    // the same count again.
    const std::size_t lines = requirements->GetRowCount();
    EXPECT_GE(lines, 1u);
    EXPECT_TRUE(panel->isVisible());
    tap(Centre(QethGames::Kiln::FindNode(dialog, "Close")));
    Run(0.5f);
    frame();
    // A second dialog takes its lines from the pool.
    kiln::Node* again = OpenDialog(nullptr, "Job1.2", Section::Job1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(
        QethGames::Kiln::GetComponent<RequirementsPanelComponent>(QethGames::Kiln::FindNode(again, "Reqs"))
            ->GetRowCount(),
        lines);
    // An item without requirements hides the panel.
    kiln::Node* free = OpenDialog(nullptr, "Food1", Section::Food);
    // Opened on top of the second job dialog, which is still there; OpenDialog returns the newest,
    // so this is the food one.
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(QethGames::Kiln::FindNode(free, "Reqs")->isVisible());
}

TEST_F(ItemsScreenTest, PropertyListsPutTheSeparatorAfterTheInvestmentRowsAndWelfareListsPair)
{
    // Stands in for the ordinary row factory and names each widget after its item, so the name
    // tells which item stands at an index.
    auto rows = [](std::string_view id, float width) -> kiln::Node*
    {
        kiln::ui::Widget* row = kiln::ui::Widget::create();
        row->setName(std::string(id));
        row->setContentSize(kiln::Size(width, 50));
        return row;
    };
    // Without investment rows the separator stands after the second item.
    const auto transport = ItemsListLayerFactory::CreateListItemsSource(game, nullptr, nullptr, loader, {},
                                                                        rows, Section::Transport);
    // Three items and the separator: two items at 0 and 1, the separator at 2, the premium item at
    // 3. The last is called "Row", not by its id, since it did not go through the lambda above.
    ASSERT_EQ(transport->GetCount(), 4);
    EXPECT_EQ(kiln::RefPtr<kiln::ui::Widget>(transport->CreateItem(0, 300))->getName(), "Transport1");
    EXPECT_EQ(kiln::RefPtr<kiln::ui::Widget>(transport->CreateItem(2, 300))->getName(), "Separator");
    // The premium transport comes from the premium layout.
    EXPECT_EQ(kiln::RefPtr<kiln::ui::Widget>(transport->CreateItem(3, 300))->getName(), "Row");

    const auto health = ItemsListLayerFactory::CreateListItemsSource(game, nullptr, nullptr, loader, {}, rows,
                                                                     Section::Health);
    EXPECT_EQ(health->GetCount(), 2);
    kiln::RefPtr<kiln::ui::Widget> pair(health->CreateItem(1, 300));
    ASSERT_NE(pair, nullptr);
    // Items are looked for below their slot, not just in the row, so a swapped pair would fail.
    EXPECT_NE(QethGames::Kiln::FindNode(QethGames::Kiln::FindNode(pair, "Item1"), "Health2"), nullptr);
    EXPECT_NE(QethGames::Kiln::FindNode(QethGames::Kiln::FindNode(pair, "Item2"), "HealthFree"), nullptr);

    // With a null investment context the list passes the ids through unchanged, and an index past
    // the end is a permitted call.
    const ItemsListInvestitionExtention noInvestments(screen->GetIds(Section::Food), ItemCategory::Food,
                                                      nullptr);
    EXPECT_EQ(noInvestments.GetCount(), 2);
    EXPECT_EQ(noInvestments.Get(0), "Food1");
    EXPECT_EQ(noInvestments.Get(5), "");
}

// Builds its own settings, so the entries below are the only investments and the built-in tables
// cannot change the result.
TEST_F(ItemsScreenTest, TheInvestmentRowsAreTheEntriesAListsCategoryHoldsAtMostTwoTheSecondFirst)
{
    auto tables = std::make_shared<SettingsContext>();
    tables->balance = std::make_shared<Velmora::Settings::Balance>();
    // The last number ties an entry to a list: 2 shows up under Food and 7 under Job. The entry
    // with 8 is there to prove that Health stays without investment rows.
    tables->balance->Investitions = {{"InvestFood", 300, 30, false, 2},
                                     {"InvestJob1", 100, 10, false, 7},
                                     {"InvestJob2", 0, 20, true, 7},
                                     {"InvestJob3", 900, 90, false, 7},
                                     {"InvestHealth", 50, 5, false, 8}};
    const auto investments =
        std::make_shared<FullVersion::InvestitionContext>(tables, nullptr, nullptr, nullptr);
    const std::shared_ptr<const IdList> food = screen->GetIds(Section::Food);
    // The expected lists below spell out Food1 and Food2, so the test stops here if the table
    // holds another number of foods.
    ASSERT_EQ(food->GetCount(), 2);
    // "inner" is the list being extended, null for none; "ids" is the full expected order from top
    // to bottom.
    struct Case
    {
        ItemCategory category;
        std::shared_ptr<const IdList> inner;
        std::vector<std::string> ids;
    };
    // For Job the entries come in table order as InvestJob1, InvestJob2, InvestJob3. The third is
    // dropped and the other two are turned round, so index 0 is InvestJob2, index 1 is InvestJob1,
    // and the inner items start at index 2.
    const Case cases[] = {
        // One entry: one investment row, then the items.
        {ItemCategory::Food, food, {"InvestFood", "Food1", "Food2"}},
        // Three entries: the first two only, the second on top; without items the list ends there.
        {ItemCategory::Job, food, {"InvestJob2", "InvestJob1", "Food1", "Food2"}},
        {ItemCategory::Job, nullptr, {"InvestJob2", "InvestJob1"}},
        // A category with investments but no entry, and one without investments whose group has entries.
        {ItemCategory::Clothes, food, {"Food1", "Food2"}},
        {ItemCategory::Health, food, {"Food1", "Food2"}},
    };
    for (const Case& c : cases)
    {
        const ItemsListInvestitionExtention list(c.inner, c.category, investments);
        const std::string what = std::string(ToString(c.category)) + (c.inner ? " with items" : " alone");
        // Must be an ASSERT: the loop below uses the list's count to index c.ids and would run
        // past its end if the two differed.
        ASSERT_EQ(list.GetCount(), static_cast<int>(c.ids.size())) << what;
        for (int index = 0; index < list.GetCount(); ++index)
            EXPECT_EQ(list.Get(index), c.ids[static_cast<std::size_t>(index)]) << what << " " << index;
        // The nearest indexes outside the list on both sides, which must be answered and not read
        // out of range.
        EXPECT_EQ(list.Get(list.GetCount()), "") << what;
        EXPECT_EQ(list.Get(-1), "") << what;
    }
}

TEST_F(ItemsScreenTest, AListThatCannotBeMadeLeavesThePlacementEmpty)
{
    // Neither the tall list of clothes nor the job pages' layer is in the bundle.
    for (const ItemCategory category : {ItemCategory::Clothes, ItemCategory::Job})
    {
        ItemsLayerFactory factory(presenter, library, nullptr, game, nullptr, cache, loader, category, {});
        kiln::RefPtr<kiln::Node> layer(factory.Create(kiln::Vec2(960, 640)));
        ASSERT_NE(layer, nullptr) << ToString(category);
        scene->addChild(layer.get());
        // Gives the layer time to fill the placement late, so the emptiness checked below is the
        // final state.
        Run(0.1f);
        kiln::Node* placement = QethGames::Kiln::FindNode(layer, "ListPlacement");
        ASSERT_NE(placement, nullptr);
        EXPECT_TRUE(placement->getChildren().empty()) << ToString(category);
        EXPECT_NE(dynamic_cast<KilnStudio::BackgroundWithTilesAndGradient*>(
                      QethGames::Kiln::FindNode(layer, "Background")),
                  nullptr)
            << "the rest of the screen is there";
        // Clears the scene for the next category; the RefPtr still holds the layer until the end
        // of the pass.
        layer->removeFromParent();
    }
}

TEST_F(ItemsScreenTest, TheFoodScreenHasItsTitleBackgroundAndAListFillingThePlacement)
{
    ItemsLayerFactory factory(presenter, library, nullptr, game, nullptr, cache, loader, ItemCategory::Food,
                              {});
    kiln::RefPtr<kiln::Node> layer(factory.Create(kiln::Vec2(960, 640)));
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer.get());
    EXPECT_EQ(dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(layer, "Title"))->getString(), "Food");
    EXPECT_NE(dynamic_cast<KilnStudio::BackgroundWithTilesAndGradient*>(
                  QethGames::Kiln::FindNode(layer, "Background")),
              nullptr);
    kiln::Node* placement = QethGames::Kiln::FindNode(layer, "ListPlacement");
    // An ASSERT because front() is called on these children further down, which needs at least
    // one.
    ASSERT_EQ(placement->getChildren().size(), 1u);
    auto* list = dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(placement, "List"));
    ASSERT_NE(list, nullptr);
    // The size is compared only after some time has run, when the list has been laid out in the
    // placement.
    Run(0.1f);
    EXPECT_EQ(placement->getChildren().front()->getContentSize(), placement->getContentSize());
}

TEST_F(ItemsScreenTest, TheHealthTitleCountsToEachNewValue)
{
    // Set before the layer is made: the first title shows the current value at once and does not
    // count up to it.
    SetAndNotify(game->health, HealthPoints(73.25));
    ItemsLayerFactory factory(presenter, library, nullptr, game, nullptr, cache, loader, ItemCategory::Health,
                              {});
    kiln::RefPtr<kiln::Node> layer(factory.Create(kiln::Vec2(960, 640)));
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer.get());
    auto* title = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(layer, "Title"));
    EXPECT_EQ(title->getString(), "Health 73");
    SetAndNotify(game->health, HealthPoints(83.0));
    // Right after the change the old number still stands, which proves that the title counts and
    // does not jump. After 0.6 seconds the count has reached 83.
    EXPECT_EQ(title->getString(), "Health 73");
    Run(0.6f);
    EXPECT_EQ(title->getString(), "Health 83");
}

} // namespace
} // namespace Velmora::ItemsScene

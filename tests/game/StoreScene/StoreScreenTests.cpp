/*
 * Runs the store screen against built-in settings, a scripted processor and a calendar with a
 * fixed server time. The fixture prepares services and a loader; a test adjusts the processor or
 * save state, then calls Build for the context and factory, and Open if it needs the screen
 * itself. Some tests read rows straight from the list's source, others look up nodes in the opened
 * screen by name. Processor events reach the cells through the store, and the tests run a frame
 * before checking them.
 */
#include "game/StoreScene/LayerFactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/List.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/SceneContext/SceneContext.h"
#include "game/StoreScene/Cells.h"
#include "game/StoreScene/ContainerSources.h"
#include "game/StoreScene/Context.h"
#include "game/StoreScene/SectionSwitcher.h"
#include "game/StoreScene/TemporalyItemsManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/KilnScenes.h"
#include "tests/game/StoreScene/StoreSceneTestSupport.h"

namespace Velmora::StoreScene
{
namespace
{

using Testing::ScriptedProcessor;

class StoreScreenTest : public Velmora::Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        // The settings must be in place before Build, because the context is constructed from
        // these services.
        services->settings->store = std::make_shared<Settings::Store>(Settings::kBuiltIn);
        services->settings->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
        services->remoteCalendar = calendar;
        // Server time is 100000 for the whole test unless the calendar is told otherwise. The
        // start times and durations in the save state are measured against it.
        calendar->OnTimeReceived(100000.0);
        processor->prices = {{"Coins1", 0.99},     {"Coins2", 2.99},  {"NoADS", 3.99},
                             {"StarterKit", 2.99}, {"Income1", 0.99}, {"Income4", 9.99}};
        loader =
            SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
    }

    void TearDown() override
    {
        // The screen leaves the scene while its factory, context and loader still exist; they are
        // released afterwards, and the base fixture is torn down last. A test that never opened
        // the screen has nothing to detach.
        if (screen != nullptr)
            screen->removeFromParent();
        factory.reset();
        context.reset();
        loader.reset();
        BundleSceneTest::TearDown();
    }

    // The default argument is evaluated on each call, so a Build without a state gets a fresh,
    // empty save. Call this before Open, Sources or any use of the context or factory.
    void Build(std::shared_ptr<SaveState> state = std::make_shared<SaveState>())
    {
        context = std::make_shared<Context>(processor, *services, nullptr, std::move(state));
        factory = std::make_shared<LayerFactory>(context, nullptr, loader);
    }

    // A negative tab opens the screen through the overload that takes no tab.
    void Open(int tab = -1)
    {
        screen =
            tab < 0 ? factory->Create(kiln::Vec2(828, 1792)) : factory->Create(tab, kiln::Vec2(828, 1792));
        // A failed ASSERT returns from this helper only; the calling test carries on after Open.
        ASSERT_NE(screen, nullptr);
        root->addChild(screen);
        frame(1.0f / 60.0f);
    }

    // Dereferences the context, so Build must have run.
    ContainerSources& Sources() const { return *context->GetListSources(); }

    // The cell of a product the list shows now.
    kiln::Node* Cell(const std::string& id) const { return QethGames::Kiln::FindNode(screen, "Store" + id); }

    static std::string TextOf(const kiln::Node* within, const char* name)
    {
        const auto* text = dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(within, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    // Climbs from the named node to the given ancestor, and one hidden node on the way makes it
    // not shown. The ancestor's own visibility is not examined, so a cell can be checked whatever
    // holds it. A name that is not found counts as not shown.
    static bool Shown(const kiln::Node* within, const char* name)
    {
        const kiln::Node* node = QethGames::Kiln::FindNode(within, name);
        for (; node != nullptr && node != within; node = node->getParent())
            if (!node->isVisible())
                return false;
        return node != nullptr;
    }

    // The calendar and processor exist before SetUp runs, so a test can script prices,
    // entitlements or the loaded flag before Build hands the processor to the context.
    std::shared_ptr<RemoteCalendar> calendar = std::make_shared<RemoteCalendar>();
    std::shared_ptr<ScriptedProcessor> processor = std::make_shared<ScriptedProcessor>();
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<Context> context;
    std::shared_ptr<LayerFactory> factory;
    kiln::Node* screen = nullptr;
};

// Each case leaves out one requirement while the other is real, so the exception can only name the
// one left out. The null second argument is the same one Build passes.
TEST_F(StoreScreenTest, AScreenWithoutItsContextOrLoaderIsRefusedByName)
{
    Build();
    const struct
    {
        std::shared_ptr<Context> context;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
        const char* service;
    } cases[] = {{nullptr, loader, "store context"}, {context, nullptr, "loader"}};
    for (const auto& c : cases)
    {
        // The placeholder stays if the constructor accepts the arguments, and then the comparison
        // below fails with a readable value.
        std::string refused = "<accepted>";
        try
        {
            const LayerFactory built(c.context, nullptr, c.loader);
        }
        catch (const FullVersion::MissingService& missing)
        {
            refused = missing.what();
        }
        // The expected text comes from the same exception type, so rewording its message does not
        // break the test; only the scene and service names matter.
        EXPECT_EQ(refused, FullVersion::MissingService("StoreScene", c.service).what());
    }
}

TEST_F(StoreScreenTest, TheListHasASectionPerCatalogueEntryWithHeadersAndSeparators)
{
    Build();
    // Sections of 4, 3, 3, 4, 3, 3, 8, 2 and 2 rows, with a separator after each but the last.
    EXPECT_EQ(Sources().GetCount(), 40);
    // Starts add up rows and separators: 4 + 1 + 3 + 1 + 3 + 1 = 13 for section 3. The last
    // section's two rows are 38 and 39, and its reported start is 39, one past its header, unlike
    // the others, which start at the header.
    EXPECT_EQ(Sources().GetSectionStart(0), 0);
    EXPECT_EQ(Sources().GetSectionStart(3), 13);
    EXPECT_EQ(Sources().GetSectionStart(8), 39) << "the last section at its first cell";
    const struct
    {
        int row;
        int section;
    } rows[] = {{0, 0}, {3, 0}, {4, 0}, {5, 1}, {13, 3}, {39, 8}};
    // Row 4 is the separator after the first section, and it still counts as part of that section;
    // section 1 begins at row 5.
    for (const auto& r : rows)
        EXPECT_EQ(Sources().GetSectionOfRow(r.row), r.section) << r.row;
    for (const int separator : {4, 8, 12})
        EXPECT_EQ(Sources().CreateItem(separator, 780.0f)->getName(), "Border") << separator;
    // Rows count from 0, so with 40 rows the index 40 is the first one outside, and it yields
    // null.
    EXPECT_EQ(Sources().CreateItem(40, 780.0f), nullptr) << "no row past the last";
    // Row 13 is the start of section 3, so it holds the header, and row 14 holds the first pair of
    // packs.
    kiln::ui::Widget* header = Sources().CreateItem(13, 780.0f);
    EXPECT_EQ(TextOf(header, "PlaceholderText"), "Coins");
    kiln::ui::Widget* pair = Sources().CreateItem(14, 780.0f);
    EXPECT_NE(QethGames::Kiln::FindNode(pair, "StoreCoins1"), nullptr);
    EXPECT_NE(QethGames::Kiln::FindNode(pair, "StoreCoins2"), nullptr) << "two cells to a row";
}

TEST_F(StoreScreenTest, ExpiredOffersLeaveTheListWithoutGaps)
{
    auto state = std::make_shared<SaveState>();
    // The three kits expired; two of the coin packs' section are offered no more either.
    for (const char* id : {"StarterKit", "PlayerKit", "WinnerKit", "Coins2", "Coins3", "Coins4"})
    {
        // Start plus duration is 1060, long before the server time of 100000, so these entries
        // have run out.
        state->startTimes[id] = 1000.0;
        state->durations[id] = 60;
    }
    // A kit of the best offers still runs.
    state->startTimes["CoinsKit1"] = 99000.0;
    // This one ends at 99000 + 7200 = 106200, still ahead of the server time, so its entry stays.
    state->durations["CoinsKit1"] = 7200;
    Build(state);
    // The kits' section loses its 4 rows and its separator, which makes 5. The six coin packs
    // filled 3 rows; the 3 that remain need only 2, so one more row goes.
    EXPECT_EQ(Sources().GetCount(), 40 - 5 - 1) << "the kits' section and a row of coin packs are gone";
    // An emptied section takes no rows, so section 1 begins where section 0 used to.
    EXPECT_EQ(Sources().GetSectionStart(1), 0) << "the best offers come first now";
    // Coins1, Coins5 and Coins6 remain: a header, a full row and a row with one cell.
    const int coins = Sources().GetSectionStart(3);
    // Offset 0 is the header, offset 1 holds Coins1 and Coins5, and offset 2 holds Coins6 alone.
    kiln::ui::Widget* second = Sources().CreateItem(coins + 2, 780.0f);
    EXPECT_NE(QethGames::Kiln::FindNode(second, "StoreCoins6"), nullptr);
    // The unfilled half keeps its slot in the row layout but gets no cell.
    EXPECT_EQ(QethGames::Kiln::FindNode(second, "Item2")->getChildrenCount(), 0u);
    // Resuming drops the known server time. CoinsKit1 can then no longer be shown to be running,
    // so its row disappears as well.
    calendar->OnResumeApplication();
    EXPECT_EQ(Sources().GetCount(), 40 - 5 - 1 - 1) << "without the server time every timed entry hides";
}

TEST_F(StoreScreenTest, CellsShowPricesAndStatesOnceTheProductsAnswer)
{
    Build();
    // The screen opens before the products are loaded, so the cell is first seen in its waiting
    // state. The same node pointers are checked again after Load, which proves the cell updates in
    // place.
    Open(1);
    kiln::Node* coins = Cell("Coins1");
    ASSERT_NE(coins, nullptr) << "the coins tab shows its section";
    auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(coins, "PurchaseButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled()) << "loading";
    EXPECT_TRUE(Shown(coins, "LoadingLabel"));
    // The title does not depend on the processor and is there before any price.
    EXPECT_EQ(TextOf(coins, "TextHead"), "10,000 coins");

    processor->Load();
    frame(1.0f / 60.0f);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(TextOf(coins, "PriceLabel"), "$0.99");
    EXPECT_TRUE(Shown(coins, "PriceLabel"));
    EXPECT_FALSE(Shown(coins, "Discount")) << "a coin pack has no discount";

    QethGames::Kiln::FindNode(coins, "PurchaseButton");
    // The purchase goes through the store rather than a tap, so this checks the path from store to
    // processor only.
    context->GetStore()->Purchase("Coins1");
    EXPECT_EQ(processor->purchased, std::vector<std::string>{"Coins1"});
}

TEST_F(StoreScreenTest, APermanentBoostBoughtLocksTheTimedOnesOnTheScreen)
{
    // Set before Build, so the store finds the products already loaded and no Load call is needed.
    processor->loaded = true;
    Build();
    Open(1);
    ASSERT_TRUE(factory->GetContext()->GetListSources()->IsInitialized());
    auto* list = dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(screen, "List"));
    ASSERT_NE(list, nullptr);
    // The boosts are in section 4, below the coins the tab opens at. Cells are looked up among
    // what the list shows, so it has to scroll there first.
    list->ScrollToItem(Sources().GetSectionStart(4));
    frame(1.0f / 60.0f);
    kiln::Node* timed = Cell("Income1");
    kiln::Node* permanent = Cell("Income4");
    ASSERT_NE(timed, nullptr);
    ASSERT_NE(permanent, nullptr);
    EXPECT_EQ(TextOf(timed, "TextRed"), "30x minutes") << "one line: the duration in the red panel";
    EXPECT_EQ(TextOf(permanent, "TextRed"), "Unlimited");
    // One entitlement changes two cells: the permanent boost becomes purchased, and the store then
    // locks the timed boost of the same kind.
    processor->Activate("Income4");
    frame(1.0f / 60.0f);
    EXPECT_TRUE(Shown(permanent, "PurchasedLabel"));
    EXPECT_TRUE(Shown(timed, "LockedLabel"));
    EXPECT_FALSE(
        dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(timed, "PurchaseButton"))->isEnabled());
}

TEST_F(StoreScreenTest, TheTabBarJumpsToItsSectionsAndFollowsTheScroll)
{
    Build();
    Open(2);
    auto* switcher = QethGames::Kiln::GetComponent<SectionSwitcher>(screen);
    ASSERT_NE(switcher, nullptr);
    EXPECT_EQ(switcher->GetSelectedTab(), 2);
    ASSERT_NE(switcher->GetList(), nullptr);
    EXPECT_NE(Cell("InvestPremium1"), nullptr) << "the investments' tab shows their section";
    // Indices below and above the tabs are ignored, and the earlier selection stays.
    switcher->SelectTab(-1, false);
    switcher->SelectTab(9, false);
    EXPECT_EQ(switcher->GetSelectedTab(), 2) << "no such tab";

    // The list reports the rows it comes to rest at: a section's tab lights, one between tabs changes none.
    Sources().OnTopItemChanged(Sources().GetSectionStart(3) + 1);
    EXPECT_EQ(switcher->GetSelectedTab(), 1);
    // Section 4 has no tab of its own, so the last lit tab remains; row 0 lies in the first
    // section and lights tab 0.
    Sources().OnTopItemChanged(Sources().GetSectionStart(4));
    EXPECT_EQ(switcher->GetSelectedTab(), 1);
    Sources().OnTopItemChanged(0);
    EXPECT_EQ(switcher->GetSelectedTab(), 0);
}

TEST_F(StoreScreenTest, TheDescriptionLinesFollowTheProductRecord)
{
    const struct
    {
        const char* id;
        // The count covers the main lines and leaves out the fine print: StarterKit has 2 here,
        // while its cell below shows 3 texts.
        int lines;
    } cases[] = {{"StarterKit", 2}, {"PlayerKit", 3},     {"WinnerKit", 4}, {"Coins1", 1},
                 {"Income4", 1},    {"Rejuvenation1", 1}, {"VipSlot", 0},   {"NoADS", 1}};
    Build();
    for (const auto& c : cases)
    {
        const Product* product = context->GetStore()->Find(c.id);
        ASSERT_NE(product, nullptr) << c.id;
        EXPECT_EQ(StoreItemComponent::LineCount(*product), c.lines) << c.id;
    }
    // A kit's lines: its coins, the title of the premium item it holds and the ad removal, then the kit's
    // own note of it.
    const auto lines = [this](int row)
    {
        std::vector<std::string> texts;
        if (kiln::Node* content = QethGames::Kiln::FindNode(Sources().CreateItem(row, 780.0f), "TextContent"))
            for (kiln::Node* line : content->getChildren())
                texts.push_back(TextOf(line, "Text"));
        return texts;
    };
    // Row 0 is the kits' header, so rows 1 and 2 are the first two kits.
    EXPECT_EQ(lines(1), (std::vector<std::string>{"35K", "No ads", "No banners, no interstitials"}));
    EXPECT_EQ(lines(2),
              (std::vector<std::string>{"220K", "Grand hotel", "No ads", "No banners, no interstitials"}));
    // Every line, the fine print too, reads at 10 points or more at scale 1 (20 units of the 828-wide
    // design, 414 points wide); the lines are white in the scheme's outline, the fine print dark letters
    // without one (an outline fills glyphs that small).
    int finePrint = 0;
    for (int row : {1, 2})
        if (kiln::Node* content = QethGames::Kiln::FindNode(Sources().CreateItem(row, 780.0f), "TextContent"))
            for (kiln::Node* line : content->getChildren())
                if (const auto* text =
                        dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(line, "Text")))
                {
                    SCOPED_TRACE(text->getString());
                    EXPECT_GE(text->getFontSize(), 20.0f);
                    const kiln::Color4B colour = text->getTextColor();
                    // The size separates the two styles: under 29 units a text is treated as fine
                    // print, anything larger as a main line.
                    if (text->getFontSize() < 29.0f)
                    {
                        ++finePrint;
                        EXPECT_EQ(text->getLabel()->getOutlineSize(), 0.0f);
                        // The three channels must sum to less than 384, an average below 128, so
                        // the test asks for a dark colour without fixing its exact shade.
                        EXPECT_LT(colour.r + colour.g + colour.b, 3 * 128);
                        EXPECT_EQ(colour.a, 255);
                    }
                    else
                    {
                        EXPECT_GT(text->getLabel()->getOutlineSize(), 0.0f);
                        EXPECT_EQ(colour, kiln::Color4B::WHITE);
                    }
                }
    // Each of the two kits carries one note. Counting them also proves that the loop reached the
    // texts and the fine print checks really ran.
    EXPECT_EQ(finePrint, 2);
}

// A line's text wider than the line, as a language's fine print may be, wraps within the line's width and
// makes the line as tall as its lines; one that fits stays on one line.
TEST_F(StoreScreenTest, ALineWiderThanItsCellsRoomWrapsWithinItAndGrowsTaller)
{
    Build();
    // Lines are made directly by the factory, so their width can be chosen freely instead of
    // coming from a cell's layout.
    const TextItemFactory lines(
        FullVersion::Required<TextContext>(context->GetTextContext(), "test", "texts"),
        FullVersion::Required<QethGames::KilnStudio::NodeLoader>(loader, "test", "loader"));
    constexpr float kWidth = 310.0f;
    kiln::Node* shortLine = lines.CreatePlainLine("No banners", 20, 0, false, kWidth);
    kiln::Node* longLine = lines.CreatePlainLine(
        "Ni banners ni anuncios a pantalla completa entre partidas, nunca jamas", 20, 0, false, kWidth);
    ASSERT_NE(shortLine, nullptr);
    ASSERT_NE(longLine, nullptr);
    const auto* shortText = dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(shortLine, "Text"));
    const auto* longText = dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(longLine, "Text"));
    ASSERT_NE(shortText, nullptr);
    ASSERT_NE(longText, nullptr);
    EXPECT_EQ(shortText->getLabel()->getStringNumLines(), 1);
    EXPECT_GT(longText->getLabel()->getStringNumLines(), 1);
    EXPECT_LE(longText->getContentSize().width, kWidth);
    // Both stand within the room, whatever width their layout was drawn at.
    for (const kiln::ui::Text* text : {shortText, longText})
    {
        const kiln::Size& size = text->getContentSize();
        // The text's own rectangle is carried through its transform, so scale and anchor count
        // too. Neither line is attached to the scene, so the result can be compared with 0 to 310
        // directly; half a unit is allowed for rounding.
        const kiln::Rect box = kiln::RectApplyTransform(kiln::Rect(0.0f, 0.0f, size.width, size.height),
                                                        text->getNodeToWorldTransform());
        EXPECT_GE(box.getMinX(), -0.5f) << text->getString();
        EXPECT_LE(box.getMaxX(), kWidth + 0.5f) << text->getString();
    }
    // The line node must be at least as tall as its wrapped text. A node that kept its one-line
    // height would let the text spill over its neighbours.
    EXPECT_GE(longLine->getContentSize().height, longText->getContentSize().height);
    EXPECT_GT(longLine->getContentSize().height, shortLine->getContentSize().height);
}

TEST_F(StoreScreenTest, AnInvestmentCellShowsTheInvestmentsNameAndIcon)
{
    Build();
    Open(2);
    // Invest1 is an ordinary investment without a product record, while InvestPremium1 is sold as
    // a product. Both kinds of cell must still fill in a name and an icon.
    for (const char* id : {"Invest1", "InvestPremium1"})
    {
        kiln::Node* cell = Cell(id);
        ASSERT_NE(cell, nullptr) << id << ": the investments tab shows its section";
        EXPECT_TRUE(Shown(cell, "Icon")) << id << ": its frame is in the store's icon sheet";
    }
    EXPECT_EQ(TextOf(Cell("Invest1"), "TextHead"), "Vending machines");
    EXPECT_EQ(TextOf(Cell("InvestPremium1"), "TextHead"), "Candy franchise");
}

TEST_F(StoreScreenTest, AProductCellOnAnotherLayoutBuysAndFollowsItsProduct)
{
    processor->loaded = true;
    Build();
    // The copy starts from the fixture's bound loader, and the store's components are then bound
    // to the copy under test.
    auto other = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader);
    LayerFactory::BindNodeLoader(context, *other);
    kiln::Node* cell = other->Create("Scenes/StoreScene3/Items/ProductCell.ksb", 400.0f);
    ASSERT_NE(cell, nullptr);
    root->addChild(cell);
    auto* product = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(cell);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(TextOf(cell, "PriceLabel"), "") << "no product named yet";
    product->Set("Coins1");
    frame(1.0f / 60.0f);
    EXPECT_EQ(TextOf(cell, "PriceLabel"), "$0.99");
    EXPECT_EQ(TextOf(cell, "ValueLabel"), "10K");
    auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(cell, "PurchaseButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    // The tap needs world coordinates, so the button's local centre, half its width and height, is
    // converted first.
    tap(button->convertToWorldSpace(
        kiln::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)));
    frame(1.0f / 60.0f);
    // Comparing the whole list proves that one tap makes exactly one purchase.
    EXPECT_EQ(processor->purchased, std::vector<std::string>{"Coins1"});
    // TearDown detaches only the opened screen, so this cell is removed here, before the local
    // loader that created it goes out of scope.
    cell->removeFromParent();
}

TEST_F(StoreScreenTest, ACellWhoseLayoutHasNoIconShowsTheRestOfItsProduct)
{
    Build();
    // The fixture sets no price for this product. It must be added before Load, because that is
    // when the store reads the prices.
    processor->prices["InvestPremium1"] = 4.99;
    processor->Load();
    // Each with the text its product fills in.
    const struct
    {
        std::string component;
        std::string id;
        const char* filled;
    } cases[] = {{"StoreItemComponent", "StarterKit", "TextHead"},
                 {"StoreInvestitionComponent", "InvestPremium1", "PriceLabel"}};
    const auto lines = [](const kiln::Node* cell)
    {
        std::vector<std::string> texts;
        if (const kiln::Node* content = QethGames::Kiln::FindNode(cell, "TextContent"))
            for (kiln::Node* line : content->getChildren())
                texts.push_back(TextOf(line, "Text"));
        return texts;
    };
    // A loader with the screen's cell components, as the list's.
    auto cells = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader);
    LayerFactory::BindNodeLoader(context, nullptr, cells);
    kiln::testing::TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.component);
        // The list's own cell of the product, with its picture.
        kiln::Node* listed = nullptr;
        // Rows are created one at a time until one contains the product; rows that do not match
        // are never added to the scene.
        for (int row = 0; row < Sources().GetCount() && listed == nullptr; ++row)
        {
            kiln::Node* item = Sources().CreateItem(row, 780.0f);
            // A cell that fills its row is the created item itself, while a cell sharing a row
            // sits below it, so both places are checked.
            listed =
                item->getName() == "Store" + c.id ? item : QethGames::Kiln::FindNode(item, "Store" + c.id);
            // The whole row is attached, so a cell inside it keeps its parent.
            if (listed != nullptr)
                root->addChild(item);
        }
        ASSERT_NE(listed, nullptr);
        ASSERT_NE(QethGames::Kiln::FindNode(listed, "Icon"), nullptr);

        // A row whose cell has a head, a price and description lines only.
        const std::vector<std::uint8_t> bytes =
            kilnstudio::XmlLayoutConverter::getInstance()->convertScene(Velmora::Testing::SceneXml(
                R"x(<ObjectData Name="Row" ctype="NodeObjectData"><Size X="780" Y="330"/>
                <Children>
                  <AbstractNodeData Name="Item" UserData=")x" +
                c.component + R"x(" ctype="PanelObjectData"><Size X="780" Y="330"/>
                    <Children>
                      <AbstractNodeData Name="TextHead" FontSize="40" LabelText="" ctype="TextObjectData"/>
                      <AbstractNodeData Name="PriceLabel" FontSize="28" LabelText="" ctype="TextObjectData"/>
                      <AbstractNodeData Name="TextContent" UserData="BoxLayout(v,2,0.5)"
                                        ctype="NodeObjectData"><Size X="310" Y="200"/></AbstractNodeData>
                    </Children>
                  </AbstractNodeData>
                </Children>
              </ObjectData>)x"));
        ASSERT_FALSE(bytes.empty());
        const std::string path = folder / (c.id + ".ksb");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the loader opens it. Binary mode keeps the bytes unaltered.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        kiln::Node* bare = cells->Create(path, 780.0f);
        ASSERT_NE(bare, nullptr);
        root->addChild(bare);
        // The component sits on the inner Item node, not on the row. Asking for the common
        // StoreComponent type lets both cases share this code.
        auto* cell = QethGames::Kiln::GetComponent<StoreComponent>(QethGames::Kiln::FindNode(bare, "Item"));
        ASSERT_NE(cell, nullptr);
        cell->Setup(c.id, 0);
        frame(1.0f / 60.0f);
        // Without this check two blank texts would pass as equal.
        EXPECT_NE(TextOf(listed, c.filled), "");
        EXPECT_EQ(TextOf(bare, c.filled), TextOf(listed, c.filled));
        EXPECT_EQ(lines(bare), lines(listed));
        // Clears both rows so that the next product starts with an empty scene.
        root->removeAllChildren();
    }
}

} // namespace
} // namespace Velmora::StoreScene

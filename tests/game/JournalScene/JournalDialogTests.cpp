// The journal's rows on the bundle's layouts: what each entry shows, the signed amounts, the texts that
// fall back to their keys, the dialog's list following the journal while open, the placeholder of an
// empty journal and the rows pooled across openings.
#include "game/JournalScene/LayerFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Journal/Journal.h"
#include "game/JournalScene/JournalSceneContext.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"
#include "tests/game/DialogSceneTest.h"
#include "tests/game/RefusedService.h"

namespace Velmora::JournalScene
{
namespace
{

using Velmora::Journal::Category;

// The category is not checked against the entry type, which lets the fallback test build
// mismatched entries with it.
std::unique_ptr<Journal::Entry> Named(Category category, const char* name, long long coins)
{
    return std::make_unique<Journal::EntryWithValueAndName>(category, Date{3, 1, 2024}, name, Coins(coins));
}

// Builds the chain a journal dialog needs for each test: the application context from the text
// service, the scene context from that and the journal, the layer factory from the scene context,
// and the dialog factory on top. Tests report to the journal and read the result from the dialog's
// nodes.
class JournalDialogTest : public Testing::DialogSceneTest
{
protected:
    void SetUp() override
    {
        DialogSceneTest::SetUp();
        application = std::make_shared<ApplicationContext>(services->text);
        context = std::make_shared<FullVersion::JournalSceneContext>(application, journal);
        layers = std::make_shared<LayerFactory>(context, loader);
        dialogs = std::make_shared<DialogFactory>(layers, presenter);
    }

    void TearDown() override
    {
        // Dialogs are closed and given a moment to go while the factories and contexts still
        // exist. The objects are then released in the reverse order of their creation, before the
        // base fixture takes its services down.
        presenter->ForceCloseAll();
        Run(0.1f);
        dialogs.reset();
        layers.reset();
        context.reset();
        application.reset();
        DialogSceneTest::TearDown();
    }

    void Report(std::unique_ptr<Journal::Entry> entry) { journal->GetList()->Report(std::move(entry)); }

    // The shown rows from top to bottom.
    std::vector<kiln::Node*> Rows(kiln::Node* dialog, const char* name = "JournalItem") const
    {
        // Walks the whole tree with a stack of its own. The visiting order says nothing about the
        // position on screen, so the matches are sorted afterwards.
        std::vector<kiln::Node*> rows;
        std::vector<kiln::Node*> open{dialog};
        while (!open.empty())
        {
            kiln::Node* node = open.back();
            open.pop_back();
            if (node->getName() == name && node->getParent() != nullptr)
                rows.push_back(node);
            for (kiln::Node* child : node->getChildren())
                open.push_back(child);
        }
        std::sort(rows.begin(), rows.end(),
                  [](kiln::Node* a, kiln::Node* b) {
                      // World y grows upwards, so the larger value is the higher row. World
                      // positions stay comparable even if the rows have different parents.
                      return a->convertToWorldSpace({0, 0}).y > b->convertToWorldSpace({0, 0}).y;
                  });
        return rows;
    }

    static std::string Label(const kiln::Node* row, const char* name)
    {
        const auto* text = dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(row, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    // Gives the plain amount without the journal's plus sign, so expected texts do not depend on
    // how the formatter groups digits. Inside the fixture this method hides the type of the same
    // name, hence Velmora::Coins in the tests.
    std::string Coins(long long amount) const
    {
        return services->text->ResolveCoinsFormatter()(Velmora::Coins(amount));
    }

    // Created with the fixture object, so it is ready before SetUp hands it to the scene context.
    std::shared_ptr<Journal::Journal> journal =
        std::make_shared<Journal::Journal>(std::vector<std::unique_ptr<Journal::Entry>>{});
    std::shared_ptr<ApplicationContext> application;
    std::shared_ptr<FullVersion::JournalSceneContext> context;
    std::shared_ptr<LayerFactory> layers;
    std::shared_ptr<DialogFactory> dialogs;
};

struct RowCase
{
    const char* name;
    // A plain function pointer: it takes only lambdas without captures whose return type is
    // exactly this one.
    std::unique_ptr<Journal::Entry> (*entry)();
    int kind;
    std::string message;
    long long value;
};

TEST_F(JournalDialogTest, EachEntryGivesItsRowsKindMessageAndAmount)
{
    const Date day{3, 1, 2024};
    // Static, so the lambdas can use it without capturing; with a capture they would no longer
    // convert to the function pointer.
    static const Date kDay{3, 1, 2024};
    (void)day;
    // The amount decides an event's kind: -500 and 0 give 8, 200 gives 9. Names without a text
    // leave the message empty but keep kind and amount. The reward shows 0 although its entry
    // holds 300.
    const std::vector<RowCase> cases{
        {"daily bonus",
         [] {
             // Spelled as a pointer to the base class, because make_unique of the derived entry
             // would give the lambda another return type.
             return std::unique_ptr<Journal::Entry>(new Journal::DailyBonusEntry(kDay, Velmora::Coins(1000)));
         },
         7, "You collected the daily bonus.", 1000},
        {"a costly event", [] { return Named(Category::Event, "NoSuchEvent", -500); }, 8, "", -500},
        {"an event of nothing", [] { return Named(Category::Event, "NoSuchEvent", 0); }, 8, "", 0},
        {"a paying event", [] { return Named(Category::Event, "NoSuchEvent", 200); }, 9, "", 200},
        {"a saved reward", [] { return Named(Category::Reward, "NoSuchReward", 300); }, 7, "", 0},
        {"an achievement", [] { return Named(Category::Achievement, "Ach1", 50); }, 11,
         "Achievement reached: Ach1", 50},
        {"a lost vehicle",
         [] {
             return std::unique_ptr<Journal::Entry>(
                 new Journal::ItemLostEntry(kDay, DependencyCategory::Transport));
         },
         1, "You no longer have your vehicle.", 0},
        {"a lost tower",
         [] {
             return std::unique_ptr<Journal::Entry>(
                 new Journal::ItemLostEntry(kDay, DependencyCategory::TowerItem));
         },
         6, "You lost your tower.", 0},
        {"a replaced vehicle", [] { return std::make_unique<Journal::Entry>(Category::TransportSold, kDay); },
         1, "You sold your vehicle and bought another.", 0},
        {"a birthday", [] { return std::unique_ptr<Journal::Entry>(new Journal::AgeEntry(kDay, 11)); }, 10,
         "11 years left", 0},
        {"a finished school",
         [] {
             return std::unique_ptr<Journal::Entry>(new Journal::EducationCompletedEntry(kDay, "Education1"));
         },
         5, "You finished primary school.", 0},
    };
    for (const RowCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        // The entry is destroyed at the end of this statement, so nothing read from the item below
        // may point into it.
        const Item item = application->composer->Compose(*row.entry());
        EXPECT_EQ(item.kind, row.kind);
        EXPECT_EQ(item.message, row.message);
        EXPECT_EQ(RawCoins(item.value), row.value);
    }

    const Item fired = application->composer->ComposeJobLost(Journal::InventoryCategorySet::FromBits(0b100));
    EXPECT_EQ(fired.kind, 6);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The whole message is printed if it fails.
    EXPECT_EQ(fired.message.rfind("You lost your job", 0), 0u) << fired.message;
}

// The category and the actual type of an entry can disagree, and a cast chosen by category alone
// would then read members that are not there. Both a category out of range and a mismatch have to
// end in the same neutral row.
TEST_F(JournalDialogTest, AnEntryOfAnUnknownCategoryOrOfTheWrongTypeForItsCategoryIsTheFallbackRow)
{
    static const Date kDay{3, 1, 2024};
    const struct
    {
        const char* name;
        std::unique_ptr<Journal::Entry> (*entry)();
    } cases[] = {
        {"a category past the last", [] { return std::make_unique<Journal::Entry>(Category(9), kDay); }},
        {"a negative category", [] { return std::make_unique<Journal::Entry>(Category(-1), kDay); }},
        {"a named entry past the last", [] { return Named(Category(12), "Ach1", 50); }},
        {"a named entry of a lost item", [] { return Named(Category::ItemLost, "Home1", 0); }},
        {"a named daily bonus", [] { return Named(Category::DailyBonus, "DailyBonus1", 1000); }},
        {"a named birthday", [] { return Named(Category::Age, "Age", 30); }},
        {"a bare event", [] { return std::make_unique<Journal::Entry>(Category::Event, kDay); }},
        {"a bare achievement", [] { return std::make_unique<Journal::Entry>(Category::Achievement, kDay); }},
        {"a bare education",
         [] { return std::make_unique<Journal::Entry>(Category::EducationCompleted, kDay); }},
        {"a bare job loss", [] { return std::make_unique<Journal::Entry>(Category::JobLost, kDay); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Item item = application->composer->Compose(*c.entry());
        // The amount is 0 even for the named daily bonus, whose entry holds 1000: nothing is taken
        // from a mismatched entry.
        EXPECT_EQ(item.kind, 7);
        EXPECT_EQ(item.message, "");
        EXPECT_EQ(RawCoins(item.value), 0);
    }
}

TEST_F(JournalDialogTest, ThePremiumEducationShowsTheTextOfItsMiniGamesCourse)
{
    // The course name is looked up in two steps: the education dictionary gives an alias, and the
    // alias is the key among the journal's education texts.
    const std::string_view alias = Text::Find(*services->text->GetEducationDictionary(), "PremiumEducation1");
    ASSERT_FALSE(alias.empty());
    const Text::TextDictionary texts = services->text->GetLocalization()->GetMap("Journal.Education");
    const Item item = application->composer->ComposeEducation("PremiumEducation1");
    EXPECT_EQ(item.message, std::string(Text::Find(texts, alias)));
    // Needed beside the comparison above, which would also hold if both texts were empty.
    EXPECT_NE(item.message, "");
    EXPECT_EQ(application->composer->ComposeEducation("NoSuchEducation").message, "");
}

TEST_F(JournalDialogTest, AmountsAboveZeroAreSignedAndMissingTextsShowTheirKeys)
{
    // The plus is put in front of the plain text only above zero. Zero stays bare, and a negative
    // amount keeps the form the plain formatter gives it.
    EXPECT_EQ(application->coinsFormatter(Velmora::Coins(1000)), "+" + Coins(1000));
    EXPECT_EQ(application->coinsFormatter(Velmora::Coins(1)), "+" + Coins(1));
    EXPECT_EQ(application->coinsFormatter(Velmora::Coins(0)), Coins(0));
    EXPECT_EQ(application->coinsFormatter(Velmora::Coins(-500)), Coins(-500));

    services->text->GetLocalization()->Clear();
    // With the texts cleared, the fixed messages fall back to their keys, while an education
    // without a text stays empty.
    const ApplicationContext bare(services->text);
    EXPECT_EQ(bare.composer->ComposeTransportSold().message, "Journal.Transport");
    EXPECT_EQ(bare.composer->ComposeDailyBonus(Velmora::Coins(5)).message, "Journal.DailyBonus");
    EXPECT_EQ(bare.composer->ComposeEducation("Education1").message, "");

    // Even without a text service the context can be built: messages are empty and amounts are
    // still signed.
    const ApplicationContext none(nullptr);
    EXPECT_EQ(none.composer->ComposeAge(3).message, "");
    EXPECT_EQ(none.coinsFormatter(Velmora::Coins(7)), "+7");
}

TEST_F(JournalDialogTest, TheDialogListsTheJournalNewestFirstAndFollowsItWhileOpen)
{
    // Reported oldest first, as in play, because each report goes to the front of the list.
    Report(std::unique_ptr<Journal::Entry>(new Journal::AgeEntry(Date{3, 1, 2024}, 40)));
    Report(
        std::unique_ptr<Journal::Entry>(new Journal::DailyBonusEntry(Date{4, 1, 2024}, Velmora::Coins(250))));
    Scene::PresentableNode* dialog = dialogs->Create();
    ASSERT_NE(dialog, nullptr);
    // Lets the dialog open and lay out its rows, whose world positions Rows needs for sorting.
    Run(0.5f);
    std::vector<kiln::Node*> rows = Rows(dialog);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Label(rows[0], "MsgLabel"), "You collected the daily bonus.");
    EXPECT_EQ(Label(rows[0], "ValueLabel"), "+" + Coins(250));
    // The label is checked for visibility as well as text, since a hidden label could still hold
    // an amount.
    EXPECT_TRUE(QethGames::Kiln::FindNode(rows[0], "ValueLabel")->isVisible());
    EXPECT_EQ(Label(rows[1], "MsgLabel"), "40 years left");
    EXPECT_FALSE(QethGames::Kiln::FindNode(rows[1], "ValueLabel")->isVisible()) << "no amount, no label";

    // The dialog is still open here, so the new row can only come from following the list.
    Report(Named(Category::Achievement, "Ach1", 75));
    Run(0.2f);
    rows = Rows(dialog);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Label(rows[0], "MsgLabel"), "Achievement reached: Ach1");
    // The cleaner's cut on the first day of a month takes the oldest rows away.
    journal->GetList()->RemoveExpired(Date{3, 1, 2024});
    Run(0.2f);
    rows = Rows(dialog);
    // The achievement stays although its date equals the limit. The cut works from the oldest end
    // and goes no further than the bonus dated {4, 1, 2024}, so only the birthday is taken.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Label(rows[1], "MsgLabel"), "You collected the daily bonus.");

    // Closing takes time, and the checks on open dialogs and pooled rows hold only after it has
    // finished.
    Press(dialog, "CloseButton");
    Run(0.8f);
    EXPECT_TRUE(presenter->GetOpenDialogs().empty());
    EXPECT_GE(application->rowCache->GetPooledCount(), 2u) << "closed rows go back to the pool";

    // Taken before the second opening, as the later count means something only against this one.
    const std::size_t pooled = application->rowCache->GetPooledCount();
    Scene::PresentableNode* again = dialogs->Create();
    ASSERT_NE(again, nullptr);
    Run(0.3f);
    EXPECT_EQ(Rows(again).size(), 2u);
    EXPECT_LT(application->rowCache->GetPooledCount(), pooled) << "the next opening takes pooled rows";
}

TEST_F(JournalDialogTest, TheRowsAndTheirScreenRefuseAMissingServiceByName)
{
    // Each call leaves out one dependency and is paired with the name the refusal must give. The
    // layer factory without a context is refused as "journal list", the name of what it needs from
    // there.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"application", [this] { (void)FullVersion::JournalSceneContext(nullptr, journal); }},
        {"journal", [this] { (void)FullVersion::JournalSceneContext(application, nullptr); }},
        {"journal list", [this] { (void)LayerFactory(nullptr, loader); }},
        {"application", [this] { (void)BindItemsLoader(nullptr, loader); }},
    };
    for (const auto& [service, build] : cases)
        Velmora::Testing::ExpectRefused(build, "JournalScene", service);
}

TEST_F(JournalDialogTest, AnEmptyJournalShowsThePlaceholderAlone)
{
    Scene::PresentableNode* dialog = dialogs->Create();
    ASSERT_NE(dialog, nullptr);
    Run(0.3f);
    // The placeholder must replace the rows, so the absence of item rows is checked along with its
    // single appearance.
    EXPECT_TRUE(Rows(dialog).empty());
    ASSERT_EQ(Rows(dialog, "JournalPlaceholder").size(), 1u);
    EXPECT_EQ(
        Label(Rows(dialog, "JournalPlaceholder")[0], "MsgLabel"),
        "Nothing noted in the last three months. Lost belongings and jobs, daily bonuses, finished studies "
        "and birthdays are written here.");
}

// The row is built by hand with a message label only, as a layout without the amount label would
// give it.
TEST_F(JournalDialogTest, ARowWithoutAValueLabelStillShowsItsMessage)
{
    kiln::ui::Widget* row = kiln::ui::Widget::create();
    kiln::ui::Text* message = kiln::ui::Text::create();
    message->setName("MsgLabel");
    row->addChild(message);
    root->addChild(row);
    ItemComponent* component = ItemComponent::Create();
    ASSERT_NE(component, nullptr);
    row->addComponent(component);
    // Called by hand once the label is in the row and the component is attached, before anything
    // is set.
    component->OnLoad();
    EXPECT_EQ(component->GetValueLabel(), nullptr);
    // The amount of 10 has no label to go to; setting it must neither fail nor keep the message
    // from showing.
    component->Set(Item{7, "Bonus", Velmora::Coins(10)});
    EXPECT_EQ(message->getString(), "Bonus");
    row->removeFromParent();
}

} // namespace
} // namespace Velmora::JournalScene

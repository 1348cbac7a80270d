/*
 * Checks how the items scene's context is built from the game-wide services and what it answers
 * afterwards. The fixture sets up a temporary resource folder and a set of services, and its tests
 * construct the scene context from them, then compare id lists and atlases with the balance tables
 * the services hold. Those tables must be in place before the context is made, because its
 * constructor refuses services that lack a needed part. The job page split and the empty cache are
 * tested without the fixture, as they need no services.
 */
#include "game/ItemsScene/ApplicationContext.h"

#include "engine/platform/FileUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/Install.h"
#include "game/ItemsScene/Settings.h"
#include "game/Kiln/NodeCache.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::ItemsScene
{
namespace
{

// A null list reads as an empty one, because GetIds returns null for some sections. Callers can
// therefore compare sizes or loop without a check of their own.
std::vector<std::string> Texts(const std::shared_ptr<const IdList>& list)
{
    std::vector<std::string> out;
    for (int i = 0; list && i < list->GetCount(); ++i)
        out.emplace_back(list->Get(i));
    return out;
}

TEST(ItemsJobPages, EachPageRunsUpToTheFirstJobOfAHigherGroup)
{
    // The two vectors run in parallel: index 5 is job "f" with group 5. Groups 4 and 8 are absent,
    // which gives one empty page and a jump at the end.
    const std::vector<std::string_view> ids{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    const std::vector<int> groups{1, 1, 2, 3, 3, 5, 6, 7, 9};
    const std::array<std::vector<std::string_view>, 7> pages = SplitJobPages(ids, groups);
    using V = std::vector<std::string_view>;
    EXPECT_EQ(pages[0], (V{"a", "b"}));
    EXPECT_EQ(pages[1], (V{"c"}));
    EXPECT_EQ(pages[2], (V{"d", "e"}));
    // No job of group 4: its page is empty and group 5 waits for page 5.
    EXPECT_EQ(pages[3], V{});
    EXPECT_EQ(pages[4], (V{"f"}));
    EXPECT_EQ(pages[5], (V{"g"}));
    // The last page takes the rest, a group beyond 7 too.
    EXPECT_EQ(pages[6], (V{"h", "i"}));
}

// Gives each test its own folder and services, so a test may swap or reset parts of them without
// touching the next one.
class ItemsApplicationContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text file is written and the resource root moved before the FileUtils instance is
        // dropped, so an instance created later finds the new root already set.
        bundle.write("Localization/en/texts.json", R"({"PluralNounFormat": "$0 $1"})");
        platform::filesystem::setResourceRoot(bundle.path());
        kiln::FileUtils::destroyInstance();
        auto tables = std::make_shared<SettingsContext>();
        tables->balance = std::make_shared<Velmora::Settings::Balance>(Velmora::Settings::kBuiltIn);
        // The library is built from the balance tables and must come after them. The towers are
        // dereferenced without being assigned here, so this relies on a new SettingsContext
        // already having them.
        tables->library = std::make_shared<Velmora::Settings::Library>(*tables->balance, *tables->towers);
        services = std::make_shared<Velmora::ApplicationContext>(tables, nullptr);
        services->text = std::make_shared<Velmora::TextContext>(
            tables, std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"en"}));
    }
    void TearDown() override
    {
        // Drops the instance used with the temporary folder, so that it does not live on into the
        // next test.
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    // Declared first and so destroyed last: the folder outlives the services, and it still exists
    // while TearDown runs.
    kiln::testing::TempFolder bundle;
    std::shared_ptr<Velmora::ApplicationContext> services;
};

TEST_F(ItemsApplicationContextTest, SectionsGetTheirIdsInTableOrderAndTheirAtlases)
{
    // Unqualified, the name means the scene's context; the game-wide type of the same name is
    // written with Velmora:: in front.
    const ApplicationContext context(services);
    const Velmora::Settings::Balance& balance = *services->settings->balance;
    for (int k = 0; k < kSectionCount; ++k)
    {
        // Slot k belongs to the section with enum value k, which is what lets a section be cast to
        // an index.
        EXPECT_EQ(context.ids[static_cast<std::size_t>(k)].section, static_cast<Section>(k));
        EXPECT_EQ(context.dialogAtlases[static_cast<std::size_t>(k)].value, nullptr);
    }
    const std::vector<std::string> food = Texts(context.GetIds(Section::Food));
    // An assertion rather than an expectation, since front() on an empty vector is undefined.
    ASSERT_EQ(food.size(), balance.InventoryItems[2].Items.size());
    EXPECT_EQ(food.front(), balance.InventoryItems[2].Items.front().Id);
    EXPECT_EQ(Texts(context.GetIds(Section::Health)).size(), balance.WelfareItems[0].Items.size());
    EXPECT_EQ(Texts(context.GetIds(Section::Happiness)).size(), balance.WelfareItems[1].Items.size());
    EXPECT_EQ(Texts(context.GetIds(Section::Education)).size(), balance.Educations.size());
    // These sections answer null, not an empty list, so callers have to tell the two apart.
    for (Section none : {Section::TowerItem, Section::Investition, Section::Garage})
        EXPECT_EQ(context.GetIds(none), nullptr);

    // The seven pages hold every job once, in table order.
    std::vector<std::string> jobs;
    // Pages count from 1 here, while the array returned by SplitJobPages starts at index 0.
    for (int page = 1; page <= 7; ++page)
        for (const std::string& id : Texts(context.GetIds(ToJobSection(page))))
            jobs.push_back(id);
    ASSERT_EQ(jobs.size(), balance.Jobs.size());
    EXPECT_EQ(jobs.front(), "Job1.1");
    EXPECT_EQ(Texts(context.GetIds(Section::Job1)).front(), "Job1.1");

    // A food id asks the food sheet for "Food/<id>.png", the frame the bundle draws; an id without section
    // has no atlas.
    auto* atlas = dynamic_cast<Kiln::SpriteAtlasFormatDecorator*>(context.GetRowAtlas("Food3").get());
    // The cast yields null both for a missing atlas and for one of another type, so the test has
    // to stop here before the pointer is used.
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Format("Food3"), "Food/Food3.png");
    EXPECT_EQ(context.GetRowAtlas("Nothing"), nullptr);
    EXPECT_EQ(context.GetDialogAtlas("Nothing"), nullptr);
    // No section has a dialog atlas of its own: a dialog shows the row's icon.
    EXPECT_EQ(context.GetDialogAtlas("Food3"), context.GetRowAtlas("Food3"));
    EXPECT_NE(context.settings, nullptr);
    EXPECT_NE(context.texts, nullptr);
}

TEST_F(ItemsApplicationContextTest, APremiumRowAndADialogTakeTheirSectionsOwnAtlasWhereItHasOne)
{
    // Not const, because the test replaces atlases in the finished context.
    ApplicationContext context(services);
    const auto education = static_cast<std::size_t>(Section::Education);
    const std::shared_ptr<QethGames::Kiln::ISpriteAtlas> icons = context.iconAtlases[education].value;
    // The checks below mean something only if this id really is premium; an ordinary id would get
    // the icon atlas anyway.
    ASSERT_TRUE(context.settings->IsPremium("PremiumEducation1"));
    EXPECT_EQ(context.GetRowAtlas("PremiumEducation1"), icons);

    // The decorators wrap no atlas. That is enough here, as they are only compared by pointer and
    // never asked for a sprite.
    auto premium = std::make_shared<Kiln::SpriteAtlasFormatDecorator>("Premium$0.png", nullptr);
    auto dialog = std::make_shared<Kiln::SpriteAtlasFormatDecorator>("Dialog$0.png", nullptr);
    // The getters look at these slots on each call, so a replaced value shows in the next answer
    // without building a new context.
    context.premiumAtlases[education].value = premium;
    context.dialogAtlases[education].value = dialog;
    EXPECT_EQ(context.GetRowAtlas("PremiumEducation1"), premium);
    EXPECT_EQ(context.GetRowAtlas("Education1"), icons) << "an ordinary course keeps the icon atlas";
    EXPECT_EQ(context.GetDialogAtlas("Education1"), dialog);
}

TEST_F(ItemsApplicationContextTest, MissingServicesTablesOrTextsAreRefusedByName)
{
    // Turns the outcome into text: the message of the refusal, or a marker if construction
    // succeeds. An exception of another type is not caught and fails the test.
    const auto refusal = [](const std::shared_ptr<Velmora::ApplicationContext>& given)
    {
        try
        {
            const ApplicationContext context(given);
        }
        catch (const FullVersion::MissingService& missing)
        {
            return std::string(missing.what());
        }
        return std::string("<accepted>");
    };
    // Builds the expected message from the same exception type, so the test depends on the
    // service's name and not on the wording around it.
    const auto expected = [](const char* service)
    { return std::string(FullVersion::MissingService("ItemsScene", service).what()); };
    EXPECT_EQ(refusal(nullptr), expected("application services"));

    const std::shared_ptr<SettingsContext> tables = services->settings;
    // A copy of the context, so resetting its library leaves the original tables complete for the
    // other cases.
    auto noLibrary = std::make_shared<SettingsContext>(*tables);
    noLibrary->library.reset();
    const std::shared_ptr<Velmora::TextContext> texts = services->text;
    // Each case takes one thing away; the next puts it back.
    const struct
    {
        const char* service;
        std::function<void()> drop;
    } cases[] = {
        {"tables", [&] { services->settings.reset(); }},
        {"texts", [&] { services->text.reset(); }},
        {"library", [&] { services->settings = noLibrary; }},
    };
    for (const auto& c : cases)
    {
        c.drop();
        EXPECT_EQ(refusal(services), expected(c.service));
        // Both are put back whichever one was dropped. The local pointers keep the originals alive
        // while the services hold none.
        services->settings = tables;
        services->text = texts;
    }
    // Shows that the restored services are accepted, so each refusal above came from the one part
    // taken away.
    EXPECT_EQ(refusal(services), "<accepted>");
}

TEST(ItemsCache, StartsWithAnEmptyLinePool)
{
    const Cache cache;
    ASSERT_NE(cache.requirementLines, nullptr);
    EXPECT_EQ(cache.requirementLines->GetPooledCount(), 0u);
    // Ties index 17 to the garage section; inserting or reordering sections before it makes this
    // check fail.
    EXPECT_EQ(cache.iconAtlases[17].section, Section::Garage);
}

} // namespace
} // namespace Velmora::ItemsScene

/*
 * Checks which wish is current for each kind, and what the current wishes do to the debuff and to
 * happiness. A test fills the wishes table through Build, which then creates the Context over the
 * fixture's settings and game. From there it changes property levels, the job or the education,
 * and reads the effect back from the Library. Build has to run before context is used. The last
 * tests cover refused constructor arguments and the mapping between categories and kinds.
 */
#include "game/WishesSystem/Wishes.h"

#include "game/Game/Context.h"
#include "game/Game/IEducation.h"
#include "game/Game/IJob.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/Settings.h"
#include "game/Settings/SettingsContext.h"
#include "game/Settings/Wishes.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/Game/DomainTestSupport.h"
#include "tests/game/Game/RefusalChecks.h"

#include <gtest/gtest.h>

namespace Velmora::WishesSystem
{
namespace
{

struct Watch : QethGames::Utils::IValueHandler
{
    void OnValueChanged() override { ++calls; }
    int calls = 0;
};

struct WishesTest : ::testing::Test
{
    // Ages are relative to the test character's.
    void Build(std::vector<Settings::Wishes::PropertyWish> properties,
               std::vector<Settings::Wishes::EducationWish> educations = {})
    {
        // The table is replaced before the Context is made, because the Context takes its wishes
        // from these settings. The context pointer is null until Build has run.
        fixture.settings->wishes =
            std::make_shared<Settings::Wishes>(std::move(properties), std::move(educations));
        context = std::make_unique<Context>(fixture.settings, fixture.game);
    }
    int Age() const { return fixture.game->lifeTime->GetAge(); }
    void SetLevel(PropertyCategory category, Level level)
    {
        fixture.game->propertyManager->OnChanged(category, level);
    }

    Events::Testing::GameFixture fixture;
    // Declared after the fixture so that it is destroyed first, while the settings and the game
    // are still there.
    std::unique_ptr<Context> context;
};

TEST_F(WishesTest, CurrentWishPerKindFollowsAgeAndLevel)
{
    const int age = Age();
    // In each row the second value is the debuff, the fourth the age and the fifth the level that
    // fulfils the wish. At level 0 Accommodation1 is current: its age is met and level 1 is not
    // reached. Level 1 ends it, and Accommodation2 still needs two more years, so the kind has no
    // wish.
    Build({{"Accommodation1", 2, 3, age, 1, 0},
           {"Accommodation2", 2, 3, age + 2, 2, 0},
           {"Marital1", 2, 0, age + 1, 1, 0},
           {"Transport1", 2, 1, 0, 9, 0}});
    const Library& library = *context->GetLibrary();
    ASSERT_EQ(library.GetEntries().size(), 3u) << "a category without a kind is left out";
    SetLevel(PropertyCategory::Accommodation, Level{0, 0});
    SetLevel(PropertyCategory::Marital, Level{0, 0});
    // FindFulfilled returns the wish whose conditions to appear are met but whose goal is not
    // reached yet, or null if the kind has none.
    ASSERT_NE(library.FindFulfilled(0), nullptr);
    EXPECT_EQ(library.FindFulfilled(0)->name, "Accommodation1");
    EXPECT_EQ(library.FindFulfilled(1), nullptr) << "too young";
    EXPECT_EQ(library.Get(), 2.0);

    SetLevel(PropertyCategory::Accommodation, Level{1, 0});
    EXPECT_EQ(library.FindFulfilled(0), nullptr) << "reached, and too young for the next";
    // With no current wish the debuff is absent rather than 0, and happiness stays at 1.0.
    EXPECT_FALSE(library.GetDebuff().has_value());
    EXPECT_EQ(library.Get(), 1.0);
}

TEST_F(WishesTest, TheDebuffNotifiesOnlyWhenItChanges)
{
    const int age = Age();
    Build(
        {{"Accommodation1", 2, 3, age, 1, 0}, {"Marital1", 2, 0, age, 1, 0}, {"Marital2", 2, 0, age, 2, 0}});
    SetLevel(PropertyCategory::Accommodation, Level{0, 0});
    SetLevel(PropertyCategory::Marital, Level{0, 0});
    Library& library = *context->GetLibrary();
    Watch watch;
    // Added after the starting levels are set, so calls counts only the changes that follow. The
    // sum starts at 2 + 2 = 4.
    library.AddHandler(&watch);
    EXPECT_EQ(library.GetDebuff(), 4);
    // Marital1 reached, Marital2 takes its place: the sum stays, nobody is told.
    SetLevel(PropertyCategory::Marital, Level{1, 0});
    EXPECT_EQ(library.FindFulfilled(1)->name, "Marital2");
    EXPECT_EQ(watch.calls, 0);
    // Marital has no wish beyond level 2, so its 2 drops out of the sum and the handler hears of
    // it once.
    SetLevel(PropertyCategory::Marital, Level{2, 0});
    EXPECT_EQ(library.GetDebuff(), 2);
    EXPECT_EQ(watch.calls, 1);
    // Transport has no wishes.
    SetLevel(PropertyCategory::Transport, Level{5, 0});
    EXPECT_EQ(watch.calls, 1);
    // The library belongs to the fixture and outlives the local watch, so the handler must come
    // off before the test body ends.
    library.RemoveHandler(&watch);
}

TEST_F(WishesTest, EducationWishesNeedTheJobAndAnUnstartedEducation)
{
    const auto* known = fixture.game->settings->FindJob("Job1.2");
    ASSERT_NE(known, nullptr);
    // Both valid wishes ask for Job1.2, and the earlier entry wins while its education is
    // unstarted. Starting EduX ends Education1, so Education2 takes over and the debuff goes from
    // 0 to 2.
    Build({}, {{"Education1", 0, "Job1.2", "EduX"},
               {"Education2", 2, "Job1.2", "EduY"},
               {"Missing", 2, "Job9.9", "E"}});
    const Library& library = *context->GetLibrary();
    EXPECT_EQ(library.GetEntries().size(), 2u) << "an unknown job leaves its wish out";
    fixture.game->job->RemoveAll();
    SetLevel(PropertyCategory::Job, Level{0, 0});
    EXPECT_EQ(library.FindFulfilled(3), nullptr);

    fixture.game->job->Set(*fixture.game->settings->FindJob("Job1.1"));
    EXPECT_EQ(library.FindFulfilled(3), nullptr) << "a lower job";
    fixture.game->job->Set(*known);
    ASSERT_NE(library.FindFulfilled(3), nullptr);
    EXPECT_EQ(library.FindFulfilled(3)->name, "Education1");
    EXPECT_EQ(library.GetDebuff(), 0);
    EXPECT_EQ(library.Get(), 1.0) << "a debuff of 0 leaves happiness alone";

    fixture.game->education->Start(Game::Testing::MakeEducation("EduX", 12, 1));
    EXPECT_EQ(library.FindFulfilled(3)->name, "Education2");
    EXPECT_EQ(library.Get(), 2.0);
    EXPECT_EQ(library.GetFulfilled().size(), 1u);
}

TEST_F(WishesTest, AMissingTableLibraryOrGameIsRefusedNamingIt)
{
    using Velmora::Testing::EditedTables;
    const auto noLibrary =
        EditedTables(*fixture.settings, [](SettingsContext& tables) { tables.library = nullptr; });
    const auto noWishes =
        EditedTables(*fixture.settings, [](SettingsContext& tables) { tables.wishes = nullptr; });
    // Each case leaves out one dependency and expects the message to name it. The two edited
    // tables lack a single member each, so the other checks have nothing to object to.
    Velmora::Testing::ExpectRefusals({
        {"WishesSystem::Context requires the tables", [this] { (void)Context(nullptr, fixture.game); }},
        {"WishesSystem::Context requires the game model",
         [this] { (void)Context(fixture.settings, nullptr); }},
        {"WishesSystem::Context requires the item library",
         [noLibrary, this] { (void)Context(noLibrary, fixture.game); }},
        {"WishesSystem::Context requires the wishes table",
         [noWishes, this] { (void)Context(noWishes, fixture.game); }},
    });
}

TEST(WishesKinds, CategoriesAndKindsMapBothWays)
{
    for (int kind = 0; kind < kKindCount; ++kind)
        EXPECT_EQ(IndexOfCategory(CategoryOfIndex(kind)), kind);
    // These categories have no kind, which is why a Transport wish never becomes an entry in the
    // library.
    EXPECT_FALSE(IndexOfCategory(PropertyCategory::Transport));
    EXPECT_FALSE(IndexOfCategory(PropertyCategory::Investition));
}

} // namespace
} // namespace Velmora::WishesSystem

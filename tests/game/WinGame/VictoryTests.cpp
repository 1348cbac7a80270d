/*
 * Checks that a victory is remembered through a save and reported only when it is first presented.
 * A Context works on a State it shares with the caller: MarkPresented sets the flag there,
 * MakeDocument writes the State out and State::Load reads it back, so a Context over a loaded
 * State plays the part of a game opened again.
 */
#include "game/WinGame/Victory.h"

#include "game/Storage/Storage.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velmora::WinGame
{
namespace
{

TEST(Victory, PresentedOnceAndRemembered)
{
    auto state = std::make_shared<State>();
    {
        Context context(state);
        EXPECT_FALSE(context.IsPresented());
        EXPECT_EQ(Storage::ReadBool(Storage::Get(Storage::MakeDocument(*state), "WinGameWasPresented")),
                  false);
        context.MarkPresented();
        EXPECT_TRUE(context.IsPresented());
    }
    const kiln::ValueMap saved = Storage::MakeDocument(*state);
    const Context reopened(State::Load(saved));
    EXPECT_TRUE(reopened.IsPresented());
}

TEST(Victory, UnreadableFlagsReadAsNotPresented)
{
    // Absent, a container, and a zero; any text reads as true, as older versions wrote it.
    std::vector<kiln::ValueMap> cases(3);
    cases[1]["WinGameWasPresented"] = kiln::Value(kiln::ValueMap{});
    cases[2]["WinGameWasPresented"] = kiln::Value(0);
    for (const auto& dictionary : cases)
    {
        const auto state = State::Load(dictionary);
        const Context context(state);
        EXPECT_FALSE(context.IsPresented());
        // Whatever unreadable value was loaded, the document written afterwards holds a plain
        // false.
        EXPECT_EQ(Storage::ReadBool(Storage::Get(Storage::MakeDocument(*state), "WinGameWasPresented")),
                  false);
    }
    EXPECT_TRUE(Context(State::Load({{"WinGameWasPresented", kiln::Value("yes")}})).IsPresented());
}

TEST(Victory, TheVictoryIsReportedOnceWhenFirstPresentedAndNeverForAGameWonBefore)
{
    auto state = std::make_shared<State>();
    int reports = 0;
    {
        Context context(state);
        context.MarkPresented(); // no reporter yet: nothing to tell
        EXPECT_TRUE(context.IsPresented());
    }
    // The first block marked the game as won without a reporter, and a marked game is not reported
    // later. Clearing the flag by hand gives the second block a fresh victory, so its two marks
    // bring the count to 1.
    state->presented = false;
    {
        Context context(state);
        context.SetVictoryReporter([&reports] { ++reports; });
        context.MarkPresented();
        context.MarkPresented();
        EXPECT_EQ(reports, 1) << "once per play-through";
    }
    Context reopened(State::Load(Storage::MakeDocument(*state)));
    reopened.SetVictoryReporter([&reports] { ++reports; });
    reopened.MarkPresented();
    EXPECT_EQ(reports, 1) << "a game won before is not won again";
}

} // namespace
} // namespace Velmora::WinGame

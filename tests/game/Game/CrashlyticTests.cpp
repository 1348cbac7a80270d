/*
 * Takes the instance's address during static initialisation and again in the test, and expects one
 * object that accepts calls.
 */
#include "game/Game/Crashlytic.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

// Reached during static initialisation, before main.
Velmora::Test::ICrashlytic* const s_early = &Velmora::Test::Crashlytic::Instance();

TEST(CrashlyticTest, OneObjectUsableFromStaticInitialisationThatNeverNeedsDestroying)
{
    // A trivial destructor runs no code at exit, so static destruction order cannot matter.
    static_assert(std::is_trivially_destructible_v<Velmora::Test::Crashlytic>);
    Velmora::Test::ICrashlytic& instance = Velmora::Test::Crashlytic::Instance();
    EXPECT_EQ(&instance, s_early);
    instance.Register(&instance);
    instance.Log("Item.Car1");
    instance.Notify();
    EXPECT_EQ(&Velmora::Test::Crashlytic::Instance(), &instance);
}

} // namespace

/*
 * Checks how the ad switches and activation times are written to a key-value document and read
 * back. Save adds its keys to a map the caller passes in and leaves unset values out; Load builds
 * a new state from such a map. A damaged field normally falls back to its default by itself, but
 * an interstitial switch holding a list or a map makes Load return null for the whole record.
 */
#include "game/Ads/State.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/Storage/Storage.h"

namespace Velmora::Ads
{
namespace
{

TEST(AdsState, FreshRecordWritesOnlyTheVideoSwitch)
{
    const auto state = State::Load({});
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->interstitialDisabled);
    EXPECT_FALSE(state->videoDisabled);
    EXPECT_FALSE(state->interstitialActivation);
    kiln::ValueMap document;
    state->Save(document);
    // Only the video switch is written while false. The interstitial switch at false and the unset
    // times leave no key behind.
    ASSERT_EQ(document.size(), 1u);
    EXPECT_EQ(document["VideoDisabledKey"].getType(), kiln::Value::Bool);
    EXPECT_FALSE(document["VideoDisabledKey"].asBool());
}

TEST(AdsState, RoundTripKeepsSwitchesAndTimes)
{
    State state;
    state.interstitialDisabled = true;
    state.videoDisabled = true;
    state.speedUpLastActivation = 10.5;
    state.coinsLastActivation = 20.0;
    state.interstitialVideoActivation = 30.0;
    // Needs the full precision of a double: near 1.7 billion neighbouring floats are 128 apart, so
    // a float on the way would lose the .25.
    state.interstitialActivation = 1700000000.25;
    state.interstitialDuration = 180.0;
    kiln::ValueMap document;
    state.Save(document);
    const auto loaded = State::Load(document);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->interstitialDisabled);
    EXPECT_TRUE(loaded->videoDisabled);
    // The times are optional, so these comparisons also fail when a value was not loaded at all.
    EXPECT_EQ(loaded->speedUpLastActivation, 10.5);
    EXPECT_EQ(loaded->coinsLastActivation, 20.0);
    EXPECT_EQ(loaded->interstitialVideoActivation, 30.0);
    EXPECT_EQ(loaded->interstitialActivation, 1700000000.25);
    EXPECT_EQ(loaded->interstitialDuration, 180.0);
}

TEST(AdsState, EnablingAdsDropsTheKeyInsteadOfWritingFalse)
{
    kiln::ValueMap record{{"InterstitialDisabled", kiln::Value(true)}};
    auto state = State::Load(record);
    ASSERT_NE(state, nullptr);
    state->interstitialDisabled = false;
    kiln::ValueMap document;
    state->Save(document);
    // A missing key loads as enabled, as the fresh record shows, so leaving it out stores the same
    // state.
    EXPECT_EQ(document.find("InterstitialDisabled"), document.end());
}

TEST(AdsState, InterstitialSwitchKinds)
{
    struct Case
    {
        kiln::Value stored;
        bool loads;
        bool disabled;
    };
    // Numbers count by being zero or not, while a string means disabled whatever it says, even
    // "no". A list or a map cannot be read as a switch and rejects the record.
    const Case cases[] = {
        {kiln::Value(false), true, false},
        {kiln::Value(1), true, true},
        {kiln::Value(0), true, false},
        {kiln::Value(std::string("no")), true, true},
        {kiln::Value(std::string()), true, true},
        {kiln::Value(kiln::ValueVector{}), false, false},
        {kiln::Value(kiln::ValueMap{}), false, false},
    };
    for (const Case& entry : cases)
    {
        // The other two keys are valid in every case, so a null result can only come from the
        // interstitial switch.
        kiln::ValueMap record{{"InterstitialDisabled", entry.stored},
                              {"VideoDisabledKey", kiln::Value(true)},
                              {"InterstitialDurationTimeKey", kiln::Value(180.0)}};
        const auto state = State::Load(record);
        ASSERT_EQ(state != nullptr, entry.loads) << entry.stored.getDescription();
        if (state)
        {
            EXPECT_EQ(state->interstitialDisabled, entry.disabled) << entry.stored.getDescription();
            EXPECT_TRUE(state->videoDisabled);
        }
    }
}

TEST(AdsState, DamagedFieldsFallBackOneByOne)
{
    // Each field has its own kind of value. The numeric string is parsed to 1234.5 and the integer
    // 42 becomes 42.0, while the list, the map, infinity and NaN leave their fields at the default
    // without touching the others.
    kiln::ValueMap record{
        {"VideoDisabledKey", kiln::Value(kiln::ValueVector{kiln::Value(1)})},
        {"InterstitialActivationTimeTimeKey", kiln::Value(std::string("1234.5"))},
        {"InterstitialDurationTimeKey", kiln::Value(kiln::ValueMap{})},
        {"CoinsRewardedVideoLastActivationTime", kiln::Value(std::numeric_limits<double>::infinity())},
        {"SpeedUpRewardedVideoLastActivationTime", kiln::Value(std::nan(""))},
        {"InterstitialVideoActivationTimeKey", kiln::Value(42)},
    };
    const auto state = State::Load(record);
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->videoDisabled);
    EXPECT_EQ(state->interstitialActivation, 1234.5);
    EXPECT_FALSE(state->interstitialDuration);
    EXPECT_FALSE(state->coinsLastActivation);
    EXPECT_FALSE(state->speedUpLastActivation);
    EXPECT_EQ(state->interstitialVideoActivation, 42.0);
}

} // namespace
} // namespace Velmora::Ads

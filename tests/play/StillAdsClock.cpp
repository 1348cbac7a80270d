// Every binary of the game's visits holds the ad policy's clock still at the wall time its test starts,
// so an interstitial's cooldown never runs out in the middle of a visit however slowly the machine plays
// it. A visit that moves the cooldowns sets a clock of its own in its set-up.

#include <gtest/gtest.h>

#include <memory>

#include "framework/System/Time.h"
#include "game/Ads/AdsFeatures.h"

namespace
{

class StillTime : public QethGames::System::ITime
{
public:
    double ToSeconds(unsigned long long units) override { return wall_.ToSeconds(units); }
    unsigned long long FromSeconds(double seconds) override { return wall_.FromSeconds(seconds); }
    double Now() override { return now_; }

private:
    QethGames::System::DefaultTime wall_;
    double now_ = wall_.Now();
};

class StillAdsClock : public ::testing::Environment
{
public:
    void SetUp() override { Velmora::FullVersion::SetAdsPolicyClock(std::make_shared<StillTime>()); }
    void TearDown() override { Velmora::FullVersion::SetAdsPolicyClock(nullptr); }
};

const ::testing::Environment* const kStillAdsClock = ::testing::AddGlobalTestEnvironment(new StillAdsClock);

} // namespace

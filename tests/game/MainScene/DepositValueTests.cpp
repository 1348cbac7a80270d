/*
 * Checks the main screen's deposit flag, which turns true once a deposit has run its term by the
 * server's time. The test drives the server calendar by hand through received times and a resume,
 * and a counting handler shows that activating a deposit and receiving a time are both announced.
 */
#include "game/MainScene/DepositValue.h"

#include "framework/System/Calendar.h"
#include "game/Game/Balance.h"
#include "platform/foundation/TimeZone.h"
#include "tests/game/RefusedService.h"

#include <gtest/gtest.h>

namespace Velmora::FullVersion
{
namespace
{

struct DepositWatch : QethGames::Utils::IValueHandler
{
    void OnValueChanged() override { ++calls; }
    int calls = 0;
};

TEST(DepositValue, ReadyWhileADepositIsDoneOnAKnownServerTime)
{
    const auto remote = std::make_shared<RemoteCalendar>();
    remote->OnTimeReceived(1000.0);
    const auto deposits = std::make_shared<DepositScene::Context>(
        std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::fixedOffsetTimeZone(0),
                                                             platform::foundation::systemWallClock()),
        remote, std::make_shared<Balance>(Coins(1000)), nullptr, std::make_shared<DepositScene::State>());
    DepositValue value(deposits);
    DepositWatch watch;
    value.AddHandler(&watch);
    EXPECT_FALSE(value.Get());

    ASSERT_EQ(deposits->ActivateDeposit(0, Coins(10)), DepositScene::Context::Refusal::None);
    EXPECT_EQ(watch.calls, 1);
    EXPECT_FALSE(value.Get());
    // A day is 86400 seconds, so the server time moves from 1000 to 87400 and the deposit's term
    // is over.
    remote->OnTimeReceived(1000.0 + 86400.0);
    EXPECT_EQ(watch.calls, 2) << "a new server time is announced";
    EXPECT_TRUE(value.Get());
    remote->OnResumeApplication();
    EXPECT_FALSE(value.Get()) << "not while the server time is unknown";
    // The resume left the server time unknown, so it is received again before the deposit is
    // consumed.
    remote->OnTimeReceived(1000.0 + 86400.0);
    ASSERT_EQ(deposits->ConsumeDeposit(0), DepositScene::Context::Refusal::None);
    EXPECT_FALSE(value.Get());
    // The value knows the handler by address, and watch is destroyed before value, so it is taken
    // off while both exist.
    value.RemoveHandler(&watch);
}

TEST(DepositValue, MissingDepositsAreRefusedByName)
{
    Testing::ExpectRefused([] { const DepositValue value(nullptr); }, "MainScene", "deposits");
}

} // namespace
} // namespace Velmora::FullVersion

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gamecontroller/GameController.h"

namespace
{

using platform::gamecontroller::GCControllerDidConnectNotification;
using platform::gamecontroller::GCControllerDidDisconnectNotification;
using platform::gamecontroller::NotificationCenter;

TEST(GameControllerTest, NotificationsReachTheBlocksWithTheController)
{
    int controllerA = 0;
    int controllerB = 0;
    std::vector<std::pair<std::string, void*>> calls;
    auto* handler = GCControllerConnectionEventHandler::getInstance();
    EXPECT_EQ(GCControllerConnectionEventHandler::getInstance(), handler);
    NotificationCenter::defaultCenter().postNotification(GCControllerDidConnectNotification, &controllerA);

    handler->observerConnection([&](void* c) { calls.emplace_back("connected", c); },
                                [&](void* c) { calls.emplace_back("disconnected", c); });
    NotificationCenter::defaultCenter().postNotification(GCControllerDidConnectNotification, &controllerA);
    NotificationCenter::defaultCenter().postNotification(GCControllerDidDisconnectNotification, &controllerB);

    // A later call replaces both blocks without observing twice.
    handler->observerConnection([&](void* c) { calls.emplace_back("again", c); }, nullptr);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(GCControllerDidConnectNotification), 1u);
    NotificationCenter::defaultCenter().postNotification(GCControllerDidConnectNotification, &controllerB);
    NotificationCenter::defaultCenter().postNotification(GCControllerDidDisconnectNotification, &controllerB);

    EXPECT_THAT(calls, ::testing::ElementsAre(
                           std::make_pair(std::string("connected"), static_cast<void*>(&controllerA)),
                           std::make_pair(std::string("disconnected"), static_cast<void*>(&controllerB)),
                           std::make_pair(std::string("again"), static_cast<void*>(&controllerB))));

    GCControllerConnectionEventHandler::destroyInstance();
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(GCControllerDidConnectNotification), 0u);
    NotificationCenter::defaultCenter().postNotification(GCControllerDidConnectNotification, &controllerA);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_NE(GCControllerConnectionEventHandler::getInstance(), nullptr);
    EXPECT_FALSE(GCControllerConnectionEventHandler::getInstance()->connectionBlock());
    GCControllerConnectionEventHandler::destroyInstance();
}

} // namespace

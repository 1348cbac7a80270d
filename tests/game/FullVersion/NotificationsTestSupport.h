#pragma once

// The notification manager over a loop and the top screen the test sets, with stand-in notifications
// that record their showings.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/FullVersion/Notifications.h"
#include "game/Game/Calendar.h"
#include "game/Game/Loop.h"

namespace Velmora::Testing
{

// A notification that records its showings and keeps its on-closed function for the test.
class StandInNotification : public FullVersion::Notification
{
public:
    StandInNotification(std::string name, std::vector<std::string>& shown)
        : name_(std::move(name)), shown_(shown)
    {
    }
    bool IsReady() override { return ready; }
    void Show(OnClosed onClosed) override
    {
        shown_.push_back(name_);
        close = std::move(onClosed);
    }
    void Announce() { OnGetReady(); }
    void Close()
    {
        auto closing = std::move(close);
        close = nullptr;
        if (closing)
            closing();
    }

    bool ready = false;
    OnClosed close;

private:
    std::string name_;
    std::vector<std::string>& shown_;
};

struct ManagerFixture : ::testing::Test
{
    std::optional<Scene::Location> top = Scene::Location::MainScene;
    std::shared_ptr<Game::Loop> loop =
        std::make_shared<Game::Loop>(std::vector<std::shared_ptr<Game::ILoopComponent>>{},
                                     std::make_shared<Game::Calendar>(Date{0, 0, 2024}, Date{0, 0, 2024}));
    std::shared_ptr<FullVersion::NotificationsManager> manager =
        FullVersion::NotificationsManager::Create([this] { return top; }, loop, nullptr);
    std::vector<std::string> shown;

    std::shared_ptr<StandInNotification> Register(std::string name, int level)
    {
        auto notification = std::make_shared<StandInNotification>(std::move(name), shown);
        manager->Add(notification, level);
        return notification;
    }
    // The player leaves for another screen and comes back.
    void Visit(Scene::Location location)
    {
        manager->OnTransferStarted();
        top = location;
        manager->OnTransferFinished(location);
    }
};

} // namespace Velmora::Testing

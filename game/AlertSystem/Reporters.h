#pragma once

#include "game/AlertSystem/Queue.h"
#include "game/Game/Loop.h"
#include "game/Quantities/Parameter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QethGames::Utils
{
class IValueDispatcher;
}

namespace Velmora::Game
{
class IWelfare;
class WelfareComponent;
class FireDetector;
class Expenses;
} // namespace Velmora::Game

namespace Velmora::Events
{
class Spawner;
}

namespace Velmora::AlertSystem
{

// Reports a low-welfare alert the first time health or happiness enters each band below the
// thresholds, and drops the queued one once the parameter is back above the highest threshold.
class WelfareAlertReporter
{
public:
    WelfareAlertReporter(std::shared_ptr<Queue> queue, std::shared_ptr<Game::IWelfare> welfare,
                         std::vector<double> thresholds);
    ~WelfareAlertReporter();
    WelfareAlertReporter(const WelfareAlertReporter&) = delete;
    WelfareAlertReporter& operator=(const WelfareAlertReporter&) = delete;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Reports a death alert whenever next month's loss of a parameter would take it to zero.
class DeathAlertReporter
{
public:
    DeathAlertReporter(std::shared_ptr<Queue> queue, std::shared_ptr<Game::IWelfare> welfare,
                       std::shared_ptr<Game::WelfareComponent> welfareComponent);
    ~DeathAlertReporter();
    DeathAlertReporter(const DeathAlertReporter&) = delete;
    DeathAlertReporter& operator=(const DeathAlertReporter&) = delete;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A monthly loop component: warns while a held job misses inventory levels, reports the firing and
// every expense item taken away.
class ItemsAlertReporter : public Game::ILoopComponent
{
public:
    ItemsAlertReporter(std::shared_ptr<Queue> queue, std::shared_ptr<Game::FireDetector> fireDetector,
                       std::shared_ptr<Game::Expenses> expenses);
    ~ItemsAlertReporter() override;
    ItemsAlertReporter(const ItemsAlertReporter&) = delete;
    ItemsAlertReporter& operator=(const ItemsAlertReporter&) = delete;

    void NextMonth() override;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Reports a wish alert for every wish that becomes open for the first time while it lives. The wishes
// come from their update dispatcher and a function listing the open wishes' names in library order.
class WishAlertReporter
{
public:
    using OpenWishes = std::function<std::vector<std::string>()>;

    WishAlertReporter(std::shared_ptr<Queue> queue,
                      std::shared_ptr<QethGames::Utils::IValueDispatcher> updates, OpenWishes openWishes);
    ~WishAlertReporter();
    WishAlertReporter(const WishAlertReporter&) = delete;
    WishAlertReporter& operator=(const WishAlertReporter&) = delete;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Follows the random life events, which raise no alert: it is told of each one and does nothing with it.
class EventsAlertReporter
{
public:
    // Without a spawner it follows nothing.
    explicit EventsAlertReporter(std::shared_ptr<Events::Spawner> spawner);
    ~EventsAlertReporter();
    EventsAlertReporter(const EventsAlertReporter&) = delete;
    EventsAlertReporter& operator=(const EventsAlertReporter&) = delete;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The band of a value under the thresholds: 0 at or above the highest, one more under each lower one.
class WelfareBands
{
public:
    explicit WelfareBands(std::vector<double> thresholds);
    int GetBand(double value) const;

private:
    // Ascending by threshold.
    std::vector<std::pair<double, int>> table_;
};

} // namespace Velmora::AlertSystem

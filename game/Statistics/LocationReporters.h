#pragma once

// Time per screen and play sessions, the installation's play time with its milestones, and entries into
// the mini-games. Main thread only.

#include <memory>
#include <vector>

#include "game/Statistics/ILocationReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace QethGames::System
{
class ITime;
}

namespace Velmora::Statistics
{

struct GameStatistics;

// Measures each play session: one begins (and is counted) on a screen of the game reached from none or
// from a screen outside the game, and is reported when the application pauses or the player leaves for
// a screen outside the game. A session is reported once: a stop with none running reports nothing.
class LocationTimeRecorder final : public ILocationReporter
{
public:
    LocationTimeRecorder(std::shared_ptr<ILocationTimeReporter> reporter,
                         std::shared_ptr<GameStatistics> game,
                         std::shared_ptr<QethGames::System::ITime> time);

    void ReportStart(Scene::Location location) override;
    void ReportTransfer(Scene::Location from, Scene::Location to) override;
    void ReportStop(Scene::Location location) override;

    const LocationTimes& GetTimes() const { return times_; }

private:
    void StartSession();
    // Adds the seconds since the last change to the location; now.
    double Close(Scene::Location location);
    void ReportSession(double now);

    LocationTimes times_{};
    double sessionStart_ = 0.0;
    double lastChange_ = 0.0;
    bool running_ = false;
    std::shared_ptr<ILocationTimeReporter> reporter_;
    std::shared_ptr<GameStatistics> game_;
    std::shared_ptr<QethGames::System::ITime> time_;
};

// Adds up the play time from each start to the stop that follows it, and sends "session_" and the
// threshold (in minutes) the first time the total reaches each threshold. A stop closes the running
// stretch, and a stop with none running adds nothing, so no stretch counts twice.
class InGameTimeReporter final : public ILocationReporter
{
public:
    InGameTimeReporter(std::shared_ptr<QethGames::System::ITime> time, std::vector<int> thresholdMinutes,
                       std::shared_ptr<IStatisticsReporter> client, std::shared_ptr<GameStatistics> game);

    void ReportStart(Scene::Location location) override;
    void ReportTransfer(Scene::Location, Scene::Location) override {}
    void ReportStop(Scene::Location location) override;

private:
    std::shared_ptr<GameStatistics> game_;
    std::shared_ptr<IStatisticsReporter> client_;
    std::shared_ptr<QethGames::System::ITime> time_;
    double start_ = 0.0;
    bool running_ = false;
    std::vector<int> thresholds_;
    std::size_t next_ = 0;
};

// "MinigamePressed" with the mini-game's name and its entry count; reached through the decorator below,
// which counts the entry first.
class LocationReporter final : public ILocationReporter
{
public:
    LocationReporter(std::shared_ptr<IStatisticsReporter> client, std::shared_ptr<GameStatistics> game);

    void ReportStart(Scene::Location) override {}
    void ReportTransfer(Scene::Location from, Scene::Location to) override;
    void ReportStop(Scene::Location) override {}

private:
    std::shared_ptr<IStatisticsReporter> client_;
    std::shared_ptr<GameStatistics> game_;
};

// Counts the entries into the slots, the money clicker and find-a-partner, and passes only those moves
// on; starts and stops pass unchanged.
class MinigameLocationReporterDecorator final : public ILocationReporter
{
public:
    MinigameLocationReporterDecorator(std::shared_ptr<GameStatistics> game,
                                      std::shared_ptr<ILocationReporter> inner);

    void ReportStart(Scene::Location location) override;
    void ReportTransfer(Scene::Location from, Scene::Location to) override;
    void ReportStop(Scene::Location location) override;

    static bool IsCountedMinigame(Scene::Location location);

private:
    std::shared_ptr<ILocationReporter> inner_;
    std::shared_ptr<GameStatistics> game_;
};

} // namespace Velmora::Statistics

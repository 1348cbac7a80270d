/*
 * Turns the player's moves between screens into session times, total play time and mini-game entry
 * counts. Each class is an ILocationReporter that takes the same start, transfer and stop calls
 * but reacts to different ones. They work on a GameStatistics, where sessions, playTime and
 * minigameVisits are updated here, while the marks of a running stretch stay in the reporter. Time
 * is read only when a call arrives, so nothing advances or is sent between calls. The mini-game
 * decorator has to run before LocationReporter, which reads the count the decorator has just
 * raised.
 */
#include "game/Statistics/LocationReporters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "framework/System/Time.h"
#include "game/Statistics/State.h"

namespace Velmora::Statistics
{

namespace
{

// Only locations strictly between GameOverScene and kLocationCount are timed. The upper bound also
// keeps the index into the times array in range.
bool IsTimed(Scene::Location location)
{
    return static_cast<int>(location) > static_cast<int>(Scene::Location::GameOverScene) &&
           static_cast<int>(location) < Scene::kLocationCount;
}

std::size_t Index(Scene::Location location)
{
    // Does no range check; callers of Close test IsTimed first.
    return static_cast<std::size_t>(location);
}

// A clock that goes backwards adds nothing.
double Elapsed(double from, double to)
{
    // From 100 to 130 gives 30; from 100 to 90 gives 0, as does a result that is infinite or not a
    // number.
    const double seconds = to - from;
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

} // namespace

// ---- Sessions -------------------------------------------------------------------------------------------

LocationTimeRecorder::LocationTimeRecorder(std::shared_ptr<ILocationTimeReporter> reporter,
                                           std::shared_ptr<GameStatistics> game,
                                           std::shared_ptr<QethGames::System::ITime> time)
    : reporter_(std::move(reporter)), game_(std::move(game)), time_(std::move(time))
{
    // Labels each entry with its own location once. StartSession resets only the seconds, so the
    // labels stay.
    for (std::size_t i = 0; i < times_.size(); ++i)
        times_[i].location = static_cast<Scene::Location>(i);
}

void LocationTimeRecorder::StartSession()
{
    // Counted at the start, so a session is reported under a number that includes itself: the
    // first after 0 is 1. At the largest int the count stays put instead of overflowing.
    if (game_ && game_->sessions < std::numeric_limits<int>::max())
        ++game_->sessions;
    const double now = time_ ? time_->Now() : 0.0;
    // Both marks take the same reading, so with a steady clock the seconds per screen add up to
    // the session's length.
    sessionStart_ = now;
    lastChange_ = now;
    running_ = true;
    for (LocationTime& entry : times_)
        entry.seconds = 0.0;
}

double LocationTimeRecorder::Close(Scene::Location location)
{
    const double now = time_ ? time_->Now() : 0.0;
    times_[Index(location)].seconds += Elapsed(lastChange_, now);
    // Moves the mark even if the clock went backwards, so the next stretch is measured from the
    // new reading. The reading is returned so that the session ends at the very moment its last
    // screen was closed.
    lastChange_ = now;
    return now;
}

void LocationTimeRecorder::ReportSession(double now)
{
    running_ = false;
    if (reporter_)
        reporter_->ReportLocationTimes(game_ ? game_->sessions : 0, times_, Elapsed(sessionStart_, now));
}

void LocationTimeRecorder::ReportStart(Scene::Location location)
{
    if (IsTimed(location))
        StartSession();
}

void LocationTimeRecorder::ReportTransfer(Scene::Location from, Scene::Location to)
{
    // With start at 0 on one timed screen, a transfer at 30 to another and a stop at 50, the
    // screens get 30 and 20 seconds and the session 50. A move between timed screens only changes
    // which entry is filled.
    if (IsTimed(from) && running_)
    {
        const double now = Close(from);
        if (!IsTimed(to))
            ReportSession(now);
        return;
    }
    // Also reached when the player leaves a timed screen with no session running, for example
    // after a stop: the session then begins on the new screen.
    if (IsTimed(to) && !running_)
        StartSession();
}

void LocationTimeRecorder::ReportStop(Scene::Location location)
{
    if (IsTimed(location) && running_)
        ReportSession(Close(location));
}

// ---- Play time ------------------------------------------------------------------------------------------

InGameTimeReporter::InGameTimeReporter(std::shared_ptr<QethGames::System::ITime> time,
                                       std::vector<int> thresholdMinutes,
                                       std::shared_ptr<IStatisticsReporter> client,
                                       std::shared_ptr<GameStatistics> game)
    : game_(std::move(game)), client_(std::move(client)), time_(std::move(time)),
      thresholds_(std::move(thresholdMinutes))
{
    // Skips the thresholds that the stored play time has already reached, so they are not sent
    // again. With thresholds 5, 10 and 30 and 720 seconds (12 minutes), next_ becomes 2 and the
    // next event is "session_30". This relies on ascending thresholds.
    const double minutes = game_ ? game_->playTime / 60.0 : 0.0;
    for (std::size_t i = 0; i < thresholds_.size(); ++i)
        if (minutes >= thresholds_[i])
            next_ = i + 1;
}

void InGameTimeReporter::ReportStart(Scene::Location)
{
    start_ = time_ ? time_->Now() : 0.0;
    running_ = true;
}

void InGameTimeReporter::ReportStop(Scene::Location)
{
    if (!running_)
        return;
    running_ = false;
    const double now = time_ ? time_->Now() : 0.0;
    if (game_)
        game_->playTime += Elapsed(start_, now);
    start_ = now;
    const double minutes = game_ ? game_->playTime / 60.0 : 0.0;
    // One stop can pass several thresholds: going from 4 to 12 minutes with 5 and 10 in the list
    // sends both events. next_ advances even without a client.
    for (const std::size_t left = thresholds_.size(); next_ < left && minutes >= thresholds_[next_]; ++next_)
        if (client_)
            client_->ReportEvent("session_" + std::to_string(thresholds_[next_]), {});
}

// ---- Mini-game entries ----------------------------------------------------------------------------------

LocationReporter::LocationReporter(std::shared_ptr<IStatisticsReporter> client,
                                   std::shared_ptr<GameStatistics> game)
    : client_(std::move(client)), game_(std::move(game))
{
}

void LocationReporter::ReportTransfer(Scene::Location, Scene::Location to)
{
    const std::string name = Scene::ToString(to);
    int count = 0;
    // Looks the name up with find, because operator[] would add an entry for a screen that was
    // never counted.
    if (game_)
        if (const auto found = game_->minigameVisits.find(name); found != game_->minigameVisits.end())
            count = found->second;
    if (client_)
        client_->ReportEvent("MinigamePressed",
                             {{"minigame", kiln::Value(name)}, {"time", kiln::Value(count)}});
}

MinigameLocationReporterDecorator::MinigameLocationReporterDecorator(std::shared_ptr<GameStatistics> game,
                                                                     std::shared_ptr<ILocationReporter> inner)
    : inner_(std::move(inner)), game_(std::move(game))
{
}

bool MinigameLocationReporterDecorator::IsCountedMinigame(Scene::Location location)
{
    static constexpr std::array<Scene::Location, 3> kCounted = {
        Scene::Location::SlotsScene, Scene::Location::RurirodeScene, Scene::Location::FindGirlScene};
    return std::find(kCounted.begin(), kCounted.end(), location) != kCounted.end();
}

void MinigameLocationReporterDecorator::ReportStart(Scene::Location location)
{
    if (inner_)
        inner_->ReportStart(location);
}

void MinigameLocationReporterDecorator::ReportTransfer(Scene::Location from, Scene::Location to)
{
    // Other moves end here and do not reach the inner reporter.
    if (!IsCountedMinigame(to))
        return;
    if (game_)
    {
        // A name seen for the first time gets an entry of 0 and is raised to 1. This has to happen
        // before the inner call, or the first entry would be reported as 0.
        int& count = game_->minigameVisits[Scene::ToString(to)];
        if (count < std::numeric_limits<int>::max())
            ++count;
    }
    if (inner_)
        inner_->ReportTransfer(from, to);
}

void MinigameLocationReporterDecorator::ReportStop(Scene::Location location)
{
    if (inner_)
        inner_->ReportStop(location);
}

} // namespace Velmora::Statistics

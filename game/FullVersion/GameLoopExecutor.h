#pragma once

// Real time into game days: a day timer ticks the game loop once per day length, a frame timer adds up
// the play time. A nesting pause count stops both while any party holds a pause. Main thread only.

#include <functional>
#include <memory>

#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"

namespace Velmora::Game
{
class Loop;
}

namespace Velmora::FullVersion
{

class GameLoopExecutor
{
public:
    static constexpr float NormalDayLength = 1.0f;
    static constexpr float FastDayLength = NormalDayLength / 10.0f;

    // Creates the day timer, then the frame timer, and starts both: time runs from construction on. A
    // timer the scheduler does not provide is skipped; the other still runs.
    GameLoopExecutor(std::shared_ptr<Game::Loop> loop,
                     const std::shared_ptr<QethGames::System::IScheduler>& scheduler, float secondsPerDay);
    // Stops the frame timer, then the day timer, and releases both, then the loop.
    ~GameLoopExecutor();
    GameLoopExecutor(const GameLoopExecutor&) = delete;
    GameLoopExecutor& operator=(const GameLoopExecutor&) = delete;

    void Pause();
    // Answers one earlier Pause; the count never goes below 0, so an unpaired Resume changes nothing.
    void Resume();
    // While paused only stores the day length for the Resume that lets time run again; otherwise
    // restarts the timers, so the next day comes one full new day length later.
    void SetInterval(float secondsPerDay);

    // Called after a day whose tick finished the game; may be empty.
    void SetGameOverCallback(std::function<void()> onGameOver) { onGameOver_ = std::move(onGameOver); }
    // Cancels and deletes both timers for good: no tick runs afterwards, whatever Resume is called.
    void StopTimers();

    bool IsPaused() const { return pauseCount_ > 0; }
    int GetPauseCount() const { return pauseCount_; }
    double GetPlayTime() const { return playTime_; }
    float GetInterval() const { return secondsPerDay_; }

private:
    void StartTimers();
    void HaltTimers();
    void OnDay();

    std::unique_ptr<QethGames::System::ITimer> dayTimer_;
    std::unique_ptr<QethGames::System::ITimer> frameTimer_;
    std::shared_ptr<Game::Loop> loop_;
    std::function<void()> onGameOver_;
    int pauseCount_ = 0;
    double playTime_ = 0.0;
    float secondsPerDay_;
};

} // namespace Velmora::FullVersion

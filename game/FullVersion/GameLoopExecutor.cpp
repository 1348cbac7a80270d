/*
 * Turns two repeating timers into game days and play time. The constructor, Resume and SetInterval
 * start them through StartTimers, and each stop goes through HaltTimers, with the pause count
 * deciding which calls get that far. Both callbacks capture this, so the destructor cancels the
 * timers before it lets go of the loop.
 */
#include "game/FullVersion/GameLoopExecutor.h"

#include "game/Game/Loop.h"

namespace Velmora::FullVersion
{

GameLoopExecutor::GameLoopExecutor(std::shared_ptr<Game::Loop> loop,
                                   const std::shared_ptr<QethGames::System::IScheduler>& scheduler,
                                   float secondsPerDay)
    : loop_(std::move(loop)), secondsPerDay_(secondsPerDay)
{
    if (scheduler)
    {
        dayTimer_ = scheduler->CreateTimer();
        frameTimer_ = scheduler->CreateTimer();
    }
    StartTimers();
}

GameLoopExecutor::~GameLoopExecutor()
{
    StopTimers();
    loop_.reset();
}

void GameLoopExecutor::StartTimers()
{
    if (dayTimer_)
        dayTimer_->Repeat(secondsPerDay_, [this](float) { OnDay(); });
    // Play time grows only while this timer runs, so paused time is left out; the sum is a double
    // so that small frame times still count in a long game.
    if (frameTimer_)
        frameTimer_->EveryFrame([this](float elapsed) { playTime_ += static_cast<double>(elapsed); });
}

void GameLoopExecutor::StopTimers()
{
    HaltTimers();
    frameTimer_.reset();
    dayTimer_.reset();
}

void GameLoopExecutor::HaltTimers()
{
    if (frameTimer_)
        frameTimer_->Stop();
    if (dayTimer_)
        dayTimer_->Stop();
}

void GameLoopExecutor::OnDay()
{
    // The tick that ends the game is the last one; the timers keep running.
    if (!loop_ || loop_->IsFinished())
        return;
    loop_->Tick();
    // Asked again after the tick, so the callback runs only for the day that finished the game;
    // later days return above.
    if (loop_->IsFinished() && onGameOver_)
    {
        // A copy: the callback may end the play-through that owns this executor.
        const std::function<void()> onGameOver = onGameOver_;
        // No member may be touched after this call, because the executor may be gone by then.
        onGameOver();
    }
}

void GameLoopExecutor::Pause()
{
    // Only the step from 0 to 1 halts the timers: after Pause, Pause, Resume the count is 1 and
    // time still stands.
    if (pauseCount_++ == 0)
        HaltTimers();
}

void GameLoopExecutor::Resume()
{
    if (pauseCount_ == 0)
        return;
    if (--pauseCount_ == 0)
        StartTimers();
}

void GameLoopExecutor::SetInterval(float secondsPerDay)
{
    if (pauseCount_ != 0)
    {
        secondsPerDay_ = secondsPerDay;
        return;
    }
    HaltTimers();
    secondsPerDay_ = secondsPerDay;
    StartTimers();
}

} // namespace Velmora::FullVersion

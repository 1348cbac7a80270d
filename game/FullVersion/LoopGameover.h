#pragma once

#include <functional>
#include <memory>

#include "game/Game/Loop.h"

namespace Velmora::FullVersion
{

// Reports the end of the game once, through the callback (may be empty). Registered with the loop at
// priority 1 for its whole life.
class LoopGameover : public Game::ILoopHandler
{
public:
    LoopGameover(const std::shared_ptr<Game::Loop>& loop, const std::function<void()>& onGameOver);
    ~LoopGameover() override;
    LoopGameover(const LoopGameover&) = delete;
    LoopGameover& operator=(const LoopGameover&) = delete;

    void OnFinished() override;

private:
    std::function<void()> onGameOver_;
    std::shared_ptr<Game::Loop> loop_;
    bool registered_ = false;
};

} // namespace Velmora::FullVersion

/*
 * Forwards the loop's finish to a callback. The object registers itself by raw pointer, so the
 * destructor must remove it; the shared pointer keeps the loop alive until then.
 */
#include "game/FullVersion/LoopGameover.h"

namespace Velmora::FullVersion
{

LoopGameover::LoopGameover(const std::shared_ptr<Game::Loop>& loop, const std::function<void()>& onGameOver)
    : onGameOver_(onGameOver), loop_(loop)
{
    if (loop_)
    {
        loop_->AddHandler(this, 1);
        registered_ = true;
    }
}

LoopGameover::~LoopGameover()
{
    if (registered_)
    {
        loop_->RemoveHandler(this);
        registered_ = false;
    }
}

void LoopGameover::OnFinished()
{
    if (onGameOver_)
        onGameOver_();
}

} // namespace Velmora::FullVersion

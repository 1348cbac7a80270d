/*
 * Turns a welfare value or a remaining life at 0 or below into a pending game over on the loop,
 * then leaves the outcome to the last chance. The first callback given to it finishes the loop and
 * the second clears the pending mark.
 */
#include "game/Game/GameOver.h"

#include "game/Game/Loop.h"

namespace Velmora::Game
{

GameOver::GameOver(std::shared_ptr<Loop> loop, std::shared_ptr<IWelfare> welfare,
                   std::shared_ptr<LifeTime> lifeTime)
    : loop_(std::move(loop)), welfareRegistration_(std::move(welfare), static_cast<IWelfareHandler*>(this)),
      lifeRegistration_(std::move(lifeTime), static_cast<ILifeHandler*>(this))
{
}

GameOver::~GameOver() = default;

void GameOver::OnParameterChanged(const IWelfare& welfare, Parameter::Type type, bool)
{
    // A value that is not a number counts as above 0.
    if (!(welfare.Get(type).value <= 0.0))
        return;
    // Cause 0 stands for health, 1 for happiness and 2 for the rest, including the end of life.
    int cause = 2;
    if (type == Parameter::Type::Health)
        cause = 0;
    else if (type == Parameter::Type::Happiness)
        cause = 1;
    Open(cause);
}

void GameOver::OnLifeChanged(const LifeTime& lifeTime)
{
    if (!(lifeTime.GetLife().Get() <= 0.0))
        return;
    Open(2);
}

void GameOver::Open(int cause)
{
    if (loop_ == nullptr)
        return;
    loop_->SetPendingGameOver(true);
    if (insurance_ == nullptr)
    {
        // No dialog could end the game later: end it now.
        loop_->Finish();
        return;
    }
    // The callbacks hold the loop weakly, so a stored offer neither keeps it alive nor touches it
    // once it is destroyed.
    std::weak_ptr<Loop> weak = loop_;
    insurance_->Offer(
        cause,
        [weak]
        {
            if (const auto loop = weak.lock())
                loop->Finish();
        },
        [weak]
        {
            if (const auto loop = weak.lock())
                loop->SetPendingGameOver(false);
        });
}

} // namespace Velmora::Game

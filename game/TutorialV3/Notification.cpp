/*
 * Stays registered as a finish handler for its whole lifetime, so the callback kept by Show can
 * run when the tutorial reports its end.
 */
#include "game/TutorialV3/Notification.h"

#include <utility>

namespace Velmora::TutorialV3
{

Notification::Notification(std::shared_ptr<Context> tutorial) : tutorial_(std::move(tutorial))
{
    if (tutorial_)
        tutorial_->AddFinishHandler(this);
}

Notification::~Notification()
{
    if (tutorial_)
        tutorial_->RemoveFinishHandler(this);
}

bool Notification::IsReady()
{
    return tutorial_ && tutorial_->IsActive();
}

void Notification::Show(OnClosed onClosed)
{
    if (!IsReady())
    {
        if (onClosed)
            onClosed();
        return;
    }
    onClosed_ = std::move(onClosed);
    tutorial_->UpdateScripts();
}

void Notification::OnTutorialFinished()
{
    // Taken out and cleared before the call, so a Show made from inside the callback keeps its new
    // one.
    OnClosed closed = std::move(onClosed_);
    onClosed_ = nullptr;
    if (closed)
        closed();
}

} // namespace Velmora::TutorialV3

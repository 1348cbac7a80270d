/*
 * Presents the tutorial as a notification: showing it stores the close callback and starts the
 * scripts, and the tutorial's finish event, followed for this object's whole life, calls it.
 */
#include "game/Composition/TutorialNotification.h"

#include <utility>

namespace Velmora::FullVersion
{

TutorialNotification::TutorialNotification(std::shared_ptr<TutorialV3::Context> tutorial)
    : tutorial_(std::move(tutorial))
{
    if (tutorial_)
        tutorial_->AddFinishHandler(this);
}

TutorialNotification::~TutorialNotification()
{
    if (tutorial_)
        tutorial_->RemoveFinishHandler(this);
}

bool TutorialNotification::IsReady()
{
    return tutorial_ && tutorial_->IsActive();
}

void TutorialNotification::Show(OnClosed onClosed)
{
    if (!IsReady())
    {
        if (onClosed)
            onClosed();
        return;
    }
    // Stored before the scripts run, so a tutorial that finishes inside UpdateScripts still finds
    // it.
    onClosed_ = std::move(onClosed);
    tutorial_->UpdateScripts();
}

void TutorialNotification::OnTutorialFinished()
{
    // Emptied before the call, so a callback that shows the notification again does not lose its
    // new callback.
    OnClosed closed = std::move(onClosed_);
    onClosed_ = nullptr;
    if (closed)
        closed();
}

} // namespace Velmora::FullVersion

#pragma once

// The main tutorial as the first of the play-through's notifications: ready while the tutorial has stages
// to run, it starts the tutorial when shown and keeps the queue occupied until the tutorial's end, so
// nothing else interrupts the player meanwhile. Main thread only.

#include "game/FullVersion/Notifications.h"
#include "game/TutorialV3/Context.h"

#include <memory>

namespace Velmora::TutorialV3
{

class Notification : public FullVersion::INotification, private ITutorialFinishHandler
{
public:
    // A null tutorial is never ready.
    explicit Notification(std::shared_ptr<Context> tutorial);
    ~Notification() override;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    bool IsReady() override;
    // Re-evaluates the tutorial, which starts its next stage; the queue is given back at its end (at once
    // when it has ended already).
    void Show(OnClosed onClosed) override;

private:
    void OnTutorialFinished() override;

    std::shared_ptr<Context> tutorial_;
    OnClosed onClosed_;
};

} // namespace Velmora::TutorialV3

#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/FullVersion/Notifications.h"
#include "game/Game/IJob.h"
#include "game/RateApp/RateApp.h"

namespace QethGames::System
{
class ICalendar;
}

namespace Velmora::FullVersion
{

// The rate-app dialog as an in-game notification: ready after a change of the player's job when the
// scheduler says a request is due for the current job now. Showing opens the like panel; its answer goes to
// the scheduler (at the time it was shown), a final one to the performer, and the showing ends once.
class RateAppDialogNotification : public Notification
{
public:
    using ResultCallback = std::function<void(const RateAppDialog::Answer&)>;
    // Opens the dialog with its first panel; the callback is called once with the chain's answer.
    using OpenDialog = std::function<void(std::string_view panel, ResultCallback callback)>;

    RateAppDialogNotification(std::shared_ptr<Game::IJob> jobs, OpenDialog openDialog,
                              std::shared_ptr<QethGames::System::ICalendar> calendar,
                              std::shared_ptr<RateAppDialog::Scheduler> scheduler,
                              std::shared_ptr<RateAppDialog::Performer> performer);
    ~RateAppDialogNotification() override;
    RateAppDialogNotification(const RateAppDialogNotification&) = delete;
    RateAppDialogNotification& operator=(const RateAppDialogNotification&) = delete;

    bool IsReady() override;
    void Show(OnClosed onClosed) override;
    // A job change: marks it and tells the handlers when the request is due.
    void Update();

private:
    class JobHandler : public Game::IJobHandler
    {
    public:
        explicit JobHandler(RateAppDialogNotification& owner) : owner_(owner) {}
        void OnChanged(Game::IJob&) override { owner_.Update(); }

    private:
        RateAppDialogNotification& owner_;
    };

    bool jobChanged_ = false;
    JobHandler jobHandler_;
    std::shared_ptr<Game::IJob> jobs_;
    OpenDialog openDialog_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::shared_ptr<RateAppDialog::Scheduler> scheduler_;
    std::shared_ptr<RateAppDialog::Performer> performer_;
};

} // namespace Velmora::FullVersion

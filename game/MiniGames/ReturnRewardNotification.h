#pragma once

#include <functional>
#include <memory>

#include "framework/System/Application.h"
#include "game/FullVersion/Notifications.h"

namespace kiln
{
class Node;
}

namespace Velmora::ReturnReward
{
class Context;
}

namespace Velmora::FullVersion
{

// The return reward as an in-game notification: ready while it has not been shown since the last pause
// of the application and the reward is due; its dialog's hiding ends the showing.
class ReturnRewardNotification : public INotification, public QethGames::System::IApplicationHandler
{
public:
    using OpenDialog = std::function<kiln::Node*()>;

    ReturnRewardNotification(OpenDialog openDialog, std::shared_ptr<ReturnReward::Context> context);

    bool IsReady() override;
    // A dialog that cannot be shown ends the showing at once.
    void Show(OnClosed onClosed) override;
    void OnPauseApplication() override { shown_ = false; }

private:
    OpenDialog openDialog_;
    std::shared_ptr<ReturnReward::Context> context_;
    bool shown_ = false;
};

} // namespace Velmora::FullVersion

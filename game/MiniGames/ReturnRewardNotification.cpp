/*
 * Show opens the reward dialog and leaves the closing callback with the dialog's component, or
 * runs it directly when there is no such component. The mark set by Show blocks further showings
 * until the application pauses.
 */
#include "game/MiniGames/ReturnRewardNotification.h"

#include <utility>

#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"
#include "game/ReturnReward/Context.h"
#include "game/Scene/Presenter.h"

namespace Velmora::FullVersion
{

ReturnRewardNotification::ReturnRewardNotification(OpenDialog openDialog,
                                                   std::shared_ptr<ReturnReward::Context> context)
    : openDialog_(std::move(openDialog)), context_(std::move(context))
{
}

bool ReturnRewardNotification::IsReady()
{
    return !shown_ && context_ != nullptr && context_->IsRewardDue();
}

void ReturnRewardNotification::Show(OnClosed onClosed)
{
    // Set before opening, so a dialog that fails to open also counts as shown.
    shown_ = true;
    kiln::Node* root = openDialog_ ? openDialog_() : nullptr;
    auto* dialog = QethGames::Kiln::GetComponent<Scene::DialogComponent>(root);
    if (dialog == nullptr)
    {
        if (onClosed)
            onClosed();
        return;
    }
    dialog->SetOnHide(std::move(onClosed));
}

} // namespace Velmora::FullVersion

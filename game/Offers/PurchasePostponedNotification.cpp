/*
 * Grants postponed purchases and shows them in a dialog, once. IsReady decides whether that can
 * happen now, and OnDialogClosed asks it again when the last dialog closes, so a wait ends without
 * polling.
 */
#include "game/Offers/PurchasePostponedNotification.h"

#include <utility>

#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/Scene/Presenter.h"

namespace Velmora::FullVersion
{

PurchasePostponedNotification::PurchasePostponedNotification(
    std::shared_ptr<PurchasePostponerTrigger> trigger, OpenDialog openDialog,
    std::shared_ptr<Scene::Presenter> presenter)
    : trigger_(std::move(trigger)), openDialog_(std::move(openDialog)),
      registration_(std::move(presenter), this)
{
}

bool PurchasePostponedNotification::IsReady()
{
    const std::shared_ptr<Scene::Presenter>& presenter = registration_.GetSource();
    return !shown_ && trigger_ != nullptr && trigger_->Count() > 0 &&
           (presenter == nullptr || presenter->GetOpenDialogs().empty());
}

void PurchasePostponedNotification::OnDialogClosed(Scene::DialogComponent*, Scene::DialogComponent* newTop)
{
    if (newTop == nullptr && IsReady())
        OnGetReady();
}

void PurchasePostponedNotification::Show(OnClosed onClosed)
{
    // Set before anything else, so a dialog closing during the steps below cannot announce this
    // notification again.
    shown_ = true;
    // The grant comes before the dialog and does not depend on it: the purchases are performed
    // even if nothing can be opened.
    const std::vector<std::string> granted =
        trigger_ != nullptr ? trigger_->Perform() : std::vector<std::string>();
    kiln::Node* root = !granted.empty() && openDialog_ ? openDialog_(granted) : nullptr;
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

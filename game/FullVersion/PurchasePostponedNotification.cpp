/*
 * Shows the granted products once, when the presenter has no open dialog. IsReady() is the gate,
 * OnDialogClosed tests it again when no dialog is left on top and then calls OnGetReady(), and
 * Show() shuts the gate for good.
 */
#include "game/FullVersion/PurchasePostponedNotification.h"

#include <utility>

#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"
#include "game/Scene/Presenter.h"

namespace Velmora::FullVersion
{

PurchasePostponedNotification::PurchasePostponedNotification(std::vector<std::string> granted,
                                                             OpenDialog openDialog,
                                                             std::shared_ptr<Scene::Presenter> presenter)
    : granted_(std::move(granted)), openDialog_(std::move(openDialog)),
      registration_(std::move(presenter), this)
{
}

bool PurchasePostponedNotification::IsReady()
{
    const std::shared_ptr<Scene::Presenter>& presenter = registration_.GetSource();
    return !shown_ && !granted_.empty() && (presenter == nullptr || presenter->GetOpenDialogs().empty());
}

void PurchasePostponedNotification::OnDialogClosed(Scene::DialogComponent*, Scene::DialogComponent* newTop)
{
    if (newTop == nullptr && IsReady())
        OnGetReady();
}

void PurchasePostponedNotification::Show(OnClosed onClosed)
{
    // Set before the dialog opens, so IsReady() is already false for whatever that sets off, and
    // stays false if opening fails.
    shown_ = true;
    kiln::Node* root = openDialog_ ? openDialog_(granted_) : nullptr;
    auto* dialog = QethGames::Kiln::GetComponent<Scene::DialogComponent>(root);
    if (dialog == nullptr)
    {
        if (onClosed)
            onClosed();
        return;
    }
    // The showing now lasts until the dialog hides.
    dialog->SetOnHide(std::move(onClosed));
}

} // namespace Velmora::FullVersion

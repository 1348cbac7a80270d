#pragma once

// The in-game notification of the purchases kept from the time no game could take them: ready while
// some are kept and no other dialog is open, it grants them to the play-through when it shows and opens
// the promoted-purchases dialog with them; once per play-through. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/HandlerRegistration.h"
#include "game/FullVersion/Notifications.h"
#include "game/Scene/Presenter.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::FullVersion
{

class PurchasePostponerTrigger;

class PurchasePostponedNotification : public Notification, public Scene::IDialogHandler
{
public:
    // Returns the dialog's root; null when it could not be shown.
    using OpenDialog = std::function<kiln::Node*(const std::vector<std::string>&)>;

    // Waits for the presenter's other dialogs to close, and announces itself when they have.
    PurchasePostponedNotification(std::shared_ptr<PurchasePostponerTrigger> trigger, OpenDialog openDialog,
                                  std::shared_ptr<Scene::Presenter> presenter);

    bool IsReady() override;
    // A dialog that cannot be shown ends the showing at once.
    void Show(OnClosed onClosed) override;

    void OnDialogOpened(Scene::DialogComponent*, Scene::DialogComponent*) override {}
    void OnDialogClosed(Scene::DialogComponent*, Scene::DialogComponent* newTop) override;

private:
    std::shared_ptr<PurchasePostponerTrigger> trigger_;
    OpenDialog openDialog_;
    bool shown_ = false;
    HandlerRegistration<Scene::Presenter, Scene::IDialogHandler> registration_;
};

} // namespace Velmora::FullVersion

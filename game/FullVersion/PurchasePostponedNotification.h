#pragma once

// The in-game notification of the purchases a play-through took over from the time no game could take
// them: granted when the play-through opened, they are shown once in the promoted-purchases dialog on
// the main screen, as soon as no other dialog is open. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/FullVersion/Notifications.h"
#include "game/HandlerRegistration.h"
#include "game/Scene/Presenter.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::FullVersion
{

class PurchasePostponedNotification : public Notification, public Scene::IDialogHandler
{
public:
    // Returns the dialog's root; null when it could not be shown.
    using OpenDialog = std::function<kiln::Node*(const std::vector<std::string>&)>;

    // Waits for the presenter's other dialogs to close, and announces itself when they have.
    PurchasePostponedNotification(std::vector<std::string> granted, OpenDialog openDialog,
                                  std::shared_ptr<Scene::Presenter> presenter);

    bool IsReady() override;
    // A dialog that cannot be shown ends the showing at once.
    void Show(OnClosed onClosed) override;

    void OnDialogOpened(Scene::DialogComponent*, Scene::DialogComponent*) override {}
    void OnDialogClosed(Scene::DialogComponent*, Scene::DialogComponent* newTop) override;

private:
    std::vector<std::string> granted_;
    OpenDialog openDialog_;
    bool shown_ = false;
    HandlerRegistration<Scene::Presenter, Scene::IDialogHandler> registration_;
};

} // namespace Velmora::FullVersion

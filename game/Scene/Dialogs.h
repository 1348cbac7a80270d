#pragma once

// The standard bindings of dialog layouts and the two standard dialogs built on them. Dialog layouts name
// "CloseButton" on the button that closes them and, with a yes-or-no answer, "CancelButton" and
// "AcceptButton"; the standard dialogs name "Title" and "Message" on their texts. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/Scene/Presenter.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::Scene
{

struct DialogContext
{
    // "CloseButton": a click closes the dialog (a result dialog reports no value). Each returns the loader.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(DialogComponent* dialog, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);
    // Also "CancelButton" and "AcceptButton": a click disables the button, reports false or true and
    // closes the dialog.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(DialogComponentWithResult<bool>* dialog,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);
};

// The dialog's buttons, and "Title" and "Message" on text widgets, which show the two texts. Made for
// DialogComponent and DialogComponentWithResult<bool>.
template <class Dialog>
std::shared_ptr<QethGames::KilnStudio::NodeLoader>
BindNodeLoader(Dialog* dialog, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
               std::string_view title, std::string_view message);

// The dialog of a layout bound with the standard bindings and shown through the presenter.
class StandardDialogFactory
{
public:
    StandardDialogFactory(std::shared_ptr<Presenter> presenter,
                          std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader, std::string layout);

protected:
    const std::shared_ptr<Presenter>& GetPresenter() const { return presenter_; }

    // Builds the layout with the dialog's bindings, gives the dialog the callback and shows it. The
    // dialog's root, or null (logged) when the layout gives no presentable root; then nothing is shown.
    template <class Dialog, class Callback>
    PresentableNode* Present(Dialog* dialog, std::string_view title, std::string_view message,
                             const Callback& callback) const;
    // The loader a dialog opens with: a child of the factory's with the two texts and the dialog's
    // buttons (for a dialog named `name` that is never shown when none is given).
    template <class Dialog>
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    LoaderFor(Dialog* dialog, std::string_view name, std::string_view title, std::string_view message) const;

private:
    std::shared_ptr<Presenter> presenter_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::string layout_;
};

// The loader one dialog opens with: a child of `parent` (what is bound on it stays with this dialog) with
// what `bind` adds, then the dialog's standard buttons. Without a dialog, one made for the purpose and never
// shown is bound: so the maker a factory opens its dialogs with is also the one it records for its layouts
// (`LayoutLoaders::AddMadeBy`), and what the record's loader binds is what each opening binds. Null
// without a parent.
template <class Dialog>
std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeDialogLoader(
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parent, Dialog* dialog,
    const std::shared_ptr<Presenter>& presenter, std::string_view name,
    const std::function<void(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&)>& bind = {});

// The dialog layout loaded on a child of the loader (so that what the function binds on it stays with this
// one dialog) at the size of the presenter's dialog layer. Its root, or null (logged) when the layout gives
// no presentable root.
PresentableNode*
LoadDialogLayout(const std::shared_ptr<Presenter>& presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, std::string_view layout,
                 const std::function<void(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&)>& bind);

// A title, a message and one button that closes it.
class InfoDialogFactory : public StandardDialogFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/Dialog/InfoDialog.ksb";

    InfoDialogFactory(std::shared_ptr<Presenter> presenter,
                      std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                      std::string layout = std::string(kLayout));

    // Shows the dialog; the function (when set) runs whenever it is hidden or closed.
    PresentableNode* Create(std::string_view title, std::string_view message,
                            const std::function<void()>& onClose) const;
    // The loader each dialog opens with, for a dialog never shown and empty texts.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader() const;
};

// A title, a message, cancel and accept: the function gets true for accept, false for cancel and no value
// when the dialog is closed any other way (its close button, the back action, the presenter).
class ConfirmDialogFactory : public StandardDialogFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/Dialog/ConfirmDialog.ksb";

    ConfirmDialogFactory(std::shared_ptr<Presenter> presenter,
                         std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                         std::string layout = std::string(kLayout));

    PresentableNode* Create(std::string_view title, std::string_view message,
                            const std::function<void(std::optional<bool>)>& onResult) const;
    // The loader each dialog opens with, for a dialog never shown and empty texts.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader() const;
};

} // namespace Velmora::Scene

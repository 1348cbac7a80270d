/*
 * Wires dialogs to their layouts: button and text handlers are registered by name on a loader, the
 * layout is built with it, and the dialog joins the resulting node as a component. Handlers have
 * to be registered before the layout is created, because they are handed the widgets from it. The
 * standard dialogs run through Present, which makes the loader, loads the layout, sets the
 * callback, attaches the dialog and shows it, in that order.
 */
#include "game/Scene/Dialogs.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/KilnStudio/NodeLoader.h"

namespace Velmora::Scene
{

namespace
{

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

// The answer buttons of a result dialog: a click disables the button, so that a second tap does nothing,
// reports the answer and closes the dialog without a second report.
void BindAnswer(const char* name, bool answer, DialogComponentWithResult<bool>* dialog,
                QethGames::KilnStudio::NodeLoader& loader)
{
    // The loader's handler and the button's listener each hold a reference to the dialog, so it
    // stays alive for as long as either of them exists, even if nothing else keeps it.
    loader.RegisterHandler<kiln::ui::Widget>(
        name,
        [keep = kiln::RefPtr<DialogComponentWithResult<bool>>(dialog),
         answer](kiln::ui::Widget* button, std::string_view, std::string_view)
        {
            button->addClickEventListener(
                [keep, answer](kiln::Ref* sender)
                {
                    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(sender))
                        widget->setEnabled(false);
                    keep->Report(answer);
                    // The qualified name calls the base version directly and bypasses any override
                    // in the result dialog; a plain Close() could report again after the answer
                    // above.
                    keep->DialogComponent::Close();
                });
        });
}

} // namespace

// With a null dialog or loader nothing is registered and the loader comes back as it was given.
Loader DialogContext::BindNodeLoader(DialogComponent* dialog, Loader loader)
{
    if (dialog == nullptr || loader == nullptr)
        return loader;
    loader->RegisterHandler<kiln::ui::Widget>(
        "CloseButton", [keep = kiln::RefPtr<DialogComponent>(dialog)](kiln::ui::Widget* button,
                                                                      std::string_view, std::string_view)
        { button->addClickEventListener([keep](kiln::Ref*) { keep->Close(); }); });
    return loader;
}

Loader DialogContext::BindNodeLoader(DialogComponentWithResult<bool>* dialog, Loader loader)
{
    // The cast selects the overload for plain dialogs, which binds CloseButton. Without it this
    // function would call itself without end.
    BindNodeLoader(static_cast<DialogComponent*>(dialog), loader);
    if (dialog == nullptr || loader == nullptr)
        return loader;
    BindAnswer("CancelButton", false, dialog, *loader);
    BindAnswer("AcceptButton", true, dialog, *loader);
    return loader;
}

namespace
{

// "Title" and "Message" on text widgets.
void BindTexts(QethGames::KilnStudio::NodeLoader& loader, std::string_view title, std::string_view message)
{
    // Each handler owns a copy of its text, because the views passed in may be gone by the time a
    // layout is loaded and the handler runs.
    const auto setText = [](std::string text)
    {
        return [text = std::move(text)](kiln::ui::Text* widget, std::string_view, std::string_view)
        { widget->setString(text); };
    };
    loader.RegisterHandler<kiln::ui::Text>("Title", setText(std::string(title)));
    loader.RegisterHandler<kiln::ui::Text>("Message", setText(std::string(message)));
}

} // namespace

// The dialog's static type picks the DialogContext overload, so a result dialog also gets its
// answer buttons. A null dialog skips the buttons but still gets the texts bound.
template <class Dialog>
Loader BindNodeLoader(Dialog* dialog, Loader loader, std::string_view title, std::string_view message)
{
    DialogContext::BindNodeLoader(dialog, loader);
    if (loader == nullptr)
        return loader;
    BindTexts(*loader, title, message);
    return loader;
}

// The template's body is visible in this source file alone, so another dialog type needs its own
// instantiation line here to link.
template Loader BindNodeLoader(DialogComponent*, Loader, std::string_view, std::string_view);
template Loader BindNodeLoader(DialogComponentWithResult<bool>*, Loader, std::string_view, std::string_view);

template <class Dialog>
Loader MakeDialogLoader(const Loader& parent, Dialog* dialog, const std::shared_ptr<Presenter>& presenter,
                        std::string_view name, const std::function<void(const Loader&)>& bind)
{
    if (parent == nullptr)
        return nullptr;
    // A null dialog is replaced by a new one, made just so that the buttons have something to bind
    // to. This reference holds it during the call; afterwards the registered handlers do.
    const kiln::RefPtr<Dialog> bound(dialog != nullptr ? dialog
                                                       : Dialog::Create(presenter, std::string(name)));
    // Registrations go onto this new loader, not the parent, so the handlers of one dialog do not
    // pile up on the loader that others are made from. The caller's bind runs before the dialog's
    // own buttons are registered.
    auto child = std::make_shared<QethGames::KilnStudio::NodeLoader>(*parent);
    if (bind)
        bind(child);
    DialogContext::BindNodeLoader(bound.get(), child);
    return child;
}

template Loader MakeDialogLoader(const Loader&, DialogComponent*, const std::shared_ptr<Presenter>&,
                                 std::string_view, const std::function<void(const Loader&)>&);
template Loader MakeDialogLoader(const Loader&, DialogComponentWithResult<bool>*,
                                 const std::shared_ptr<Presenter>&, std::string_view,
                                 const std::function<void(const Loader&)>&);

PresentableNode* LoadDialogLayout(const std::shared_ptr<Presenter>& presenter, const Loader& loader,
                                  std::string_view layout, const std::function<void(const Loader&)>& bind)
{
    KILN_CHECK_RETURN(loader != nullptr, nullptr, "SCENE: dialog {} refused: no loader", layout);
    const auto child = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader);
    if (bind)
        bind(child);
    // The layout is created at the size of the presenter's layer, or at zero size when there is no
    // presenter or layer.
    kiln::Vec2 size(0.0f, 0.0f);
    if (presenter != nullptr && presenter->GetLayer() != nullptr)
        size = kiln::Vec2(presenter->GetLayer()->getContentSize().width,
                          presenter->GetLayer()->getContentSize().height);
    kiln::Node* root = child->Create(layout, size);
    if (root == nullptr)
        return nullptr;
    // The root must be a PresentableNode for the dialog to be presented; another root type is
    // logged and gives null, while a failed load above returns null without a message from here.
    auto* node = dynamic_cast<PresentableNode*>(root);
    KILN_CHECK_RETURN(node != nullptr, nullptr, "SCENE: dialog {} refused: its root is not presentable",
                      layout);
    return node;
}

// ---- Standard dialogs -----------------------------------------------------------------------------------

StandardDialogFactory::StandardDialogFactory(std::shared_ptr<Presenter> presenter, Loader loader,
                                             std::string layout)
    : presenter_(std::move(presenter)), loader_(std::move(loader)), layout_(std::move(layout))
{
}

namespace
{

// The two overloads let Present stay one template: a plain dialog takes a callback without
// arguments for its hiding, a result dialog one that receives the answer. An empty function
// installs nothing.
void SetCallback(DialogComponent* dialog, const std::function<void()>& onClose)
{
    if (onClose)
        dialog->SetOnHide(onClose);
}

void SetCallback(DialogComponentWithResult<bool>* dialog,
                 const std::function<void(std::optional<bool>)>& onResult)
{
    if (onResult)
        dialog->SetResultCallback(onResult);
}

} // namespace

template <class Dialog>
Loader StandardDialogFactory::LoaderFor(Dialog* dialog, std::string_view name, std::string_view title,
                                        std::string_view message) const
{
    // The lambda may capture by reference because MakeDialogLoader calls it before returning. The
    // name matters only for a null dialog, when it names the one created.
    return MakeDialogLoader(loader_, dialog, presenter_, name,
                            [&](const Loader& child) { BindTexts(*child, title, message); });
}

template <class Dialog, class Callback>
PresentableNode* StandardDialogFactory::Present(Dialog* dialog, std::string_view title,
                                                std::string_view message, const Callback& callback) const
{
    if (dialog == nullptr)
        return nullptr;
    // Nothing else is sure to hold the dialog until addComponent, so this reference carries it
    // through the loading and releases it if that fails.
    const kiln::RefPtr<Dialog> keep(dialog);
    PresentableNode* node =
        LoadDialogLayout(presenter_, LoaderFor(dialog, "", title, message), layout_, nullptr);
    // Failure leaves before the callback is set, so the caller learns of it from the null return
    // and not through the callback. A null loader_ ends here too, since LoaderFor then returns
    // null and LoadDialogLayout refuses it.
    if (node == nullptr)
        return nullptr;
    SetCallback(dialog, callback);
    // The dialog joins its node before Show, so that it is shown as part of the loaded layout.
    node->addComponent(dialog);
    dialog->Show();
    return node;
}

InfoDialogFactory::InfoDialogFactory(std::shared_ptr<Presenter> presenter, Loader loader, std::string layout)
    : StandardDialogFactory(std::move(presenter), std::move(loader), std::move(layout))
{
}

Loader InfoDialogFactory::MakeLoader() const
{
    // There is no dialog to pass, so the template argument names the type that LoaderFor has to
    // create; the texts are bound empty.
    return LoaderFor<DialogComponent>(nullptr, "InfoDialog", "", "");
}

PresentableNode* InfoDialogFactory::Create(std::string_view title, std::string_view message,
                                           const std::function<void()>& onClose) const
{
    return Present(DialogComponent::Create(GetPresenter(), "InfoDialog"), title, message, onClose);
}

ConfirmDialogFactory::ConfirmDialogFactory(std::shared_ptr<Presenter> presenter, Loader loader,
                                           std::string layout)
    : StandardDialogFactory(std::move(presenter), std::move(loader), std::move(layout))
{
}

Loader ConfirmDialogFactory::MakeLoader() const
{
    return LoaderFor<DialogComponentWithResult<bool>>(nullptr, "ConfirmDialog", "", "");
}

PresentableNode* ConfirmDialogFactory::Create(std::string_view title, std::string_view message,
                                              const std::function<void(std::optional<bool>)>& onResult) const
{
    // AcceptButton reports true and CancelButton false, while CloseButton closes without giving an
    // answer of its own.
    return Present(DialogComponentWithResult<bool>::Create(GetPresenter(), "ConfirmDialog"), title, message,
                   onResult);
}

} // namespace Velmora::Scene

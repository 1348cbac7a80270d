/*
 * Shows alert messages one after another in a single dialog, and asks yes-or-no questions in
 * another. Each factory prepares a loader of its own once, then for every dialog creates the
 * component first, binds a loader to it, loads the layout and attaches the component before
 * showing it. That order matters because the layout's buttons are bound to the component while the
 * layout loads. The alert component takes its messages from a queue, while a confirmation gets its
 * one message directly. If a dialog cannot be shown, the caller's callback still runs.
 */
#include "game/MessageScene/AlertDialog.h"

#include <new>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/Dialogs.h"

namespace Velmora::MessageScene
{

namespace
{
constexpr kiln::Logger logger{"MESSAGES"};

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
PrepareLoader(const std::shared_ptr<Context>& context, const TransferFunction& transfer,
              const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parent)
{
    // The bindings go into a copy, so the parent loader does not pick up those meant for message
    // dialogs.
    auto loader = parent ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*parent)
                         : std::make_shared<QethGames::KilnStudio::NodeLoader>();
    return BindLoader(context, transfer, std::move(loader));
}
} // namespace

// ---- Alert dialog ---------------------------------------------------------------------------------------

AlertDialogComponent* AlertDialogComponent::Create(std::shared_ptr<IMessageQueue> queue,
                                                   std::shared_ptr<Scene::Presenter> presenter)
{
    return Kiln::Initialized(new (std::nothrow) AlertDialogComponent(std::move(queue), std::move(presenter)));
}

AlertDialogComponent::AlertDialogComponent(std::shared_ptr<IMessageQueue> queue,
                                           std::shared_ptr<Scene::Presenter> presenter)
    : DialogComponent(std::move(presenter), std::string(kDialogName)), queue_(std::move(queue))
{
}

void AlertDialogComponent::onAdd()
{
    // The base class runs first. The first message is then taken from the queue here, as the layer
    // is known only once the component has an owner.
    DialogComponent::onAdd();
    layer_ = dynamic_cast<Layer*>(getOwner());
    if (layer_ != nullptr && queue_ && !queue_->IsEmpty())
        layer_->Set(queue_->Pop());
}

// Closing moves on to the next message while there is one. With three messages queued, onAdd takes
// the first, two calls show the second and third, and the third call really closes the dialog.
void AlertDialogComponent::Close()
{
    if (!queue_ || queue_->IsEmpty())
    {
        DialogComponent::Close();
        return;
    }
    if (layer_ != nullptr)
        layer_->Show(queue_->Pop());
}

AlertDialogFactory::AlertDialogFactory(std::shared_ptr<Context> context, std::shared_ptr<TextContext> text,
                                       TransferFunction transfer, std::shared_ptr<Scene::Presenter> presenter,
                                       const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(PrepareLoader(context, transfer, loader)), presenter_(std::move(presenter)),
      context_(std::move(context)), text_(std::move(text))
{
}

// Adds no bindings of its own. LoaderFor calls it last, after the standard buttons are bound, and
// dialog may be null here.
void AlertDialogFactory::BindNodeLoader(const std::shared_ptr<Context>& /*context*/,
                                        const std::shared_ptr<TextContext>& /*text*/,
                                        const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& /*loader*/,
                                        AlertDialogComponent* /*dialog*/) const
{
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
AlertDialogFactory::LoaderFor(AlertDialogComponent* dialog) const
{
    if (loader_ == nullptr)
        return nullptr;
    // Without a dialog, the standard buttons bind on a dialog that is never shown.
    const kiln::RefPtr<Scene::DialogComponent> bound(
        dialog != nullptr
            ? dialog
            : Scene::DialogComponent::Create(presenter_, std::string(AlertDialogComponent::kDialogName)));
    // Each dialog gets its own copy, since the button bindings point at one particular component
    // and must not pile up in the shared loader_.
    auto child = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_);
    Scene::DialogContext::BindNodeLoader(bound.get(), child);
    BindNodeLoader(context_, text_, child, dialog);
    return child;
}

Scene::PresentableNode* AlertDialogFactory::Create(const std::shared_ptr<IMessageQueue>& queue,
                                                   const std::function<void()>& onClosed) const
{
    // The reference keeps the component alive until the node takes it over, and releases it on the
    // early return when the layout fails to load.
    kiln::RefPtr<AlertDialogComponent> dialog(AlertDialogComponent::Create(queue, presenter_));
    Scene::PresentableNode* node = nullptr;
    if (dialog != nullptr)
        node = Scene::LoadDialogLayout(presenter_, LoaderFor(dialog.get()), kLayout, nullptr);
    if (node == nullptr)
    {
        // Whoever waits for the dialog's end is not left waiting for one that never opened.
        logger.warning("the alert dialog {} could not be shown", kLayout);
        // The callback runs before this function returns null, so a caller must be ready for it
        // during the call. No message has been taken by then, as the component was never attached.
        if (onClosed)
            onClosed();
        return nullptr;
    }
    // Set before the dialog is attached and shown, so that even an immediate hide is reported.
    if (onClosed)
        dialog->SetOnHide(onClosed);
    // Attaching lets onAdd fill the layer with the first message, so the text is in place before
    // Show.
    node->addComponent(dialog.get());
    dialog->Show();
    return node;
}

// ---- Confirmation ---------------------------------------------------------------------------------------

ConfirmDialogFactory::ConfirmDialogFactory(std::shared_ptr<Context> context, TransferFunction transfer,
                                           std::shared_ptr<Scene::Presenter> presenter,
                                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(PrepareLoader(context, transfer, loader)), presenter_(std::move(presenter))
{
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
ConfirmDialogFactory::LoaderFor(Scene::DialogComponentWithResult<bool>* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kDialogName);
}

Scene::PresentableNode* ConfirmDialogFactory::Create(const Message& message,
                                                     const std::function<void(bool)>& onAnswer) const
{
    kiln::RefPtr<Scene::DialogComponentWithResult<bool>> dialog(
        Scene::DialogComponentWithResult<bool>::Create(presenter_, std::string(kDialogName)));
    Scene::PresentableNode* node = nullptr;
    if (dialog != nullptr)
        node = Scene::LoadDialogLayout(presenter_, LoaderFor(dialog.get()), kLayout, nullptr);
    // A layout that loads but whose root is not a Layer is treated like one that failed, because
    // there would be nowhere to put the message.
    auto* layer = dynamic_cast<Layer*>(node);
    if (layer == nullptr)
    {
        logger.warning("the confirmation {} could not be shown: answered no", kLayout);
        // A question that cannot be asked counts as refused, so the caller does not go ahead
        // without a yes. The answer arrives before this function returns null.
        if (onAnswer)
            onAnswer(false);
        return nullptr;
    }
    layer->Set(message);
    // The callback is captured by value because the dialog outlives this call. A dialog that ends
    // without a choice delivers an empty optional, which becomes false, so onAnswer sees a plain
    // yes or no.
    if (onAnswer)
        dialog->SetResultCallback([onAnswer](std::optional<bool> answer)
                                  { onAnswer(answer.value_or(false)); });
    layer->addComponent(dialog.get());
    dialog->Show();
    return layer;
}

} // namespace Velmora::MessageScene

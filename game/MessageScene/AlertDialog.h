#pragma once

// The two dialogs of the message screen: the alert dialog, which walks a queue of messages (each press of
// its close button brings the next; only an empty queue closes it), and the confirmation, which shows one
// message and reports yes or no. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "game/MessageScene/Layer.h"
#include "game/Scene/Presenter.h"

namespace Velmora
{
class TextContext;
}

namespace Velmora::MessageScene
{

class IMessageQueue
{
public:
    virtual ~IMessageQueue() = default;
    virtual bool IsEmpty() = 0;
    // Called only when not empty.
    virtual Message Pop() = 0;
};

class AlertDialogComponent : public Scene::DialogComponent
{
public:
    static constexpr std::string_view kDialogName = "AlertDialogComponent";

    [[nodiscard]] static AlertDialogComponent* Create(std::shared_ptr<IMessageQueue> queue,
                                                      std::shared_ptr<Scene::Presenter> presenter);
    // Puts the first message on the layer, without animation.
    void onAdd() override;
    // The next message while the queue has one; the dialog closes on an empty queue.
    void Close() override;

private:
    AlertDialogComponent(std::shared_ptr<IMessageQueue> queue, std::shared_ptr<Scene::Presenter> presenter);

    std::shared_ptr<IMessageQueue> queue_;
    Layer* layer_ = nullptr;
};

class AlertDialogFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/MessageScene/AlertDialog.ksb";

    AlertDialogFactory(std::shared_ptr<Context> context, std::shared_ptr<TextContext> text,
                       TransferFunction transfer, std::shared_ptr<Scene::Presenter> presenter,
                       const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);
    virtual ~AlertDialogFactory() = default;
    AlertDialogFactory(const AlertDialogFactory&) = delete;
    AlertDialogFactory& operator=(const AlertDialogFactory&) = delete;

    // Opens the dialog over the queue; on-closed runs once it has gone. Null, and nothing shown, when the
    // layout cannot be loaded.
    Scene::PresentableNode* Create(const std::shared_ptr<IMessageQueue>& queue,
                                   const std::function<void()>& onClosed) const;
    // The loader a showing loads the layout with, before its dialog is bound on it (the buttons that
    // close it and move it on).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader() const { return LoaderFor(nullptr); }

protected:
    // Further bindings of the alert layout; the dialog is null on a loader made without a showing.
    virtual void BindNodeLoader(const std::shared_ptr<Context>& context,
                                const std::shared_ptr<TextContext>& text,
                                const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                                AlertDialogComponent* dialog) const;

private:
    // A child of the vocabulary's loader with the dialog's bindings (when there is one) and the further
    // ones.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> LoaderFor(AlertDialogComponent* dialog) const;

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<Context> context_;
    std::shared_ptr<TextContext> text_;
};

class ConfirmDialogFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/MessageScene/ConfirmDialog.ksb";
    static constexpr std::string_view kDialogName = "MessageSceneDialog";

    ConfirmDialogFactory(std::shared_ptr<Context> context, TransferFunction transfer,
                         std::shared_ptr<Scene::Presenter> presenter,
                         const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // On-answer gets true only for accept; false for any other way the dialog ends. Null, and false at
    // once, when the layout cannot be loaded.
    Scene::PresentableNode* Create(const Message& message, const std::function<void(bool)>& onAnswer) const;
    // The loader the layout loads with; each showing binds its dialog on a child of it.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }
    // That child, with the dialog's answer buttons (for a dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader() const { return LoaderFor(nullptr); }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    LoaderFor(Scene::DialogComponentWithResult<bool>* dialog) const;

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
};

} // namespace Velmora::MessageScene

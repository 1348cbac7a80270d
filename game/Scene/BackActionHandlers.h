#pragma once

// The scene framework's own links of the back-action chain, and the handler that closes the on-screen
// keyboard whenever a scene change starts or a dialog opens. Main thread only.

#include <memory>

#include "base/HandlerRegistration.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"

namespace Velmora::Scene
{

// Closes the top dialog (a result dialog reports no value); takes nothing when no dialog is open.
class DialogBackActionHandler : public IBackActionHandler
{
public:
    DialogBackActionHandler(std::shared_ptr<Presenter> presenter,
                            std::shared_ptr<BackActionDispatcher> dispatcher);

    bool HandleBackAction() override;

private:
    std::shared_ptr<Presenter> presenter_;
    BackActionRegistration registration_;
};

// Pops the scene stack when two or more scenes are stacked; swallows the action while a change is
// animated.
class SceneBackActionHandler : public IBackActionHandler
{
public:
    SceneBackActionHandler(std::shared_ptr<Stack> stack, std::shared_ptr<BackActionDispatcher> dispatcher);

    bool HandleBackAction() override;

private:
    std::shared_ptr<Stack> stack_;
    BackActionRegistration registration_;
};

// Sends the back key to whoever holds the keyboard (a text field gives it up) when a scene change starts
// or a dialog opens.
class KeyboardHandler : public ITransferHandler, public IDialogHandler
{
public:
    KeyboardHandler(std::shared_ptr<Stack> stack, std::shared_ptr<Presenter> presenter);

    void OnTransferStarted(const std::shared_ptr<Scene>& previousTop,
                           const std::shared_ptr<Scene>& newTop) override;
    void OnTransferFinished(const std::shared_ptr<Scene>& previousTop,
                            const std::shared_ptr<Scene>& newTop) override;
    void OnDialogOpened(DialogComponent* dialog, DialogComponent* previousTop) override;
    void OnDialogClosed(DialogComponent* dialog, DialogComponent* newTop) override;

private:
    HandlerRegistration<Presenter, IDialogHandler> dialogs_;
    HandlerRegistration<Stack, ITransferHandler> transfers_;
};

} // namespace Velmora::Scene

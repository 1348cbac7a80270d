/*
 * Closes the top dialog or pops the top scene on a back action, and makes the keyboard's holder
 * give it up when a dialog opens or a scene change starts. The two back handlers return false when
 * they have nothing to close, which passes the action on. If both share a dispatcher, the one
 * constructed later is asked first.
 */
#include "game/Scene/BackActionHandlers.h"

#include "engine/base/IMEDispatcher.h"

namespace Velmora::Scene
{

DialogBackActionHandler::DialogBackActionHandler(std::shared_ptr<Presenter> presenter,
                                                 std::shared_ptr<BackActionDispatcher> dispatcher)
    : presenter_(std::move(presenter)), registration_(std::move(dispatcher), this)
{
}

bool DialogBackActionHandler::HandleBackAction()
{
    DialogComponent* top = presenter_ != nullptr ? presenter_->GetTop() : nullptr;
    if (top == nullptr)
        return false;
    top->Close();
    return true;
}

SceneBackActionHandler::SceneBackActionHandler(std::shared_ptr<Stack> stack,
                                               std::shared_ptr<BackActionDispatcher> dispatcher)
    : stack_(std::move(stack)), registration_(std::move(dispatcher), this)
{
}

bool SceneBackActionHandler::HandleBackAction()
{
    if (stack_ == nullptr)
        return false;
    // Tested before the size, so that a back action during a change is swallowed even with a
    // single scene, instead of reaching the next handler.
    if (stack_->IsBusy())
        return true;
    // The last scene is never popped from here.
    if (stack_->GetSize() < 2)
        return false;
    stack_->Pop({});
    return true;
}

KeyboardHandler::KeyboardHandler(std::shared_ptr<Stack> stack, std::shared_ptr<Presenter> presenter)
    : dialogs_(std::move(presenter), static_cast<IDialogHandler*>(this), 0),
      transfers_(std::move(stack), static_cast<ITransferHandler*>(this), 0)
{
}

namespace
{
void GiveUpKeyboard()
{
    kiln::IMEDispatcher::sharedDispatcher()->dispatchControlKey(kiln::EventKeyboard::KeyCode::KEY_BACK);
}
} // namespace

void KeyboardHandler::OnTransferStarted(const std::shared_ptr<Scene>&, const std::shared_ptr<Scene>&)
{
    GiveUpKeyboard();
}

void KeyboardHandler::OnTransferFinished(const std::shared_ptr<Scene>&, const std::shared_ptr<Scene>&) {}

void KeyboardHandler::OnDialogOpened(DialogComponent*, DialogComponent*)
{
    GiveUpKeyboard();
}

void KeyboardHandler::OnDialogClosed(DialogComponent*, DialogComponent*) {}

} // namespace Velmora::Scene

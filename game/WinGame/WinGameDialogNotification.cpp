#include "game/WinGame/WinGameDialogNotification.h"

#include "game/FullVersion/ITransfer.h"
#include "game/QuestDialog/Quest.h"
#include "game/WinGame/Victory.h"

namespace Velmora::FullVersion
{

WinGameDialogNotification::WinGameDialogNotification(std::weak_ptr<ITransfer> transfer,
                                                     std::shared_ptr<WinGame::Context> victory, Open open,
                                                     std::shared_ptr<QuestDialog::IQuest> winQuest)
    : transfer_(std::move(transfer)), victory_(std::move(victory)), open_(std::move(open)),
      winQuest_(std::move(winQuest))
{
}

bool WinGameDialogNotification::IsReady()
{
    return !failed_ && winQuest_ != nullptr && winQuest_->IsConsumed();
}

void WinGameDialogNotification::Show(OnClosed onClosed)
{
    const std::shared_ptr<ITransfer> transfer = transfer_.lock();
    if (transfer == nullptr || victory_ == nullptr || !victory_->IsPresented())
    {
        if (victory_ != nullptr)
            victory_->MarkPresented();
        // The on-closed function is dropped: the victory ends the play-through.
        if (open_ && open_())
            return;
        // Not offered again in this play-through: the manager would pick it again at once.
        failed_ = true;
        if (onClosed)
            onClosed();
        return;
    }
    transfer->GoOnAfter(Scene::Location::StartScene, Scene::Location::WinGameScene);
}

} // namespace Velmora::FullVersion

#pragma once

#include "game/FullVersion/Notifications.h"

#include <functional>
#include <memory>

namespace Velmora::QuestDialog
{
class IQuest;
}
namespace Velmora::WinGame
{
class Context;
}

namespace Velmora::FullVersion
{

class ITransfer;

// Offers the victory once the win quest's reward has been collected: the first showing opens the
// win-game dialog, a later one (a won game opened again) goes straight to the win dialog scene above the
// start screen. Once shown it holds the manager for the rest of the play-through; only when the dialog
// could not be opened does the showing end at once, and then it is not offered again until the game is
// opened again.
class WinGameDialogNotification : public INotification
{
public:
    // Opens the win-game dialog; false when nothing was shown.
    using Open = std::function<bool()>;

    WinGameDialogNotification(std::weak_ptr<ITransfer> transfer, std::shared_ptr<WinGame::Context> victory,
                              Open open, std::shared_ptr<QuestDialog::IQuest> winQuest);

    bool IsReady() override;
    void Show(OnClosed onClosed) override;

private:
    std::weak_ptr<ITransfer> transfer_;
    std::shared_ptr<WinGame::Context> victory_;
    Open open_;
    std::shared_ptr<QuestDialog::IQuest> winQuest_;
    bool failed_ = false;
};

} // namespace Velmora::FullVersion

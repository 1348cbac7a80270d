/*
 * Forwards the dispatcher's back action to the transfer. The constructor registers only after the
 * transfer is stored, and the action counts as handled even when there is no transfer.
 */
#include "game/FullVersion/TransferBackActionHandler.h"

#include <utility>

#include "game/FullVersion/ITransfer.h"

namespace Velmora::FullVersion
{

TransferBackActionHandler::TransferBackActionHandler(std::shared_ptr<ITransfer> transfer,
                                                     std::shared_ptr<Scene::BackActionDispatcher> dispatcher)
    : transfer_(std::move(transfer)), registration_(std::move(dispatcher), this)
{
}

bool TransferBackActionHandler::HandleBackAction()
{
    if (transfer_)
        transfer_->Back();
    return true;
}

} // namespace Velmora::FullVersion

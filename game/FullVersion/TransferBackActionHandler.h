#pragma once

#include <memory>

#include "game/Scene/BackAction.h"

namespace Velmora::FullVersion
{

class ITransfer;

// The play-through's scene-level back action: asked before the handlers already on the dispatcher for
// as long as it lives, it runs the transfer's back action and always reports it handled.
class TransferBackActionHandler : public Scene::IBackActionHandler
{
public:
    // Without a dispatcher it is registered nowhere.
    TransferBackActionHandler(std::shared_ptr<ITransfer> transfer,
                              std::shared_ptr<Scene::BackActionDispatcher> dispatcher);
    TransferBackActionHandler(const TransferBackActionHandler&) = delete;
    TransferBackActionHandler& operator=(const TransferBackActionHandler&) = delete;

    bool HandleBackAction() override;
    bool IsRegistered() const { return registration_.IsRegistered(); }

private:
    std::shared_ptr<ITransfer> transfer_;
    // Last: removed from the dispatcher before the transfer goes.
    Scene::BackActionRegistration registration_;
};

} // namespace Velmora::FullVersion

/*
 * Stands in front of another transfer and lets GoOn through only when the rule returns no
 * rejection. The remaining calls are forwarded as they are.
 */
#include "game/FullVersion/TransferGuard.h"

#include <utility>

namespace Velmora::FullVersion
{

TransferGuard::TransferGuard(Rule rule, std::shared_ptr<ITransfer> inner, RejectionHandler onRejection)
    : rule_(std::move(rule)), inner_(std::move(inner), "transfer guard", "transfer"),
      onRejection_(std::move(onRejection))
{
}

std::optional<Scene::Location> TransferGuard::GetLocation() const
{
    return inner_->GetLocation();
}

void TransferGuard::GoOn(Scene::Location location)
{
    // An empty rule refuses nothing. Without a rejection handler a refusal is silent: the location
    // simply does not open.
    if (const std::optional<TransferRejection> rejection = rule_ ? rule_(location) : std::nullopt)
    {
        if (onRejection_)
            (void)onRejection_(location, *rejection);
        return;
    }
    inner_->GoOn(location);
}

void TransferGuard::Back()
{
    inner_->Back();
}

void TransferGuard::Reload()
{
    inner_->Reload();
}

void TransferGuard::GoOnAfter(Scene::Location anchor, Scene::Location location)
{
    inner_->GoOnAfter(anchor, location);
}

} // namespace Velmora::FullVersion

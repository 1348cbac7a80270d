#include "game/FullVersion/TransferGuard.h"

#include <utility>

namespace Velmora::FullVersion
{

TransferGuard::TransferGuard(Rule rule, std::shared_ptr<ITransfer> inner, RejectionHandler onRejection)
    : rule_(std::move(rule)), inner_(std::move(inner)), onRejection_(std::move(onRejection))
{
}

std::optional<Scene::Location> TransferGuard::GetLocation() const
{
    return inner_ ? inner_->GetLocation() : std::nullopt;
}

void TransferGuard::GoOn(Scene::Location location)
{
    if (const std::optional<TransferRejection> rejection = rule_ ? rule_(location) : std::nullopt)
    {
        if (onRejection_)
            (void)onRejection_(location, *rejection);
        return;
    }
    if (inner_)
        inner_->GoOn(location);
}

void TransferGuard::Back()
{
    if (inner_)
        inner_->Back();
}

void TransferGuard::Reload()
{
    if (inner_)
        inner_->Reload();
}

void TransferGuard::GoOnAfter(Scene::Location anchor, Scene::Location location)
{
    if (inner_)
        inner_->GoOnAfter(anchor, location);
}

} // namespace Velmora::FullVersion

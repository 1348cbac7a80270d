#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "base/Required.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/TransferRejection.h"

namespace Velmora::Scene
{
class PresentableNode;
}

namespace Velmora::FullVersion
{

// Asks a rule before each GoOn; a refused location is not opened and the rejection handler tells the
// player why. Everything else passes to the inner transfer unchecked.
class TransferGuard : public ITransfer
{
public:
    using Rule = std::function<std::optional<TransferRejection>(Scene::Location)>;
    // Shows the refusal; returns the dialog it opened (may be null).
    using RejectionHandler = std::function<Scene::PresentableNode*(Scene::Location, TransferRejection)>;

    // The inner transfer is required, refused with MissingService when missing.
    TransferGuard(Rule rule, std::shared_ptr<ITransfer> inner, RejectionHandler onRejection);

    std::optional<Scene::Location> GetLocation() const override;
    void GoOn(Scene::Location location) override;
    void Back() override;
    void Reload() override;
    void GoOnAfter(Scene::Location anchor, Scene::Location location) override;

private:
    Rule rule_;
    Required<ITransfer> inner_;
    RejectionHandler onRejection_;
};

} // namespace Velmora::FullVersion

#include "game/AlertSystem/Install.h"

namespace Velmora::AlertSystem
{

std::unique_ptr<FullVersion::AlertsScreens> Install(const FullVersion::GameState& record,
                                                    const Services& services, FullVersion::Registrar&,
                                                    FullVersion::IScreenRegistrar& screens)
{
    return std::make_unique<FullVersion::AlertsScreens>(
        record, FullVersion::AlertsScreens::Sources{
                    services.application, services.scenes, services.game, services.predicates,
                    services.portrait, services.wishes, services.transfer.Get(), services.loader,
                    services.model, &screens, services.addFeatures, services.journalScene,
                    services.journalFeatures, services.saveNow, services.ads, services.addFirst});
}

} // namespace Velmora::AlertSystem

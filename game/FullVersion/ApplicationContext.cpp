/*
 * Builds application-lifetime objects on top of the scene context and hands out its services. The
 * constructor passes the services to the game context and ties the resume trigger to the
 * advertising and the application. The getters walk from the scene context to the services and on
 * to the texts, giving null at the first empty link.
 */
#include "game/FullVersion/ApplicationContext.h"

#include <utility>

#include "game/Ads/Context.h"
#include "game/Ads/InterstitialAppResumeTrigger.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/Game/ApplicationContext.h"
#include "game/SceneContext.h"

namespace Velmora::FullVersion
{

ApplicationContext::ApplicationContext(std::shared_ptr<SceneContext> scenes,
                                       std::shared_ptr<ApplicationState>)
{
    // Read before `scenes` is moved into the member below; after the move it would be empty.
    const std::shared_ptr<Velmora::ApplicationContext> services =
        scenes != nullptr ? scenes->applicationContext : nullptr;
    gameApplicationContext = std::make_shared<Game::ApplicationContext>(services);
    sceneContext = std::move(scenes);
    // Must exist before the resume trigger, which receives it.
    adsContext = std::make_shared<Ads::Context>();
    interstitialAppResumeTrigger = std::make_shared<Ads::InterstitialAppResumeTrigger>(
        adsContext, services != nullptr ? services->application : nullptr);
}

ApplicationContext::~ApplicationContext() = default;

std::shared_ptr<Velmora::ApplicationContext> ApplicationContext::GetApplicationContext() const
{
    return sceneContext != nullptr ? sceneContext->applicationContext : nullptr;
}

std::shared_ptr<TextContext> ApplicationContext::GetTextContext() const
{
    const std::shared_ptr<Velmora::ApplicationContext> services = GetApplicationContext();
    return services != nullptr ? services->text : nullptr;
}

} // namespace Velmora::FullVersion

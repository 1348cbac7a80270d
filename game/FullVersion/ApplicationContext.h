#pragma once

// The application-scope objects of the full game, those that live as long as the application rather
// than one play-through, wired once per run after the application state. Main thread only.

#include <memory>

namespace Velmora
{
class ApplicationContext;
class SceneContext;
class TextContext;

namespace Ads
{
class Context;
class InterstitialAppResumeTrigger;
} // namespace Ads

namespace Game
{
class ApplicationContext;
}
} // namespace Velmora

namespace Velmora::FullVersion
{

class ApplicationState;

class ApplicationContext
{
public:
    // Either may be null: what needs it is left empty.
    ApplicationContext(std::shared_ptr<SceneContext> sceneContext, std::shared_ptr<ApplicationState> state);
    ~ApplicationContext();
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // The services of the scene context.
    std::shared_ptr<Velmora::ApplicationContext> GetApplicationContext() const;
    std::shared_ptr<TextContext> GetTextContext() const;

    // Released in reverse order.
    std::shared_ptr<Game::ApplicationContext> gameApplicationContext;
    std::shared_ptr<SceneContext> sceneContext;
    std::shared_ptr<Ads::Context> adsContext;
    // The vibration context over the services' vibration and the state goes here, before the trigger.
    std::shared_ptr<Ads::InterstitialAppResumeTrigger> interstitialAppResumeTrigger;
};

} // namespace Velmora::FullVersion

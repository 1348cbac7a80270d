#include "game/MainScene/Install.h"

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/MainScene/MainSceneContext.h"

namespace Velmora::MainScene
{

namespace
{
// The layout loaded at the visible size through the play-through's loader.
struct LayoutFactory
{
    kiln::Node* Create(const kiln::Vec2& size) const { return loader->Create(path, size); }

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::string_view path;
};
} // namespace

Refusal Install(const Services& services, Registrar& registrar)
{
    // The context lives as long as the handlers it registers on the play-through's loader.
    auto context = std::make_shared<FullVersion::MainSceneContext>(
        services.application, services.game, services.store, services.character, services.challenge,
        services.idlePointer, services.deposits, services.ads, services.executor, services.dailyBonus);
    context->SetTutorial(services.tutorial);
    (void)Context::BindNodeLoader(context, services.animation, services.loader);
    registrar.Screens().Register(Scene::Location::MainScene, LayoutFactory{services.loader, services.layout});
    registrar.Layouts().Add("Scenes/MainScene/*.ksb", services.loader.Get());
    // The money show's dialog loads with the loader its handlers are bound on here.
    registrar.Layouts().Add(std::string(AnimationContext::kGainLayout), services.loader.Get());
    return {};
}

} // namespace Velmora::MainScene

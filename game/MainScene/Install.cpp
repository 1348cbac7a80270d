#include "game/MainScene/Install.h"

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/FullVersion/GameState.h"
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

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<Velmora::ApplicationContext> application =
        from.Need<Velmora::ApplicationContext>("application services");
    FullVersion::Required<Game::Context> game = from.Need<Game::Context>("game");
    FullVersion::Required<FullVersion::StoreContext> store = from.Need<FullVersion::StoreContext>("store");
    FullVersion::Required<FullVersion::IdlePointerContext> idlePointer =
        from.Need<FullVersion::IdlePointerContext>("idle pointer");
    FullVersion::Required<FullVersion::GameLoopExecutor> executor =
        from.Need<FullVersion::GameLoopExecutor>("executor");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    const std::shared_ptr<FullVersion::GameState> record = from.Find<FullVersion::GameState>();
    return {kLayout,
            std::move(application),
            std::move(game),
            std::move(store),
            std::move(idlePointer),
            std::move(executor),
            std::move(loader),
            from.Find<AnimationContext>(),
            record ? record->GetCharacter() : nullptr,
            from.Find<DailyChallenge::TimedChallenge>(),
            from.Find<DepositScene::Context>(),
            from.Find<FullVersion::AdsContext>(),
            from.Find<DailyBonusScene::DailyBonusSceneLauncher>(),
            from.Find<TutorialV3::ITutorialContext>()};
}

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

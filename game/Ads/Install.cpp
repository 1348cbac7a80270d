/*
 * Wires the play-through's ads together: services are looked up, the ads object is built from
 * them, and it is then provided to the other features. The triggered-tutorial step looks up that
 * same object, so it has to come after the main Install. Both tutorials are tested once, at
 * install time, and are handed over only if they still have something to hold back. Audio ads are
 * set up separately, from the ad policy and the application's sound.
 */
#include "game/Ads/Install.h"

#include <memory>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Ads/AudioAdsPerformer.h"
#include "game/Ads/Context.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ApplicationSoundContext.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/Game/ApplicationContext.h"
#include "game/Scene/Dialogs.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Saver.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TutorialV3/Context.h"

namespace Velmora::Ads
{

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<SceneContext> scenes = from.Need<SceneContext>("scenes");
    FullVersion::Required<Game::Context> game = from.Need<Game::Context>("game");
    FullVersion::Required<Context> ads = from.Need<Context>("ad policy");
    FullVersion::Required<FullVersion::GameLoopExecutor> executor =
        from.Need<FullVersion::GameLoopExecutor>("executor");
    FullVersion::Required<TextContext> text = from.Need<TextContext>("text");
    FullVersion::Required<const Settings::Library> library = from.Need<const Settings::Library>("tables");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    // From here on the lookups are optional: a missing application or game record leaves the
    // fields taken from it null instead of failing the feature.
    const std::shared_ptr<Velmora::ApplicationContext> application = from.Find<Velmora::ApplicationContext>();
    const std::shared_ptr<FullVersion::GameState> record = from.Find<FullVersion::GameState>();
    // The values are matched to the fields of Services by position, so this list must keep the
    // declaration order: the seven required services first, then the optional ones. Without an
    // application both music and calendar are null; without a game record the pass record is.
    return {std::move(scenes),
            std::move(game),
            std::move(ads),
            std::move(executor),
            std::move(text),
            std::move(library),
            std::move(loader),
            application ? application->music : nullptr,
            from.Find<Store::IPremium>(),
            record ? record->GetKeptRecord("PPassGameKey") : nullptr,
            application ? application->calendar : nullptr,
            from.Find<Statistics::IAdsReporter>(),
            from.Find<Store::PremiumItemsCatalog>(),
            Storage::SaveNowOf(from.Find<Storage::Saver>()),
            from.Find<TutorialV3::Context>()};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    // This list is positional too, but in a different order from Services: music comes fifth here,
    // ahead of the text, and the loader is left out because it is bound separately below.
    auto ads = std::make_shared<FullVersion::AdsFeatures>(FullVersion::AdsFeatures::Services{
        services.scenes, services.game, services.ads, services.executor, services.music, services.text,
        services.library, services.premium, services.passRecord, services.calendar, services.adsReporter,
        services.catalog, services.save});
    // A tutorial that is absent or not active at this moment is never attached, so becoming active
    // later does not reach the ads through this path.
    if (services.tutorial && services.tutorial->IsActive())
        ads->SetMainTutorial(services.tutorial);
    (void)ads->BindNodeLoader(services.loader);
    // The reward dialogs are standard info dialogs on the scene context's loader.
    registrar.Layouts().Add(
        "Scenes/RewardedVideo/*.ksb",
        LayoutLoaders::Make(
            [scenes = std::weak_ptr<SceneContext>(
                 services.scenes.Get())]() -> std::shared_ptr<const QethGames::KilnStudio::NodeLoader>
            {
                // The layout entry keeps only a weak pointer, so registering it does not prolong
                // the scene context's life. The lock holds the context while the dialog loader is
                // made; once the context is gone the result is a null loader.
                const std::shared_ptr<SceneContext> locked = scenes.lock();
                return locked ? Scene::InfoDialogFactory(locked->presenter, locked->nodeLoader).MakeLoader()
                              : nullptr;
            }));
    // The screens that observe the ads reach them as the advertising context.
    registrar.Provide(std::shared_ptr<FullVersion::AdsContext>(ads));
    // Has to precede the last Provide, which moves the pointer away and leaves the local one
    // empty.
    FullVersion::JoinNotifications(registrar.Services(), ads);
    registrar.Provide(std::move(ads));
    return {};
}

TriggerTutorialServices TriggerTutorialServices::From(FullVersion::ServiceLookup& from)
{
    // Required, because the tutorial is attached to an existing ads object; the tutorial itself
    // may be missing.
    FullVersion::Required<FullVersion::AdsFeatures> ads = from.Need<FullVersion::AdsFeatures>("ads");
    return {std::move(ads), from.Find<TriggerTutorial::Context>()};
}

Refusal Install(const TriggerTutorialServices& services, Registrar&)
{
    // With no tutorial, or with all its stages finished, the ads are left untouched and the
    // install still returns normally.
    if (services.tutorial && services.tutorial->HasUnfinishedStages())
        services.ads->SetTriggerTutorial(services.tutorial);
    return {};
}

// The performer is not registered anywhere here; the caller receives it and decides how long it
// lives.
std::shared_ptr<FullVersion::AudioAdsPerformer> InstallAudioAds(const AudioServices& services)
{
    return std::make_shared<FullVersion::AudioAdsPerformer>(services.ads->GetAudioAds(),
                                                            services.sound->GetMusic());
}

} // namespace Velmora::Ads

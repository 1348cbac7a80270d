/*
 * Gathers the services for the items part of the play-through and installs it in two steps. The
 * first step builds the ItemsContext, binds it on the loader and provides it through the
 * registrar; the second builds the screens' sources and registers screens and layouts.
 * ScreenServices::From needs that ItemsContext, so the first step has to be done before the second
 * set of services is collected. Each From uses Need for what is required and Find for what may be
 * absent.
 */
#include "game/ItemsScene/Install.h"

#include <optional>
#include <string>
#include <utility>

#include "game/FullVersion/InvestitionContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/GarageDialog/GarageContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/ItemsScene/ItemsSceneContext.h"
#include "game/ItemsScene/ItemsScreens.h"
#include "game/ItemsScene/Sections.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TriggerTutorial/ScriptManager.h"
#include "game/TutorialV3/ItemInserter.h"

namespace Velmora::ItemsScene
{

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    const FullVersion::Required<Confirmation> confirmation = from.Need<Confirmation>("purchase confirmation");
    FullVersion::Required<SettingsContext> settings = from.Need<SettingsContext>("settings");
    FullVersion::Required<Game::Context> game = from.Need<Game::Context>("game");
    FullVersion::Required<Game::PredicateFactory> predicates =
        from.Need<Game::PredicateFactory>("predicates");
    FullVersion::Required<QuestDialog::Context> quests = from.Need<QuestDialog::Context>("quests");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    // The braces fill Services by position, so this list must keep the order of the struct's
    // fields. A missing confirmation becomes an empty one here, which Install then refuses.
    return {confirmation.Get() ? *confirmation : Confirmation(),
            std::move(settings),
            std::move(game),
            std::move(predicates),
            std::move(quests),
            std::move(loader),
            from.Find<WishesSystem::Context>()};
}

// Only the confirmation is tested by hand, because it is a plain callable that can be empty, while
// the other required services are held as Required. An empty Refusal means success.
Refusal Install(const Services& services, Registrar& registrar)
{
    if (!services.confirmation)
        return {Services::kFeature, "purchase confirmation"};
    auto items =
        std::make_shared<FullVersion::ItemsContext>(services.confirmation, services.settings, services.game,
                                                    services.wishes, services.predicates, services.quests);
    (void)items->BindNodeLoader(services.loader);
    // The pointer is given away here, so the handlers have to be bound on the loader before this
    // line.
    registrar.Provide(std::move(items));
    return {};
}

ScreenServices ScreenServices::From(FullVersion::ServiceLookup& from)
{
    std::function<void(kiln::Node*, std::string)> itemInserter;
    // Only the function is copied out of the tutorial's object. Without that object itemInserter
    // stays empty, which the lists accept.
    if (const std::shared_ptr<const TutorialV3::ItemInserter> tutorial =
            from.Find<const TutorialV3::ItemInserter>())
        itemInserter = tutorial->insert;
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<ApplicationContext> application = from.Need<ApplicationContext>("items tables");
    FullVersion::Required<SceneContext> scenes = from.Need<SceneContext>("scenes");
    FullVersion::Required<Game::Context> game = from.Need<Game::Context>("game");
    FullVersion::Required<FullVersion::ItemsContext> items = from.Need<FullVersion::ItemsContext>("items");
    FullVersion::Required<FullVersion::StoreContext> store = from.Need<FullVersion::StoreContext>("store");
    FullVersion::Required<FullVersion::InvestitionContext> investments =
        from.Need<FullVersion::InvestitionContext>("investments");
    FullVersion::Required<FullVersion::GarageContext> garage =
        from.Need<FullVersion::GarageContext>("garage");
    FullVersion::Required<FullVersion::PortraitValue> portrait =
        from.Need<FullVersion::PortraitValue>("portrait");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    // Filled by position like Services. The ads context ends up in a weak_ptr, so these services
    // do not keep it alive, whereas both tutorials are held by shared_ptr.
    return {std::move(application),
            std::move(scenes),
            std::move(game),
            std::move(items),
            std::move(store),
            std::move(investments),
            std::move(garage),
            std::move(portrait),
            std::move(loader),
            from.Find<FullVersion::AdsContext>(),
            from.Find<TutorialV3::ITutorialContext>(),
            from.Find<TriggerTutorial::Context>(),
            std::move(itemInserter)};
}

// Builds one set of sources and uses it for both the screens and their layouts, so the two share
// the same cache and loader.
Refusal Install(const ScreenServices& services, Registrar& registrar)
{
    // The list is handed over only when there is both a triggered tutorial and a transport list;
    // if either is absent the screens are installed all the same.
    if (std::shared_ptr<const IdList> ids = services.application->GetIds(Section::Transport);
        services.triggerTutorial && ids)
        services.triggerTutorial->GetScriptManager()->SetTransportList(std::move(ids));
    FullVersion::ItemsScreenSources sources;
    sources.sceneContext = services.scenes.Get();
    sources.adsContext = services.ads;
    sources.itemsSceneContext = std::make_shared<FullVersion::ItemsSceneContext>(
        services.application, services.game, services.items, services.store, services.investments,
        services.garage, services.tutorial, services.triggerTutorial, services.portrait);
    sources.investments = services.investments.Get();
    sources.itemInserter = services.itemInserter;
    sources.cache = std::make_shared<Cache>();
    sources.loader = services.loader;
    FullVersion::RegisterItemsScreens(sources, registrar.Screens());
    FullVersion::RecordItemsLayouts(sources, registrar.Layouts());
    return {};
}

} // namespace Velmora::ItemsScene

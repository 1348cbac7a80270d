/*
 * Registers the finance screens and the loaders for their layouts, one block per feature that is
 * present. A factory is built from the feature's context and shared between the layout table and
 * the screen entry, so both work on the same object. The death-years alert differs: it adds a
 * layout and a handler on the common loader but no screen, and gathers its sources when asked for
 * them.
 */
#include "game/BusinessScene/FinanceScreens.h"

#include <utility>

#include "game/BalanceInfoScene/BalanceInfoSceneContext.h"
#include "game/BalanceInfoScene/LayerFactory.h"
#include "game/BusinessScene/LayerFactory.h"
#include "game/DeathYearsDialog/AlertLayer.h"
#include "game/DepositScene/LayerFactory.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/Game/Context.h"
#include "game/SceneContext/SceneContext.h"

namespace Velmora::FullVersion
{

// Any of the four may be null; RegisterFinanceScreens then skips that feature's block.
FinanceScreenSources::Features::Features(std::shared_ptr<BusinessScene::Context> business,
                                         std::shared_ptr<DepositScene::Context> deposits,
                                         std::shared_ptr<BalanceInfoSceneContext> balanceInfo,
                                         std::shared_ptr<DeathYearsDialog::FiredFlags> deathYearsFlags)
    : business(std::move(business)), deposits(std::move(deposits)), balanceInfo(std::move(balanceInfo)),
      deathYearsFlags(std::move(deathYearsFlags))
{
}

// Copies the four shared pointers, so the features stay shared with the FinanceFeatures they came
// from.
FinanceScreenSources::Features::Features(const FinanceFeatures& finance)
    : Features(finance.business, finance.deposits, finance.balanceInfo, finance.deathYearsFlags)
{
}

void RegisterFinanceScreens(const FinanceScreenSources& sources, IScreenRegistrar& screens,
                            LayoutLoaders& layouts)
{
    const FinanceScreenSources::Features& features = sources.features;
    // Read before any feature is checked, so sources.scenes has to be set even when no feature is
    // present.
    const std::shared_ptr<Scene::Presenter>& presenter = sources.scenes->presenter;
    if (features.business != nullptr)
    {
        auto business =
            std::make_shared<BusinessScene::LayerFactory>(features.business, presenter, sources.loader);
        layouts.AddMadeBy("Scenes/BusinessScene/*.ksb", business);
        // Dialog layouts need the dialog loader with its extra handlers, so they name the member
        // function that makes it.
        layouts.AddMadeBy("Scenes/BusinessScene/Dialog/*.ksb", business,
                          &BusinessScene::LayerFactory::MakeDialogLoader);
        // The move comes last because the layout entries above still need the pointer.
        screens.Register(Scene::Location::BusinessScene, FinanceLayerEntry(std::move(business)));
    }
    if (features.deposits != nullptr)
    {
        auto bank = std::make_shared<DepositScene::LayerFactory>(features.deposits, presenter, sources.scenes,
                                                                 sources.loader);
        layouts.AddMadeBy("Scenes/DepositScene/*.ksb", bank);
        // The wildcard above matches this path as well; this entry names it exactly and gives it
        // the dialog's own loader.
        layouts.AddMadeBy("Scenes/DepositScene/Dialog.ksb", bank,
                          &DepositScene::LayerFactory::MakeDialogLoader);
        screens.Register(Scene::Location::DepositScene, FinanceLayerEntry(std::move(bank)));
    }
    if (features.balanceInfo != nullptr)
    {
        auto balance = std::make_shared<BalanceInfoScene::LayerFactory>(features.balanceInfo, sources.loader);
        // Taken before the next line moves the factory away.
        layouts.Add("Scenes/BalanceInfoScene/*.ksb", balance->GetLoader());
        screens.Register(Scene::Location::BalanceInfoSection, FinanceLayerEntry(std::move(balance)));
    }
    if (features.deathYearsFlags != nullptr)
    {
        // Weak because the function capturing it is later handed to this same loader; a strong
        // pointer there could make the loader keep itself alive.
        const std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader = sources.loader.Get();
        std::function<MainScene::DeathYearsAlertComponent::Sources()> panel =
            [game = std::weak_ptr<Game::Context>(sources.game.Get()), text = sources.text.Get(),
             pause = sources.pause, flags = features.deathYearsFlags, loader]
        {
            MainScene::DeathYearsAlertComponent::Sources made;
            // The play-through's advertising wiring is not part of this program yet: no video. The
            // play-through may be gone before the panel loads: then it has no life time or actions.
            if (const std::shared_ptr<Game::Context> locked = game.lock())
            {
                // Read on each call, so the panel gets the life time and actions as they are when
                // it is built, not as they were at registration.
                made.lifeTime = locked->lifeTime;
                made.actionFactory = locked->actionFactory;
            }
            made.text = text;
            made.pause = pause;
            made.flags = flags;
            made.loader = loader.lock();
            return made;
        };
        // The lambda copies panel and calls it whenever a loader is made, so the sources are fresh
        // each time. The copy also leaves the original free to be moved into BindNodeLoader below.
        layouts.Add(DeathYearsDialog::kAlertLayout,
                    LayoutLoaders::Make(
                        [panel] { return MainScene::DeathYearsAlertComponent::MakeLoader(panel()); }));
        MainScene::DeathYearsAlertComponent::BindNodeLoader(std::move(panel), sources.loader);
    }
}

} // namespace Velmora::FullVersion

/*
 * Builds a layer factory for the business screen and one for the bank, and passes each to the
 * caller's function under its location. The factories receive shared contexts, so the features
 * object itself is needed just for the duration of the call.
 */
#include "game/FullVersion/FinanceScreens.h"

#include "game/BusinessScene/LayerFactory.h"
#include "game/DepositScene/LayerFactory.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/SceneContext.h"

namespace Velmora::FullVersion
{

void RegisterFinanceScreens(const FinanceScreenSources& sources,
                            const std::function<void(Scene::Location, FinanceLayerEntry)>& registerEntry)
{
    if (!registerEntry || sources.features == nullptr || sources.loader == nullptr)
        return;
    const FinanceFeatures& features = *sources.features;
    // Missing scenes give a null presenter, and the screens are registered all the same.
    const std::shared_ptr<Scene::Presenter> presenter = sources.scenes ? sources.scenes->presenter : nullptr;
    if (features.business != nullptr)
    {
        auto business =
            std::make_shared<BusinessScene::LayerFactory>(features.business, presenter, sources.loader);
        registerEntry(Scene::Location::BusinessScene, FinanceLayerEntry(std::move(business)));
    }
    // Each screen depends on its own context alone, so a play-through without businesses can still
    // have its bank.
    if (features.deposits != nullptr)
    {
        auto bank = std::make_shared<DepositScene::LayerFactory>(features.deposits, presenter, sources.scenes,
                                                                 sources.loader);
        registerEntry(Scene::Location::DepositScene, FinanceLayerEntry(std::move(bank)));
    }
}

} // namespace Velmora::FullVersion

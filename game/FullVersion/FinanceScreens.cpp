#include "game/FullVersion/FinanceScreens.h"

#include "game/BusinessScene/LayerFactory.h"
#include "game/FullVersion/FinanceFeatures.h"

namespace Velmora::FullVersion
{

void RegisterFinanceScreens(const FinanceScreenSources& sources,
                            const std::function<void(Scene::Location, FinanceLayerEntry)>& registerEntry)
{
    if (!registerEntry || sources.features == nullptr || sources.loader == nullptr)
        return;
    const FinanceFeatures& features = *sources.features;
    if (features.business != nullptr)
    {
        auto business = std::make_shared<BusinessScene::LayerFactory>(features.business, sources.presenter,
                                                                      sources.loader);
        registerEntry(Scene::Location::BusinessScene, FinanceLayerEntry(std::move(business)));
    }
}

} // namespace Velmora::FullVersion

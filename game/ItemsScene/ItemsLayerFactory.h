#pragma once

#include "game/Game/ItemCategory.h"
#include "game/ItemsScene/ItemContext.h"
#include "game/ItemsScene/Sections.h"

#include <functional>
#include <memory>
#include <string>

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class SceneContext;
} // namespace Velmora

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace Velmora::Scene
{
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::FullVersion
{
class AdsContext;
class InvestitionContext;
} // namespace Velmora::FullVersion

namespace Velmora::ItemsScene
{

class Cache;
class GameContext;
class ItemFactory;

// The items screen of one category: its title (counting for health and happiness), its background and
// the list that fills it; rows activate at once for health and happiness and through the item dialog
// otherwise. Prepared at construction; every Create builds a new layer.
class ItemsLayerFactory
{
public:
    using ItemInserter = std::function<void(kiln::Node*, std::string)>;

    // The game context and the parent loader must not be null; the others may be empty.
    ItemsLayerFactory(const std::shared_ptr<SceneContext>& sceneContext,
                      const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                      const std::shared_ptr<GameContext>& gameContext,
                      const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                      const std::shared_ptr<Cache>& cache,
                      const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parentLoader,
                      ItemCategory category, const ItemInserter& itemInserter);
    // The same with the dialogs' presenter and the catalogue given directly.
    ItemsLayerFactory(const std::shared_ptr<Scene::Presenter>& presenter,
                      const std::shared_ptr<const Velmora::Settings::Library>& library,
                      const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                      const std::shared_ptr<GameContext>& gameContext,
                      const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                      const std::shared_ptr<Cache>& cache,
                      const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parentLoader,
                      ItemCategory category, const ItemInserter& itemInserter);
    ~ItemsLayerFactory();

    // The screen layer at the size with its list in "ListPlacement"; null when the layout cannot be
    // loaded.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;

    // "Requirement" and "RequirementsSet" on the dialog loader: lines with their requirement component,
    // and panels whose lines come from the play-through's pool.
    static void BindRequirementPanel(const std::shared_ptr<GameContext>& gameContext,
                                     const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                                     const std::shared_ptr<Cache>& cache);
    // The rows' activation: the model's action at once for health and happiness, else after the player
    // accepts the ordinary or premium item dialog.
    static ItemContext::ActivateFunction CreateActivationAction(
        const std::shared_ptr<SceneContext>& sceneContext, const std::shared_ptr<GameContext>& gameContext,
        const std::shared_ptr<Cache>& cache, const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
        const ItemInserter& itemInserter, Section section);
    static ItemContext::ActivateFunction
    CreateActivationAction(const std::shared_ptr<Scene::Presenter>& presenter,
                           const std::shared_ptr<const Velmora::Settings::Library>& library,
                           const std::shared_ptr<GameContext>& gameContext,
                           const std::shared_ptr<Cache>& cache,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                           const ItemInserter& itemInserter, Section section);
    // The row layout of a row by whether it is an advertising row and by its own category.
    static std::string GetRowLayout(ItemCategory screen, bool advertising, std::optional<ItemCategory> row);

    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::function<kiln::Node*(const kiln::Vec2&)> listFactory_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora::ItemsScene

#pragma once

#include "game/ItemsScene/ItemContext.h"
#include "game/ItemsScene/Sections.h"
#include "game/Quantities/ItemCategory.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
class ItemDialogFactory;
class ItemFactory;
class ItemsListLayerFactory;
class JobListLayerFactory;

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
    // The ordinary and the premium item dialog a screen's activation opens.
    struct Dialogs
    {
        std::shared_ptr<ItemDialogFactory> ordinary;
        std::shared_ptr<ItemDialogFactory> premium;
    };
    // The rows' activation: the model's action at once for health and happiness, else after the player
    // accepts the ordinary or premium item dialog, which are handed to `kept` when given.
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
                           const ItemInserter& itemInserter, Section section, Dialogs* kept = nullptr);
    // The row layout of a row by whether it is an advertising row and by its own category.
    static std::string GetRowLayout(ItemCategory screen, bool advertising, std::optional<ItemCategory> row);

    // The loader the screen layer (and the job screen's pages view) loads with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }
    // The loader the list loads with: the job screen's first page's.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetListLoader() const;
    // The loader a row of the id loads with (on the job screen, a job row of its first page); null when
    // the row's context cannot be made.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeRowLoader(std::string_view id) const;
    // The loader a car row of the job screen loads with; null on the other screens.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeGarageRowLoader(std::string_view carId) const;
    // The loader the item dialog of the id loads with (the premium one for a premium id); null on the
    // health and happiness screens, which have no dialog, and where no dialog would show.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeDialogLoader(std::string_view id) const;
    // The loader the dialogs' requirement lines load with; null on the health and happiness screens.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> GetRequirementLoader() const;

private:
    std::function<kiln::Node*(const kiln::Vec2&)> listFactory_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<GameContext> gameContext_;
    Dialogs dialogs_;
    std::shared_ptr<ItemFactory> rows_;
    std::shared_ptr<ItemsListLayerFactory> list_;
    std::shared_ptr<JobListLayerFactory> firstPage_;
};

} // namespace Velmora::ItemsScene

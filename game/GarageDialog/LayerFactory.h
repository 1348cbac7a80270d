#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/HandlerList.h"
#include "engine/math/Vec2.h"
#include "game/GarageDialog/Context.h"
#include "game/Kiln/IListItemsSource.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::Scene
{
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::GarageDialog
{

class IStore;

// The collection list's model: one row per car of the garage, in the garage's order. Holds the context
// and the screen's loader.
class TestListItemsSource : public Kiln::IListItemsSource
{
public:
    static constexpr std::string_view kRow = "Scenes/GarageDialog/ItemNew/ItemNew.ksb";

    TestListItemsSource(SharedContext context, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    int GetCount() override;
    // The row of the car, its store button set to the car; null when the layout does not load.
    kiln::ui::Widget* CreateItem(int index, float width) override;
    void AddHandler(Kiln::IItemsHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(Kiln::IItemsHandler* handler) override { handlers_.Remove(handler); }

private:
    HandlerList<Kiln::IItemsHandler> handlers_;
    SharedContext context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

// One characteristic line of the details panel, loaded with a loader that makes "ColorText" widgets.
class TextGenerator
{
public:
    static constexpr std::string_view kLayout = "Scenes/GarageDialog/Item/ColorText.ksb";

    explicit TextGenerator(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);
    // A child of the loader that makes "ColorText" widgets: the one the lines load with.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // Autoreleased; null when the layout does not load.
    kiln::Node* Create(const std::string& first, const std::string& second) const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

// The garage collection screen: the scrolling list of cars, the collection's total and each row's
// variants, characteristics and actions, on a loader of its own. Main thread only.
class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/GarageDialog/Layer.ksb";

    LayerFactory(SharedContext context, std::shared_ptr<Velmora::TextContext> text,
                 std::shared_ptr<IStore> store, std::shared_ptr<Scene::Presenter> presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parent);

    // The screen's registrations ("GarageItemComponent", "StoreComponent", "CoinsFormat", "List",
    // "GarageIcon", "TotalCollectionCostFormat", "TotalCollectionCostComponent", "InfoPanelCollection"),
    // each holding the context, store, presenter and loader weakly; returns the loader.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const SharedContext& context, const std::shared_ptr<Velmora::TextContext>& text,
                   const std::shared_ptr<IStore>& store, const std::shared_ptr<Scene::Presenter>& presenter,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // The screen at the size of the presenter's dialog layer (the argument is not used); autoreleased,
    // null when the layout does not load.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;
    // The loader the layouts load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }
    // The loader the details dialog of the garage's first car loads with, as its row opens it (before
    // the dialog is bound on it); null without cars or texts.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeDialogLoader() const;
    // The loader a row's characteristic lines load with.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLineLoader() const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    SharedContext context_;
    std::weak_ptr<Velmora::TextContext> text_;
    std::weak_ptr<IStore> store_;
};

} // namespace Velmora::GarageDialog

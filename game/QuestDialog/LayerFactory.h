#pragma once

// The quest dialog: its layout "Scenes/QuestScene/Layer.ksb" with a "List" node of three sections (the
// regular quests, the garage list and the win list), and the vocabulary of its item layouts. Main
// thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"
#include "game/QuestDialog/ItemComponents.h"

namespace kiln
{
class Node;
}
namespace Velmora
{
class TextContext;
}
namespace Velmora::Kiln
{
class IListItemsSource;
}
namespace Velmora::Scene
{
class Presenter;
}

namespace Velmora::QuestDialog
{

class ItemsFactory
{
public:
    struct Layouts
    {
        std::string_view item;
        std::string_view header;
        int limit;
    };
    static constexpr Layouts kRegular{"Scenes/QuestScene/QuestItem.ksb",
                                      "Scenes/QuestScene/CountQuestItem.ksb", 3};
    static constexpr Layouts kGarage{"Scenes/QuestScene/GarageQuestItem.ksb",
                                     "Scenes/QuestScene/SeparatorItem.ksb", 4};
    static constexpr Layouts kWin{"Scenes/QuestScene/WinQuestItem.ksb",
                                  "Scenes/QuestScene/TitleThirdSection.ksb", 2};

    // Registers the nine handlers of the item layouts on the loader.
    [[nodiscard]] static std::unique_ptr<ItemsFactory>
    Factory(std::shared_ptr<Context> context, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
            Transfer transfer, std::string model, std::shared_ptr<SceneContext> scenes, Localize localize);
    // The three sections over the context's lists, joined and refreshed on collection.
    std::shared_ptr<Kiln::IListItemsSource> CreateFactory() const;

private:
    ItemsFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader, std::shared_ptr<Context> context);

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Context> context_;
};

class LayerFactory : public std::enable_shared_from_this<LayerFactory>
{
public:
    static constexpr std::string_view kLayout = "Scenes/QuestScene/Layer.ksb";

    LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, Transfer transfer,
                 std::string model, std::shared_ptr<SceneContext> scenes, std::shared_ptr<TextContext> text);
    ~LayerFactory();

    // Registers the "List" node: the three sections built with the loader when the layer is loaded. The
    // loader and the context are held weakly.
    static void BindNodeLoader(const std::shared_ptr<Context>& context,
                               const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                               Transfer transfer, std::string model, std::shared_ptr<SceneContext> scenes,
                               Localize localize);

    // The dialog's layer at the size of the presenter's dialog layer, whatever size is asked; null when
    // its layout cannot be loaded.
    kiln::Node* Create(const kiln::Vec2& size) const;
    // The loader the layouts load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }
    // The loader the rows of a list the layer makes load with, as that list makes it; null once the
    // context is gone.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeItemsLoader() const;
    // The loader a won quest's info dialog opens with, as its row makes it over the rows' loader.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeInfoLoader() const;

private:
    struct ListMaker;

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<const ListMaker> list_;
};

} // namespace Velmora::QuestDialog

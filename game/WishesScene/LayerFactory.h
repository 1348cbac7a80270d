#pragma once

// The wishes page: its rows (pooled per layout), the list source over a snapshot of the rows, and the
// factory that loads the page. Main thread only.

#include <functional>
#include <memory>

#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/WishesScene/ApplicationContext.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::WishesScene
{

inline constexpr const char* kLayerLayout = "Scenes/WishesScene/Layer.ksb";
inline constexpr const char* kJobItemLayout = "Scenes/WishesScene/JobItem.ksb";
inline constexpr const char* kOddItemLayout = "Scenes/WishesScene/OddDebuffItem.ksb";
inline constexpr const char* kEvenItemLayout = "Scenes/WishesScene/EvenDebuffItem.ksb";
inline constexpr const char* kNotifyLayout = "Scenes/WishesScene/DebuffNotify.ksb";
inline constexpr const char* kPlaceholderLayout = "Scenes/WishesScene/Placeholder.ksb";

// Width, row index, item; null when the row's layout does not load.
using RowCreator = std::function<kiln::ui::Widget*(float, int, const Item&)>;
using WidgetFactory = std::function<kiln::ui::Widget*(float)>;

class ItemComponent : public QethGames::Kiln::Component<ItemComponent>, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static ItemComponent* Create();

    void OnLoad() override;
    // Message, state timeline ("HasValue", "HasZeroValue", "NoValue") and, for a wish, its value.
    void Set(const Item& item);

private:
    friend struct Kiln::Creation;
    ItemComponent() = default;

    kiln::Node* message_ = nullptr;
    kiln::Node* value_ = nullptr;
};

class ListItemsSource : public Kiln::IListItemsSource
{
public:
    ListItemsSource(RowCreator creator, std::shared_ptr<Items> items);

    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;
    // Back into the row's pool.
    void ReleaseItem(kiln::ui::Widget* item, int index) override;

private:
    RowCreator creator_;
    std::shared_ptr<Items> items_;
};

class LayerFactory
{
public:
    // Throws MissingService without the context.
    LayerFactory(std::shared_ptr<GameContext> context,
                 std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // Every handler of the page and its rows on the one loader, the list empty; returns it.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<GameContext>& context,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // The page with the rows as the game stands now; null when its layout does not load.
    kiln::Node* Create(const kiln::Vec2& size) const;
    // The page's loader, and its child the rows load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetRowLoader() const { return rowLoader_; }

private:
    RowCreator rows_;
    WidgetFactory placeholder_;
    WidgetFactory notice_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> rowLoader_;
    FullVersion::Required<GameContext> context_;
};

} // namespace Velmora::WishesScene

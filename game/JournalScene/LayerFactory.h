#pragma once

// The journal's rows on the bundle's layouts, pooled in the application context, the list over them that
// follows the journal, and the journal dialog that shows it. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "base/HandlerList.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/List.h"
#include "game/JournalScene/ApplicationContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/IListItemsSource.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora::Scene
{
class DialogComponent;
class PresentableNode;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::JournalScene
{

inline constexpr std::string_view kItemLayout = "Scenes/JournalScene/Item.ksb";
inline constexpr std::string_view kPlaceholderLayout = "Scenes/JournalScene/Placeholder.ksb";
inline constexpr std::string_view kPanelItemLayout = "Scenes/JournalPanel/Item.ksb";
inline constexpr std::string_view kDialogLayout = "Scenes/JournalScene/Layer.ksb";
inline constexpr std::string_view kDialogName = "JournalDialog";

using WidgetFactory = std::function<kiln::ui::Widget*(float width)>;
using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

class ItemComponent : public QethGames::Kiln::Component<ItemComponent>, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static ItemComponent* Create();

    // Finds "MsgLabel" and "ValueLabel" among the descendants; either may be absent.
    void OnLoad() override;
    // The message, the amount through the value label's formatter (the label hidden without one), and
    // the kind's timeline ("Kind0" to "Kind11") when the row has it.
    void Set(const Item& item);

    kiln::Node* GetMessageLabel() const { return message_; }
    kiln::Node* GetValueLabel() const { return value_; }

private:
    friend struct Kiln::Creation;
    ItemComponent() = default;

    kiln::Node* message_ = nullptr;
    kiln::Node* value_ = nullptr;
};

// "ValueLabel" (the signed coins formatter) and "ItemComponent"; returns the loader.
Loader BindItemsLoader(const std::shared_ptr<ApplicationContext>& application, Loader loader);
// "JournalPanel", which leaves its node as laid out; returns the loader.
Loader BindNodeLoader(const std::shared_ptr<GameContext>& context, Loader loader);

// Rows over a list of items, inserted and removed as the list changes.
class ListItemsSource : public Kiln::IListItemsSource, public QethGames::Utils::IListHandler
{
public:
    ListItemsSource(std::shared_ptr<Items> items, WidgetFactory rows);
    ~ListItemsSource() override;
    ListItemsSource(const ListItemsSource&) = delete;
    ListItemsSource& operator=(const ListItemsSource&) = delete;

    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;
    // Back into the row's pool.
    void ReleaseItem(kiln::ui::Widget* item, int index) override;
    void AddHandler(Kiln::IItemsHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(Kiln::IItemsHandler* handler) override { handlers_.Remove(handler); }

    void OnInserted(int index) override;
    void OnRemoved(int index) override;
    void OnReloaded() override;

private:
    std::shared_ptr<Items> items_;
    WidgetFactory rows_;
    HandlerList<Kiln::IItemsHandler> handlers_;
};

class LayerFactory
{
public:
    LayerFactory(std::shared_ptr<GameContext> context, const Loader& loader);

    // A pooled or new row at the width, laid out; null when the row's layout does not load.
    kiln::ui::Widget* CreateRow(float width) const;
    // The empty journal's row at the width; null when its layout does not load.
    kiln::ui::Widget* CreatePlaceholder(float width) const;
    // The list of the journal's rows, or the placeholder alone while the journal is empty. Autoreleased.
    [[nodiscard]] kiln::Node* CreateList() const;

    const Loader& GetLoader() const { return loader_; }
    // The loader the rows load with: a child of the loader with the rows' bindings.
    const Loader& GetRowsLoader() const { return rowsLoader_; }
    // "List": the list of `CreateList`, made when a layout names it.
    static void BindList(const std::shared_ptr<LayerFactory>& layers,
                         QethGames::KilnStudio::NodeLoader& loader);

private:
    WidgetFactory rows_;
    WidgetFactory placeholder_;
    Loader loader_;
    Loader rowsLoader_;
    Required<GameContext> context_;
};

// The journal dialog over the current screen: a list of the last three months, closed by its button.
class DialogFactory
{
public:
    DialogFactory(std::shared_ptr<LayerFactory> layers, std::shared_ptr<Scene::Presenter> presenter);

    // Shown; null (logged) when the layout does not load.
    Scene::PresentableNode* Create() const;
    // The loader a showing loads the dialog with: a child of the layers' loader with their list and the
    // dialog's "CloseButton" (for a dialog never shown when none is given). Null without layers.
    Loader MakeLoader(Scene::DialogComponent* dialog = nullptr) const;
    // "JournalButton": a press opens the dialog. Returns the loader.
    static Loader BindOpenButton(const std::shared_ptr<DialogFactory>& dialog, Loader loader);

private:
    std::shared_ptr<LayerFactory> layers_;
    std::shared_ptr<Scene::Presenter> presenter_;
};

} // namespace Velmora::JournalScene

#pragma once

// The business screen: its layer factory, the list's rows source and the component that keeps the total
// income label current. The factory registers its handlers on a loader of its own, a child of the one it
// is given. Main thread only.

#include <memory>

#include "framework/Kiln/Component.h"
#include "game/FullVersion/Install.h"
#include "game/Game/IBusinessManager.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/IListItemsSource.h"

namespace kiln
{
class Node;
struct Vec2;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::Scene
{
class Presenter;
}

namespace Velmora::BusinessScene
{

class Context;

inline constexpr const char* kLayerLayout = "Scenes/BusinessScene/Layer.ksb";
inline constexpr const char* kItemLayout = "Scenes/BusinessScene/Item/Item.ksb";
inline constexpr const char* kBusinessSheet = "Business.plist";

class LayerFactory
{
public:
    LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The screen's root (autoreleased), or null when its layout does not load; sized to the presenter's
    // dialog layer when there is one, else to `size`.
    kiln::Node* Create(const kiln::Vec2& size) const;
    // The loader of one opening of the screen, with the screen's handlers bound; the screen's rows and
    // dialogs load with it.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader() const;
    // The loader a dialog of the screen loads with, without the dialog's own close and answer buttons.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeDialogLoader() const;

    // The screen's handlers, the row cells' and the "List" factory; returns the loader.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<Context>& context,
                   const std::shared_ptr<Scene::Presenter>& presenter,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

private:
    std::shared_ptr<Context> context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
};

// One row per business, in catalogue order; rows are loaded when shown and never reused.
class ListSource : public Kiln::IListItemsSource
{
public:
    // Throws MissingService without the context or the loader.
    ListSource(std::shared_ptr<Context> context, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    int GetFirstIndex(Kiln::List* list) override;
    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;

private:
    FullVersion::Required<Context> context_;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader_;
};

// Writes the whole monthly income of the owned businesses into "IncomeLabel".
class BusinessLayerComponent : public QethGames::Kiln::Component<BusinessLayerComponent>,
                               public Game::IBusinessHandler,
                               public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static BusinessLayerComponent* Create(FullVersion::Required<Context> context);
    ~BusinessLayerComponent() override;

    void OnLoad() override;
    void OnBusinessChanged(Game::IBusinessManager& manager, int index) override;
    void OnBusinessActivated(Game::IBusinessManager& manager, int index) override;

    void UpdateIncome();

private:
    friend struct Kiln::Creation;
    explicit BusinessLayerComponent(FullVersion::Required<Context> context);

    FullVersion::Required<Context> context_;
    FullVersion::Required<Game::IBusinessManager> manager_;
};

} // namespace Velmora::BusinessScene

#pragma once

// The bank: four deposits side by side, each with the component that shows its title, picture, interest,
// payout and remaining time, plays the timeline of its status and opens the deposit dialog or collects.
// Main thread only.

#include <memory>

#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Factory.h"
#include "game/DepositScene/Deposits.h"
#include "game/FullVersion/Install.h"
#include "game/Kiln/Creation.h"
#include "game/Remote/RemoteCalendar.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora
{
class SceneContext;
}
namespace Velmora::Scene
{
class Presenter;
class PresentableNode;
} // namespace Velmora::Scene

namespace Velmora::DepositScene
{

inline constexpr const char* kLayerLayout = "Scenes/DepositScene/Layer.ksb";
inline constexpr const char* kUpdateKey = "UpdateDurationLabel";

// The bank's screen over the play-through's deposits, which it requires with their texts
// (MissingService naming the one missing).
class LayerFactory
{
public:
    LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                 std::shared_ptr<SceneContext> sceneContext,
                 std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // The screen (autoreleased), or null when its layout does not load.
    kiln::Node* Create(const kiln::Vec2& size) const;
    // The loader of one opening of the bank, with its handlers bound; the items' dialogs load with it.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader() const;
    // The loader an item's dialog loads with, without the dialog's own close and answer buttons.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeDialogLoader() const;

    // The deposits and their texts are required (MissingService naming the one missing).
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<Context>& context, const std::shared_ptr<SceneContext>& sceneContext,
                   const std::shared_ptr<Scene::Presenter>& presenter,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

private:
    FullVersion::Required<Context> context_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<SceneContext> sceneContext_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

class DepositItemComponent : public QethGames::Kiln::Component<DepositItemComponent>,
                             public IDepositHandler,
                             public QethGames::Kiln::ILoadable,
                             public IRemoteSchedulerHandler
{
public:
    using OpenDialog = QethGames::Utils::Factory<Scene::PresentableNode*, int>;

    // The deposits are required (MissingService when null).
    [[nodiscard]] static DepositItemComponent* Create(std::shared_ptr<Context> context, OpenDialog openDialog,
                                                      int index);
    ~DepositItemComponent() override;

    void OnLoad() override;
    void onRemove() override;
    void OnDepositActivated(int index) override;
    void OnDepositConsumed(int index) override;
    void OnCoinsChanged() override {}
    void OnSynchronized(bool synchronized) override;

    void UpdateReward();
    void UpdateTimer();
    void UpdateState();

    int GetIndex() const { return index_; }

private:
    friend struct Kiln::Creation;
    DepositItemComponent(FullVersion::Required<Context> context, OpenDialog openDialog, int index);

    std::shared_ptr<RemoteCalendar> calendar_;
    FullVersion::Required<Context> context_;
    OpenDialog openDialog_;
    int index_ = 0;
};

// The timeline an item plays for a status.
const char* GetStatusTimeline(Status status);

} // namespace Velmora::DepositScene

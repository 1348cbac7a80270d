#pragma once

// The path of a won play-through: the win-game dialog, whose continue button opens the victory plot, a
// short scripted scene that leads on to the win dialog.

#include <functional>
#include <memory>

#include "base/Required.h"
#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/Location.h"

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
namespace Velmora::Text
{
class Localization;
}
namespace Velmora::Scene
{
class Presenter;
}
namespace Velmora::FullVersion
{
class ITransfer;
}

namespace Velmora::WinGame
{

class Context;

// While registered, answers the platform's back action: runs the callback and reports `consume`.
class BackActionHandler : public Scene::IBackActionHandler
{
public:
    explicit BackActionHandler(std::shared_ptr<Scene::BackActionDispatcher> dispatcher);
    ~BackActionHandler() override;
    BackActionHandler(const BackActionHandler&) = delete;
    BackActionHandler& operator=(const BackActionHandler&) = delete;

    bool HandleBackAction() override;

    std::function<void()> callback;
    bool consume = false;

private:
    Scene::BackActionRegistration registration_;
};

class DialogFactory
{
public:
    static constexpr const char* kLayer = "Scenes/WinGame/Layer.ksb";
    static constexpr const char* kDialog = "Scenes/WinGame/Dialog.ksb";

    DialogFactory(std::shared_ptr<Context> victory, const SceneContext& scenes,
                  std::weak_ptr<FullVersion::ITransfer> transfer,
                  std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // The dialog's layer, shown; null when a layout gives no node (then nothing is shown or reported).
    [[nodiscard]] kiln::Node* Create() const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<Scene::BackActionDispatcher> backActions_;
    std::weak_ptr<FullVersion::ITransfer> transfer_;
    std::shared_ptr<Context> victory_;
};

class VictoryPlotComponent : public QethGames::Kiln::Component<VictoryPlotComponent>
{
public:
    // Autoreleased; null when allocation fails. Refuses (MissingService) without the localization.
    [[nodiscard]] static VictoryPlotComponent*
    Create(std::shared_ptr<Context> victory, std::shared_ptr<Text::Localization> localization,
           std::weak_ptr<FullVersion::ITransfer> transfer,
           std::shared_ptr<Scene::BackActionDispatcher> backActions);

    void onAdd() override;
    void onRemove() override;

    int GetStep() const { return step_; }

private:
    VictoryPlotComponent(std::shared_ptr<Context> victory, std::shared_ptr<Text::Localization> localization,
                         std::weak_ptr<FullVersion::ITransfer> transfer,
                         std::shared_ptr<Scene::BackActionDispatcher> backActions);

    void Confirm();
    void Punish();
    void Forgive();
    void Next();
    void ShowMessage(const char* key);
    void FadeInMessage();
    void OpenWinDialog();

    Required<Text::Localization> localization_;
    kiln::Node* confirm_ = nullptr;
    kiln::Node* smile_ = nullptr;
    kiln::Node* red_ = nullptr;
    kiln::Node* message_ = nullptr;
    kiln::Node* messageLayout_ = nullptr;
    kiln::Node* buttonsPanel_ = nullptr;
    kiln::Node* punishPanel_ = nullptr;
    std::weak_ptr<FullVersion::ITransfer> transfer_;
    int step_ = 0;
    std::shared_ptr<Context> victory_;
    std::shared_ptr<BackActionHandler> backAction_;
};

class LayerFactory
{
public:
    static constexpr const char* kLayout = "Scenes/WinGame/Shramp.ksb";

    // Refuses (MissingService) when the scene context's services or their texts are missing.
    LayerFactory(std::shared_ptr<Context> victory, const SceneContext& scenes,
                 std::weak_ptr<FullVersion::ITransfer> transfer,
                 std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Text::Localization> localization_;
    std::shared_ptr<Scene::BackActionDispatcher> backActions_;
    std::weak_ptr<FullVersion::ITransfer> transfer_;
    std::shared_ptr<Context> victory_;
};

} // namespace Velmora::WinGame

namespace Velmora::FullVersion
{

using VictoryLayerEntry = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;

// The victory plot (location 46) and the win dialog (location 44) in the play-through's scene factory.
// Returns the win-game dialog's factory, which the win notification opens; null without a victory. The
// scenes are never null (the installer requires them).
std::shared_ptr<WinGame::DialogFactory>
RegisterVictoryScreens(const std::shared_ptr<WinGame::Context>& victory,
                       const std::shared_ptr<SceneContext>& scenes, const std::weak_ptr<ITransfer>& transfer,
                       const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                       IScreenRegistrar& screens);

} // namespace Velmora::FullVersion

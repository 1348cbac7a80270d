#pragma once

// The pause dialog and the controls of the game's speed on the game's screens: the group of the pause,
// play and speed-up buttons ("PauseButtonGroup"), the speed-up button shown once "SpeedUpTime" is owned
// ("StoreSpeedupComponent"), and the dialog whose rewarded video pauses the game. Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Factory.h"
#include "game/PauseDialog/Context.h"
#include "game/StoreScene/Store.h"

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

namespace Velmora::PauseDialog
{

class DialogFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/PauseDialog/Layer.ksb";
    static constexpr std::string_view kDialogName = "PauseDialog";

    DialogFactory(std::shared_ptr<Context> context, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                  std::shared_ptr<Scene::Presenter> presenter);

    // Registers "PauseButtonGroup" and "StoreSpeedupComponent" on the loader, each holding the three
    // weakly; returns the loader.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<Context>& context,
                   const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                   const std::shared_ptr<Scene::Presenter>& presenter);

    // The loader each dialog opens with: a child of the factory's, with the dialog's "CloseButton" (for a
    // dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr) const;
    // The shown dialog's root (the presenter's layer holds it), or null (logged) when it cannot be made.
    Scene::PresentableNode* Create() const;

private:
    std::shared_ptr<Context> context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
};

// The dialog's "ButtonPlay" plays on; its "ButtonPause" pauses once its rewarded video was watched. The
// timeline "Pause" shows while the game runs, "Play" while it is paused.
class PauseDialogComponent : public QethGames::Kiln::Component<PauseDialogComponent>,
                             public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails or the context is empty.
    [[nodiscard]] static PauseDialogComponent* Create(std::shared_ptr<Context> context);

    bool init() override { return context_ != nullptr; }
    void OnLoad() override;

private:
    explicit PauseDialogComponent(std::shared_ptr<Context> context);
    void UpdateTimeline();

    std::shared_ptr<Context> context_;
};

// Every descendant "Button" is the button of the status of its index (depth first); the current one is
// larger and plays "Disabled", the others play "Normal". A press on the pause button, or on the play
// button while paused, opens the pause dialog; speed-up and play from speed-up switch at once.
class PauseButtonGroupComponent : public QethGames::Kiln::Component<PauseButtonGroupComponent>,
                                  public IPauseHandler,
                                  public QethGames::Kiln::ILoadable
{
public:
    using OpenDialog = QethGames::Utils::Factory<Scene::PresentableNode*>;

    static constexpr float kCurrentScale = 1.5f;

    // Autoreleased; null when allocation fails or the context is empty.
    [[nodiscard]] static PauseButtonGroupComponent* Create(std::shared_ptr<Context> context,
                                                           OpenDialog openDialog);

    bool init() override { return context_ != nullptr; }
    void OnLoad() override;
    void OnTimeStatusChanged(TimeStatus status) override;

    void OnButton(int index);
    void Refresh();
    int GetCurrentIndex() const { return current_; }

private:
    PauseButtonGroupComponent(std::shared_ptr<Context> context, OpenDialog openDialog);

    Utils::HandlerConnection<Context, IPauseHandler> connection_;
    std::shared_ptr<Context> context_;
    OpenDialog openDialog_;
    std::vector<kiln::Node*> buttons_;
    int current_ = -1;
};

// On the speed-up button: hidden and disabled until the store reports "SpeedUpTime" owned; then shown
// and enabled, and its sibling "ButtonDisable" hidden.
class StoreSpeedupComponent : public QethGames::Kiln::Component<StoreSpeedupComponent>,
                              public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails. Refuses (MissingService) without the context; the
    // context's purchases may be absent (the button then stays hidden).
    [[nodiscard]] static StoreSpeedupComponent* Create(std::shared_ptr<Context> context);
    ~StoreSpeedupComponent() override;

    bool init() override { return context_ != nullptr; }
    void onAdd() override;
    // Refreshes again once the layout is built: a loader adds the component before the button has its
    // parent and before the "ButtonDisable" after it exists.
    void OnLoad() override;
    void Refresh();

private:
    class Impl final : public StoreScene::IPurchaseHandler
    {
    public:
        Impl(StoreSpeedupComponent& owner, std::shared_ptr<StoreScene::IPurchaseProcessor> processor);
        ~Impl() override;
        Impl(const Impl&) = delete;
        Impl& operator=(const Impl&) = delete;

        void OnLoadProducts(StoreScene::IPurchaseProcessor*) override { owner_.Refresh(); }
        void OnPurchased(std::string_view) override { owner_.Refresh(); }
        const std::shared_ptr<StoreScene::IPurchaseProcessor>& GetProcessor() const { return processor_; }

    private:
        StoreSpeedupComponent& owner_;
        std::shared_ptr<StoreScene::IPurchaseProcessor> processor_;
    };

    explicit StoreSpeedupComponent(std::shared_ptr<Context> context);
    // Refresh once the purchases report themselves ready; until then the button stays as it is.
    void RefreshWhenReady();

    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Context> context_;
};

} // namespace Velmora::PauseDialog

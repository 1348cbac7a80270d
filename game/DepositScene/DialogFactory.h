#pragma once

// The deposit dialog: a slider picks a share of the largest amount, the button starts the deposit. Its
// "Content" gives way to "NoInternet" while the server time is unknown. Main thread only.

#include <memory>

#include "framework/Kiln/Component.h"
#include "game/DepositScene/Deposits.h"
#include "game/FullVersion/Install.h"
#include "game/Kiln/Creation.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/SceneContext/SceneContext.h"

namespace kiln::ui
{
class Slider;
class Text;
} // namespace kiln::ui

namespace Velmora::Scene
{
class DialogComponent;
} // namespace Velmora::Scene

namespace Velmora::DepositScene
{

inline constexpr const char* kDialogName = "DepositDialog";
inline constexpr const char* kDialogLayout = "Scenes/DepositScene/Dialog.ksb";

// The deposit dialog over the play-through's deposits, which it requires with their texts
// (MissingService naming the one missing).
class DialogFactory
{
public:
    DialogFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                  std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                  std::shared_ptr<SceneContext> sceneContext);

    // The dialog's root, shown through the presenter; null when its layout does not load.
    Scene::PresentableNode* Create(int index) const;
    // The loader each dialog opens with: a child of the factory's with the dialog's handlers and its
    // "CloseButton" (for a dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr) const;

    // The deposits and their texts are required (MissingService naming the one missing).
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<Context>& context, const std::shared_ptr<SceneContext>& sceneContext,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

private:
    FullVersion::Required<Context> context_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<SceneContext> sceneContext_;
};

class DepositDialogComponent : public QethGames::Kiln::Component<DepositDialogComponent>,
                               public IDepositHandler
{
public:
    // The deposits and their texts are required (MissingService naming the one missing).
    [[nodiscard]] static DepositDialogComponent* Create(std::shared_ptr<Context> context,
                                                        SceneContext::InfoDialogFactory infoDialog);
    ~DepositDialogComponent() override;

    void SetIndex(int index) { index_ = index; }
    void Update();
    // The amount the slider's share gives now.
    Coins GetAmount() const;
    // Starts the deposit with the slider's amount and closes the dialog; a share below 1 % tells why
    // nothing moves instead.
    void Deposit();

    void OnDepositActivated(int) override {}
    void OnDepositConsumed(int) override {}
    void OnCoinsChanged() override;

private:
    friend struct Kiln::Creation;
    DepositDialogComponent(FullVersion::Required<Context> context,
                           SceneContext::InfoDialogFactory infoDialog);

    kiln::ui::Text* amountText_ = nullptr;
    kiln::ui::Slider* slider_ = nullptr;
    FullVersion::Required<Context> context_;
    SceneContext::InfoDialogFactory infoDialog_;
    int index_ = 0;
};

// Shows "Content" with a server time and "NoInternet" without.
class RemoteCalendarComponent : public QethGames::Kiln::Component<RemoteCalendarComponent>,
                                public IRemoteSchedulerHandler,
                                public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static RemoteCalendarComponent* Create(std::shared_ptr<RemoteCalendar> calendar);
    ~RemoteCalendarComponent() override;

    void OnLoad() override;
    void OnSynchronized(bool synchronized) override;

private:
    friend struct Kiln::Creation;
    explicit RemoteCalendarComponent(std::shared_ptr<RemoteCalendar> calendar);

    std::shared_ptr<RemoteCalendar> calendar_;
};

// Spans the gap between its parent's first two children, 16 points in from each.
class LineSpacer : public QethGames::Kiln::Component<LineSpacer>, public QethGames::Kiln::ILayout
{
public:
    [[nodiscard]] static LineSpacer* Create();
    bool Layout() override;

private:
    friend struct Kiln::Creation;
    LineSpacer() = default;
};

} // namespace Velmora::DepositScene

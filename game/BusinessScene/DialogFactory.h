#pragma once

// The business screen's two dialogs for one business: hiring its manager, and raising it one level. Each
// is loaded through a child of the screen's loader and shown through the presenter; its component on
// "Panel" follows the coins, and the manager dialog's may carry a switcher of buttons. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/Kiln/Component.h"
#include "game/FullVersion/Install.h"
#include "game/Game/IBalance.h"
#include "game/Kiln/Creation.h"

namespace kiln
{
class Node;
namespace ui
{
class Widget;
}
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::Scene
{
class DialogComponent;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::Kiln
{
class ButtonsGroupComponent;
class ISectionButtons;
} // namespace Velmora::Kiln

namespace Velmora::BusinessScene
{

class Context;

inline constexpr const char* kManagerDialogName = "BusinessManagerDialog";
inline constexpr const char* kManagerDialogLayout = "Scenes/BusinessScene/Dialog/Dialog.ksb";
inline constexpr const char* kUpgradeDialogName = "BusinessUpgradeDialog";
inline constexpr const char* kUpgradeDialogLayout = "Scenes/BusinessScene/Dialog/DialogUpgrade.ksb";

class DialogFactory
{
public:
    // Throws MissingService without the context.
    DialogFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                  std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // "BusinessDialogComponent", "UpgradeDialogComponent"; returns the loader. Throws MissingService
    // without the context.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<Context>& context,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // The dialog's root (owned by the presenter's layer), or null when the layout does not load.
    kiln::Node* CreateManagerDialog(int index) const;
    kiln::Node* CreateUpgradeDialog(int index) const;
    // The loader each dialog opens with: a child of the factory's with the handlers above and the dialog's
    // "CloseButton" (for a dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr, const char* name = kManagerDialogName) const;

private:
    kiln::Node* Open(int index, const char* name, const char* layout, bool manager) const;

    FullVersion::Required<Context> context_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

// Hires the business's manager; "ButtonActivate" is enabled while the coins cover the manager's price.
class BusinessDialogComponent : public QethGames::Kiln::Component<BusinessDialogComponent>,
                                public IBalanceHandler
{
public:
    [[nodiscard]] static BusinessDialogComponent* Create(FullVersion::Required<Context> context);
    ~BusinessDialogComponent() override;

    void Set(int index);
    void Refresh();
    void SetOnActivated(std::function<void()> onActivated) { onActivated_ = std::move(onActivated); }
    void OnBalanceChanged(IBalance& balance, bool handlerFlag) override;
    // A new selection of the node's switcher; the index is not used.
    void OnSwitched(int index);

private:
    friend struct Kiln::Creation;
    explicit BusinessDialogComponent(FullVersion::Required<Context> context);

    FullVersion::Required<Context> context_;
    int index_ = 0;
    kiln::ui::Widget* activate_ = nullptr;
    std::function<void()> onActivated_;
    FullVersion::Required<IBalance> balance_;
};

// Turns the buttons group of the descendant "ButtonsPanel" into a selector: it starts with nothing
// selected, refuses every deselection and tells the manager dialog's component on the same node (the
// target, not owned; may be null) of every new selection.
class ButtonsSwitcherComponent : public QethGames::Kiln::Component<ButtonsSwitcherComponent>,
                                 public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ButtonsSwitcherComponent* Create(BusinessDialogComponent* target);

    void OnLoad() override;
    bool CanSwitch(Kiln::ISectionButtons& group, int index) const;
    void Switch(Kiln::ISectionButtons& group, int index);
    // The index last switched to; nothing before the first switch.
    std::optional<int> GetSelected() const;

private:
    friend struct Kiln::Creation;
    explicit ButtonsSwitcherComponent(BusinessDialogComponent* target) : target_(target) {}

    Kiln::ButtonsGroupComponent* group_ = nullptr;
    BusinessDialogComponent* target_;
    int selected_ = 0;
    bool hasSelection_ = false;
};

// Raises the business one level for coins; shows the next level's income and the price.
class UpgradeDialogComponent : public QethGames::Kiln::Component<UpgradeDialogComponent>,
                               public IBalanceHandler
{
public:
    static constexpr int kMaxLevel = 800;

    [[nodiscard]] static UpgradeDialogComponent* Create(std::weak_ptr<Context> context);
    ~UpgradeDialogComponent() override;

    static constexpr std::string_view kAdsPlacement = "UpgradeBusiness";

    void Set(int index);
    void Refresh();
    void OnBalanceChanged(IBalance& balance, bool handlerFlag) override;

private:
    friend struct Kiln::Creation;
    explicit UpgradeDialogComponent(std::weak_ptr<Context> context);

    std::weak_ptr<Context> context_;
    int index_ = 0;
    kiln::ui::Widget* buttonMoney_ = nullptr;
    kiln::ui::Widget* button_ = nullptr;
    kiln::Node* buttonAds_ = nullptr;
    std::shared_ptr<IBalance> balance_;
};

} // namespace Velmora::BusinessScene

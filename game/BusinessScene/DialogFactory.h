#pragma once

// The business screen's two dialogs for one business: hiring its manager, and raising it one level. Each
// is loaded through a child of the screen's loader and shown through the presenter; its component on
// "Panel" follows the coins. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "framework/Kiln/Component.h"
#include "game/IBalance.h"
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
class Presenter;
}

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
    DialogFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                  std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // "BusinessDialogComponent", "UpgradeDialogComponent"; returns the loader.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<Context>& context,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // The dialog's root (owned by the presenter's layer), or null when the layout does not load.
    kiln::Node* CreateManagerDialog(int index) const;
    kiln::Node* CreateUpgradeDialog(int index) const;

private:
    kiln::Node* Open(int index, const char* name, const char* layout, bool manager) const;

    std::shared_ptr<Context> context_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

// Hires the business's manager; "ButtonActivate" is enabled while the coins cover the manager's price.
class BusinessDialogComponent : public QethGames::Kiln::Component<BusinessDialogComponent>,
                                public IBalanceHandler
{
public:
    [[nodiscard]] static BusinessDialogComponent* Create(std::shared_ptr<Context> context);
    ~BusinessDialogComponent() override;

    void Set(int index);
    void Refresh();
    void SetOnActivated(std::function<void()> onActivated) { onActivated_ = std::move(onActivated); }
    void OnBalanceChanged(IBalance& balance, bool handlerFlag) override;

private:
    friend struct Kiln::Creation;
    explicit BusinessDialogComponent(std::shared_ptr<Context> context);

    std::shared_ptr<Context> context_;
    int index_ = 0;
    kiln::ui::Widget* activate_ = nullptr;
    std::function<void()> onActivated_;
    std::shared_ptr<IBalance> balance_;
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
    // "ButtonAds": a free upgrade for a watched video, at once while a triggered tutorial runs.
    void UpgradeForVideo();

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

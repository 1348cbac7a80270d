#pragma once

// One row of the business list: picture, name, price, income, level, the cycle's progress, the collect,
// buy, upgrade and manager buttons and the wait for the next business, with the rewarded-video button that
// shortens it. Kept in step with the business manager, the coins and the server time; the progress
// advances once a second while the row is shown. Holds the screen's context weakly. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Kiln/Component.h"
#include "game/Game/IBalance.h"
#include "game/Game/IBusinessManager.h"
#include "game/Kiln/Creation.h"
#include "game/Remote/RemoteCalendar.h"

namespace kiln
{
class Component;
class Node;
namespace ui
{
class LoadingBar;
class Text;
} // namespace ui
} // namespace kiln

namespace Velmora::Game
{
struct Business;
}

namespace Velmora::FullVersion
{
class AdsContext;
}

namespace Velmora::BusinessScene
{

class Context;
class DialogFactory;

// A rewarded-action button: a press shows a rewarded video of the placement and the action runs once the
// video was watched to the end. Holds the advertising weakly: once it is gone a press does nothing.
class AdsButtonComponent : public QethGames::Kiln::Component<AdsButtonComponent>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static AdsButtonComponent* Create(std::weak_ptr<FullVersion::AdsContext> ads,
                                                    std::string placement, std::function<void()> action);

    void onAdd() override;
    void Activate() const;
    const std::string& GetPlacement() const { return placement_; }

private:
    friend struct Kiln::Creation;
    AdsButtonComponent(std::weak_ptr<FullVersion::AdsContext> ads, std::string placement,
                       std::function<void()> action);

    std::weak_ptr<FullVersion::AdsContext> ads_;
    std::string placement_;
    std::function<void()> action_;
};

// The component of a rewarded-action button over the context's advertising: the advertising's own when it
// makes one, else an AdsButtonComponent; null when the advertising is gone or nothing can be made. The
// caller adds it to its button node.
[[nodiscard]] kiln::Component* CreateAdsComponent(const Context& context, std::string_view placement,
                                                  std::function<void()> action);

class ItemComponent : public QethGames::Kiln::Component<ItemComponent>,
                      public Game::IBusinessHandler,
                      public IBalanceHandler,
                      public QethGames::Kiln::ILoadable,
                      public IRemoteSchedulerHandler
{
public:
    static constexpr int kAdsMinutes = 30;
    static constexpr const char* kAdsPlacement = "DecreaseTimeBusiness";
    static constexpr const char* kUpdateKey = "UpdateDurationLabel";

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ItemComponent* Create(std::weak_ptr<Context> context,
                                               std::shared_ptr<DialogFactory> dialogs);
    ~ItemComponent() override;

    void OnLoad() override;
    void onRemove() override;
    void Set(const Game::Business& business);
    void UpdateState();
    void UpdateProgress();

    void OnBusinessChanged(Game::IBusinessManager& manager, int index) override;
    void OnBusinessActivated(Game::IBusinessManager& manager, int index) override;
    void OnAdsTimeChanged(Game::IBusinessManager& manager) override;
    void OnBalanceChanged(IBalance& balance, bool handlerFlag) override;
    void OnSynchronized(bool synchronized) override;

    int GetIndex() const { return index_; }

private:
    friend struct Kiln::Creation;
    ItemComponent(std::weak_ptr<Context> context, std::shared_ptr<DialogFactory> dialogs);

    void Refresh();

    std::weak_ptr<Context> context_;
    std::shared_ptr<DialogFactory> dialogs_;
    kiln::Node* sleep_ = nullptr;
    kiln::Node* buttonPanel_ = nullptr;
    kiln::Node* badge_ = nullptr;
    kiln::Node* manager_ = nullptr;
    kiln::Node* icon_ = nullptr;
    kiln::Node* upgradeButton_ = nullptr;
    kiln::ui::Text* progressText_ = nullptr;
    kiln::ui::Text* adsText_ = nullptr;
    kiln::Node* timerText_ = nullptr;
    kiln::ui::LoadingBar* progressBar_ = nullptr;
    int index_ = 0;
    // The subscriptions, released by the destructor.
    std::shared_ptr<Game::IBusinessManager> businessManager_;
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<RemoteCalendar> calendar_;
};

} // namespace Velmora::BusinessScene

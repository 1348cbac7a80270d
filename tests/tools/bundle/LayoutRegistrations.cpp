#include "tests/tools/bundle/LayoutRegistrations.h"

#include <fnmatch.h>

#include <tuple>
#include <utility>

#include "framework/Text/Formatter.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Ads/Context.h"
#include "game/Animation/AnimationContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/BalanceInfoScene/LayerFactory.h"
#include "game/BusinessScene/Context.h"
#include "game/BusinessScene/DialogFactory.h"
#include "game/BusinessScene/LayerFactory.h"
#include "game/Character/CharacterComponent.h"
#include "game/Composition/PlayThroughBindings.h"
#include "game/DailyBonusScene/Context.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/DailyChallenge/Screen.h"
#include "game/DailyChallenge2/Context.h"
#include "game/DailyChallenge2/Screen.h"
#include "game/DailyChallenge2/TextContext.h"
#include "game/DepositScene/DialogFactory.h"
#include "game/DepositScene/LayerFactory.h"
#include "game/FindGirl/Game.h"
#include "game/FindGirl/LayerFactory.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Balance.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/BusinessState.h"
#include "game/Game/Context.h"
#include "game/Game/Garage.h"
#include "game/Game/Settings.h"
#include "game/GameOverScene/Context.h"
#include "game/GameOverScene/LayerFactory.h"
#include "game/GarageDialog/CollectionComponents.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/DialogFactory.h"
#include "game/GarageDialog/GarageDialogComponent.h"
#include "game/GarageDialog/LayerFactory.h"
#include "game/GarageDialog/TextContext.h"
#include "game/Insurance/LastChanceDialog.h"
#include "game/ItemsScene/ItemDialog.h"
#include "game/ItemsScene/JobPages.h"
#include "game/ItemsScene/ListSources.h"
#include "game/Kiln/List.h"
#include "game/Kiln/PageView.h"
#include "game/MailScene/LayerFactory.h"
#include "game/MainScene/Context.h"
#include "game/MainScene/ProgressBars.h"
#include "game/NewGameScene/Context.h"
#include "game/NewGameScene/LayerFactory.h"
#include "game/OfferScene/OfferScene.h"
#include "game/PauseDialog/DialogFactory.h"
#include "game/RateApp/Dialog.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/RurirodeScene/Context.h"
#include "game/RurirodeScene/LayerFactory.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/BusinessSettings.h"
#include "game/Settings/SettingsContext.h"
#include "game/SettingsDialog/Context.h"
#include "game/SettingsDialog/Dialogs.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/SlotScreen.h"
#include "game/StoreScene/Context.h"
#include "game/StoreScene/LayerFactory.h"
#include "game/TestersDialog/DialogFactory.h"
#include "game/Text/TextContext.h"
#include "game/TutorialV3/OverlayNodes.h"
#include "game/WaitingScene/LayerFactory.h"
#include "game/WinGame/WinDialog.h"
#include "game/WishesScene/LayerFactory.h"
#include "game/WishesScene/WishesSceneContext.h"
#include "game/WishesSystem/Wishes.h"
#include "tests/game/MainScene/FakeContext.h"
#include "tests/game/TestApplication.h"

namespace Velmora::Bundle::testing
{

namespace
{

// The services the scene context's vocabulary reads: the content tables, the device and the texts.
std::shared_ptr<ApplicationContext> Services()
{
    auto services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(), nullptr);
    services->application = std::make_shared<Testing::TestApplication>();
    services->text = std::make_shared<TextContext>(services->settings, services->application);
    return services;
}

// The loader as a shared one that the check keeps owning.
std::shared_ptr<QethGames::KilnStudio::NodeLoader> Borrowed(QethGames::KilnStudio::NodeLoader& loader)
{
    return std::shared_ptr<QethGames::KilnStudio::NodeLoader>(std::shared_ptr<void>(), &loader);
}

// The items screens' layouts, with the node classes their factories make: the lists and pages over no
// rows, the dialog's presentable node and growing panel, and the job page tabs.
std::shared_ptr<void> ItemsLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    struct Make
    {
        std::function<kiln::Node*()> make;
        kiln::Node* Create() const { return make(); }
    };
    using QethGames::KilnStudio::Context;
    std::shared_ptr<ApplicationContext> services = Services();
    (void)SceneContext::BindNodeLoader(services, Borrowed(loader));
    auto rows = std::make_shared<ItemsScene::ListItemsSource>(
        [](std::string_view, int, float) -> kiln::ui::Widget* { return nullptr; }, nullptr);
    loader.RegisterFactory("List", Context::NodeFactory(Make{[rows] { return Kiln::List::Create(rows); }}));
    loader.RegisterFactory(
        "PageView",
        Context::NodeFactory(Make{[]
                                  {
                                      return ItemsScene::InitializedPageView(
                                          [](int, const kiln::Vec2&) -> kiln::Node* { return nullptr; }, 0);
                                  }}));
    loader.RegisterFactory("PresentableNode",
                           Context::NodeFactory(Make{[] { return ItemsScene::PresentableNode::create(); }}));
    loader.RegisterFactory("ExpandablePanel",
                           Context::NodeFactory(Make{[] { return ItemsScene::ExpandablePanel::create(); }}));
    loader.RegisterFactory("JobSelectableButton", Context::NodeFactory(Make{[] {
                               return ItemsScene::JobSelectableButton::create();
                           }}));
    return services;
}

} // namespace

const std::vector<LayoutRegistration>& LayoutRegistrations()
{
    static const std::vector<LayoutRegistration> registrations = {
        {"Scenes/ItemsScene/*.ksb", ItemsLoader},
    };
    return registrations;
}

const LayoutRegistration* RegistrationFor(const std::string& layoutPath)
{
    for (const LayoutRegistration& registration : LayoutRegistrations())
        if (::fnmatch(registration.pattern.c_str(), layoutPath.c_str(), 0) == 0)
            return &registration;
    return nullptr;
}

} // namespace Velmora::Bundle::testing

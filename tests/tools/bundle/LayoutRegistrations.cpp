#include "tests/tools/bundle/LayoutRegistrations.h"

#include <fnmatch.h>

#include <tuple>
#include <utility>

#include "framework/Text/Formatter.h"
#include "game/Animation/AnimationContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/CharacterComponent.h"
#include "game/GameOverScene/Context.h"
#include "game/GameOverScene/LayerFactory.h"
#include "game/MailScene/LayerFactory.h"
#include "game/MainScene/Context.h"
#include "game/MessageScene/Layer.h"
#include "game/NewGameScene/Context.h"
#include "game/NewGameScene/LayerFactory.h"
#include "game/QuestDialog/LayerFactory.h"
#include "game/QuestDialog/State.h"
#include "game/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/MainScene/FakeContext.h"
#include "tests/game/QuestDialog/QuestTestSupport.h"
#include "tests/game/TestApplication.h"

namespace Velmora::Bundle::testing
{

namespace
{

// The framework's loader as it is, with nothing of the game bound.
std::shared_ptr<void> PlainLoader(QethGames::KilnStudio::NodeLoader&)
{
    return nullptr;
}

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

// What every layout of the application may use: the scene context's vocabulary.
std::shared_ptr<void> SceneLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    std::shared_ptr<ApplicationContext> services = Services();
    (void)SceneContext::BindNodeLoader(services, Borrowed(loader));
    return services;
}

struct PlainCoins
{
    std::string Print(Coins coins) const { return std::to_string(coins.Get()); }
};

// The gain dialog, as the main screen binds the money show.
std::shared_ptr<void> MoneyShowLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    std::shared_ptr<ApplicationContext> services = Services();
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> shared = Borrowed(loader);
    (void)SceneContext::BindNodeLoader(services, shared);
    std::shared_ptr<AnimationContext> money = AnimationContext::Create(nullptr, nullptr);
    (void)money->BindNodeLoader(BalanceContext::BalanceValue(std::pair{Coins(1200), false}),
                                QethGames::Text::Formatter<Coins>(PlainCoins{}), shared);
    return std::make_shared<
        std::pair<std::shared_ptr<ApplicationContext>, std::shared_ptr<AnimationContext>>>(
        std::move(services), std::move(money));
}

// The portrait frames are not in the bundle yet: screens that draw a portrait when they load are checked
// with an atlas that has none, so the check is about their own layout.
struct NoPortraitAtlas : ICharacterAtlas
{
    kiln::SpriteFrame* GetHead(const Portrait&) override { return nullptr; }
    kiln::SpriteFrame* GetBody(const Portrait&) override { return nullptr; }
    kiln::SpriteFrame* GetClothes(const Portrait&) override { return nullptr; }
};

void BindPortraitWithoutFrames(QethGames::KilnStudio::NodeLoader& loader)
{
    loader.RegisterHandler(
        "Character",
        [atlas = std::make_shared<NoPortraitAtlas>()](kiln::Node* node, std::string_view, std::string_view)
        {
            if (CharacterComponent* component = CharacterComponent::Create(atlas))
                node->addComponent(component);
        });
}

// The new-game screen, as its layer factory binds it over the model.
std::shared_ptr<void> NewGameLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    std::shared_ptr<ApplicationContext> services = Services();
    (void)SceneContext::BindNodeLoader(services, Borrowed(loader));
    BindPortraitWithoutFrames(loader);
    auto model = std::make_shared<NewGameScene::Context>(services);
    NewGameScene::LayerFactory::BindNodeLoader(model, loader);
    return std::make_shared<
        std::pair<std::shared_ptr<ApplicationContext>, std::shared_ptr<NewGameScene::Context>>>(
        std::move(services), std::move(model));
}

// The game-over screen, as its layer factory binds it over the formatters of the texts.
std::shared_ptr<void> GameOverLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    std::shared_ptr<ApplicationContext> services = Services();
    (void)SceneContext::BindNodeLoader(services, Borrowed(loader));
    GameOverScene::LayerFactory::BindNodeLoader(std::make_shared<GameOverScene::Context>(services->text),
                                                loader);
    return services;
}

// The main screen, as a play-through binds it: the scene context's vocabulary, then the main scene
// context's over a stand-in of the model.
std::shared_ptr<void> MainSceneLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    std::shared_ptr<ApplicationContext> services = Services();
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> shared = Borrowed(loader);
    (void)SceneContext::BindNodeLoader(services, shared);
    std::shared_ptr<AnimationContext> money = AnimationContext::Create(nullptr, nullptr);
    auto context = std::make_shared<MainScene::Testing::FakeContext>(services);
    (void)MainScene::Context::BindNodeLoader(context, money, shared);
    return std::make_shared<std::tuple<std::shared_ptr<ApplicationContext>, std::shared_ptr<AnimationContext>,
                                       std::shared_ptr<MainScene::Context>>>(
        std::move(services), std::move(money), std::move(context));
}

// The message screen's dialogs, as their factories bind them; the mail dialog, as its factory binds it.
std::shared_ptr<void> MessageLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    std::shared_ptr<ApplicationContext> services = Services();
    (void)SceneContext::BindNodeLoader(services, Borrowed(loader));
    (void)MessageScene::BindLoader(nullptr, nullptr, Borrowed(loader));
    return services;
}
std::shared_ptr<void> MailLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    std::shared_ptr<ApplicationContext> services = Services();
    (void)SceneContext::BindNodeLoader(services, Borrowed(loader));
    MailScene::LayerFactory::BindNodeLoader(nullptr, services->text, loader);
    return services;
}

// The quest dialog's layer and items, as its layer factory binds them over a new game's quests.
std::shared_ptr<void> QuestLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    struct Kept
    {
        std::shared_ptr<ApplicationContext> services = Services();
        QuestDialog::Testing::QuestGame game;
        std::shared_ptr<QuestDialog::Context> quests;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    };
    auto kept = std::make_shared<Kept>();
    kept->loader = Borrowed(loader);
    (void)SceneContext::BindNodeLoader(kept->services, kept->loader);
    kept->quests =
        std::make_shared<QuestDialog::Context>(kept->game.tables, kept->services->text, kept->game.game,
                                               kept->game.predicates, std::make_shared<QuestDialog::State>());
    (void)QuestDialog::ItemsFactory::Factory(kept->quests, kept->loader, nullptr, "Jordan", nullptr, nullptr);
    QuestDialog::LayerFactory::BindNodeLoader(kept->quests, kept->loader, nullptr, "Jordan", nullptr,
                                              nullptr);
    return kept;
}

} // namespace

const std::vector<LayoutRegistration>& LayoutRegistrations()
{
    static const std::vector<LayoutRegistration> registrations = {
        // Screens add their rows here, above the rows that follow.
        // clang-format off
        {"Scenes/MessageScene/*.ksb", MessageLoader}, {"Scenes/MailScene/*.ksb", MailLoader},
        {"Scenes/QuestScene/*.ksb", QuestLoader},
        // clang-format on
        {"Scenes/MainScene/*.ksb", MainSceneLoader},
        {"Scenes/GUI/AnimationGain.ksb", MoneyShowLoader},
        {"Scenes/GUI/*.ksb", SceneLoader},
        {"Scenes/Dialog/*.ksb", SceneLoader},
        {"Scenes/StartScene/*.ksb", SceneLoader},
        {"Scenes/NewGameScene/*.ksb", NewGameLoader},
        {"Scenes/LoadGameScene/*.ksb", SceneLoader},
        {"Scenes/GameOverScene/*.ksb", GameOverLoader},
        {"Scenes/Kit/*.ksb", PlainLoader},
        {"*", PlainLoader},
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

#pragma once

// The message screen's window on a play-through: the portrait, the catalogue's categories, the icon
// resources and the character's life.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/Required.h"
#include "game/MessageScene/AlertDialog.h"
#include "game/MessageScene/Context.h"

namespace Velmora
{
class IBalance;
}
namespace Velmora::Settings
{
class Library;
}
namespace Velmora::Game
{
class LifeTime;
}

namespace Velmora::FullVersion
{

class AdsContext;
class PortraitValue;

class MessageSceneContext : public MessageScene::Context
{
public:
    MessageSceneContext(std::shared_ptr<PortraitValue> portrait,
                        std::shared_ptr<const Settings::Library> library,
                        std::shared_ptr<SharedResources> resources, std::shared_ptr<Game::LifeTime> lifeTime);

    QethGames::Utils::Value<Portrait> GetPortrait() override;
    std::optional<ItemCategory> GetCategory(std::string_view item) override;
    std::shared_ptr<SharedResources> GetSharedResources() override { return resources_; }
    void AddLifeMonths(int months) override;

private:
    std::shared_ptr<PortraitValue> portrait_;
    Required<const Settings::Library> library_;
    std::shared_ptr<SharedResources> resources_;
    std::shared_ptr<Game::LifeTime> lifeTime_;
};

// The alert dialog of a play-through: the message screen's alert dialog with the death video, whose
// watched video adds six months of life and moves the dialog on ("DeathVideoButton", "SixMonthLabel").
class CustomAlertDialogFactory : public MessageScene::AlertDialogFactory
{
public:
    static constexpr const char* kDeathVideoPlacement = "DeathVideoButton";
    static constexpr int kDeathVideoMonths = 6;

    // Without an advertising context the death video button does nothing.
    CustomAlertDialogFactory(std::shared_ptr<MessageScene::Context> context,
                             std::shared_ptr<TextContext> text, MessageScene::TransferFunction transfer,
                             std::shared_ptr<Scene::Presenter> presenter,
                             const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                             std::weak_ptr<AdsContext> ads);

protected:
    void BindNodeLoader(const std::shared_ptr<MessageScene::Context>& context,
                        const std::shared_ptr<TextContext>& text,
                        const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                        MessageScene::AlertDialogComponent* dialog) const override;

private:
    std::weak_ptr<AdsContext> ads_;
};

// The balance alert: the question before a purchase that would leave the player without money within three
// months, on the message screen's confirmation with the money picture. Its title and text are the alert
// composer's balance alert in the language loaded when it is asked; the text it is called with (the item's
// id) does not change them.
class BalanceAlertFactory
{
public:
    static constexpr std::int32_t kKind = 1;

    // Both are required.
    BalanceAlertFactory(std::shared_ptr<const MessageScene::ConfirmDialogFactory> dialogs,
                        std::shared_ptr<const TextContext> text);

    MessageScene::Message Compose() const;
    // Shows the question; the answer is true only when the player accepts. Null, and no at once, when the
    // layout cannot be loaded.
    Scene::PresentableNode* Create(std::string_view text, const std::function<void(bool)>& onAnswer) const;

private:
    Required<const MessageScene::ConfirmDialogFactory> dialogs_;
    Required<const TextContext> text_;
};

} // namespace Velmora::FullVersion

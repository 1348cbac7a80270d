/*
 * Implements the message screen's context by handing each request to one part of the play-through,
 * so the screen depends on the interface alone. The parts are set in the constructor and not
 * replaced later.
 */
#pragma once

// The message screen's window on a play-through: the portrait, the catalogue's categories, the icon
// resources and the character's life.

#include <memory>

#include "game/MessageScene/Context.h"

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

class PortraitValue;

class MessageSceneContext : public MessageScene::Context
{
public:
    MessageSceneContext(std::shared_ptr<PortraitValue> portrait,
                        std::shared_ptr<const Settings::Library> library,
                        std::shared_ptr<SharedResources> resources, std::shared_ptr<Game::LifeTime> lifeTime);

    QethGames::Utils::Value<Portrait> GetPortrait() override;
    std::optional<ItemCategory> GetCategory(std::string_view item) override;
    // Handed out as received, so it is null when the context was built without resources.
    std::shared_ptr<SharedResources> GetSharedResources() override { return resources_; }
    void AddLifeMonths(int months) override;

private:
    // Shared ownership keeps these parts alive while a message screen still holds its context.
    std::shared_ptr<PortraitValue> portrait_;
    std::shared_ptr<const Settings::Library> library_;
    std::shared_ptr<SharedResources> resources_;
    std::shared_ptr<Game::LifeTime> lifeTime_;
};

} // namespace Velmora::FullVersion

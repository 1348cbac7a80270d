#pragma once

// The wishes page's model over one play-through: the portrait and the rows as the game stands when asked.

#include <memory>

#include "framework/Utils/Value.h"
#include "game/WishesScene/ApplicationContext.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora::Game
{
class Context;
class FireDetector;
} // namespace Velmora::Game
namespace Velmora::WishesSystem
{
class Context;
class Library;
} // namespace Velmora::WishesSystem

namespace Velmora::FullVersion
{

class AlertSummary;

class WishesSceneContext : public WishesScene::GameContext
{
public:
    // Throws MissingService without the page, the wishes or the game.
    WishesSceneContext(std::shared_ptr<WishesScene::ApplicationContext> application,
                       const std::shared_ptr<WishesSystem::Context>& wishes,
                       const std::shared_ptr<Game::Context>& game,
                       QethGames::Utils::Value<Portrait> portrait);

    QethGames::Utils::Value<Portrait> GetPortrait() const override { return portrait_; }
    // The job warning when the held jobs miss an inventory category, then each kind's current wish.
    std::shared_ptr<WishesScene::Items> GetItems() const override;

    // The play-through's open wishes' debuff and held jobs' unmet requirements.
    const std::shared_ptr<AlertSummary>& GetAlertSummary() const { return alertSummary_; }

    // "AlertSummary", an indicator over the context's summary, and "DebuffLabel", a label written with
    // the page's value formatter. Returns the loader.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<WishesSceneContext>& context,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

private:
    QethGames::Utils::Value<Portrait> portrait_;
    FullVersion::Required<Game::FireDetector> fireDetector_;
    FullVersion::Required<WishesScene::ItemsComposer> composer_;
    FullVersion::Required<WishesSystem::Library> library_;
    std::shared_ptr<AlertSummary> alertSummary_;
};

} // namespace Velmora::FullVersion

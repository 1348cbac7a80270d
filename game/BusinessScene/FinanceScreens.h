#pragma once

// The play-through's finance screens: the business screen, the bank and the balance information,
// registered by location.

#include <functional>
#include <memory>

#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "game/DeathYearsDialog/AlertLayer.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Scene/Location.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora
{
class SceneContext;
class TextContext;
} // namespace Velmora
namespace Velmora::Game
{
class Context;
}

namespace Velmora::BusinessScene
{
class Context;
}
namespace Velmora::DepositScene
{
class Context;
}

namespace Velmora::FullVersion
{

class BalanceInfoSceneContext;
class FinanceFeatures;

using FinanceLayerEntry = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;

// What the screens are built over; the installer requires every service by name.
struct FinanceScreenSources
{
    // The features' contexts the screens show, held by the layer factories; each may be empty.
    struct Features
    {
        Features(std::shared_ptr<BusinessScene::Context> business,
                 std::shared_ptr<DepositScene::Context> deposits,
                 std::shared_ptr<BalanceInfoSceneContext> balanceInfo,
                 std::shared_ptr<DeathYearsDialog::FiredFlags> deathYearsFlags);
        Features(const FinanceFeatures& finance); // NOLINT: converting, the contexts of the features

        std::shared_ptr<BusinessScene::Context> business;
        std::shared_ptr<DepositScene::Context> deposits;
        std::shared_ptr<BalanceInfoSceneContext> balanceInfo;
        std::shared_ptr<DeathYearsDialog::FiredFlags> deathYearsFlags;
    };
    Features features;
    // The presenter and the information dialogs.
    Required<SceneContext> scenes;
    Required<QethGames::KilnStudio::NodeLoader> loader;
    // The death-years warning's life, texts and the pause of the play-through's days.
    Required<Game::Context> game;
    Required<TextContext> text;
    DeathYearsDialog::GamePause pause;
};

// Registers the screens whose features exist, and on the loader the main screen's death-years panel.
void RegisterFinanceScreens(const FinanceScreenSources& sources, IScreenRegistrar& screens,
                            LayoutLoaders& layouts);

} // namespace Velmora::FullVersion

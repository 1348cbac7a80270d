#pragma once

// The play-through's main screen: its context over the model, the idle pointer, the daily features and
// the ads, every node class and handler of its layout on the loader, and the screen by location.

#include <memory>
#include <string_view>

#include "game/FullVersion/Install.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class AnimationContext;
class ApplicationContext;
} // namespace Velmora

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::DailyBonusScene
{
class DailyBonusSceneLauncher;
} // namespace Velmora::DailyBonusScene

namespace Velmora::DailyChallenge
{
class Context;
} // namespace Velmora::DailyChallenge

namespace Velmora::DepositScene
{
class Context;
} // namespace Velmora::DepositScene

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::FullVersion
{
class AdsContext;
class CharacterInfo;
class GameLoopExecutor;
class IdlePointerContext;
class StoreContext;
} // namespace Velmora::FullVersion

namespace Velmora::MainScene
{

struct Services
{
    static constexpr std::string_view kFeature = "MainScene";
    static constexpr std::string_view kLayout = "Scenes/MainScene/Layer.ksb";
    // The main screen's layout and the character from the game's record; the rest by type.
    static Services From(FullVersion::ServiceLookup& from);

    // The main screen's layout, loaded at the visible size.
    std::string_view layout;
    FullVersion::Required<Velmora::ApplicationContext> application;
    FullVersion::Required<Game::Context> game;
    // The premium status the buffs, the income and the time panel follow.
    FullVersion::Required<FullVersion::StoreContext> store;
    FullVersion::Required<FullVersion::IdlePointerContext> idlePointer;
    FullVersion::Required<FullVersion::GameLoopExecutor> executor;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // The money animations; may be empty.
    std::shared_ptr<AnimationContext> animation;
    // Each may be empty, and the screen shows nothing of it then.
    std::shared_ptr<FullVersion::CharacterInfo> character;
    std::shared_ptr<DailyChallenge::Context> challenge;
    std::shared_ptr<DepositScene::Context> deposits;
    std::weak_ptr<FullVersion::AdsContext> ads;
    std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> dailyBonus;
    // Empty once the main tutorial is over.
    std::shared_ptr<TutorialV3::ITutorialContext> tutorial;
};

// The main screen for the location MainScene.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::MainScene

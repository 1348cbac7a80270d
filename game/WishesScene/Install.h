#pragma once

// The wishes page of a play-through: its model over the play-through's wishes and portrait, the alert
// summary on every layout of the play-through's loader, and the page at its location.

#include <memory>

#include "framework/Utils/Value.h"
#include "game/FullVersion/Install.h"
#include "game/Portrait.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::WishesSystem
{
class Context;
} // namespace Velmora::WishesSystem

namespace Velmora::FullVersion
{
class IScreenRegistrar;
} // namespace Velmora::FullVersion

namespace Velmora::WishesScene
{

struct ApplicationContext;

struct Services
{
    // The page's texts and pools of the application.
    FullVersion::Required<ApplicationContext> application;
    FullVersion::Required<WishesSystem::Context> wishes;
    FullVersion::Required<Game::Context> game;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    QethGames::Utils::Value<Portrait> portrait;
};

// The page for the location WishesInfoSection.
void Install(const Services& services, FullVersion::Registrar& registrar,
             FullVersion::IScreenRegistrar& screens);

} // namespace Velmora::WishesScene

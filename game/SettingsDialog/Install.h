#pragma once

// The settings dialog of the application: its context over the sound and vibration switches, the dialogs
// loaded with the store-bound loader (so the store opens from them), and the "SettingsButton" that opens
// them on the given loaders.

#include <initializer_list>
#include <memory>

#include "game/FullVersion/Install.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class SceneContext;
class TextContext;
} // namespace Velmora

namespace Velmora::Vibration
{
class IVibration;
} // namespace Velmora::Vibration

namespace Velmora::FullVersion
{
class ApplicationState;
class MenuControllerComponent;
} // namespace Velmora::FullVersion

namespace Velmora::SettingsDialog
{

class Context;
class DialogFactory;
class ISoundSettings;

struct ApplicationServices
{
    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<TextContext> text;
    FullVersion::Required<ISoundSettings> sound;
    // May be empty: the vibration switch then shows off and changes nothing.
    std::shared_ptr<Vibration::IVibration> vibration;
    FullVersion::Required<FullVersion::MenuControllerComponent> menu;
    FullVersion::Required<FullVersion::ApplicationState> state;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> storeLoader;
};

struct ApplicationDialogs
{
    std::shared_ptr<Context> context;
    std::shared_ptr<DialogFactory> factory;
};

// The dialogs, and "SettingsButton" on each loader: it opens them while the factory lives (held weakly).
// The record learns the loader the dialogs' layouts load with.
ApplicationDialogs InstallApplication(const ApplicationServices& services,
                                      std::initializer_list<QethGames::KilnStudio::NodeLoader*> buttons,
                                      FullVersion::LayoutLoaders& layouts);

} // namespace Velmora::SettingsDialog

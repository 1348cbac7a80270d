/*
 * Wires the settings dialog into the application. It builds one context from the given services,
 * makes the dialog factory over that context and the store loader, and records the loader behind
 * the layouts. A click on a bound button then reaches the factory through a weak reference and
 * asks it for a dialog.
 */
#include "game/SettingsDialog/Install.h"

#include <string_view>

#include "engine/ui/Widget.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/SettingsDialog/Context.h"
#include "game/SettingsDialog/Dialogs.h"

namespace Velmora::SettingsDialog
{

ApplicationDialogs InstallApplication(const ApplicationServices& services,
                                      std::initializer_list<QethGames::KilnStudio::NodeLoader*> buttons,
                                      FullVersion::LayoutLoaders& layouts)
{
    ApplicationDialogs dialogs;
    dialogs.context = std::make_shared<Context>(services.scenes, services.text, services.sound,
                                                services.vibration, services.menu, services.state);
    // Kept as the concrete type for AddMadeBy, which has to come before the move below empties
    // this pointer.
    auto factory = std::make_shared<SettingsDialogs>(dialogs.context, services.storeLoader);
    layouts.AddMadeBy("Scenes/SettingsDialog/*.ksb", factory);
    dialogs.factory = std::move(factory);
    // Null entries are skipped. The weak reference is taken from dialogs.factory, so the factory
    // must be stored there first; the returned record holds it strongly.
    for (QethGames::KilnStudio::NodeLoader* loader : buttons)
        if (loader != nullptr)
            loader->RegisterHandler<kiln::ui::Widget>(
                "SettingsButton",
                [weak = std::weak_ptr<DialogFactory>(dialogs.factory)](kiln::ui::Widget* widget,
                                                                       std::string_view, std::string_view)
                {
                    widget->addClickEventListener(
                        [weak](kiln::Ref*)
                        {
                            // The start screen's dialog opens on the factory's own loader.
                            if (std::shared_ptr<DialogFactory> locked = weak.lock())
                                locked->Create(nullptr);
                        });
                });
    return dialogs;
}

} // namespace Velmora::SettingsDialog

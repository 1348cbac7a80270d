/*
 * Ties the engine application's run to the platform's did-finish-launching notification, with the
 * launcher's own address as the observer key.
 */
#include "app/linux/KilnLauncher.h"

#include "engine/platform/Application.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/ApplicationMain.h"

#include <string>

KilnLauncher::KilnLauncher()
{
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        this, std::string(platform::uikit::UIApplicationDidFinishLaunchingNotification),
        [this] { launch(); });
}

KilnLauncher::~KilnLauncher()
{
    // The observer's lambda holds this, so it must not outlive the launcher.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void KilnLauncher::launch()
{
    if (kiln::Application* application = kiln::Application::getInstance())
        (void)application->run(); // always 0: the engine application reports nothing here
}

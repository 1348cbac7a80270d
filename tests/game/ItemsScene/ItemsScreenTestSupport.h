#pragma once

// The application's services for an items screen test: built-in tables and English texts, read from the
// test's bundle folder, which becomes the resource root.

#include "engine/platform/FileUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/Text/TextTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Testing
{

inline std::shared_ptr<Velmora::ApplicationContext> MakeItemsServices(const std::string& bundleRoot)
{
    platform::filesystem::setResourceRoot(bundleRoot);
    kiln::FileUtils::destroyInstance();
    auto services = MakeApplicationContext();
    services->text = std::make_shared<Velmora::TextContext>(
        services->settings, std::make_shared<FakeApplication>(std::vector<std::string>{"en"}));
    return services;
}

} // namespace Velmora::Testing

#pragma once

// The application's services for an items screen test: built-in tables and English texts, read from the
// test's bundle folder, which becomes the resource root; its layouts written into that folder.

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "game/Application/ApplicationContext.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/KilnScenes.h"
#include "tests/game/Text/TextTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Testing
{

// Makes the bundle folder the resource root and gives the services English texts read from it.
inline void UseItemsBundle(Velmora::ApplicationContext& services, const std::string& bundleRoot)
{
    platform::filesystem::setResourceRoot(bundleRoot);
    kiln::FileUtils::destroyInstance();
    services.text = std::make_shared<Velmora::TextContext>(
        services.settings, std::make_shared<FakeApplication>(std::vector<std::string>{"en"}));
}

inline std::shared_ptr<Velmora::ApplicationContext> MakeItemsServices(const std::string& bundleRoot)
{
    auto services = MakeApplicationContext();
    UseItemsBundle(*services, bundleRoot);
    return services;
}

inline Element Sized(Element element, float width, float height)
{
    element.width = width;
    element.height = height;
    return element;
}

// Converts the layout and writes it under the items screen's scenes folder of the bundle.
inline void WriteItemsLayout(const kiln::testing::TempFolder& bundle, const std::string& path,
                             const Element& root)
{
    const std::vector<std::uint8_t> bytes =
        kilnstudio::XmlLayoutConverter::getInstance()->convertScene(SceneXml(root));
    ASSERT_FALSE(bytes.empty()) << path;
    kilnstudio::testing::writeFile(bundle.write("Scenes/ItemsScene/" + path, ""), bytes);
}

// A vertical list in its page.
inline Element ItemsListLayout()
{
    Element list =
        Sized(Custom("List", "List", "", {Sized(Of("ScrollViewObjectData", "Scroll"), 400, 600)}), 400, 600);
    list.children[0].attributes = "ScrollDirectionType=\"Vertical\"";
    return Sized(Panel("Page", "", {list}), 400, 600);
}

} // namespace Velmora::Testing

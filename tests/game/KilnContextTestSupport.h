#pragma once

// Layouts of the game's vocabulary in tests: editor scenes written as element trees, converted and
// loaded by the game's root loader.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/KilnContext/KilnContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/KilnScenes.h"
#include "tests/game/Text/TextTestSupport.h"

namespace Velmora::Testing
{

static_assert(std::string_view(kSceneFont) == kiln::testing::GameFonts::roboto);

// The game's root loader: the text readers first (the first binding of the process keeps its context),
// then the vocabulary. The resource root holds "Localization/en/texts.json".
inline std::shared_ptr<QethGames::KilnStudio::NodeLoader> GameLoader()
{
    static const std::shared_ptr<TextContext> texts =
        std::make_shared<TextContext>(std::make_shared<SettingsContext>(),
                                      std::make_shared<FakeApplication>(std::vector<std::string>{"en"}));
    auto loader = TextContext::BindNodeLoader(texts, std::make_shared<QethGames::KilnStudio::NodeLoader>());
    EXPECT_EQ(KilnContext::BindNodeLoader(loader), loader);
    return loader;
}

// The element as the root of a scene, converted, written to the path and loaded with its passes run.
inline kiln::RefPtr<kiln::Node> LoadScene(const Element& element, const std::string& path,
                                          const QethGames::KilnStudio::NodeLoader& loader)
{
    const std::vector<std::uint8_t> bytes =
        kilnstudio::XmlLayoutConverter::getInstance()->convertScene(SceneXml(element));
    EXPECT_FALSE(bytes.empty());
    kilnstudio::testing::writeFile(path, bytes);
    return kiln::RefPtr<kiln::Node>(loader.Create(path));
}

} // namespace Velmora::Testing

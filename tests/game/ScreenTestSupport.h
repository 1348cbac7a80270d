#pragma once

// Screens of the bundle: the application loader they are built with (the scene vocabulary, with portraits
// drawn through a given atlas), and frames drawn on headless OpenGL at the layouts' own 828 x 1792 points
// (one pixel a point), read back and written as PNG files into VELMORA_FRAME_DIR when it is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Color.h"
#include "engine/renderer/backend/Types.h"
#include "engine/startup/Startup.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Character/CharacterComponent.h"
#include "game/SceneContext/SceneContext.h"

namespace Velmora::Testing
{

inline constexpr float kScreenWidth = 828.0f;
inline constexpr float kScreenHeight = 1792.0f;

// A loader with the scene context's vocabulary whose portraits draw through the atlas.
inline std::shared_ptr<QethGames::KilnStudio::NodeLoader>
ScreenLoader(const std::shared_ptr<ApplicationContext>& services, std::shared_ptr<ICharacterAtlas> atlas)
{
    auto loader =
        SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
    loader->RegisterHandler("Character",
                            [atlas = std::move(atlas)](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (CharacterComponent* component = CharacterComponent::Create(atlas))
                                    node->addComponent(component);
                            });
    return loader;
}

// A new scene on a headless view of the screen's size; the scene is running from the next frame.
inline kiln::Scene* ShowOnHeadlessScreen(kiln::Startup& startup)
{
    EXPECT_TRUE(startup.attachView(
        {.kind = kiln::ViewKind::headless, .width = kScreenWidth, .height = kScreenHeight, .scale = 1.0f}));
    kiln::Scene* scene = kiln::Scene::create();
    startup.runScene(scene);
    startup.step(1);
    return scene;
}

// The next frame, written as "<name>.png" when VELMORA_FRAME_DIR names a folder.
inline kiln::backend::PixelBuffer CaptureScreen(kiln::Startup& startup, const std::string& name)
{
    kiln::backend::PixelBuffer frame = startup.captureFrame();
    const char* folder = std::getenv("VELMORA_FRAME_DIR");
    if (folder != nullptr && frame.width > 0)
    {
        EXPECT_TRUE(kiln::writePng(std::string(folder) + "/" + name + ".png", frame));
    }
    return frame;
}

// The texel at a design point (origin bottom left), as the screen shows it.
inline kiln::Color4B PixelAt(const kiln::backend::PixelBuffer& frame, float x, float y)
{
    const int column = static_cast<int>(x);
    const int row = frame.height - 1 - static_cast<int>(y);
    if (column < 0 || row < 0 || column >= frame.width || row >= frame.height)
        return kiln::Color4B(0, 0, 0, 0);
    const unsigned char* p =
        frame.data.getBytes() + (static_cast<std::size_t>(row) * frame.width + column) * 4;
    return kiln::Color4B(p[0], p[1], p[2], p[3]);
}

} // namespace Velmora::Testing

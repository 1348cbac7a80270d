#pragma once

// Fixtures for drawing through the director's renderer on the recording device or headless OpenGL.
// Positions are target pixels with the origin at the bottom left (an orthographic projection over the
// whole 64 x 64 target, depth 0..1 as given).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::testing
{

constexpr int kSide = 64;

inline std::array<float, 16> orthoProjection()
{
    return {2.0f / kSide, 0, 0, 0, 0, 2.0f / kSide, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
}

// A sprite-style quad from (x, y) of size w x h at depth z with one colour, texture corners 0..1.
inline TexturedQuad quadAt(float x, float y, float w, float h, Color4B color = {255, 255, 255, 255},
                           float z = 0)
{
    TexturedQuad quad;
    quad.bl = {{x, y, z}, color, {0, 1}};
    quad.br = {{x + w, y, z}, color, {1, 1}};
    quad.tl = {{x, y + h, z}, color, {0, 0}};
    quad.tr = {{x + w, y + h, z}, color, {1, 0}};
    return quad;
}

class RendererFixture : public ::testing::Test
{
protected:
    // Recording device unless `openGL`; false when no OpenGL context can be made.
    bool start(bool openGL)
    {
        // Destroying the director ends the process unless someone takes the exit.
        Director::setExitHandler([](int) {});
        if (openGL)
        {
            if (!test::useOpenGLDevice(kSide, kSide))
                return false;
        }
        else
        {
            test::useRecordingDevice(kSide, kSide);
        }
        device = backend::Device::getInstance();
        device->setFrameBufferOnly(false);
        renderer = Director::getInstance()->getRenderer();
        renderer->init();
        renderer->setViewport(0, 0, kSide, kSide);
        renderer->setDepthTest(false);
        return true;
    }

    void TearDown() override
    {
        quads.clear();
        states.clear();
        textures.clear();
        Director::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
        test::releaseDevice();
        Director::setExitHandler(nullptr);
    }

    // A program state of a built-in program with the projection set (kept by the fixture).
    backend::ProgramState* programState(std::uint32_t type = backend::ProgramType::POSITION_TEXTURE_COLOR)
    {
        auto state = RefPtr<backend::ProgramState>::adopt(
            new backend::ProgramState(backend::Program::getBuiltinProgram(type)));
        const auto mvp = orthoProjection();
        state->setUniform(state->getUniformLocation(backend::Uniform::MVP_MATRIX), mvp.data(), sizeof(mvp));
        states.push_back(state);
        return state.get();
    }

    // An RGBA8 texture with nearest filtering (kept by the fixture).
    backend::TextureBackend* texture(std::uint32_t width, std::uint32_t height,
                                     const std::vector<std::uint8_t>& rgba)
    {
        backend::TextureDescriptor descriptor;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.samplerDescriptor = {backend::SamplerFilter::NEAREST, backend::SamplerFilter::NEAREST,
                                        backend::SamplerAddressMode::CLAMP_TO_EDGE,
                                        backend::SamplerAddressMode::CLAMP_TO_EDGE};
        auto result = RefPtr<backend::TextureBackend>::adopt(device->newTexture(descriptor));
        EXPECT_TRUE(
            static_cast<backend::Texture2DBackend*>(result.get())->updateData(rgba.data(), width, height, 0));
        textures.push_back(result);
        return result.get();
    }

    backend::TextureBackend* whiteTexture()
    {
        if (white == nullptr)
            white = texture(1, 1, {255, 255, 255, 255});
        return white;
    }

    // A quad command over one quad (the fixture keeps both), queued on the renderer.
    QuadCommand*
    addQuad(const TexturedQuad& quad, backend::TextureBackend* image, backend::ProgramState* state,
            BlendFunc blend = {backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA},
            float globalOrder = 0, std::uint32_t flags = 0, bool transparent = true,
            const Mat4& transform = Mat4::IDENTITY)
    {
        quads.push_back(std::make_unique<Owned>());
        Owned& owned = *quads.back();
        owned.quad = quad;
        state->setTexture(image);
        owned.command.getPipelineDescriptor().programState = state;
        owned.command.init(globalOrder, image, blend, &owned.quad, 1, transform, flags);
        owned.command.setTransparent(transparent);
        renderer->addCommand(&owned.command);
        return &owned.command;
    }

    backend::Device* device = nullptr;
    Renderer* renderer = nullptr;
    backend::TextureBackend* white = nullptr;

private:
    struct Owned
    {
        TexturedQuad quad;
        QuadCommand command;
    };
    std::deque<std::unique_ptr<Owned>> quads;
    std::vector<RefPtr<backend::ProgramState>> states;
    std::vector<RefPtr<backend::TextureBackend>> textures;
};

} // namespace kiln::testing

#pragma once

#include <vector>

#include "engine/renderer/Texture2D.h"
#include "extensions/dragonbones/KLFactory.h"
#include "fuzz/support/HeadlessDirector.h"

namespace velmora::fuzz
{

// The engine's DragonBones factory on a headless director, once per process.
inline dragonBones::KLFactory& dragonBonesFactory()
{
    startHeadlessDirector();
    static dragonBones::KLFactory* const factory = new dragonBones::KLFactory();
    return *factory;
}

// A 4 x 4 white texture for atlases whose image is not read.
inline kiln::Texture2D* whiteTexture()
{
    static kiln::Texture2D* const texture = []
    {
        static const std::vector<unsigned char> pixels(4 * 4 * 4, 255);
        auto* made = new kiln::Texture2D();
        (void)made->initWithData(pixels.data(), pixels.size(), kiln::backend::PixelFormat::RGBA8,
                                 kiln::backend::PixelFormat::RGBA8, 4, 4, false);
        return made;
    }();
    return texture;
}

} // namespace velmora::fuzz

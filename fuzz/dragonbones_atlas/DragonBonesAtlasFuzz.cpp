// Feeds arbitrary bytes to the DragonBones atlas parser on the engine's factory, over a small texture:
// every region it keeps becomes a texture with a sprite frame (or none), and sprites can be made of them.
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "fuzz/support/DragonBonesFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ScopedLogCapture quiet;
    dragonBones::KLFactory& factory = velmora::fuzz::dragonBonesFactory();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dragonBones::TextureAtlasData* atlas =
        factory.parseTextureAtlasData(text, velmora::fuzz::whiteTexture(), "fuzz", 1.0f);
    if (atlas != nullptr)
    {
        int made = 0;
        for (const auto& [name, texture] : atlas->textures)
        {
            if (++made > 8)
                break;
            if (kiln::Sprite* sprite = factory.getTextureDisplay(name, ""))
                sprite->visit();
        }
    }
    factory.removeTextureAtlasData("fuzz", true);
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}

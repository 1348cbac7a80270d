// Feeds arbitrary bytes to the DragonBones skeleton parser (JSON text, or the binary form by its magic)
// on the engine's factory with the fixture atlas loaded, then builds every armature it read (a few),
// plays its animations on the clock and draws it: damaged data gives null and an error, never a fault.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "fuzz/support/DragonBonesFuzz.h"

namespace
{
constexpr std::string_view kAtlas = R"({"name": "dragon", "imagePath": "dragon_tex.png", "width": 64,
  "height": 32, "SubTexture": [
  {"name": "body", "x": 0, "y": 0, "width": 16, "height": 16},
  {"name": "tail", "x": 16, "y": 0, "width": 16, "height": 16},
  {"name": "glow", "x": 32, "y": 0, "width": 16, "height": 16},
  {"name": "fin", "x": 48, "y": 0, "width": 8, "height": 16, "rotated": true},
  {"name": "eye", "x": 56, "y": 0, "width": 8, "height": 8, "frameX": -1, "frameY": -1, "frameWidth": 10,
   "frameHeight": 10}]})";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ScopedLogCapture quiet;
    dragonBones::KLFactory& factory = velmora::fuzz::dragonBonesFactory();
    static const bool atlas =
        factory.parseTextureAtlasData(kAtlas, velmora::fuzz::whiteTexture(), "atlas") != nullptr;
    if (!atlas)
        std::abort();

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    dragonBones::DragonBonesData* skeleton = factory.parseDragonBonesData(bytes, "fuzz", 1.0f);
    if (skeleton == nullptr)
    {
        if (factory.getError().empty())
            std::abort(); // a failure always says why
        return 0;
    }
    dragonBones::DragonBones* instance = dragonBones::KLFactory::getDragonBonesInstance();
    std::vector<std::string> names = skeleton->armatureNames;
    names.resize(std::min<std::size_t>(names.size(), 4));
    for (const std::string& name : names)
    {
        dragonBones::KLArmatureDisplay* display = factory.buildArmatureDisplay(name, "fuzz");
        if (display == nullptr)
            continue;
        dragonBones::Animation* animation = display->getAnimation();
        std::vector<std::string> animations = animation->getAnimationNames();
        animations.resize(std::min<std::size_t>(animations.size(), 3));
        for (const std::string& animationName : animations)
        {
            (void)animation->play(animationName, 2);
            for (float step : {0.0f, 0.05f, 0.5f, 2.0f})
            {
                instance->advanceTime(step);
                display->visit();
            }
        }
        (void)display->getBoundingBox();
        display->dispose(true);
    }
    instance->advanceTime(0.0f); // the disposed armatures go back to their pools
    factory.removeDragonBonesData("fuzz", true);
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}

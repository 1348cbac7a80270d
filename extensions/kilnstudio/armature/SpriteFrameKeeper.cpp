#include "extensions/kilnstudio/armature/SpriteFrameKeeper.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

namespace kilnstudio
{

SpriteFrameKeeper* SpriteFrameKeeper::getInstance()
{
    static SpriteFrameKeeper keeper;
    return &keeper;
}

void SpriteFrameKeeper::addFramesFromFile(std::string_view plistPath, std::string_view imagePath)
{
    kiln::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath,
                                                                   kiln::SpriteFrameCache::PLIST_FORMAT);
    retainFramesOf(plistPath);
}

void SpriteFrameKeeper::retainFramesOf(std::string_view plistPath)
{
    const std::string key(plistPath);
    if (_frames.find(key) != _frames.end())
        return;
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const kiln::ValueMap sheet = files->readValueMapFromFile(files->fullPathForFilename(plistPath));
    std::vector<kiln::RefPtr<kiln::SpriteFrame>> kept;
    if (const auto frames = sheet.find("frames");
        frames != sheet.end() && frames->second.getType() == kiln::Value::Map)
    {
        kiln::SpriteFrameCache* cache = kiln::SpriteFrameCache::getInstance();
        for (const auto& [name, value] : frames->second.asValueMap())
            kept.emplace_back(cache->findFrame(name));
    }
    _frames.emplace(key, std::move(kept));
}

void SpriteFrameKeeper::releaseFramesOf(std::string_view plistPath)
{
    // Called at exit too, when the frame cache may be gone already.
    if (kiln::SpriteFrameCache::hasInstance())
        (void)kiln::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistPath);
    _frames.erase(std::string(plistPath));
}

const std::vector<kiln::RefPtr<kiln::SpriteFrame>>*
SpriteFrameKeeper::framesOf(std::string_view plistPath) const
{
    const auto found = _frames.find(std::string(plistPath));
    return found == _frames.end() ? nullptr : &found->second;
}

} // namespace kilnstudio

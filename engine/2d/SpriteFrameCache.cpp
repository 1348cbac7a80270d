/*
 * Keeps named sprite frames in tables that must agree: frames by name, the sheet that registered
 * each name, and sheets by path. The add and reload calls pick a loader by format id and pass it
 * this cache, where insertFrame fills all three tables. Removal by name or by sheet clears the
 * matching entries again. The two clean-up passes use reference counts to find what nothing
 * outside the cache holds, and go through those same removals.
 */
#include "engine/2d/SpriteFrameCache.h"

#include <algorithm>
#include <vector>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteSheetLoader.h"
#include "engine/base/Data.h"
#include "engine/renderer/Texture2D.h"

namespace kiln
{

SpriteFrameCache* SpriteFrameCache::s_instance = nullptr;

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new SpriteFrameCache();
        s_instance->init();
    }
    return s_instance;
}

void SpriteFrameCache::destroyInstance()
{
    // The pointer is cleared before the release, so code running during destruction finds no
    // instance instead of a dying one.
    SpriteFrameCache* instance = s_instance;
    s_instance = nullptr;
    safeRelease(instance);
}

SpriteFrameCache::~SpriteFrameCache() = default;

bool SpriteFrameCache::init()
{
    _spriteFrames.reserve(20);
    clear();
    registerSpriteSheetLoader(std::make_shared<PlistSpriteSheetLoader>());
    return true;
}

void SpriteFrameCache::clear()
{
    _spriteSheets.clear();
    _frameToSheet.clear();
    _spriteFrames.clear();
}

void SpriteFrameCache::registerSpriteSheetLoader(std::shared_ptr<ISpriteSheetLoader> loader)
{
    if (loader == nullptr)
    {
        return;
    }
    const std::uint32_t format = loader->getFormat();
    _loaders.emplace(format, std::move(loader));
}

ISpriteSheetLoader* SpriteFrameCache::loaderFor(std::uint32_t format) const
{
    auto found = _loaders.find(format);
    return found != _loaders.end() ? found->second.get() : nullptr;
}

void SpriteFrameCache::addSpriteFramesWithFile(std::string_view sheetPath, std::uint32_t format)
{
    if (ISpriteSheetLoader* loader = loaderFor(format))
    {
        loader->load(sheetPath, *this);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(std::string_view sheetPath, std::string_view textureFileName,
                                               std::uint32_t format)
{
    if (ISpriteSheetLoader* loader = loaderFor(format))
    {
        loader->load(sheetPath, textureFileName, *this);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(std::string_view sheetPath, Texture2D* texture,
                                               std::uint32_t format)
{
    if (ISpriteSheetLoader* loader = loaderFor(format))
    {
        loader->load(sheetPath, texture, *this);
    }
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const Data& content, Texture2D* texture,
                                                      std::uint32_t format)
{
    if (ISpriteSheetLoader* loader = loaderFor(format))
    {
        loader->load(content, texture, *this);
    }
}

void SpriteFrameCache::reloadSpriteFramesWithFile(std::string_view sheetPath, std::uint32_t format)
{
    if (ISpriteSheetLoader* loader = loaderFor(format))
    {
        loader->reload(sheetPath, *this);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view sheetPath) const
{
    auto found = _spriteSheets.find(sheetPath);
    // Names alone are not enough: a sheet of three frames that lost one still lists two, but its
    // full flag is false, so it counts as not loaded.
    return found != _spriteSheets.end() && !found->second->frames.empty() && found->second->full;
}

void SpriteFrameCache::insertFrame(const std::shared_ptr<SpriteSheet>& sheet, std::string_view frameName,
                                   SpriteFrame* frame)
{
    sheet->frames.emplace(frameName);
    // Held first: the frame may be replacing itself.
    RefPtr<SpriteFrame> held(frame);
    // The old entry is erased first because emplace leaves an existing key's value untouched.
    _spriteFrames.erase(frameName);
    _spriteFrames.emplace(std::string(frameName), std::move(held));
    // Both tables share the same sheet object, so a change to its names or full flag shows through
    // either.
    _spriteSheets[sheet->path] = sheet;
    _frameToSheet[std::string(frameName)] = sheet;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const
{
    auto found = _spriteFrames.find(name);
    return found != _spriteFrames.end() ? found->second.get() : nullptr;
}

bool SpriteFrameCache::removeSpriteFrameByName(std::string_view name)
{
    bool registered = false;
    auto sheetEntry = _frameToSheet.find(name);
    if (sheetEntry != _frameToSheet.end())
    {
        registered = true;
        // A copy of the shared pointer, since the erasures below can drop the tables' last
        // references while the sheet's path is still in use.
        const std::shared_ptr<SpriteSheet> sheet = sheetEntry->second;
        // Marks the sheet incomplete, so isSpriteFramesWithFileLoaded answers false from here on.
        sheet->full = false;
        sheet->frames.erase(name);
        // A sheet that lost its last name is dropped from the path table too.
        if (sheet->frames.empty())
        {
            _spriteSheets.erase(sheet->path);
        }
        _frameToSheet.erase(name);
    }
    // Runs even when no sheet registered the name; the result reports only the sheet registration.
    _spriteFrames.erase(name);
    return registered;
}

bool SpriteFrameCache::removeSpriteSheet(std::string_view sheetPath)
{
    auto found = _spriteSheets.find(sheetPath);
    if (found == _spriteSheets.end())
    {
        return false;
    }
    // Held while its names are walked; the table entry goes last.
    const std::shared_ptr<SpriteSheet> sheet = found->second;
    // Only the two name tables shrink here; the sheet's own set stays as it is, so walking it
    // remains valid.
    for (const std::string& name : sheet->frames)
    {
        _spriteFrames.erase(name);
        _frameToSheet.erase(name);
    }
    _spriteSheets.erase(sheet->path);
    return true;
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    // Names are collected first because erasing during the walk would invalidate the iterator.
    // They are copies, since the removal destroys the table's own key.
    std::vector<std::string> unused;
    for (const auto& entry : _spriteFrames)
    {
        SpriteFrame* frame = entry.second.get();
        // A count of 1 is the reference this table entry holds, so nobody else is using the frame.
        if (frame->getReferenceCount() == 1)
        {
            unused.push_back(entry.first);
            // The cap insets go while the frame is still alive, as the removal below releases it.
            if (Texture2D* texture = frame->getTexture())
                texture->removeCapInsets(frame);
        }
    }
    for (const std::string& name : unused)
    {
        removeSpriteFrameByName(name);
    }
}

void SpriteFrameCache::removeUnusedSpriteSheets()
{
    std::vector<std::string> unused;
    for (const auto& [path, sheet] : _spriteSheets)
    {
        // One frame with a count above 1 keeps the whole sheet: of ten frames with one on screen,
        // all ten stay. A name without a frame does not count as used, and neither does a sheet
        // without names.
        const bool used = std::any_of(sheet->frames.begin(), sheet->frames.end(),
                                      [this](const std::string& name)
                                      {
                                          const SpriteFrame* frame = findFrame(name);
                                          return frame != nullptr && frame->getReferenceCount() > 1;
                                      });
        if (!used)
            unused.push_back(path);
    }
    for (const std::string& path : unused)
    {
        // The cap insets of all the sheet's frames are cleared before removeSpriteSheet, which
        // releases the frames that identify them.
        if (const auto found = _spriteSheets.find(path); found != _spriteSheets.end())
            for (const std::string& name : found->second->frames)
                if (SpriteFrame* frame = findFrame(name); frame != nullptr && frame->getTexture() != nullptr)
                    frame->getTexture()->removeCapInsets(frame);
        removeSpriteSheet(path);
    }
}

void SpriteFrameCache::addSpriteFrameCapInset(SpriteFrame* frame, const Rect& capInsets, Texture2D* texture)
{
    // Without a texture there is nowhere to keep the insets, so the call does nothing.
    if (texture != nullptr)
        texture->setCapInsets(frame, capInsets);
}

} // namespace kiln

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

#include "engine/2d/NameLookup.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"

namespace kiln
{

class Data;
class SpriteFrame;
class SpriteFrameCache;
class Texture2D;

// What one load of a sheet registered: every name (aliases included), and whether the load finished.
struct SpriteSheet
{
    std::string path;
    std::uint32_t format = 0;
    tsl::robin_set<std::string, StringViewHash, StringViewEqual> frames;
    // True once the loader registered every frame of the file; false again when one is removed.
    bool full = false;
};

// A reader of one sprite-sheet format, registered in the frame cache under its format id.
class ISpriteSheetLoader
{
public:
    virtual ~ISpriteSheetLoader() = default;
    virtual std::uint32_t getFormat() = 0;
    // The texture named by the sheet.
    virtual void load(std::string_view filePath, SpriteFrameCache& cache) = 0;
    // A texture the caller already has.
    virtual void load(std::string_view filePath, Texture2D* texture, SpriteFrameCache& cache) = 0;
    // The given texture file instead of the one the sheet names.
    virtual void load(std::string_view filePath, std::string_view textureFileName,
                      SpriteFrameCache& cache) = 0;
    // Sheet bytes in memory with a given texture.
    virtual void load(const Data& content, Texture2D* texture, SpriteFrameCache& cache) = 0;
    // Re-reads a sheet that is no longer complete in the cache after its texture was reloaded.
    virtual void reload(std::string_view filePath, SpriteFrameCache& cache) = 0;
};

// The process-wide registry of named sprite frames. Sheets are added through the loader registered for
// their format id (the property-list loader, id 1). The cache holds one reference per name (frame names
// and aliases alike) and remembers which sheet registered each name, so a sheet is read once and can be
// unloaded whole. Look-ups answer null and removals false for names it does not hold; nothing is logged.
// Main thread only.
class SpriteFrameCache : public Ref
{
public:
    static constexpr std::uint32_t PLIST_FORMAT = 1;
    // The sheet path of sheets read from memory.
    static constexpr std::string_view CONTENT_SHEET_PATH = "by#addSpriteFramesWithFileContent()";

    // Created on first use.
    static SpriteFrameCache* getInstance();
    // Releases the singleton, if any; the next getInstance makes a new, empty one.
    static void destroyInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // Forgets every frame and sheet; the loaders stay.
    void clear();
    // A second loader for a registered format id is dropped.
    void registerSpriteSheetLoader(std::shared_ptr<ISpriteSheetLoader> loader);
    // Nothing for a format id without a loader.
    void addSpriteFramesWithFile(std::string_view sheetPath, std::uint32_t format = PLIST_FORMAT);
    void addSpriteFramesWithFile(std::string_view sheetPath, std::string_view textureFileName,
                                 std::uint32_t format = PLIST_FORMAT);
    void addSpriteFramesWithFile(std::string_view sheetPath, Texture2D* texture,
                                 std::uint32_t format = PLIST_FORMAT);
    // Sheet bytes with the texture they describe, recorded under CONTENT_SHEET_PATH.
    void addSpriteFramesWithFileContent(const Data& content, Texture2D* texture,
                                        std::uint32_t format = PLIST_FORMAT);
    // Re-reads a sheet after its texture was reloaded (only when the sheet is no longer complete).
    void reloadSpriteFramesWithFile(std::string_view sheetPath, std::uint32_t format = PLIST_FORMAT);
    // True when a record with names exists for the path and its loader finished it.
    bool isSpriteFramesWithFileLoaded(std::string_view sheetPath) const;

    // Registers the frame under the name for the sheet (used by loaders); a frame already under the
    // name is replaced.
    void insertFrame(const std::shared_ptr<SpriteSheet>& sheet, std::string_view frameName,
                     SpriteFrame* frame);
    // Borrowed; null when absent.
    SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    SpriteFrame* findFrame(std::string_view name) const { return getSpriteFrameByName(name); }
    bool hasFrame(std::string_view name) const { return getSpriteFrameByName(name) != nullptr; }
    std::size_t getFrameCount() const { return _spriteFrames.size(); }

    // True when a sheet registered the name.
    bool removeSpriteFrameByName(std::string_view name);
    bool removeSpriteFramesFromFile(std::string_view sheetPath) { return removeSpriteSheet(sheetPath); }
    bool removeSpriteSheet(std::string_view sheetPath);
    // Removes the frames only the cache holds, with the cap insets their textures keep for them.
    void removeUnusedSpriteFrames();
    // Removes every sheet none of whose frames anything but the cache holds, with its frames and their
    // cap insets; a sheet of which one frame is shown keeps all its frames, for lookups by name later.
    void removeUnusedSpriteSheets();

    // Stores nine-patch cap insets of a frame on its texture.
    void addSpriteFrameCapInset(SpriteFrame* frame, const Rect& capInsets, Texture2D* texture);

protected:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() override;
    bool init();

    ISpriteSheetLoader* loaderFor(std::uint32_t format) const;

    template <class V> using NameMap = tsl::robin_map<std::string, V, StringViewHash, StringViewEqual>;

    NameMap<RefPtr<SpriteFrame>> _spriteFrames;
    NameMap<std::shared_ptr<SpriteSheet>> _spriteSheets;
    NameMap<std::shared_ptr<SpriteSheet>> _frameToSheet;
    std::map<std::uint32_t, std::shared_ptr<ISpriteSheetLoader>> _loaders;

    static SpriteFrameCache* s_instance;
};

} // namespace kiln

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/RefPtr.h"

namespace kilnstudio
{

// Loads the sprite sheets that armature files list into the engine's frame cache and keeps one reference
// to every frame a sheet brought, until the sheet is released again. Sheets are keyed by their
// property-list path as passed (not resolved). One process-wide instance; main thread only.
class SpriteFrameKeeper
{
public:
    static SpriteFrameKeeper* getInstance();

    SpriteFrameKeeper(const SpriteFrameKeeper&) = delete;
    SpriteFrameKeeper& operator=(const SpriteFrameKeeper&) = delete;

    // Has the frame cache load the sheet with its image, then keeps its frames.
    void addFramesFromFile(std::string_view plistPath, std::string_view imagePath);
    // Keeps the frames the sheet's "frames" dictionary names, as the frame cache holds them now (a name
    // the cache lacks stays a null entry). Nothing when the sheet is kept already.
    void retainFramesOf(std::string_view plistPath);
    // Has the frame cache drop the sheet's frames, then lets go of the ones kept for it.
    void releaseFramesOf(std::string_view plistPath);

    // The frames kept for the sheet (null entries included); null when none are kept.
    const std::vector<kiln::RefPtr<kiln::SpriteFrame>>* framesOf(std::string_view plistPath) const;

private:
    SpriteFrameKeeper() = default;

    tsl::robin_map<std::string, std::vector<kiln::RefPtr<kiln::SpriteFrame>>> _frames;
};

} // namespace kilnstudio

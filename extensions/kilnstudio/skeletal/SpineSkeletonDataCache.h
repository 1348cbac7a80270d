#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "extensions/spine/KilnSpine.h"

// The skeleton data of Spine skeleton nodes, loaded once per data file: the atlas with its textures, the
// engine's attachment loader over it and the skeleton data read from the ".skel" binary form (the
// extension compared lower-cased) or the JSON form (anything else). Entries are kept under the data file
// name as given; later loads of the same name ignore their atlas and scale. Main thread only.
class SpineSkeletonDataCache
{
public:
    // One data file's skeleton data and the attachment loader and atlas it was read with.
    class SkeletonData : public kiln::Ref
    {
    public:
        SkeletonData(spine::Owned<spine::Atlas> atlas, spine::Owned<spine::AtlasAttachmentLoader> loader,
                     spine::Owned<spine::SkeletonData> data);
        // The skeleton data first, then the loader, then the atlas with its textures.
        ~SkeletonData() override;

        spine::SkeletonData* getSkeletonData() const { return _data.get(); }
        spine::AtlasAttachmentLoader* getAttachmentLoader() const { return _loader.get(); }
        spine::Atlas* getAtlas() const { return _atlas.get(); }

    private:
        spine::Owned<spine::Atlas> _atlas;
        spine::Owned<spine::AtlasAttachmentLoader> _loader;
        spine::Owned<spine::SkeletonData> _data;
    };

    // Receives each failure line; the engine log until set otherwise.
    using ErrorReport = std::function<void(std::string_view line)>;

    static SpineSkeletonDataCache* getInstance();

    // The record of the data file, loaded now when the cache lacks it; null (reported) when the data
    // cannot be read or parsed, leaving nothing cached.
    SkeletonData* loadSkeletonData(const std::string& dataFile, const std::string& atlasFile, float scale);
    // Drops every record, for a director that goes away (tests, shutdown); nodes built from them must be
    // gone.
    void removeAllSkeletonData();
    void setErrorReport(ErrorReport report);

private:
    SpineSkeletonDataCache();

    // Made on first use; it outlives every record (the atlases unload through it).
    spine::Owned<spine::KilnTextureLoader> _textureLoader;
    std::unordered_map<std::string, kiln::RefPtr<SkeletonData>> _records;
    ErrorReport _report;
};

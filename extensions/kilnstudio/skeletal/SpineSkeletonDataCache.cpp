/*
 * Loads Spine skeleton data once per data file name and lends out the record. A miss builds a
 * chain of texture loader, atlas, attachment loader and skeleton data, in which the earlier
 * objects must outlive the later ones. Success moves the last three into a reference-counted
 * record in the map; failure reports one line and takes them down in reverse. Returned pointers
 * are borrowed from the map.
 */
#include "extensions/kilnstudio/skeletal/SpineSkeletonDataCache.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace
{
constexpr const char* kSource = "extensions/kilnstudio/skeletal/SpineSkeletonDataCache";
} // namespace

SpineSkeletonDataCache::SkeletonData::SkeletonData(spine::Owned<spine::Atlas> atlas,
                                                   spine::Owned<spine::AtlasAttachmentLoader> loader,
                                                   spine::Owned<spine::SkeletonData> data)
    : _atlas(std::move(atlas)), _loader(std::move(loader)), _data(std::move(data))
{
}

SpineSkeletonDataCache::SkeletonData::~SkeletonData()
{
    // The explicit resets keep this order even if the members are ever declared differently.
    _data.reset();
    _loader.reset();
    _atlas.reset();
}

SpineSkeletonDataCache::SpineSkeletonDataCache() : _report([](std::string_view line) { kiln::log(line); }) {}

SpineSkeletonDataCache* SpineSkeletonDataCache::getInstance()
{
    static SpineSkeletonDataCache cache;
    return &cache;
}

void SpineSkeletonDataCache::setErrorReport(ErrorReport report)
{
    _report = std::move(report);
}

SpineSkeletonDataCache::SkeletonData* SpineSkeletonDataCache::loadSkeletonData(const std::string& dataFile,
                                                                               const std::string& atlasFile,
                                                                               float scale)
{
    // The key is the name exactly as given, so two spellings of one file's path make two records.
    if (const auto found = _records.find(dataFile); found != _records.end())
        return found->second.get();

    if (!_textureLoader)
        _textureLoader = spine::makeOwned<spine::KilnTextureLoader>(kSource, __LINE__);
    auto atlas =
        spine::makeOwned<spine::Atlas>(kSource, __LINE__, spine::String(atlasFile), _textureLoader.get());
    spine::Owned<spine::AtlasAttachmentLoader> loader =
        spine::makeOwned<spine::KilnAtlasAttachmentLoader>(kSource, __LINE__, atlas.get());

    const bool binary = kiln::FileUtils::getInstance()->getFileExtension(dataFile) == ".skel";
    spine::Owned<spine::SkeletonData> data;
    std::string error;
    if (binary)
    {
        spine::SkeletonBinary reader(loader.get());
        reader.setScale(scale);
        data = reader.readSkeletonDataFile(spine::String(dataFile));
        // Copied out here because the reader ends with this block, while the text is needed after
        // it.
        error = reader.getError().str();
    }
    else
    {
        spine::SkeletonJson reader(loader.get());
        reader.setScale(scale);
        data = reader.readSkeletonDataFile(spine::String(dataFile));
        error = reader.getError().str();
    }
    // Either sign alone counts as failure: data that came back along with an error text is dropped
    // too.
    if (!error.empty() || !data)
    {
        // An empty function can be set through setErrorReport, and calling one would throw.
        if (_report)
            _report(std::string(binary ? "#parse spine .skel data file failed, error:"
                                       : "#parse spine .json data file failed, error:") +
                    error);
        // The data before the loader before the atlas, as a record would go.
        data.reset();
        loader.reset();
        atlas.reset();
        return nullptr;
    }
    auto record = kiln::RefPtr<SkeletonData>::adopt(
        new SkeletonData(std::move(atlas), std::move(loader), std::move(data)));
    // Taken before the move empties record. The map holds a pointer to the object, so later
    // rehashing leaves this address valid.
    SkeletonData* kept = record.get();
    _records.emplace(dataFile, std::move(record));
    return kept;
}

void SpineSkeletonDataCache::removeAllSkeletonData()
{
    // The texture loader stays, ready for the atlases of later loads.
    _records.clear();
}

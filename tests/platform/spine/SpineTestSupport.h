#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/spine/spine.h"

namespace spine::testing
{

// The engine's Spine tests share the runtime's fixtures.
#ifndef VELMORA_SPINE_FIXTURES_DIR
#define VELMORA_SPINE_FIXTURES_DIR VELMORA_FIXTURES_DIR
#endif

inline std::string spineFixture(const std::string& name)
{
    return std::string(VELMORA_SPINE_FIXTURES_DIR) + "/" + name;
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records what pages it loads; each page's renderer object is a counter of its own.
class RecordingTextureLoader : public TextureLoader
{
public:
    void load(AtlasPage& page, const String& path) override
    {
        loaded.push_back(path.str());
        page.setRendererObject(&textures.emplace_back(static_cast<int>(loaded.size())));
        page.width = 64;
        page.height = 16;
    }
    void unload(void* texture) override { unloaded.push_back(*static_cast<int*>(texture)); }

    std::vector<std::string> loaded;
    std::vector<int> unloaded;

private:
    // Addresses stay put: reserved once.
    struct Store : std::vector<int>
    {
        Store() { reserve(64); }
    } textures;
};

// The fixture skeleton read from either form, with its atlas.
struct LoadedSkeleton
{
    RecordingTextureLoader textures;
    Owned<Atlas> atlas;
    Owned<AtlasAttachmentLoader> attachments;
    Owned<SkeletonData> data;
    std::string error;

    explicit LoadedSkeleton(const std::string& file)
    {
        atlas = makeOwned<Atlas>(__FILE__, __LINE__, String(spineFixture("spinner.atlas")), &textures);
        attachments = makeOwned<AtlasAttachmentLoader>(__FILE__, __LINE__, atlas.get());
        if (file.size() > 5 && file.substr(file.size() - 5) == ".skel")
        {
            SkeletonBinary reader(attachments.get());
            data = reader.readSkeletonDataFile(String(spineFixture(file)));
            error = reader.getError().str();
        }
        else
        {
            SkeletonJson reader(attachments.get());
            data = reader.readSkeletonDataFile(String(spineFixture(file)));
            error = reader.getError().str();
        }
    }
};

} // namespace spine::testing

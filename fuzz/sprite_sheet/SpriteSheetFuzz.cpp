// Loads arbitrary bytes as a sprite sheet through the frame cache, then checks every frame the sheet
// names: a frame's polygon mesh has whole triangles whose indices name its vertices.
#include "engine/2d/PolygonInfo.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Data.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// The vertex count is an exclusive bound: with 4 vertices, index 3 passes and 4 aborts. A mesh
// without indices passes both tests, as 0 is a multiple of three.
void checkMesh(const kiln::PolygonInfo& info)
{
    const kiln::Triangles& mesh = info.triangles;
    if (mesh.indexCount % 3 != 0)
        std::abort();
    for (std::uint32_t i = 0; i < mesh.indexCount; ++i)
        if (mesh.indices[i] >= mesh.vertCount)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so the silent sink is installed on the first input and stays for the later ones.
    static const kiln::LogSink quiet = kiln::setLogSink([](std::string_view) {});
    (void)quiet;
    kiln::Director::setExitHandler([](int) {});
    (void)kiln::Director::getInstance();
    // One texture serves all inputs, so the pointer comparison below holds from run to run.
    static kiln::Texture2D* texture = []
    {
        auto* made = new kiln::Texture2D();
        const std::vector<unsigned char> zeros(512 * 256 * 4);
        if (!made->initWithData(zeros.data(), zeros.size(), kiln::backend::PixelFormat::RGBA8,
                                kiln::backend::PixelFormat::RGBA8, 512, 256, false))
            std::abort(); // the sheets' frames are measured against this size
        return made;
    }();

    kiln::Data content;
    // Empty input skips the copy and leaves the data as constructed.
    if (size > 0)
        std::copy(data, data + size, content.resize(static_cast<long long>(size)));
    kiln::SpriteFrameCache* cache = kiln::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFileContent(content, texture);

    // The same bytes are parsed a second time, apart from the cache, to learn which names to ask
    // it for. A name that gives no frame is passed over.
    const kiln::ValueMap sheet =
        kiln::FileUtils::getInstance()->readValueMapFromData(reinterpret_cast<const char*>(data), size);
    const auto frames = sheet.find("frames");
    // The type is masked down to its kind before the comparison, and the map is read only once
    // that matches.
    if (frames != sheet.end() && (frames->second.getType() & kiln::Value::KindMask) == kiln::Value::Map)
        for (const auto& [name, entry] : frames->second.asValueMap())
            if (const kiln::SpriteFrame* frame = cache->getSpriteFrameByName(name))
            {
                if (frame->getTexture() != texture)
                    std::abort();
                checkMesh(frame->getPolygonInfo());
            }
    // Frames of this input must not answer a lookup made for the next one.
    cache->clear();
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}

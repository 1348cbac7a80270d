// Feeds arbitrary bytes to the TMX map parser as a map file in a scratch folder, beside a copy of the
// same bytes as "self.tsx", so that external-tileset references reach real files (and themselves). Every
// layer array must hold exactly its cell count, and every gid must map to a rectangle.
#include "engine/2d/TMXXMLParser.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
const std::string& scratchFolder()
{
    static const std::string folder = []
    {
        auto path = std::filesystem::temp_directory_path() / ("tmx_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

void write(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

void check(const kiln::TMXMapInfo* info)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < info->_layers.size(); ++i)
    {
        const kiln::TMXLayerInfo* layer = info->_layers.at(i);
        if (layer->_tiles == nullptr)
            continue;
        if (static_cast<long long>(layer->_tileCount) != layer->cellCount())
            std::abort();
        for (std::size_t cell = 0; cell < layer->_tileCount; ++cell)
            sum += layer->_tiles.get()[cell];
    }
    for (std::size_t i = 0; i < info->_tilesets.size(); ++i)
    {
        const kiln::TMXTilesetInfo* tileset = info->_tilesets.at(i);
        if (tileset->_firstGid < 0)
            std::abort();
        const kiln::Rect rect = tileset->getRectForGid(static_cast<std::uint32_t>(sum) | 1u);
        sum += static_cast<std::uint64_t>(rect.size.width);
    }
    (void)sum; // read only so that every cell is touched
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ScopedLogCapture quiet;
    const std::string folder = scratchFolder();
    write(folder + "/map.tmx", data, size);
    write(folder + "/self.tsx", data, size);
    if (kiln::TMXMapInfo* info = kiln::TMXMapInfo::create(folder + "/map.tmx"))
        check(info);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (kiln::TMXMapInfo* info = kiln::TMXMapInfo::createWithXML(text, folder))
        check(info);
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}

// Builds polygon meshes from arbitrary integer lists as a sheet gives them: three lines of integers
// (vertex positions, their texture positions, triangle indices) after a line with the texture and sprite
// sizes. A mesh that is built has whole triangles naming its vertices, and texture coordinates from the
// texture positions; lists that make no mesh leave the info empty.
#include "engine/2d/PolygonInfo.h"
#include "engine/2d/SpriteSheetLoader.h"
#include "engine/base/Director.h"
#include "engine/base/GeometryStrings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace
{
// The next line of `rest` (without its line feed); `rest` moves past it.
std::string_view nextLine(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::Director::setExitHandler([](int) {});
    (void)kiln::Director::getInstance(); // the content scale factor
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::vector<int> sizes = kiln::utils::parseIntegers(nextLine(rest));
    const std::vector<int> vertices = kiln::utils::parseIntegers(nextLine(rest));
    const std::vector<int> verticesUV = kiln::utils::parseIntegers(nextLine(rest));
    const std::vector<int> triangles = kiln::utils::parseIntegers(nextLine(rest));
    auto dimension = [&](std::size_t i) { return i < sizes.size() ? static_cast<float>(sizes[i]) : 1.0f; };
    const kiln::Size textureSize(dimension(0), dimension(1));
    const kiln::Size spriteSize(dimension(2), dimension(3));

    kiln::PolygonInfo info;
    const bool built = kiln::SpriteSheetLoader::buildPolygonInfo(textureSize, spriteSize, vertices,
                                                                 verticesUV, triangles, info);
    const kiln::Triangles& mesh = info.triangles;
    if (!built)
    {
        if (mesh.vertCount != 0 || mesh.indexCount != 0)
            std::abort();
        return 0;
    }
    if (mesh.vertCount == 0 || mesh.vertCount > vertices.size() / 2 || mesh.indexCount % 3 != 0 ||
        mesh.indexCount > triangles.size())
        std::abort();
    for (std::uint32_t i = 0; i < mesh.indexCount; ++i)
        if (mesh.indices[i] >= mesh.vertCount)
            std::abort();
    // A copy owns equal arrays.
    const kiln::PolygonInfo copy(info);
    for (std::uint32_t i = 0; i < mesh.indexCount; ++i)
        if (copy.triangles.indices[i] != mesh.indices[i])
            std::abort();
    return 0;
}

// Feeds arbitrary bytes to the Wavefront conversion: the bytes up to the first zero byte are the ".obj"
// file, the rest its material library "model.mtl". The conversion fails or fills consistent records.
#include <cstdint>
#include <cstring>

#include "engine/base/Log.h"
#include "fuzz/support/ModelRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ScopedLogCapture quiet;
    const auto* split = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t objSize = split != nullptr ? static_cast<std::size_t>(split - data) : size;
    const std::string folder = fuzz::modelScratchFolder();
    fuzz::writeScratch(folder + "/model.obj", data, objSize);
    const std::size_t libraryStart = split != nullptr ? objSize + 1 : size;
    fuzz::writeScratch(folder + "/model.mtl", data + libraryStart, size - libraryStart);
    kiln::MeshDatas meshes;
    kiln::MaterialDatas materials;
    kiln::NodeDatas nodes;
    if (kiln::Bundle3D::loadObjModel(meshes, materials, nodes, folder + "/model.obj"))
    {
        fuzz::checkRecords(meshes, materials);
        for (const auto& mesh : meshes.meshes)
            for (const kiln::IndexList& part : mesh->partIndices)
                for (std::size_t i = 0; i < part.size(); ++i)
                    if (static_cast<std::size_t>(part.at(i)) * 3 >= mesh->vertices.size())
                        std::abort();
    }
    return 0;
}

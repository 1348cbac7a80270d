#pragma once

// Shared by the model-file fuzz targets: a scratch folder per process for the bytes under test, and
// checks that the records a reader filled are consistent whatever it was given.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Bundle3DData.h"

namespace fuzz
{

inline const std::string& modelScratchFolder()
{
    static const std::string folder = []
    {
        auto path = std::filesystem::temp_directory_path() / ("model_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

inline void writeScratch(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

// Every part's indices are whole 16-bit values and every box holds or is empty; texture names stay in
// the scratch folder.
inline void checkRecords(const kiln::MeshDatas& meshes, const kiln::MaterialDatas& materials)
{
    for (const auto& mesh : meshes.meshes)
    {
        if (mesh == nullptr)
            std::abort();
        if (mesh->partIndices.size() != mesh->partAABBs.size())
            std::abort();
        for (const kiln::IndexList& indices : mesh->partIndices)
        {
            if (indices.bytes.size() % 2 != 0)
                std::abort();
            for (std::size_t i = 0; i < indices.size(); ++i)
                (void)indices.at(i);
        }
        (void)mesh->strideBytes();
    }
    for (const kiln::MaterialData& material : materials.materials)
        for (const kiln::TextureData& texture : material.textures)
            if (!texture.fileName.empty() && texture.fileName.rfind(modelScratchFolder(), 0) != 0)
                std::abort();
}

// Loads the file and asks for every section, as the mesh renderer and the clips do.
inline void readModel(const std::string& path)
{
    std::unique_ptr<kiln::Bundle3D> bundle = kiln::Bundle3D::create();
    if (!bundle->load(path))
        return;
    kiln::MeshDatas meshes;
    kiln::MaterialDatas materials;
    kiln::NodeDatas nodes;
    kiln::SkinData skin;
    kiln::AnimationData animation;
    (void)bundle->loadMeshes(meshes);
    (void)bundle->loadMaterials(materials);
    (void)bundle->loadNodes(nodes);
    (void)bundle->loadSkin("", &skin);
    (void)bundle->loadAnimation("", &animation);
    (void)bundle->loadAnimation("wave", &animation);
    checkRecords(meshes, materials);
    for (const auto& [parent, children] : skin.boneChildren)
        (void)children;
}

} // namespace fuzz

#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "extensions/particle3d/PURender.h"

namespace kiln
{

class MeshRenderer;

// "Entity": one mesh node per visual particle, scaled to the particle's size over the model's extent and
// turned by the system's and the particle's rotation. The instances are made on the first draw.
class PUParticle3DModelRender : public PURender
{
public:
    [[nodiscard]] static PUParticle3DModelRender* create(const std::string& modelFile,
                                                         const std::string& texFile = "");

    using PURender::render;
    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    [[nodiscard]] PURender* clone() override;
    // Drops the instances; the next draw makes them again.
    void reset() override;

    const std::string& getModelFile() const { return _modelFile; }
    const std::string& getTextureFile() const { return _texFile; }
    const std::vector<RefPtr<MeshRenderer>>& getModels() const { return _meshList; }
    // The extent of the first instance's box (an axis without extent counts 1).
    const Vec3& getModelSize() const { return _meshSize; }

private:
    PUParticle3DModelRender(std::string modelFile, std::string texFile);

    std::vector<RefPtr<MeshRenderer>> _meshList;
    std::string _modelFile;
    std::string _texFile;
    Vec3 _meshSize;
};

} // namespace kiln

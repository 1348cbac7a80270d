/*
 * Draws each active visual particle with a mesh instance from a pool that is filled on the first
 * draw to the size of the particle quota. An instance belongs to no particular particle: the k-th
 * active particle borrows the k-th instance, so transform, colour and opacity are set anew on each
 * draw. Texture and blend function are set only when the pool is made, so later changes to the
 * system's blend function need a reset to show.
 */
#include "extensions/particle3d/PUModelRender.h"

#include <utility>

#include "engine/3d/MeshRenderer.h"
#include "engine/base/Color.h"
#include "engine/math/Mat4.h"
#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

PUParticle3DModelRender::PUParticle3DModelRender(std::string modelFile, std::string texFile)
    : _modelFile(std::move(modelFile)), _texFile(std::move(texFile))
{
    _autoRotate = true;
}

PUParticle3DModelRender* PUParticle3DModelRender::create(const std::string& modelFile,
                                                         const std::string& texFile)
{
    return puAutoreleased(new PUParticle3DModelRender(modelFile, texFile));
}

void PUParticle3DModelRender::reset()
{
    _meshList.clear();
}

void PUParticle3DModelRender::render(Renderer* renderer, const Mat4& transform,
                                     ParticleSystem3D* particleSystem)
{
    auto* system = dynamic_cast<PUParticleSystem3D*>(particleSystem);
    if (!_isVisible || system == nullptr)
        return;
    if (_meshList.empty() && system->getParticleQuota() != 0)
    {
        for (unsigned int i = 0; i < system->getParticleQuota(); ++i)
        {
            MeshRenderer* mesh = MeshRenderer::create(_modelFile);
            if (mesh == nullptr)
                continue;
            mesh->setTexture(_texFile);
            mesh->setBlendFunc(system->getBlendFunc());
            mesh->setCullFaceEnabled(false);
            _meshList.emplace_back(mesh);
        }
        // When no instance could be made the renderer hides itself, so later draws return early
        // and don't try to load the model again.
        if (_meshList.empty())
        {
            _isVisible = false;
            return;
        }
        // The first instance's box serves for all, as they share one model file.
        const AABB& box = _meshList.front()->getAABB();
        _meshSize = box.max - box.min;
        // An axis without extent would give no finite scale: the particle size is taken as it is.
        for (float* extent : {&_meshSize.x, &_meshSize.y, &_meshSize.z})
            if (!(*extent > 0.0f))
                *extent = 1.0f;
    }

    Quaternion systemRotation;
    transform.getRotation(&systemRotation);
    std::size_t k = 0;
    for (const auto& record : system->getVisualPool().getActiveDataList())
    {
        // Active particles beyond the number of instances are not drawn.
        if (k == _meshList.size())
            break;
        const auto* particle = static_cast<const PUParticle3D*>(record.get());
        Quaternion rotation = systemRotation;
        rotation.multiply(particle->orientation);
        Mat4 model;
        Mat4::createRotation(rotation, &model);
        Mat4 scale;
        // A width of 4 over a model extent of 2 gives a scale of 2.
        Mat4::createScale(Vec3(particle->width / _meshSize.x, particle->height / _meshSize.y,
                               particle->depth / _meshSize.z),
                          &scale);
        model = model * scale;
        // The position is written in as it stands; only the rotation of the system's transform is
        // used, so its translation and scale don't affect the particle.
        model.m[12] = particle->position.x;
        model.m[13] = particle->position.y;
        model.m[14] = particle->position.z;

        MeshRenderer* mesh = _meshList[k].get();
        if (mesh->getCameraMask() != system->getCameraMask())
            mesh->setCameraMask(system->getCameraMask());
        const Vec4& colour = particle->color;
        mesh->setColor(Color3B(colorByteOf(colour.x), colorByteOf(colour.y), colorByteOf(colour.z)));
        mesh->setOpacity(colorByteOf(colour.w));
        mesh->visit(renderer, model, 3);
        ++k;
    }
}

PURender* PUParticle3DModelRender::clone()
{
    // The clone gets no instances from here and makes its own when first drawn.
    PUParticle3DModelRender* render = create(_modelFile, _texFile);
    copyAttributesTo(render);
    return render;
}

} // namespace kiln

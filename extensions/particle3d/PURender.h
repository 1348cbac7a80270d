#pragma once

#include <string>

#include "extensions/particle3d/PUParticle3D.h"
#include "extensions/particle3d/PUScriptTranslator.h"
#include "extensions/particle3d/Particle3D.h"

namespace kiln
{

class PUParticleSystem3D;

// The base of the particle-universe renders: the technique hands it its particles through prepare,
// updateRender for every live particle, render when it draws, and unPrepare. Owned by its technique.
class PURender : public Particle3DRender
{
public:
    void setParticleSystem(ParticleSystem3D* system) override;
    PUParticleSystem3D* getTechnique() const { return _technique; }

    virtual void prepare() {}
    virtual void unPrepare() {}
    // Per live particle, in pool order, during the particle phase.
    virtual void updateRender(PUParticle3D* /*particle*/, bool /*firstActiveParticle*/, float /*deltaTime*/)
    {
    }
    [[nodiscard]] virtual PURender* clone() = 0;
    // The base copy, then the render type.
    void copyAttributesTo(PURender* render) const;

    // When set, the technique does not turn particle positions by its parent's rotation.
    bool isAutoRotate() const { return _autoRotate; }
    const std::string& getRenderType() const { return _renderType; }
    void setRenderType(const std::string& type) { _renderType = type; }

protected:
    PURender() = default;

    PUParticleSystem3D* _technique = nullptr;
    bool _autoRotate = false;
    std::string _renderType;
};

// The translator of "renderer" objects in a technique: makes the render of the type word with the
// texture of the technique's material and applies the render kind's keywords.
class PURendererTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

    // The texture folder of a script: "textures/" beside the script's folder ("textures/" when the path
    // has too few slashes).
    static std::string textureFolderOf(const std::string& scriptPath);
    // The model file of "mesh_name": the name up to its last ".", then "k3b".
    static std::string modelFileOf(const std::string& meshName);
};

} // namespace kiln

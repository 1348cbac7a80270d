#pragma once

#include "extensions/particle3d/PUScriptTranslator.h"

namespace kiln
{

class PUParticleSystem3D;

// Applies a named top-level object to the system being loaded: its name, "scale", "scale_velocity" and
// "keep_local", and its techniques (below a "system" object).
class PUParticleSystem3DTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool isSystemTranslator() const override { return true; }
    void setParticleSystem3D(PUParticleSystem3D* system) { _system = system; }

private:
    PUParticleSystem3D* _system = nullptr;
};

// Makes one technique per "technique" object, a child node of the system, with its settings and its
// renderer, emitters, affectors, observers and behaviours.
class PUTechniqueTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    PUParticleSystem3D* getTechnique() const { return _technique; }

private:
    PUParticleSystem3D* _technique = nullptr;
};

} // namespace kiln

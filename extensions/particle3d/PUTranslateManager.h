#pragma once

#include <memory>

#include "extensions/particle3d/PUScriptCompiler.h"

namespace kiln
{

class KLPUMaterialTranslator;
class PUAffectorTranslator;
class PUBehaviourTranslator;
class PUEmitterTranslator;
class PUEventHandlerTranslator;
class PUMaterialLibrary;
class PUObserverTranslator;
class PUParticleSystem3D;
class PUParticleSystem3DTranslator;
class PURendererTranslator;
class PUScriptTranslator;
class PUTechniqueTranslator;

// Owns the top-level translators and picks the one for an object node by its class word and its
// parent's. Process-wide; main thread only (translators keep per-translation targets).
class PUTranslateManager
{
public:
    static PUTranslateManager* getInstance();

    PUTranslateManager(const PUTranslateManager&) = delete;
    PUTranslateManager& operator=(const PUTranslateManager&) = delete;
    virtual ~PUTranslateManager();

    // The translator of an object node, or null (borrowed).
    virtual PUScriptTranslator* getTranslator(PUAbstractNode* node);
    // Every top-level object of a compiled particle script into the system.
    void translateParticleSystem(PUParticleSystem3D* particleSystem, const PUAbstractNodeList* nodes);
    // Every top-level object of a compiled material script into the cache.
    void translateMaterialSystem(PUMaterialLibrary* library, const PUAbstractNodeList* nodes);

private:
    PUTranslateManager();

    std::unique_ptr<PUParticleSystem3DTranslator> _systemTranslator;
    std::unique_ptr<PUTechniqueTranslator> _techniqueTranslator;
    std::unique_ptr<PURendererTranslator> _rendererTranslator;
    std::unique_ptr<PUEmitterTranslator> _emitterTranslator;
    std::unique_ptr<PUAffectorTranslator> _affectorTranslator;
    std::unique_ptr<KLPUMaterialTranslator> _materialTranslator;
    std::unique_ptr<PUEventHandlerTranslator> _eventHandlerTranslator;
    std::unique_ptr<PUObserverTranslator> _observerTranslator;
    std::unique_ptr<PUBehaviourTranslator> _behaviourTranslator;
};

} // namespace kiln

/*
 * Chooses a translator for each script object and runs whole compiled trees through the system or
 * material translator. The choice rests on the object's class word and, for nested kinds, on the
 * class word of its direct parent. The translators are shared by all runs, so the target is set on
 * them before each translate call. Node contexts hold pointers to built objects and are cleared
 * before and after a run, so none carries over to the next one.
 */
#include "extensions/particle3d/PUTranslateManager.h"

#include "extensions/particle3d/PUAffector.h"
#include "extensions/particle3d/PUBehaviour.h"
#include "extensions/particle3d/PUEmitterTranslator.h"
#include "extensions/particle3d/PUEventHandler.h"
#include "extensions/particle3d/PUMaterial.h"
#include "extensions/particle3d/PUObserver.h"
#include "extensions/particle3d/PURender.h"
#include "extensions/particle3d/PUSystemTranslator.h"

namespace kiln
{

namespace
{

// Forgets what an earlier translation of the cached tree built, so no stale object is reached.
void clearContexts(PUAbstractNode* node)
{
    node->context = nullptr;
    // Recurses through object children and property values; for other node kinds only the node's
    // own context is cleared.
    if (PUObjectAbstractNode* object = asObject(node))
        for (const auto& child : object->children)
            clearContexts(child.get());
    else if (PUPropertyAbstractNode* property = asProperty(node))
        for (const auto& value : property->values)
            clearContexts(value.get());
}

void clearContexts(const PUAbstractNodeList* nodes)
{
    for (const auto& node : *nodes)
        clearContexts(node.get());
}

bool parentClassIs(const PUAbstractNode* node, std::string_view first, std::string_view second)
{
    // The kind is tested before the static_cast, which checks nothing itself. A node with no
    // parent, or a parent that is not an object, gives false.
    const PUObjectAbstractNode* parent =
        node->parent != nullptr && node->parent->type == PUAbstractNodeKind::Object
            ? static_cast<const PUObjectAbstractNode*>(node->parent)
            : nullptr;
    return parent != nullptr && (parent->cls == first || parent->cls == second);
}

} // namespace

PUTranslateManager* PUTranslateManager::getInstance()
{
    // Built on the first call and kept until the program ends, so borrowed translator pointers
    // stay valid throughout.
    static PUTranslateManager manager;
    return &manager;
}

PUTranslateManager::PUTranslateManager()
    : _systemTranslator(std::make_unique<PUParticleSystem3DTranslator>()),
      _techniqueTranslator(std::make_unique<PUTechniqueTranslator>()),
      _rendererTranslator(std::make_unique<PURendererTranslator>()),
      _emitterTranslator(std::make_unique<PUEmitterTranslator>()),
      _affectorTranslator(std::make_unique<PUAffectorTranslator>()),
      _materialTranslator(std::make_unique<KLPUMaterialTranslator>()),
      _eventHandlerTranslator(std::make_unique<PUEventHandlerTranslator>()),
      _observerTranslator(std::make_unique<PUObserverTranslator>()),
      _behaviourTranslator(std::make_unique<PUBehaviourTranslator>())
{
}

// Defined here because the header only forward-declares the translators, and unique_ptr needs
// their complete types to delete them.
PUTranslateManager::~PUTranslateManager() = default;

PUScriptTranslator* PUTranslateManager::getTranslator(PUAbstractNode* node)
{
    const PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return nullptr;
    const std::string& cls = object->cls;
    // Systems and materials are accepted under any parent; the kinds below also depend on where
    // they stand.
    if (cls == puKeyword("system"))
        return _systemTranslator.get();
    if (cls == puKeyword("material"))
        return _materialTranslator.get();
    if (cls == puKeyword("technique"))
        return parentClassIs(node, puKeyword("system"), puKeyword("alias")) ? _techniqueTranslator.get()
                                                                            : nullptr;
    // Shared by the five component kinds below. An emitter directly inside a technique or alias
    // gets its translator; one directly inside a system gets null.
    const bool inTechnique = parentClassIs(node, puKeyword("technique"), puKeyword("alias"));
    if (cls == puKeyword("renderer"))
        return inTechnique ? _rendererTranslator.get() : nullptr;
    if (cls == puKeyword("emitter"))
        return inTechnique ? _emitterTranslator.get() : nullptr;
    if (cls == puKeyword("affector"))
        return inTechnique ? _affectorTranslator.get() : nullptr;
    if (cls == puKeyword("behaviour"))
        return inTechnique ? _behaviourTranslator.get() : nullptr;
    if (cls == puKeyword("observer"))
        return inTechnique ? _observerTranslator.get() : nullptr;
    // Handlers sit one level deeper, so a technique as direct parent is not enough.
    if (cls == puKeyword("handler"))
        return parentClassIs(node, puKeyword("observer"), puKeyword("alias")) ? _eventHandlerTranslator.get()
                                                                              : nullptr;
    return nullptr;
}

void PUTranslateManager::translateParticleSystem(PUParticleSystem3D* particleSystem,
                                                 const PUAbstractNodeList* nodes)
{
    if (particleSystem == nullptr || nodes == nullptr)
        return;
    // Needed first because the node list may have been translated before, and its contexts would
    // then point to objects of that earlier run.
    clearContexts(nodes);
    for (const auto& node : *nodes)
    {
        _systemTranslator->setParticleSystem3D(particleSystem);
        // Top-level nodes bypass getTranslator, so their class word is not checked here. Several
        // named objects all write to the same system, and the last one's name remains.
        _systemTranslator->translate(PUScriptCompiler::getInstance(), node.get());
    }
    // The tree can outlive the objects just built, so it must not keep pointers to them.
    clearContexts(nodes);
}

void PUTranslateManager::translateMaterialSystem(PUMaterialLibrary* library, const PUAbstractNodeList* nodes)
{
    if (nodes == nullptr)
        return;
    clearContexts(nodes);
    for (const auto& node : *nodes)
    {
        // The translator is shared with getTranslator, so its target library is set again for each
        // node.
        _materialTranslator->setMaterialLibrary(library);
        _materialTranslator->translate(PUScriptCompiler::getInstance(), node.get());
    }
    clearContexts(nodes);
}

} // namespace kiln

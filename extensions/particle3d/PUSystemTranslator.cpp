/*
 * Turns parsed script objects into live systems: one translator writes to a system handed to it
 * beforehand, the other creates a new technique and attaches it to the parent's context. Both
 * store their object in the node's context before they walk the children, so that nested
 * translators can find it as their parent. Properties arrive through a callback, and a setter runs
 * only if its value parses, so an unreadable value leaves the earlier setting in place.
 */
#include "extensions/particle3d/PUSystemTranslator.h"

#include "extensions/particle3d/PUMaterial.h"
#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

void PUParticleSystem3DTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    // An object without a name is skipped together with everything below it, as is any object
    // while no target system is set.
    if (object == nullptr || object->name.empty() || _system == nullptr)
        return;
    object->context = _system;
    _system->setName(object->name);
    // Names other than these three fall through without a report, unlike in the technique
    // translator below.
    const auto translateProperty = [&](PUPropertyAbstractNode* property)
    {
        Vec3 scale;
        float scaleVelocity = 0.0f;
        bool keepLocal = false;
        if (property->name == puKeyword("scale"))
        {
            if (vec3Value(property, scale))
            {
                // Each axis is set on its own, so a scale of 2 1 1 stretches the system along x
                // only.
                _system->setScaleX(scale.x);
                _system->setScaleY(scale.y);
                _system->setScaleZ(scale.z);
            }
        }
        else if (property->name == puKeyword("scale_velocity"))
        {
            if (realValue(property, scaleVelocity))
                _system->setParticleSystemScaleVelocity(scaleVelocity);
        }
        else if (property->name == puKeyword("keep_local"))
        {
            if (boolValue(property, keepLocal))
                _system->setKeepLocal(keepLocal);
        }
    };
    puTranslateChildren(compiler, object, translateProperty);
}

void PUTechniqueTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    // Each call makes a new technique, so getTechnique returns only the latest one.
    _technique = PUParticleSystem3D::create();
    // Without a parent context the technique joins no node, yet its properties and children are
    // still translated.
    if (auto* system = parentContext<Node>(node))
        system->addChild(_technique);
    _technique->setName(object->name);
    // Must be set before puTranslateChildren runs, since the translators of nested objects look up
    // their parent through it.
    object->context = _technique;
    // The callback writes through this local, which keeps naming the technique made here even if
    // the member changes during the walk.
    PUParticleSystem3D* technique = _technique;

    puTranslateChildren(
        compiler, object,
        [&](PUPropertyAbstractNode* property)
        {
            // The locals below are scratch values for whichever single branch matches; they start
            // afresh for each property.
            const std::string& name = property->name;
            bool flag = false;
            Vec3 position;
            unsigned int quota = 0;
            float real = 0.0f;
            std::string word;
            if (name == puKeyword("enabled"))
            {
                if (boolValue(property, flag))
                    technique->setEnabled(flag);
            }
            else if (name == puKeyword("position"))
            {
                if (vec3Value(property, position))
                    technique->setPosition3D(position);
            }
            else if (name == puKeyword("keep_local"))
            {
                if (boolValue(property, flag))
                    technique->setKeepLocal(flag);
            }
            else if (name == puKeyword("visual_particle_quota"))
            {
                if (uintValue(property, quota))
                    technique->setParticleQuota(quota);
            }
            else if (name == puKeyword("emitted_emitter_quota"))
            {
                if (uintValue(property, quota))
                    technique->setEmittedEmitterQuota(quota);
            }
            else if (name == puKeyword("emitted_technique_quota"))
            {
                // The script word says technique but the setter says system. The similar word
                // "emitted_system_quota" does not come here; it is accepted further down without
                // effect.
                if (uintValue(property, quota))
                    technique->setEmittedSystemQuota(quota);
            }
            else if (name == puKeyword("material"))
            {
                if (!stringValue(property, word))
                    return;
                // The name is kept even if the library does not know it. The blend function is
                // taken over only from a material already in the library at this moment, so
                // materials have to be loaded before the systems that use them.
                technique->setMaterialName(word);
                if (const PUMaterial* material = PUMaterialLibrary::getInstance()->getMaterial(word))
                    technique->setBlendFunc(material->blendFunc);
            }
            else if (name == puKeyword("default_particle_width"))
            {
                if (realValue(property, real))
                    technique->setDefaultWidth(real);
            }
            else if (name == puKeyword("default_particle_height"))
            {
                if (realValue(property, real))
                    technique->setDefaultHeight(real);
            }
            else if (name == puKeyword("default_particle_depth"))
            {
                if (realValue(property, real))
                    technique->setDefaultDepth(real);
            }
            else if (name == puKeyword("max_velocity"))
            {
                if (realValue(property, real))
                    technique->setMaxVelocity(real);
            }
            else if (name != puKeyword("emitted_affector_quota") &&
                     name != puKeyword("emitted_system_quota") && name != puKeyword("lod_index") &&
                     name != puKeyword("spatial_hashing_cell_dimension") &&
                     name != puKeyword("spatial_hashing_cell_overlap") &&
                     name != puKeyword("spatial_hashtable_size") &&
                     name != puKeyword("spatial_hashing_update_interval") && name != puKeyword("use_alias"))
            {
                // Reached only by names that are neither handled above nor listed in this
                // condition. The listed ones are accepted without effect: "lod_index" passes
                // silently, while a misspelt "max_velocty" is reported.
                reportUnexpectedProperty(compiler, property);
            }
        });
}

} // namespace kiln

/*
 * Turns the parsed script node of an emitter into a live emitter and adds it to the technique
 * above it. A process-wide table pairs each type word with a factory and with a translator for
 * that type's own keywords. The node's children are then walked once: dynamic attributes go
 * through a keyword-to-setter lookup, common properties through one keyword chain, and what
 * neither knows is offered to the type's translator. That translator is passed the compiler and a
 * node but no emitter, so the emitter is stored as the object's context before the walk starts.
 */
#include "extensions/particle3d/PUEmitterTranslator.h"

#include "extensions/particle3d/PUMeshSurfaceEmitter.h"
#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PUShapeEmitters.h"
#include "extensions/particle3d/PUSlaveEmitter.h"

namespace kiln
{

namespace
{

// Gives the create functions one common signature, so the type table can hold the same kind of
// function pointer for every type; the derived pointer converts to PUEmitter on return.
template <typename Emitter> PUEmitter* make()
{
    return Emitter::create();
}

// The emits kinds of the scripts; false for another word.
bool parseEmitsType(const std::string& word, PUEmitsType& type)
{
    // The output is written only on a match, so after a false result the caller still holds the
    // value it passed in.
    if (word == puKeyword("visual_particle"))
        type = PUEmitsType::VISUAL;
    else if (word == puKeyword("technique_particle"))
        type = PUEmitsType::TECHNIQUE;
    else if (word == puKeyword("emitter_particle"))
        type = PUEmitsType::EMITTER;
    else if (word == puKeyword("affector_particle"))
        type = PUEmitsType::AFFECTOR;
    else if (word == puKeyword("system_particle"))
        type = PUEmitsType::SYSTEM;
    else
        return false;
    return true;
}

// A setting that takes a dynamic attribute, by the keyword of its property or nested object.
using AttributeSetter = void (PUEmitter::*)(RefPtr<PUDynamicAttribute>);

// Returns the member function that stores the attribute, or null when the keyword names none.
// Plain properties and nested objects both look here, so a keyword added to this list works in
// both script forms.
AttributeSetter attributeSetter(const std::string& keyword)
{
    if (keyword == puKeyword("emission_rate"))
        return &PUEmitter::setDynEmissionRate;
    if (keyword == puKeyword("time_to_live"))
        return &PUEmitter::setDynTimeToLive;
    if (keyword == puKeyword("mass"))
        return &PUEmitter::setDynParticleMass;
    if (keyword == puKeyword("velocity"))
        return &PUEmitter::setDynVelocity;
    if (keyword == puKeyword("duration"))
        return &PUEmitter::setDynDuration;
    if (keyword == puKeyword("repeat_delay"))
        return &PUEmitter::setDynRepeatDelay;
    if (keyword == puKeyword("angle"))
        return &PUEmitter::setDynAngle;
    if (keyword == puKeyword("all_particle_dimensions"))
        return &PUEmitter::setDynParticleAllDimensions;
    if (keyword == puKeyword("particle_width"))
        return &PUEmitter::setDynParticleWidth;
    if (keyword == puKeyword("particle_height"))
        return &PUEmitter::setDynParticleHeight;
    if (keyword == puKeyword("particle_depth"))
        return &PUEmitter::setDynParticleDepth;
    return nullptr;
}

// The emitter keywords; false for a property they do not name.
bool translateEmitterProperty(PUEmitter* emitter, PUPropertyAbstractNode* property)
{
    const std::string& name = property->name;
    bool flag = false;
    Vec3 vector;
    Vec4 colour;
    Quaternion orientation;
    unsigned int index = 0;
    // A recognised keyword counts as handled even when its value cannot be read: the emitter keeps
    // its present setting and the result is still true, so the property is not offered to the
    // type's translator.
    if (name == puKeyword("enabled"))
    {
        if (PUScriptTranslator::boolValue(property, flag))
            emitter->setEnabled(flag);
    }
    else if (name == puKeyword("position"))
    {
        if (PUScriptTranslator::vec3Value(property, vector))
            emitter->setLocalPosition(vector);
    }
    else if (name == puKeyword("direction"))
    {
        if (PUScriptTranslator::vec3Value(property, vector))
            emitter->setParticleDirection(vector);
    }
    else if (name == puKeyword("orientation"))
    {
        if (PUScriptTranslator::quaternionValue(property, orientation))
            emitter->setParticleOrientation(orientation);
    }
    else if (name == puKeyword("start_orientation_range") || name == puKeyword("range_start_orientation"))
    {
        if (PUScriptTranslator::quaternionValue(property, orientation))
            emitter->setParticleOrientationRangeStart(orientation);
    }
    else if (name == puKeyword("end_orientation_range") || name == puKeyword("range_end_orientation"))
    {
        if (PUScriptTranslator::quaternionValue(property, orientation))
            emitter->setParticleOrientationRangeEnd(orientation);
    }
    else if (AttributeSetter setter = attributeSetter(name))
    {
        // A null result leaves the emitter's present attribute in place; otherwise the reference
        // is handed over to the setter.
        if (RefPtr<PUDynamicAttribute> attribute =
                PUDynamicAttributeTranslator::fixedFromProperty(nullptr, property))
            (emitter->*setter)(std::move(attribute));
    }
    else if (name == puKeyword("start_texture_coords_range") || name == puKeyword("start_texture_coords"))
    {
        // The emitter keeps texture cells in 16 bits, hence the cast; indices up to 65535 come
        // through unchanged.
        if (PUScriptTranslator::uintValue(property, index))
            emitter->setParticleTextureCoordsRangeStart(static_cast<std::uint16_t>(index));
    }
    else if (name == puKeyword("end_texture_coords_range") || name == puKeyword("end_texture_coords"))
    {
        if (PUScriptTranslator::uintValue(property, index))
            emitter->setParticleTextureCoordsRangeEnd(static_cast<std::uint16_t>(index));
    }
    else if (name == puKeyword("texture_coords"))
    {
        if (PUScriptTranslator::uintValue(property, index))
            emitter->setParticleTextureCoords(static_cast<std::uint16_t>(index));
    }
    else if (name == puKeyword("start_colour_range"))
    {
        if (PUScriptTranslator::vec4Value(property, colour))
            emitter->setParticleColorRangeStart(colour);
    }
    else if (name == puKeyword("end_colour_range"))
    {
        if (PUScriptTranslator::vec4Value(property, colour))
            emitter->setParticleColorRangeEnd(colour);
    }
    else if (name == puKeyword("colour"))
    {
        if (PUScriptTranslator::vec4Value(property, colour))
            emitter->setParticleColor(colour);
    }
    else if (name == puKeyword("emits"))
    {
        // Takes a kind and, optionally, a name. With another number of values both settings stay
        // as they are.
        if (!PUScriptTranslator::hasValueCountBetween(property, 1, 2))
            return true;
        std::string kind;
        PUEmitsType type = emitter->getEmitsType();
        // The two values are applied independently: an unknown kind word keeps the current kind,
        // while a second value is still stored as the name. With the values emitter_particle and
        // Sparks, the kind becomes EMITTER and the name Sparks.
        if (PUScriptTranslator::readString(property->values[0].get(), kind) && parseEmitsType(kind, type))
            emitter->setEmitsType(type);
        std::string emitsName;
        if (property->values.size() == 2 &&
            PUScriptTranslator::readString(property->values[1].get(), emitsName))
            emitter->setEmitsName(emitsName);
    }
    else if (name == puKeyword("auto_direction"))
    {
        if (PUScriptTranslator::boolValue(property, flag))
            emitter->setAutoDirection(flag);
    }
    else if (name == puKeyword("keep_local"))
    {
        if (PUScriptTranslator::boolValue(property, flag))
            emitter->setKeepLocal(flag);
    }
    else if (name == puKeyword("force_emission"))
    {
        if (PUScriptTranslator::boolValue(property, flag))
            emitter->setForceEmission(flag);
    }
    else
    {
        // Tells translate to try the type's own translator next.
        return false;
    }
    return true;
}

} // namespace

PUEmitterTypeRegistry* PUEmitterTypeRegistry::getInstance()
{
    // Built on the first call and kept until the program ends; the language runs this
    // initialisation once even if several threads arrive together.
    static PUEmitterTypeRegistry registry;
    return &registry;
}

PUEmitterTypeRegistry::PUEmitterTypeRegistry()
{
    // The table owns one translator per word and reuses it for each emitter of that type, so state
    // kept in a translator would carry over from one emitter to the next. Factory and translator
    // must belong together, because the translator reads the keywords of what the factory made.
    _types.add("Box", std::make_unique<KLPUBoxEmitterTranslator>(), &make<KLPUBoxEmitter>);
    _types.add("Circle", std::make_unique<PUCircleEmitterTranslator>(), &make<PUCircleEmitter>);
    _types.add("Line", std::make_unique<PULineEmitterTranslator>(), &make<PULineEmitter>);
    _types.add("MeshSurface", std::make_unique<PUMeshSurfaceEmitterTranslator>(),
               &make<PUMeshSurfaceEmitter>);
    _types.add("Point", std::make_unique<PUPointEmitterTranslator>(), &make<PUPointEmitter>);
    _types.add("Position", std::make_unique<PUPositionEmitterTranslator>(), &make<PUPositionEmitter>);
    _types.add("Slave", std::make_unique<PUSlaveEmitterTranslator>(), &make<PUSlaveEmitter>);
    _types.add("SphereSurface", std::make_unique<PUSphereSurfaceEmitterTranslator>(),
               &make<PUSphereSurfaceEmitter>);
}

void PUEmitterTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    // Cleared first, so that after an early return getEmitter does not still answer with the
    // emitter of a previous node.
    _emitter = nullptr;
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    const PUEmitterTypeRegistry* registry = PUEmitterTypeRegistry::getInstance();
    PUScriptTranslator* typeTranslator = registry->getTranslator(object->name);
    if (typeTranslator == nullptr)
        return;
    // The word has just been found in the table, and each entry was added with both a translator
    // and a factory, so the result is used without a null test.
    PUEmitter* emitter = registry->createEmitter(object->name);
    _emitter = emitter;
    emitter->setEmitterType(object->name);
    // Without a technique as the parent's context the emitter is still translated and can be
    // reached through getEmitter, but nothing here retains it.
    if (auto* technique = parentContext<PUParticleSystem3D>(node))
        technique->addEmitter(emitter);
    // The object's name is the type word and its first value the emitter's name: Box, then Sparks,
    // gives a box emitter called Sparks.
    if (!object->values.empty())
        emitter->setName(object->values.front()->value);
    object->context = emitter;

    for (const auto& child : object->children)
    {
        if (PUObjectAbstractNode* nested = asObject(child.get()))
        {
            // Attribute keywords are tested before the type's translator is asked, so a type
            // cannot give them another meaning. If the nested attribute yields null, the emitter
            // keeps the one it has.
            if (AttributeSetter setter = attributeSetter(nested->cls))
            {
                if (RefPtr<PUDynamicAttribute> attribute =
                        PUDynamicAttributeTranslator::translateNested(compiler, nested))
                    (emitter->*setter)(std::move(attribute));
            }
            else if (nested->cls != puKeyword("camera_dependency") &&
                     !typeTranslator->translateChildObject(compiler, nested))
            {
                // Objects that neither lookup claims go to the general dispatch. A
                // camera_dependency object stops at the first test above and is passed over
                // without a report.
                processObjectNode(compiler, nested);
            }
        }
        else if (PUPropertyAbstractNode* property = asProperty(child.get()))
        {
            // The order of the two calls matters: the common keywords win, the type's translator
            // sees only what they refuse, and a report follows only when both refuse.
            if (!translateEmitterProperty(emitter, property) &&
                !typeTranslator->translateChildProperty(compiler, property))
                reportUnexpectedProperty(compiler, property);
        }
        else
        {
            reportUnexpectedNode(compiler, child.get());
        }
    }
}

} // namespace kiln

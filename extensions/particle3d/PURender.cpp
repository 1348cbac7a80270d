/*
 * Turns a script's renderer object into a render and hands it to the enclosing technique.
 * translate() looks up the technique's material for a texture path, creates the render that the
 * type word names, and passes each property to the helper for that kind of render. Material
 * settings come last, and only then do the technique and the node's context receive the render. A
 * value that can't be read or isn't recognised leaves the render's own setting as it was.
 */
#include "extensions/particle3d/PURender.h"

#include <array>
#include <utility>

#include "engine/3d/Bundle3D.h"
#include "engine/base/Log.h"
#include "extensions/particle3d/PUBeamRender.h"
#include "extensions/particle3d/PUEntityRenders.h"
#include "extensions/particle3d/PUMaterial.h"
#include "extensions/particle3d/PUModelRender.h"
#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURibbonTrail.h"

namespace kiln
{

namespace
{

// The position of the word in the list, or -1.
template <std::size_t N> int indexOf(const std::array<std::string_view, N>& words, const std::string& word)
{
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == word)
            return static_cast<int>(i);
    return -1;
}

void translateQuad(PUParticle3DQuadRender* render, const PUPropertyAbstractNode* property)
{
    // A word's index is the number given to setBillboardType, so the order here has to match the
    // render's own numbering: "oriented_self" is 2. Reordering the words changes what existing
    // scripts select.
    static constexpr std::array<std::string_view, 6> types = {
        "point",          "oriented_common",      "oriented_self",
        "oriented_shape", "perpendicular_common", "perpendicular_self"};
    // Numbered row by row from the top left, the index again being the value passed on: "center"
    // is row 1, column 1, so 1 * 3 + 1 = 4.
    static constexpr std::array<std::string_view, 9> origins = {
        "top_left",     "top_center",  "top_right",     "center_left", "center",
        "center_right", "bottom_left", "bottom_center", "bottom_right"};
    std::string word;
    Vec3 vector;
    unsigned int count = 0;
    if (isNamed(property, puKeyword("billboard_type")))
    {
        if (PUScriptTranslator::stringValue(property, word))
            if (const int type = indexOf(types, word); type >= 0)
                render->setBillboardType(type);
    }
    else if (isNamed(property, puKeyword("billboard_origin")))
    {
        if (PUScriptTranslator::stringValue(property, word))
            if (const int origin = indexOf(origins, word); origin >= 0)
                render->setOrigin(origin);
    }
    else if (isNamed(property, puKeyword("billboard_rotation_type")))
    {
        if (PUScriptTranslator::stringValue(property, word))
        {
            if (word == "vertex")
                render->setRotateType(PUParticle3DQuadRender::VERTEX);
            else if (word == "texcoord")
                render->setRotateType(PUParticle3DQuadRender::TEXTURE_COORDS);
        }
    }
    else if (isNamed(property, puKeyword("common_direction")))
    {
        if (PUScriptTranslator::vec3Value(property, vector))
            render->setCommonDirection(vector);
    }
    else if (isNamed(property, puKeyword("common_up_vector")))
    {
        if (PUScriptTranslator::vec3Value(property, vector))
            render->setCommonUp(vector);
    }
    else if (isNamed(property, puKeyword("texture_coords_rows")))
    {
        if (PUScriptTranslator::uintValue(property, count))
            render->setTextureCoordsRows(static_cast<std::uint16_t>(count));
    }
    else if (isNamed(property, puKeyword("texture_coords_columns")))
    {
        if (PUScriptTranslator::uintValue(property, count))
            render->setTextureCoordsColumns(static_cast<std::uint16_t>(count));
    }
}

void translateBeam(PUBeamRender* render, const PUPropertyAbstractNode* property)
{
    float real = 0.0f;
    unsigned int count = 0;
    bool flag = false;
    std::string word;
    // Some settings are accepted under two names, a general one and one with the beam prefix; both
    // lead to the same setter.
    if (isNamed(property, puKeyword("update_interval"), puKeyword("beam_update_interval")))
    {
        if (PUScriptTranslator::realValue(property, real))
            render->setUpdateInterval(real);
    }
    else if (isNamed(property, puKeyword("beam_deviation")))
    {
        if (PUScriptTranslator::realValue(property, real))
            render->setDeviation(real);
    }
    else if (isNamed(property, puKeyword("number_of_segments"), puKeyword("beam_number_segments")))
    {
        if (PUScriptTranslator::uintValue(property, count))
            render->setNumberOfSegments(count);
    }
    else if (isNamed(property, puKeyword("beam_jump_segments")))
    {
        if (PUScriptTranslator::boolValue(property, flag))
            render->setJump(flag);
    }
    else if (isNamed(property, puKeyword("beam_texcoord_direction")))
    {
        if (PUScriptTranslator::stringValue(property, word))
        {
            if (word == "tcd_u")
                render->setTexCoordDirection(PUBillboardChain::TCD_U);
            else if (word == "tcd_v")
                render->setTexCoordDirection(PUBillboardChain::TCD_V);
        }
    }
    else if (isNamed(property, puKeyword("use_vertex_colours"), puKeyword("beam_vertex_colours")))
    {
        if (PUScriptTranslator::boolValue(property, flag))
            render->setUseVertexColours(flag);
    }
    else if (isNamed(property, puKeyword("max_elements"), puKeyword("beam_max_elements")))
    {
        if (PUScriptTranslator::uintValue(property, count))
            render->setMaxChainElements(count);
    }
}

void translateRibbonTrail(PURibbonTrailRender* render, const PUPropertyAbstractNode* property)
{
    float real = 0.0f;
    unsigned int count = 0;
    bool flag = false;
    Vec4 colour;
    if (isNamed(property, puKeyword("use_vertex_colours"), puKeyword("ribbontrail_vertex_colours")))
    {
        if (PUScriptTranslator::boolValue(property, flag))
            render->setUseVertexColours(flag);
    }
    else if (isNamed(property, puKeyword("max_elements"), puKeyword("ribbontrail_max_elements")))
    {
        if (PUScriptTranslator::uintValue(property, count))
            render->setMaxChainElements(count);
    }
    else if (isNamed(property, puKeyword("ribbontrail_length")))
    {
        // Length and width setters also mark the value as given; without that mark, prepare()
        // falls back to the technique's default height and width.
        if (PUScriptTranslator::realValue(property, real))
            render->setTrailLength(real);
    }
    else if (isNamed(property, puKeyword("ribbontrail_width")))
    {
        if (PUScriptTranslator::realValue(property, real))
            render->setTrailWidth(real);
    }
    else if (isNamed(property, puKeyword("random_initial_colour"),
                     puKeyword("ribbontrail_random_initial_colour")))
    {
        if (PUScriptTranslator::boolValue(property, flag))
            render->setRandomInitialColour(flag);
    }
    else if (isNamed(property, puKeyword("initial_colour"), puKeyword("ribbontrail_initial_colour")))
    {
        if (PUScriptTranslator::colourValue(property, colour))
            render->setInitialColour(colour);
    }
    else if (isNamed(property, puKeyword("colour_change"), puKeyword("ribbontrail_colour_change")))
    {
        if (PUScriptTranslator::colourValue(property, colour))
            render->setColorChange(colour);
    }
}

// A relative path that never climbs above where it starts; absolute names are refused.
bool staysInside(std::string_view path)
{
    // Refuses the empty path, a leading slash of either kind and a drive prefix such as "c:"; the
    // size test keeps path[1] in range.
    if (path.empty() || path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':'))
        return false;
    // Depth counts the folders entered so far. "a/../b" goes 1, 0, 1 and passes; "a/../../b" goes
    // 1, 0, -1 and is refused at the second "..", although the last name would bring it back to 0.
    int depth = 0;
    std::size_t start = 0;
    // The bound includes size(), so an ending slash gives one last empty part; start then becomes
    // size() + 1 and the loop ends.
    while (start <= path.size())
    {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..")
        {
            if (--depth < 0)
                return false;
        }
        else if (!part.empty() && part != ".")
        {
            // Empty parts and "." enter no folder and must not raise the depth: if "." counted,
            // "a/./../../b" would end at 1 without ever going below 0.
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

// ---- Render base ----------------------------------------------------------------------------------------

void PURender::setParticleSystem(ParticleSystem3D* system)
{
    Particle3DRender::setParticleSystem(system);
    // The cast gives null for a null system or one of another kind, so _technique has to be tested
    // before use.
    _technique = dynamic_cast<PUParticleSystem3D*>(system);
}

void PURender::copyAttributesTo(PURender* render) const
{
    if (render == nullptr)
        return;
    Particle3DRender::copyAttributesTo(render);
    render->_renderType = _renderType;
}

// ---- Translator -----------------------------------------------------------------------------------------

std::string PURendererTranslator::textureFolderOf(const std::string& scriptPath)
{
    return puSiblingFolder(scriptPath, "textures/");
}

std::string PURendererTranslator::modelFileOf(const std::string& meshName)
{
    // Only the last extension is replaced, with its dot kept: "tree.low.mesh" is cut to
    // "tree.low." and becomes "tree.low.k3b".
    const std::size_t dot = meshName.rfind('.');
    return (dot == std::string::npos ? std::string() : meshName.substr(0, dot + 1)) + "k3b";
}

void PURendererTranslator::translate(PUScriptCompiler*, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    // Cleared first, so that every early return below leaves the node without a render as its
    // context.
    object->context = nullptr;
    auto* technique = parentContext<PUParticleSystem3D>(node);
    if (technique == nullptr)
        return;

    // The material name has to be on the technique by now; one set later does not change this
    // render's texture.
    const PUMaterial* material = PUMaterialLibrary::getInstance()->getMaterial(technique->getMaterialName());
    std::string texturePath;
    if (material != nullptr && !material->textureFile.empty())
    {
        const std::string scriptPath = object->file != nullptr ? *object->file : std::string();
        texturePath = Bundle3D::textureFileName(textureFolderOf(scriptPath), material->textureFile);
        // Not fatal: the render is still made, with an empty texture path.
        if (texturePath.empty())
            kiln::log(
                "PARTICLE3D: texture \"{}\" of material \"{}\" is outside the resource folder; not used",
                material->textureFile, material->name);
    }

    // "Entity" is missing from this chain because its render needs a model file, known only once
    // mesh_name is met below. An unknown word leaves render null.
    const std::string& type = object->name;
    PURender* render = nullptr;
    if (type == "Billboard")
        render = PUParticle3DQuadRender::create(texturePath);
    else if (type == "Box")
        render = PUParticle3DBoxRender::create(texturePath);
    else if (type == "Sphere")
        render = PUSphereRender::create(texturePath);
    else if (type == "Beam")
        render = PUBeamRender::create(texturePath);
    else if (type == "RibbonTrail")
        render = PURibbonTrailRender::create(texturePath);

    for (const auto& child : object->children)
    {
        const PUPropertyAbstractNode* property = asProperty(child.get());
        if (property == nullptr)
            continue;
        // For an entity only mesh_name counts, and a second usable one makes a new render that
        // takes the place of the first.
        if (type == "Entity")
        {
            std::string meshName;
            if (!isNamed(property, puKeyword("mesh_name")) || !stringValue(property, meshName))
                continue;
            const std::string modelFile = modelFileOf(meshName);
            // The check runs on the name that is passed to create, not on the script's word. A
            // refusal skips this property alone, so another mesh_name can still supply the model.
            if (!staysInside(modelFile))
            {
                kiln::log("PARTICLE3D: model \"{}\" is outside the resource folder; not used", meshName);
                continue;
            }
            render = PUParticle3DModelRender::create(modelFile, texturePath);
        }
        else if (auto* quad = dynamic_cast<PUParticle3DQuadRender*>(render))
        {
            // The cast picks the helper by the render actually made; on a null render all three
            // casts fail and the property is ignored.
            translateQuad(quad, property);
        }
        else if (auto* beam = dynamic_cast<PUBeamRender*>(render))
        {
            translateBeam(beam, property);
        }
        else if (auto* trail = dynamic_cast<PURibbonTrailRender*>(render))
        {
            translateRibbonTrail(trail, property);
        }
    }

    // Null here means an unknown type word or an entity without a usable mesh_name; the technique
    // then keeps the render it had.
    if (render == nullptr)
        return;
    // Without a material the render keeps the depth and blend settings it was created with.
    if (material != nullptr)
    {
        render->setDepthTest(material->depthTest);
        render->setDepthWrite(material->depthWrite);
        render->setBlendFunc(material->blendFunc);
        render->setRenderType(type);
    }
    // Has to follow the settings above, because a technique that is already prepared prepares the
    // new render at once.
    technique->setRender(render);
    object->context = render;
}

} // namespace kiln

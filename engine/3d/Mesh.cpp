// A mesh: state binding of its material, textures with the placeholder, the per-draw uniforms (colour,
// bone palette, the scene's lights up to the configured counts) and one mesh command per pass. Commands
// are made when the material changes and re-initialised each frame. Main thread only.
#include "engine/3d/Mesh.h"

#include <cstring>

#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/VertexAttribBinding.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace kiln
{

namespace
{
// The cache key under which meshes share one placeholder, so it is built on first use and found
// again afterwards.
constexpr const char* DUMMY_TEXTURE_KEY = "/dummyTexture";

// Gives null without a texture cache or when the image cannot be built; setTexture then leaves its
// binding as it was.
Texture2D* placeholderTexture()
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (cache == nullptr)
        return nullptr;
    if (Texture2D* texture = cache->getTextureForKey(DUMMY_TEXTURE_KEY))
        return texture;
    static constexpr unsigned char texel[4] = {0, 0, 0, 0};
    auto image = RefPtr<Image>::adopt(new Image());
    // The four bytes are one texel, 1 by 1, with 8 bits per channel.
    if (!image->initWithRawData(texel, 4, 1, 1, 8, false))
        return nullptr;
    return cache->addImageForKey(image.get(), DUMMY_TEXTURE_KEY);
}

// Scales the byte channels to 0..1 and multiplies by the intensity, without clamping: a channel of
// 255 at intensity 2 gives 2.0, and 51 at intensity 0.5 gives 0.1.
Vec3 colorOf(const BaseLight* light)
{
    const Color3B& c = light->getDisplayedColor();
    const float intensity = light->getIntensity();
    return Vec3(c.r / 255.0f * intensity, c.g / 255.0f * intensity, c.b / 255.0f * intensity);
}

// The negated z axis of the light's node-to-world matrix, normalised.
Vec3 directionOf(const BaseLight* light)
{
    // Elements 8 to 10 are the third column of the column-major matrix, so an unrotated light
    // points along (0, 0, -1). Node scale would change the length, hence the normalising.
    const Mat4 world = light->getNodeToWorldTransform();
    Vec3 direction(-world.m[8], -world.m[9], -world.m[10]);
    direction.normalize();
    return direction;
}

Vec3 positionOf(const BaseLight* light)
{
    // Elements 12 to 14 are the translation column, which is the light's origin in world space.
    const Mat4 world = light->getNodeToWorldTransform();
    return Vec3(world.m[12], world.m[13], world.m[14]);
}

// Avoids a division by zero: a range of 50 gives 0.02, and a range of 0 gives 0 instead of
// infinity.
float inverseOf(float range)
{
    return range != 0.0f ? 1.0f / range : 0.0f;
}
} // namespace

// The setters run before any material exists, so they only store the parts and work out the box. A
// non-null skin makes setSkin compute the box a second time, now with the root bone.
Mesh* Mesh::create(const std::string& name, MeshIndexData* indexData, MeshSkin* skin)
{
    auto* mesh = new Mesh();
    mesh->_name = name;
    mesh->setMeshIndexData(indexData);
    mesh->setSkin(skin);
    mesh->autorelease();
    return mesh;
}

void Mesh::setMeshIndexData(MeshIndexData* indexData)
{
    if (_meshIndexData.get() == indexData)
        return;
    _meshIndexData.reset(indexData);
    calculateAABB();
    bindMeshCommand();
}

void Mesh::setSkin(MeshSkin* skin)
{
    if (_skin.get() == skin)
        return;
    // The box depends on the skin's root bone, so it is worked out again for the new skin.
    _skin.reset(skin);
    calculateAABB();
}

void Mesh::setVisible(bool visible)
{
    if (_visible == visible)
        return;
    _visible = visible;
    // The callback runs after the field is updated, so it sees the new value, and it does not run
    // when the value stays the same.
    if (_visibleChanged)
        _visibleChanged();
}

// Builds no commands: it sets render state in the material's own state block, so meshes holding
// the same material share the result. Blending is switched on when neither factor is ONE, as with
// the default SRC_ALPHA and ONE_MINUS_SRC_ALPHA, and is not switched off here.
void Mesh::bindMeshCommand()
{
    if (_material == nullptr || _meshIndexData == nullptr)
        return;
    RenderStateBlock& state = _material->getStateBlock();
    state.setCullFace(true);
    state.setDepthTest(true);
    if (_blend.src != backend::BlendFactor::ONE && _blend.dst != backend::BlendFactor::ONE)
        state.setBlend(true);
}

// Passing the current material again is not a no-op: commands, vertex bindings, textures and blend
// state are all redone. That makes it the way to refresh a material whose techniques or passes
// have changed.
void Mesh::setMaterial(Material* material)
{
    if (_material.get() != material)
        _material.reset(material);
    _meshCommands.clear();
    if (_material != nullptr)
    {
        for (const RefPtr<Technique>& technique : _material->getTechniques())
        {
            // Commands are keyed by technique name and sized for all techniques, not just the
            // current one, so draw finds its set after a switch of technique.
            std::vector<MeshCommand>& commands = _meshCommands[technique->getName()];
            commands.resize(technique->getPassCount());
            for (const RefPtr<Pass>& pass : technique->getPasses())
                pass->setAttributeBinding(VertexAttribBinding::create(_meshIndexData.get(), pass.get()));
        }
        if (_meshIndexData != nullptr)
            _meshIndexData->setPrimitiveType(_material->getPrimitiveType());
    }
    // Textures and blend function survive the change.
    const std::map<int, RefPtr<Texture2D>> textures = _textures;
    // Walks a copy because setTexture writes into _textures. The new material's passes have not
    // been given these textures by this mesh, so they must be set again.
    for (const auto& [type, texture] : textures)
        setTexture(texture.get(), type);
    const BlendFunc blend = _blend;
    // setBlendFunc returns early when the value is unchanged. Putting a different pair in the
    // field first makes it write the saved blend, for example SRC_ALPHA and ONE_MINUS_SRC_ALPHA,
    // into the new material's state block.
    _blend = BlendFunc{backend::BlendFactor::ZERO, backend::BlendFactor::ZERO};
    setBlendFunc(blend);
    bindMeshCommand();
}

// If no material can be made from the program state, the mesh keeps the one it has.
void Mesh::setProgramState(backend::ProgramState* programState)
{
    Material* material = Material::create(programState);
    if (material == nullptr)
        return;
    // Must come before setMaterial, which drops this mesh's hold on the old material and then
    // applies the mesh's blend function on top of the copied state.
    if (_material != nullptr)
        material->getStateBlock() = _material->getStateBlock();
    setMaterial(material);
}

backend::ProgramState* Mesh::getProgramState() const
{
    if (_material == nullptr || _material->getTechnique() == nullptr)
        return nullptr;
    const Pass* pass = _material->getTechnique()->getPassByIndex(0);
    return pass != nullptr ? pass->getProgramState() : nullptr;
}

void Mesh::setTexture(Texture2D* texture, int textureType)
{
    if (texture == nullptr)
        texture = placeholderTexture();
    // Without even a placeholder, the previous texture of this type stays in place.
    if (texture == nullptr)
        return;
    // Stored even when there is no material yet; setMaterial applies it later. Types other than 2
    // and 7 are kept here but not passed on to the passes.
    _textures[textureType].reset(texture);
    Technique* technique = _material != nullptr ? _material->getTechnique() : nullptr;
    // Type 7 goes to the normal texture uniform in slot 1, and type 2 below goes to the first
    // texture uniform in slot 0. Just the passes of the current technique receive them.
    if (textureType == 7 && technique != nullptr)
    {
        for (const RefPtr<Pass>& pass : technique->getPasses())
            pass->setUniformNormalTex(1, texture->getBackendTexture());
    }
    else if (textureType == 2)
    {
        if (technique != nullptr)
        {
            for (const RefPtr<Pass>& pass : technique->getPasses())
                pass->setUniformTex0(0, texture->getBackendTexture());
        }
        bindMeshCommand();
    }
}

void Mesh::setTexture(const std::string& path, int textureType)
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // An empty path, a missing cache or a null result from the load all end in the placeholder.
    setTexture(cache != nullptr && !path.empty() ? cache->addImage(path) : nullptr, textureType);
}

// Null means the type was never bound; a type set to null returns the placeholder if one could be
// made.
Texture2D* Mesh::getTexture(int textureType) const
{
    const auto found = _textures.find(textureType);
    return found != _textures.end() ? found->second.get() : nullptr;
}

void Mesh::setBlendFunc(const BlendFunc& blend)
{
    if (_blend == blend)
        return;
    // Remembered without a material too, so that setMaterial can apply it once there is one.
    _blend = blend;
    if (_material != nullptr)
    {
        _material->getStateBlock().setBlendFunc(blend.src, blend.dst);
        bindMeshCommand();
    }
}

// Starts from the index data's own box each time, so repeated calls do not pile up transforms.
// Within this class it runs when the index data or skin changes, not in draw, so the box reflects
// the bone pose at the last call.
void Mesh::calculateAABB()
{
    if (_meshIndexData == nullptr)
        return;
    _aabb = _meshIndexData->getAABB();
    if (_skin == nullptr || _skin->getBoneCount() == 0)
        return;
    Bone3D* root = _skin->getBoneByIndex(0);
    // Bone 0 need not be the topmost one. If bone 0 is a hand whose parent, an arm, is in the
    // skin, and the arm's parent is not, the walk stops at the arm.
    while (root->getParentBone() != nullptr && _skin->getBoneIndex(root->getParentBone()) >= 0)
        root = root->getParentBone();
    // The inverse bind pose takes the box into the root bone's space, and the bone's world matrix
    // then places it where the bone is now.
    _aabb.transform(root->getWorldMat() * _skin->getInvBindPose(root));
}

// The pointer leads into _meshCommands, so it is no longer valid after setMaterial clears that
// map.
const std::vector<MeshCommand>* Mesh::getMeshCommands() const
{
    if (_material == nullptr || _material->getTechnique() == nullptr)
        return nullptr;
    const auto found = _meshCommands.find(_material->getTechnique()->getName());
    return found != _meshCommands.end() ? &found->second : nullptr;
}

// Sets render state and uniforms first, then prepares the commands, and hands them to the material
// last.
void Mesh::draw(float globalZOrder, const Mat4& transform, unsigned int lightMask, const Vec4& color,
                bool forceDepthWrite)
{
    if (!_visible || _material == nullptr || _meshIndexData == nullptr)
        return;
    Technique* technique = _material->getTechnique();
    if (technique == nullptr)
        return;
    const bool transparent = color.w < 1.0f || _material->isTransparent();
    // Transparent meshes drop the caller's order: with colour alpha 0.5 and globalZOrder 3 the
    // mesh is queued at 0, while an opaque one is queued at 3.
    const float order = transparent ? 0.0f : globalZOrder;
    // Transparent meshes leave the depth buffer unwritten unless the caller forces it. The flag is
    // set on each draw because the colour's alpha can change between draws.
    _material->getStateBlock().setDepthWrite(!transparent || forceDepthWrite);

    Scene* scene = Director::getInstance()->getRunningScene();
    const bool lights = scene != nullptr && !scene->getLights().empty();
    for (const RefPtr<Pass>& pass : technique->getPasses())
    {
        // Must precede setLightUniforms, which may replace this colour with one tinted by ambient
        // light.
        pass->setUniformColor(&color, sizeof(color));
        if (_skin != nullptr)
            pass->setUniformMatrixPalette(_skin->getMatrixPalette(),
                                          static_cast<std::size_t>(_skin->getMatrixPaletteSize()));
        if (lights)
            setLightUniforms(pass.get(), scene, color, lightMask);
    }

    std::vector<MeshCommand>& commands = _meshCommands[technique->getName()];
    // Covers a technique or pass added since setMaterial. The material's draw gets a bare pointer
    // without a count, so the array must have a command for each pass.
    if (commands.size() < technique->getPassCount())
        commands.resize(technique->getPassCount());
    for (MeshCommand& command : commands)
    {
        command.init(order, transform);
        command.setTransparent(transparent);
        command.setSkipBatching(transparent);
        command.set3D(!_material->isForce2DQueue());
    }
    _meshIndexData->setPrimitiveType(_material->getPrimitiveType());
    backend::Buffer* indexBuffer = _meshIndexData->getIndexBuffer();
    // The enum's numeric value is the shift from bytes to indices, so it must match the index
    // size: a shift of 1 turns 600 bytes into 300 two-byte indices.
    const auto indexCount =
        static_cast<unsigned int>(indexBuffer->getSize() >> static_cast<std::uint32_t>(_indexFormat));
    _material->draw(commands.data(), order, _meshIndexData->getVertexBuffer(), indexBuffer,
                    _meshIndexData->getPrimitiveType(), _indexFormat, indexCount, transform);
}

// ---- Lights -----------------------------------------------------------------------------------------------

void Mesh::resetLightUniformValues()
{
    const Configuration* configuration = Configuration::getInstance();
    // The configured limits fix the array sizes, and a negative limit counts as 0. Refilling the
    // arrays also wipes the lights of the previous pass or draw.
    const auto dir = static_cast<std::size_t>(std::max(configuration->getMaxSupportDirLightInShader(), 0));
    const auto point =
        static_cast<std::size_t>(std::max(configuration->getMaxSupportPointLightInShader(), 0));
    const auto spot = static_cast<std::size_t>(std::max(configuration->getMaxSupportSpotLightInShader(), 0));
    _dirLightUniformColorValues.assign(dir, Vec3());
    _dirLightUniformDirValues.assign(dir, Vec3());
    _pointLightUniformColorValues.assign(point, Vec3());
    _pointLightUniformPositionValues.assign(point, Vec3());
    _pointLightUniformRangeInverseValues.assign(point, 0.0f);
    _spotLightUniformColorValues.assign(spot, Vec3());
    _spotLightUniformPositionValues.assign(spot, Vec3());
    // Unused spot slots are black, and their direction still has a length above zero.
    _spotLightUniformDirValues.assign(spot, Vec3(1.1920929e-07f, 0.0f, 0.0f));
    _spotLightUniformInnerAngleCosValues.assign(spot, 1.0f);
    _spotLightUniformOuterAngleCosValues.assign(spot, 0.0f);
    _spotLightUniformRangeInverseValues.assign(spot, 0.0f);
}

// Takes one of two paths. A pass whose vertex binding has attribute 6 gets the full light arrays;
// for other passes the ambient light is multiplied into the colour uniform.
void Mesh::setLightUniforms(Pass* pass, Scene* scene, const Vec4& color, unsigned int lightMask)
{
    if (pass == nullptr || scene == nullptr)
        return;
    const std::vector<BaseLight*> lights = scene->getLights();
    // One shared bit is enough: flag 2 matches mask 3, but not mask 1.
    const auto takesPart = [lightMask](const BaseLight* light)
    { return light->isEnabled() && (light->getLightFlag() & lightMask) != 0; };

    // The cast gives null for a missing binding or one of another type, and the pass then takes
    // the ambient path.
    const auto* binding = dynamic_cast<const VertexAttribBinding*>(pass->getAttributeBinding());
    if (binding != nullptr && binding->hasAttribute(6))
    {
        // Must run before the loop, which uses the array sizes as its limits.
        resetLightUniformValues();
        Vec3 ambient;
        std::size_t dirs = 0, points = 0, spots = 0;
        for (const BaseLight* light : lights)
        {
            if (!takesPart(light))
                continue;
            switch (light->getLightType())
            {
            case LightType::DIRECTIONAL:
                // Lights past the limit are left out in scene order: with a limit of 1, the second
                // matching directional light has no effect. Lights that do not take part use up no
                // slot.
                if (dirs < _dirLightUniformColorValues.size())
                {
                    _dirLightUniformColorValues[dirs] = colorOf(light);
                    _dirLightUniformDirValues[dirs] = directionOf(light);
                    ++dirs;
                }
                break;
            case LightType::POINT:
                if (points < _pointLightUniformColorValues.size())
                {
                    // The cast relies on the light type matching the object's class.
                    const auto* pointLight = static_cast<const PointLight*>(light);
                    _pointLightUniformColorValues[points] = colorOf(light);
                    _pointLightUniformPositionValues[points] = positionOf(light);
                    _pointLightUniformRangeInverseValues[points] = inverseOf(pointLight->getRange());
                    ++points;
                }
                break;
            case LightType::SPOT:
                if (spots < _spotLightUniformColorValues.size())
                {
                    const auto* spotLight = static_cast<const SpotLight*>(light);
                    _spotLightUniformColorValues[spots] = colorOf(light);
                    _spotLightUniformPositionValues[spots] = positionOf(light);
                    _spotLightUniformDirValues[spots] = directionOf(light);
                    _spotLightUniformInnerAngleCosValues[spots] = spotLight->getCosInnerAngle();
                    _spotLightUniformOuterAngleCosValues[spots] = spotLight->getCosOuterAngle();
                    _spotLightUniformRangeInverseValues[spots] = inverseOf(spotLight->getRange());
                    ++spots;
                }
                break;
            case LightType::AMBIENT:
                // Ambient lights have no limit; they add up to one colour, which may exceed 1.
                ambient += colorOf(light);
                break;
            }
        }
        // The whole array is sent, unused slots included, so lights from an earlier draw do not
        // linger. Four Vec3 of 12 bytes make 48 bytes.
        const auto bytes = [](const auto& values) { return values.size() * sizeof(values[0]); };
        if (!_dirLightUniformColorValues.empty())
        {
            pass->setUniformDirLightSourceColor(_dirLightUniformColorValues.data(),
                                                bytes(_dirLightUniformColorValues));
            pass->setUniformDirLightSourceDirection(_dirLightUniformDirValues.data(),
                                                    bytes(_dirLightUniformDirValues));
        }
        if (!_pointLightUniformColorValues.empty())
        {
            pass->setUniformPointLightSourceColor(_pointLightUniformColorValues.data(),
                                                  bytes(_pointLightUniformColorValues));
            pass->setUniformPointLightSourcePosition(_pointLightUniformPositionValues.data(),
                                                     bytes(_pointLightUniformPositionValues));
            pass->setUniformPointLightSourceRangeInverse(_pointLightUniformRangeInverseValues.data(),
                                                         bytes(_pointLightUniformRangeInverseValues));
        }
        if (!_spotLightUniformColorValues.empty())
        {
            pass->setUniformSpotLightSourceColor(_spotLightUniformColorValues.data(),
                                                 bytes(_spotLightUniformColorValues));
            pass->setUniformSpotLightSourcePosition(_spotLightUniformPositionValues.data(),
                                                    bytes(_spotLightUniformPositionValues));
            pass->setUniformSpotLightSourceDirection(_spotLightUniformDirValues.data(),
                                                     bytes(_spotLightUniformDirValues));
            pass->setUniformSpotLightSourceInnerAngleCos(_spotLightUniformInnerAngleCosValues.data(),
                                                         bytes(_spotLightUniformInnerAngleCosValues));
            pass->setUniformSpotLightSourceOuterAngleCos(_spotLightUniformOuterAngleCosValues.data(),
                                                         bytes(_spotLightUniformOuterAngleCosValues));
            pass->setUniformSpotLightSourceRangeInverse(_spotLightUniformRangeInverseValues.data(),
                                                        bytes(_spotLightUniformRangeInverseValues));
        }
        // Written even when the sum is zero, which clears the ambient colour of an earlier draw.
        pass->setUniformAmbientLightSourceColor(&ambient, sizeof(ambient));
        return;
    }

    // A flag rather than a test of the sum, so an ambient light of zero intensity still turns the
    // mesh black, while having no ambient light leaves the colour from draw as it is.
    bool anyAmbient = false;
    Vec3 ambient;
    for (const BaseLight* light : lights)
    {
        if (takesPart(light) && light->getLightType() == LightType::AMBIENT)
        {
            anyAmbient = true;
            ambient += colorOf(light);
        }
    }
    if (anyAmbient)
    {
        // A red of 0.8 under ambient 0.5 becomes 0.4; alpha is not scaled, so lighting does not
        // change the transparency.
        const Vec4 lit(color.x * ambient.x, color.y * ambient.y, color.z * ambient.z, color.w);
        pass->setUniformColor(&lit, sizeof(lit));
    }
}

} // namespace kiln

#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

class Material;
class MeshIndexData;
class MeshSkin;
class Pass;
class Scene;
class Texture2D;

namespace backend
{
class ProgramState;
}

// One drawable part of a model: an index data part with a material, the textures bound to it, an
// optional skin, a blend function and a box. Each draw turns it into one mesh command per pass of the
// material's current technique, with the colour, the bone palette and the scene's lights. Holds the
// index data, the material, the skin and the textures. Main thread only.
class Mesh : public Ref
{
public:
    // Autoreleased.
    [[nodiscard]] static Mesh* create(const std::string& name, MeshIndexData* indexData,
                                      MeshSkin* skin = nullptr);

    void setMeshIndexData(MeshIndexData* indexData);
    MeshIndexData* getMeshIndexData() const { return _meshIndexData.get(); }
    void setSkin(MeshSkin* skin);
    MeshSkin* getSkin() const { return _skin.get(); }
    // Rebuilds the commands, binds the vertex layout to every pass and re-applies the textures and the
    // blend function.
    void setMaterial(Material* material);
    Material* getMaterial() const { return _material.get(); }
    // A material over the program state, taking the old material's render state.
    void setProgramState(backend::ProgramState* programState);
    // The first pass's program state of the current technique, or null.
    backend::ProgramState* getProgramState() const;

    // Null binds the placeholder texture "/dummyTexture" (one transparent texel).
    void setTexture(Texture2D* texture, int textureType);
    void setTexture(Texture2D* texture) { setTexture(texture, 2); }
    void setTexture(const std::string& path, int textureType);
    Texture2D* getTexture() const { return getTexture(2); }
    Texture2D* getTexture(int textureType) const;

    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blend; }

    // Queues the commands (nothing when invisible or without material or index data).
    void draw(float globalZOrder, const Mat4& transform, unsigned int lightMask, const Vec4& color,
              bool forceDepthWrite);

    void calculateAABB();
    const AABB& getAABB() const { return _aabb; }
    const std::string& getName() const { return _name; }
    bool isVisible() const { return _visible; }
    void setVisible(bool visible);
    void setVisibleChanged(std::function<void()> callback) { _visibleChanged = std::move(callback); }
    // The commands of the current technique (for inspection).
    const std::vector<MeshCommand>* getMeshCommands() const;

    void setLightUniforms(Pass* pass, Scene* scene, const Vec4& color, unsigned int lightMask);

private:
    Mesh() = default;
    void resetLightUniformValues();
    void bindMeshCommand();

    std::map<int, RefPtr<Texture2D>> _textures;
    RefPtr<MeshSkin> _skin;
    bool _visible = true;
    backend::IndexFormat _indexFormat = backend::IndexFormat::U_SHORT;
    std::string _name;
    RefPtr<MeshIndexData> _meshIndexData;
    BlendFunc _blend{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    RefPtr<Material> _material;
    AABB _aabb;
    std::function<void()> _visibleChanged;
    std::unordered_map<std::string, std::vector<MeshCommand>> _meshCommands;

    std::vector<Vec3> _dirLightUniformColorValues;
    std::vector<Vec3> _dirLightUniformDirValues;
    std::vector<Vec3> _pointLightUniformColorValues;
    std::vector<Vec3> _pointLightUniformPositionValues;
    std::vector<float> _pointLightUniformRangeInverseValues;
    std::vector<Vec3> _spotLightUniformColorValues;
    std::vector<Vec3> _spotLightUniformPositionValues;
    std::vector<Vec3> _spotLightUniformDirValues;
    std::vector<float> _spotLightUniformInnerAngleCosValues;
    std::vector<float> _spotLightUniformOuterAngleCosValues;
    std::vector<float> _spotLightUniformRangeInverseValues;
};

} // namespace kiln

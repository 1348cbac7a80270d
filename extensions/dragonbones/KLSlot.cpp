/*
 * Applies a slot's state to its engine node: each update method reads the slot's fields and writes
 * to the node in _renderDisplay. onUpdateDisplay chooses that node, so the others follow a changed
 * display only after it has run. updateFrame gives the sprite its image or undeformed mesh, and
 * updateMesh then moves the vertices by deform offsets or bone weights. Vertices are stored with y
 * negated, and both transform methods negate the matrix's y axis to match.
 */
#include "extensions/dragonbones/KLSlot.h"

#include <algorithm>
#include <memory>

#include "engine/2d/TextureProtocol.h"
#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "extensions/dragonbones/DBKLSprite.h"
#include "extensions/dragonbones/KLTextureAtlasData.h"

namespace dragonBones
{

namespace
{
using kiln::backend::BlendFactor;

constexpr float kBoundsStart = 999999.0f;

// Clamps before the cast, because converting a float outside the byte's range is undefined, and
// drops the fraction: 0.5 gives 127.5, stored as 127.
std::uint8_t toByte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

// Starts inside out and grows with each point: (-10, 5) and (30, -15) give a rectangle at (-10,
// -15), 40 x 20. Needs at least one add before rect.
struct Bounds
{
    float minX = kBoundsStart;
    float minY = kBoundsStart;
    float maxX = -kBoundsStart;
    float maxY = -kBoundsStart;

    void add(float x, float y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    kiln::Rect rect() const { return kiln::Rect(minX, minY, maxX - minX, maxY - minY); }
};

// The mesh's entries in its data's arrays, checked against their sizes.
struct MeshEntries
{
    const std::vector<std::int16_t>* ints = nullptr;
    const std::vector<float>* floats = nullptr;
    std::size_t offset = 0;
    std::size_t vertexCount = 0;
    std::size_t triangleCount = 0;
    std::size_t vertexOffset = 0;

    // At offset stand the vertex count, the triangle count, the place of the floats and one
    // integer not read here, then the triangle indices. The floats hold all positions, then all
    // texture coordinates. Four vertices and two triangles need 4 + 6 integers and 8 + 8 floats.
    // The fields may be used only after a true result.
    bool read(const VerticesData& vertices)
    {
        if (vertices.data == nullptr || vertices.offset < 0)
            return false;
        ints = &vertices.data->intArray;
        floats = &vertices.data->floatArray;
        offset = static_cast<std::size_t>(vertices.offset);
        if (offset + 4 > ints->size() || (*ints)[offset] < 0 || (*ints)[offset + 1] < 0)
            return false;
        vertexCount = static_cast<std::size_t>((*ints)[offset]);
        triangleCount = static_cast<std::size_t>((*ints)[offset + 1]);
        vertexOffset = static_cast<std::size_t>(floatOffsetAt(*ints, offset + 2));
        return offset + 4 + triangleCount * 3 <= ints->size() &&
               vertexOffset + vertexCount * 4 <= floats->size();
    }
};
} // namespace

KLSlot::~KLSlot() = default;

void KLSlot::_onClear()
{
    Slot::_onClear();
    _textureScale = 1.0f;
    _renderDisplay = nullptr;
}

kiln::Node* KLSlot::container() const
{
    return _armature != nullptr ? static_cast<kiln::Node*>(_armature->getDisplay()) : nullptr;
}

// Takes one reference whatever the flag says, and disposeDisplay gives one back, so the calls must
// pair up. The pointer has to be a node's address.
void KLSlot::initDisplay(void* display, bool)
{
    static_cast<kiln::Node*>(display)->retain();
}

void KLSlot::disposeDisplay(void* display, bool)
{
    static_cast<kiln::Node*>(display)->release();
}

void KLSlot::onUpdateDisplay()
{
    _renderDisplay = static_cast<kiln::Node*>(_display != nullptr ? _display : _rawDisplay);
}

void KLSlot::addDisplay()
{
    if (kiln::Node* parent = container(); parent != nullptr && _renderDisplay != nullptr)
        parent->addChild(_renderDisplay);
}

// The new node goes in at the old one's z-order before the old one is removed, so it takes the
// same place among its siblings. A node already under the container is not added twice.
void KLSlot::replaceDisplay(void* previousDisplay)
{
    kiln::Node* parent = container();
    auto* previous = static_cast<kiln::Node*>(previousDisplay);
    if (parent != nullptr && _renderDisplay != nullptr && _renderDisplay->getParent() != parent)
        parent->addChild(_renderDisplay, previous != nullptr ? previous->getLocalZOrder() : _zOrder);
    if (parent != nullptr && previous != nullptr && previous != _renderDisplay &&
        previous->getParent() == parent)
        parent->removeChild(previous, true);
    // A scale left from an earlier image must not act on the new node; updateFrame works it out
    // again.
    _textureScale = 1.0f;
}

void KLSlot::removeDisplay()
{
    if (_renderDisplay != nullptr)
        _renderDisplay->removeFromParent();
}

void KLSlot::updateZOrder()
{
    if (_renderDisplay != nullptr && _renderDisplay->getLocalZOrder() != _zOrder)
        _renderDisplay->setLocalZOrder(_zOrder);
}

void KLSlot::updateVisible()
{
    if (_renderDisplay != nullptr && _parent != nullptr)
        _renderDisplay->setVisible(_parent->getVisible());
}

void KLSlot::updateBlendMode()
{
    if (auto* sprite = dynamic_cast<kiln::Sprite*>(_renderDisplay))
    {
        // Additive, else the sprite's own function for its texture: a slot keyed back to normal draws
        // normally again.
        const kiln::Texture2D* texture = sprite->getTexture();
        const bool premultiplied = texture != nullptr && texture->hasPremultipliedAlpha();
        // Additive blending must count alpha once. Red at half alpha adds 0.5 through SRC_ALPHA in
        // a straight texture; a premultiplied one already stores 0.5, so ONE adds that, where
        // SRC_ALPHA would leave 0.25.
        if (_blendMode == BlendMode::Add)
            sprite->setBlendFunc(premultiplied ? kiln::BlendFunc{BlendFactor::ONE, BlendFactor::ONE}
                                               : kiln::BlendFunc{BlendFactor::SRC_ALPHA, BlendFactor::ONE});
        else
            sprite->setBlendFunc(premultiplied ? kiln::BLEND_PREMULTIPLIED : kiln::BLEND_STRAIGHT);
        return;
    }
    if (_childArmature == nullptr)
        return;
    // The mode is written into each slot of the nested armature, over the one it had, and goes
    // down through deeper armatures in the same way. The cast requires these slots to be KLSlot
    // objects.
    for (Slot* slot : _childArmature->getSlots())
    {
        auto* child = static_cast<KLSlot*>(slot);
        child->_blendMode = _blendMode;
        child->updateBlendMode();
    }
}

void KLSlot::updateColor()
{
    if (_renderDisplay == nullptr)
        return;
    _renderDisplay->setOpacity(toByte(_colorTransform.alphaMultiplier));
    _renderDisplay->setColor(kiln::Color3B(toByte(_colorTransform.redMultiplier),
                                           toByte(_colorTransform.greenMultiplier),
                                           toByte(_colorTransform.blueMultiplier)));
}

void KLSlot::updateFrame()
{
    auto* sprite = dynamic_cast<kiln::Sprite*>(_renderDisplay);
    if (sprite == nullptr)
        return;
    auto* textureData = static_cast<KLTextureData*>(_textureData);
    kiln::SpriteFrame* frame = textureData != nullptr ? textureData->getSpriteFrame() : nullptr;
    MeshEntries mesh;
    const bool isMesh = _deformVertices.verticesData != nullptr && _display == _meshDisplay;
    // mesh.read runs last and only for a mesh; on success it has filled the entries that the mesh
    // branch uses. Otherwise the sprite is emptied and hidden, and the dirty flags below stay as
    // they were.
    if (_displayIndex < 0 || _display == nullptr || frame == nullptr ||
        (isMesh && !mesh.read(*_deformVertices.verticesData)))
    {
        sprite->setTexture(static_cast<kiln::Texture2D*>(nullptr));
        sprite->setTextureRect(kiln::Rect::ZERO);
        sprite->setPosition(0.0f, 0.0f);
        sprite->setVisible(false);
        return;
    }
    if (auto* own = dynamic_cast<DBKLSprite*>(sprite))
        own->useQuad();
    if (isMesh)
    {
        const std::vector<std::int16_t>& ints = *mesh.ints;
        const std::vector<float>& floats = *mesh.floats;
        const kiln::Size& atlas = frame->getTexture()->getContentSizeInPixels();
        const Rectangle& region = textureData->region;
        const bool rotated = textureData->rotated;
        // Positions are in the data's units: scaled as the rest of the armature is.
        const float scale = _armature->getArmatureData()->scale;
        auto vertices = std::make_unique<kiln::TexturedVertex[]>(mesh.vertexCount);
        auto indices = std::make_unique<unsigned short[]>(mesh.triangleCount * 3);
        const std::size_t uvOffset = mesh.vertexOffset + mesh.vertexCount * 2;
        Bounds bounds;
        for (std::size_t i = 0; i < mesh.vertexCount; ++i)
        {
            const float x = floats[mesh.vertexOffset + i * 2] * scale;
            const float y = floats[mesh.vertexOffset + i * 2 + 1] * scale;
            const float u = floats[uvOffset + i * 2];
            const float v = floats[uvOffset + i * 2 + 1];
            kiln::TexturedVertex& vertex = vertices[i];
            vertex.vertices = kiln::Vec3(x, -y, 0.0f);
            // Region and page are both taken in pixels: u = 0.5 in a region at x 100, 56 wide, on
            // a 512 page gives 128 / 512 = 0.25. For a rotated image the axes swap and one runs
            // backwards, so the image's corner (0, 0) falls at the region's far x and near y.
            vertex.texCoords.u = ((rotated ? 1.0f - v : u) * region.width + region.x) / atlas.width;
            vertex.texCoords.v = ((rotated ? u : v) * region.height + region.y) / atlas.height;
            vertex.colors = kiln::Color4B::WHITE;
            bounds.add(x, -y);
        }
        for (std::size_t i = 0; i < mesh.triangleCount * 3; ++i)
            indices[i] = static_cast<unsigned short>(ints[mesh.offset + 4 + i]);
        // The positions above already carry the armature's scale, so updateTransform must not
        // scale them again.
        _textureScale = 1.0f;
        sprite->setSpriteFrame(frame);
        const kiln::Mat4 saved = sprite->getNodeToParentTransform();
        kiln::PolygonInfo polygon;
        polygon.setOwnedTriangles(std::move(vertices), static_cast<std::uint32_t>(mesh.vertexCount),
                                  std::move(indices), static_cast<std::uint32_t>(mesh.triangleCount * 3));
        polygon.setRect(bounds.rect());
        sprite->setPolygonInfo(polygon);
        // updateMesh puts a weighted mesh's vertices through the bones' global matrices, so the
        // slot's own transform must not come on top.
        if (_deformVertices.verticesData->weight != nullptr)
            identityTransform();
        else
            sprite->setNodeToParentTransform(saved);
    }
    else
    {
        const float atlasScale = textureData->parent != nullptr ? textureData->parent->scale : 1.0f;
        _textureScale = atlasScale * _armature->getArmatureData()->scale *
                        kiln::Director::getInstance()->getContentScaleFactor();
        sprite->setSpriteFrame(frame);
    }
    // The sprite may have been hidden above, its texture may differ in premultiplied alpha, and
    // mesh vertices were just made white, so all three have to be applied again.
    _visibleDirty = true;
    _blendModeDirty = true;
    _colorDirty = true;
}

// Moves the vertices that updateFrame put on the sprite, so updateFrame has to come first: nothing
// is done unless the sprite shows the same frame with the same vertex count.
void KLSlot::updateMesh()
{
    auto* sprite = dynamic_cast<kiln::Sprite*>(_renderDisplay);
    auto* textureData = static_cast<KLTextureData*>(_textureData);
    MeshEntries mesh;
    if (sprite == nullptr || textureData == nullptr ||
        sprite->getSpriteFrame() != textureData->getSpriteFrame() ||
        _deformVertices.verticesData == nullptr || !mesh.read(*_deformVertices.verticesData))
        return;
    kiln::PolygonInfo polygon = sprite->getPolygonInfo();
    if (polygon.triangles.vertCount != mesh.vertexCount)
        return;
    kiln::TexturedVertex* vertices = polygon.triangles.verts;
    const std::vector<std::int16_t>& ints = *mesh.ints;
    const std::vector<float>& floats = *mesh.floats;
    const std::vector<float>& deform = _deformVertices.vertices;
    const float scale = _armature->getArmatureData()->scale;
    // A missing offset counts as 0, so a mesh without deform data keeps its stored shape.
    auto deformAt = [&](std::size_t index) { return index < deform.size() ? deform[index] : 0.0f; };
    Bounds bounds;
    const WeightData* weight = _deformVertices.verticesData->weight;
    if (weight != nullptr)
    {
        const auto weightOffset = static_cast<std::size_t>(weight->offset);
        if (weight->offset < 0 || weightOffset + 3 > ints.size() || ints[weightOffset + 1] < 0)
            return;
        const auto boneCount = static_cast<std::size_t>(ints[weightOffset + 1]);
        // After three header integers and the bone list comes, for each vertex, its number of
        // influences and then that many bone indices. With weights at 100 and 3 bones, the first
        // vertex starts at 106.
        std::size_t intIndex = weightOffset + 3 + boneCount;
        std::size_t floatIndex = static_cast<std::size_t>(floatOffsetAt(ints, weightOffset + 2));
        std::size_t deformIndex = 0;
        for (std::size_t i = 0; i < mesh.vertexCount; ++i)
        {
            if (intIndex >= ints.size() || ints[intIndex] < 0)
                return;
            const auto influences = static_cast<std::size_t>(ints[intIndex++]);
            if (intIndex + influences > ints.size() || floatIndex + influences * 3 > floats.size())
                return;
            float x = 0.0f;
            float y = 0.0f;
            for (std::size_t j = 0; j < influences; ++j)
            {
                const auto local = static_cast<std::size_t>(static_cast<std::uint16_t>(ints[intIndex++]));
                const Bone* bone =
                    local < _deformVertices.bones.size() ? _deformVertices.bones[local] : nullptr;
                const float w = floats[floatIndex];
                float lx = floats[floatIndex + 1] * scale;
                float ly = floats[floatIndex + 2] * scale;
                // Every pair has its three floats, whether or not its bone is there.
                floatIndex += 3;
                lx += deformAt(deformIndex);
                ly += deformAt(deformIndex + 1);
                // One pair of offsets for each influence, not each vertex. It moves on before a
                // missing bone is skipped, so later influences keep their own offsets.
                deformIndex += 2;
                if (bone == nullptr)
                    continue;
                const Matrix& m = bone->globalTransformMatrix;
                // Each bone places the vertex for itself and the weights mix the results: x values
                // 10 and 30 with weights 0.75 and 0.25 give 7.5 + 7.5 = 15. A missing bone adds
                // nothing.
                x += (m.a * lx + m.c * ly + m.tx) * w;
                y += (m.b * lx + m.d * ly + m.ty) * w;
            }
            vertices[i].vertices = kiln::Vec3(x, -y, 0.0f);
            bounds.add(x, -y);
        }
    }
    else
    {
        for (std::size_t i = 0; i < mesh.vertexCount; ++i)
        {
            const float x = floats[mesh.vertexOffset + i * 2] * scale + deformAt(i * 2);
            const float y = floats[mesh.vertexOffset + i * 2 + 1] * scale + deformAt(i * 2 + 1);
            vertices[i].vertices = kiln::Vec3(x, -y, 0.0f);
            bounds.add(x, -y);
        }
    }
    polygon.setRect(bounds.rect());
    const kiln::Mat4 saved = sprite->getNodeToParentTransform();
    sprite->setPolygonInfo(polygon);
    if (weight != nullptr)
        identityTransform();
    else
        sprite->setNodeToParentTransform(saved);
}

// Entries 0 and 1 are the x axis, 4 and 5 the y axis, 12 and 13 the translation. The matrix is
// kept between calls, and each branch writes both translation entries, so nothing stays from the
// slot before.
void KLSlot::updateTransform()
{
    if (_renderDisplay == nullptr)
        return;
    static kiln::Mat4 shared = kiln::Mat4::IDENTITY;
    const Matrix& g = globalTransformMatrix;
    shared.m[0] = g.a;
    shared.m[1] = g.b;
    shared.m[4] = -g.c;
    shared.m[5] = -g.d;
    if (_renderDisplay == _rawDisplay || _renderDisplay == _meshDisplay)
    {
        if (_textureScale != 1.0f)
        {
            shared.m[0] *= _textureScale;
            shared.m[1] *= _textureScale;
            shared.m[4] *= _textureScale;
            shared.m[5] *= _textureScale;
        }
        // Puts the pivot at the slot's position. Unrotated at (100, 50) with pivot (20, 30), the
        // translation is (80, 80), and the node's point (20, 30) lands at (20 + 80, -30 + 80) =
        // (100, 50).
        shared.m[12] = g.tx - (g.a * _pivotX - g.c * _pivotY);
        shared.m[13] = g.ty - (g.b * _pivotX - g.d * _pivotY);
    }
    else if (_childArmature != nullptr)
    {
        shared.m[12] = g.tx;
        shared.m[13] = g.ty;
    }
    else
    {
        const kiln::Vec2& anchor = _renderDisplay->getAnchorPoint();
        shared.m[12] = g.tx - (g.a * anchor.x - g.c * anchor.y);
        shared.m[13] = g.ty - (g.b * anchor.x - g.d * anchor.y);
    }
    _renderDisplay->setNodeToParentTransform(shared);
}

// Undoes only the negated y: a weighted vertex stored as (10, -20) shows at (10, 20). The bones
// have already moved it, so no translation or rotation is added.
void KLSlot::identityTransform()
{
    if (_renderDisplay == nullptr)
        return;
    static kiln::Mat4 mirror = kiln::Mat4::IDENTITY;
    mirror.m[0] = 1.0f;
    mirror.m[1] = 0.0f;
    mirror.m[4] = -0.0f;
    mirror.m[5] = -1.0f;
    mirror.m[12] = 0.0f;
    mirror.m[13] = 0.0f;
    _renderDisplay->setNodeToParentTransform(mirror);
}

} // namespace dragonBones

/*
 * Turns the current pose of a skeleton into textured triangles for the frame batches.
 * setSkeletonData builds the skeleton and calls the virtual initialize. After that, draw has
 * computeWorldVertices fill one shared float buffer, then walks the draw order again, reading the
 * buffer with a cursor while it tints, clips and queues the visible slots. Both walks rely on
 * isSlotSkipped giving the same answer, or the cursor would point at another slot's vertices.
 * getBoundingBox and the debug drawing reuse the buffer, so its contents last only until the next
 * of these calls.
 */
#include "extensions/spine/SkeletonRenderer.h"

#include <algorithm>
#include <cfloat>

#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "extensions/spine/SkeletonBatch.h"
#include "extensions/spine/SkeletonTwoColorBatch.h"

namespace spine
{

namespace
{
using kiln::backend::BlendFactor;

// The two triangles of every region: its corners are bottom left, top left, top right, bottom right.
unsigned short kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};

// Channels are clamped to [0, 1] before they become bytes.
std::uint8_t toByte(float channel)
{
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127. Unclamped, 1.2 would give
    // 306, which a byte cannot hold and whose conversion is undefined.
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
}

kiln::BlendFunc blendFuncOf(BlendMode mode, const kiln::Texture2D& texture)
{
    // A premultiplied texture already carries its alpha in its colours, so multiplying by source
    // alpha again would darken its soft edges. The choice follows the texture, whereas draw scales
    // the vertex colours by _premultipliedAlpha, so the two have to agree.
    const BlendFactor source = texture.hasPremultipliedAlpha() ? BlendFactor::ONE : BlendFactor::SRC_ALPHA;
    switch (mode)
    {
    case BlendMode::Additive:
        return {source, BlendFactor::ONE};
    case BlendMode::Multiply:
        return {BlendFactor::DST_COLOR, BlendFactor::ONE_MINUS_SRC_ALPHA};
    case BlendMode::Screen:
        return {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_COLOR};
    default:
        return {source, BlendFactor::ONE_MINUS_SRC_ALPHA};
    }
}

kiln::Texture2D* textureOf(AtlasRegion* region)
{
    // Null when the attachment has no region, the region no page or the page no renderer object;
    // draw leaves such a slot out.
    return region != nullptr && region->page != nullptr
               ? static_cast<kiln::Texture2D*>(region->page->getRendererObject())
               : nullptr;
}

constexpr kiln::Color4B kDebugGreen(0, 255, 0, 255);
constexpr kiln::Color4B kDebugBlue(0, 0, 255, 255);
constexpr kiln::Color4B kDebugRed(255, 0, 0, 255);
constexpr kiln::Color4B kDebugYellow(255, 255, 0, 255);
} // namespace

SkeletonRenderer* SkeletonRenderer::createWithData(SkeletonData* skeletonData, bool ownsSkeletonData)
{
    auto node = kiln::RefPtr<SkeletonRenderer>::adopt(new SkeletonRenderer());
    node->setSkeletonData(skeletonData, ownsSkeletonData);
    node->autorelease();
    return node.release();
}

SkeletonRenderer::SkeletonRenderer() = default;

SkeletonRenderer::~SkeletonRenderer()
{
    // The skeleton refers to the data: it goes first.
    _skeleton.reset();
    _skeletonDataOwned.reset();
}

void SkeletonRenderer::setSkeletonData(SkeletonData* skeletonData, bool ownsSkeletonData)
{
    // The assignment destroys the old skeleton while the data it refers to still exists; old data
    // that the node owns is freed only below.
    _skeleton = makeOwned<Skeleton>("extensions/spine/SkeletonRenderer", __LINE__, skeletonData);
    _ownsSkeletonData = ownsSkeletonData;
    // Data the node already owns must not go through reset, which would free the very object the
    // new skeleton uses. It then stays owned, whatever the flag says.
    if (_skeletonDataOwned.get() != skeletonData)
        _skeletonDataOwned.reset(ownsSkeletonData ? skeletonData : nullptr);
    // Virtual, so a subclass sets up its own parts here; that needs a fully constructed object,
    // hence no call from the constructor.
    initialize();
}

void SkeletonRenderer::initialize()
{
    _clipper = makeOwned<SkeletonClipping>("extensions/spine/SkeletonRenderer", __LINE__);
    // Each call puts blending, opacity handling and tint back to these defaults, so other settings
    // have to be made after setSkeletonData.
    _blendFunc = {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
    setOpacityModifyRGB(true);
    _twoColorTint = false;
    _skeleton->setToSetupPose();
    // The setup pose sets only local values. Without this step a bounding box asked for before the
    // first update would not match the pose.
    _skeleton->updateWorldTransform();
}

void SkeletonRenderer::setSkin(const char* skinName)
{
    _skeleton->setSkin(String(skinName));
}

void SkeletonRenderer::setSlotsRange(int startSlotIndex, int endSlotIndex)
{
    // Both ends are included and are compared with the index in the slot's data, not with its
    // place in the draw order: 2 and 4 let slots 2, 3 and 4 through.
    _startSlotIndex = startSlotIndex;
    _endSlotIndex = endSlotIndex;
}

void SkeletonRenderer::onEnter()
{
    kiln::Node::onEnter();
    // Updates are scheduled only between onEnter and onExit, so an animation stands still while
    // its node is off the stage.
    scheduleUpdate();
}

void SkeletonRenderer::onExit()
{
    kiln::Node::onExit();
    unscheduleUpdate();
}

void SkeletonRenderer::update(float delta)
{
    // The pose does not change here; SkeletonAnimation adds the advance in its override.
    kiln::Node::update(delta);
}

// ---- Slots and world vertices ---------------------------------------------------------------------------

bool SkeletonRenderer::isSlotSkipped(Slot& slot) const
{
    Attachment* attachment = slot.getAttachment();
    if (attachment == nullptr)
        return true;
    const int index = slot.getData().getIndex();
    if (index < _startSlotIndex || index > _endSlotIndex)
        return true;
    if (!slot.getBone().isActive())
        return true;
    // Tested before the alpha checks because a clipping slot draws nothing itself: it must still
    // start its clip when its colour is fully transparent.
    if (dynamic_cast<ClippingAttachment*>(attachment) != nullptr)
        return false;
    if (slot.getColor().a == 0.0f)
        return true;
    if (auto* region = dynamic_cast<RegionAttachment*>(attachment))
        return region->getColor().a == 0.0f;
    if (auto* mesh = dynamic_cast<MeshAttachment*>(attachment))
        return mesh->getColor().a == 0.0f;
    // Other kinds of attachment pass, but they add no vertices and draw nothing.
    return false;
}

// Counts first so that the buffer has its final size before anything is written, then stores x and
// y pairs back to back in draw order. The result is a number of floats, not vertices, and may be
// less than the buffer's size. A region followed by a mesh of 5 vertices gives 8 + 10 = 18, with
// the mesh starting at float 8.
std::size_t SkeletonRenderer::computeWorldVertices() const
{
    std::size_t count = 0;
    Vector<Slot*>& drawOrder = _skeleton->getDrawOrder();
    for (Slot* slot : drawOrder)
    {
        if (isSlotSkipped(*slot))
            continue;
        if (dynamic_cast<RegionAttachment*>(slot->getAttachment()) != nullptr)
            count += 8;
        else if (auto* mesh = dynamic_cast<MeshAttachment*>(slot->getAttachment()))
            count += mesh->getWorldVerticesLength();
    }
    // Grown, never shrunk: the buffer is reused from frame to frame.
    if (_worldVertices.size() < count)
        _worldVertices.resize(count);
    std::size_t offset = 0;
    for (Slot* slot : drawOrder)
    {
        if (isSlotSkipped(*slot))
            continue;
        if (auto* region = dynamic_cast<RegionAttachment*>(slot->getAttachment()))
        {
            region->computeWorldVertices(*slot, _worldVertices.data(), offset, 2);
            offset += 8;
        }
        else if (auto* mesh = dynamic_cast<MeshAttachment*>(slot->getAttachment()))
        {
            const std::size_t length = mesh->getWorldVerticesLength();
            mesh->computeWorldVertices(*slot, 0, length, _worldVertices.data(), offset, 2);
            offset += length;
        }
    }
    return count;
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void SkeletonRenderer::draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags)
{
    if (getDisplayedOpacity() == 0 || _skeleton->getColor().a == 0.0f)
        return;
    const std::size_t worldCount = computeWorldVertices();
    if (worldCount == 0)
        return;
    SkeletonBatch* batch = SkeletonBatch::getInstance();
    SkeletonTwoColorBatch* twoColorBatch = SkeletonTwoColorBatch::getInstance();

    const kiln::Color3B& displayed = getDisplayedColor();
    const Color nodeColor(displayed.r / 255.0f, displayed.g / 255.0f, displayed.b / 255.0f,
                          getDisplayedOpacity() / 255.0f);
    // Not an opacity: the dark colour's alpha carries the premultiplied setting, as 255 or 0.
    const float darkAlpha = _premultipliedAlpha ? 1.0f : 0.0f;
    const Color& skeletonColor = _skeleton->getColor();
    kiln::backend::ProgramState* programState = getProgramState();

    std::size_t cursor = 0;
    for (Slot* slot : _skeleton->getDrawOrder())
    {
        if (isSlotSkipped(*slot))
        {
            // Every way out of a slot except starting a clip calls clipEnd, because the slot may
            // be the one at which the running clip ends; left out, the clip would go on cutting
            // the slots after it.
            _clipper->clipEnd(*slot);
            continue;
        }
        Attachment* attachment = slot->getAttachment();
        auto* region = dynamic_cast<RegionAttachment*>(attachment);
        auto* mesh = region == nullptr ? dynamic_cast<MeshAttachment*>(attachment) : nullptr;
        if (region == nullptr && mesh == nullptr)
        {
            if (auto* clip = dynamic_cast<ClippingAttachment*>(attachment))
                _clipper->clipStart(*slot, clip);
            else
                _clipper->clipEnd(*slot);
            // The cursor stays where it is, as these attachments put nothing in the buffer.
            continue;
        }

        const float* world = _worldVertices.data() + cursor;
        const std::uint32_t vertexCount =
            region != nullptr ? 4u : static_cast<std::uint32_t>(mesh->getWorldVerticesLength() / 2);
        // Moves on before the slot can still be dropped for a missing texture or zero alpha, since
        // computeWorldVertices has already given it room. Otherwise the next slot would read this
        // one's vertices.
        cursor += static_cast<std::size_t>(vertexCount) * 2;
        kiln::Texture2D* texture = textureOf(region != nullptr ? region->getRegion() : mesh->getRegion());
        const float* uvs = region != nullptr ? region->getUVs() : mesh->getUVs().buffer();
        // Without clipping the command points straight at this table or at the mesh's own
        // triangles, so these must stay alive and unchanged until the frame is rendered.
        unsigned short* indices = region != nullptr ? kQuadTriangles : mesh->getTriangles().buffer();
        const std::uint32_t indexCount =
            region != nullptr ? 6u : static_cast<std::uint32_t>(mesh->getTriangles().size());
        const Color& attachmentColor = region != nullptr ? region->getColor() : mesh->getColor();

        const Color& slotColor = slot->getColor();
        const float alpha = attachmentColor.a * nodeColor.a * skeletonColor.a * slotColor.a;
        if (texture == nullptr || alpha == 0.0f)
        {
            _clipper->clipEnd(*slot);
            continue;
        }
        float red = attachmentColor.r * nodeColor.r * skeletonColor.r * slotColor.r;
        float green = attachmentColor.g * nodeColor.g * skeletonColor.g * slotColor.g;
        float blue = attachmentColor.b * nodeColor.b * skeletonColor.b * slotColor.b;
        // Colours are scaled by the combined alpha to match a premultiplied texture: red 1.0 at
        // alpha 0.5 is stored as 127, beside an alpha of 127.
        if (_premultipliedAlpha)
        {
            red *= alpha;
            green *= alpha;
            blue *= alpha;
        }
        const kiln::Color4B light(toByte(red), toByte(green), toByte(blue), toByte(alpha));
        // Black stands in for slots that have no dark colour. Only the two-colour branch below
        // uses this value.
        kiln::Color4B dark(0, 0, 0, toByte(darkAlpha));
        if (slot->hasDarkColor())
        {
            const Color& darkColor = slot->getDarkColor();
            dark = kiln::Color4B(toByte(darkColor.r), toByte(darkColor.g), toByte(darkColor.b),
                                 toByte(darkAlpha));
        }
        _blendFunc = blendFuncOf(slot->getData().getBlendMode(), *texture);

        if (!_twoColorTint)
        {
            kiln::TexturedVertex* vertices = batch->allocateVertices(vertexCount);
            for (std::uint32_t v = 0; v < vertexCount; ++v)
            {
                vertices[v].vertices = kiln::Vec3(world[v * 2], world[v * 2 + 1], 0.0f);
                vertices[v].texCoords = kiln::Tex2F{uvs[v * 2], uvs[v * 2 + 1]};
            }
            if (_clipper->isClipping())
            {
                const float* raw = reinterpret_cast<const float*>(vertices);
                // The clipper reads positions and UVs as floats with a common stride. A vertex is
                // 3 position floats, 4 colour bytes in the space of one float, and 2 UV floats: 6
                // in all, with the UVs from float 4.
                _clipper->clipTriangles(raw, indices, indexCount, raw + 4, 6);
                // The clipper's result lies in its own lists, so the unclipped vertices can go at
                // once and the clipped ones take their place. A slot that is clipped away entirely
                // thus uses no room in the batch.
                batch->deallocateVertices(vertexCount);
                const Vector<unsigned short>& clippedTriangles = _clipper->getClippedTriangles();
                if (clippedTriangles.size() > 0)
                {
                    const Vector<float>& clippedVertices = _clipper->getClippedVertices();
                    const Vector<float>& clippedUVs = _clipper->getClippedUVs();
                    const auto clippedCount = static_cast<std::uint32_t>(clippedVertices.size() / 2);
                    kiln::Triangles triangles;
                    triangles.verts = batch->allocateVertices(clippedCount);
                    triangles.vertCount = clippedCount;
                    triangles.indexCount = static_cast<std::uint32_t>(clippedTriangles.size());
                    triangles.indices = batch->allocateIndices(triangles.indexCount);
                    // Copied because the clipper's lists are filled again for the next clipped
                    // slot, while the command's indices are still needed when the frame is
                    // rendered.
                    std::copy(clippedTriangles.begin(), clippedTriangles.end(), triangles.indices);
                    for (std::uint32_t v = 0; v < clippedCount; ++v)
                    {
                        triangles.verts[v].vertices =
                            kiln::Vec3(clippedVertices[v * 2], clippedVertices[v * 2 + 1], 0.0f);
                        triangles.verts[v].texCoords = kiln::Tex2F{clippedUVs[v * 2], clippedUVs[v * 2 + 1]};
                        triangles.verts[v].colors = light;
                    }
                    (void)batch->addCommand(renderer, _globalZOrder, texture, programState, _blendFunc,
                                            triangles, transform, flags);
                }
            }
            else
            {
                for (std::uint32_t v = 0; v < vertexCount; ++v)
                    vertices[v].colors = light;
                kiln::Triangles triangles;
                triangles.verts = vertices;
                triangles.vertCount = vertexCount;
                triangles.indices = indices;
                triangles.indexCount = indexCount;
                (void)batch->addCommand(renderer, _globalZOrder, texture, programState, _blendFunc, triangles,
                                        transform, flags);
            }
        }
        else
        {
            V3F_C4B_C4B_T2F* vertices = twoColorBatch->allocateVertices(vertexCount);
            for (std::uint32_t v = 0; v < vertexCount; ++v)
            {
                vertices[v].position = kiln::Vec3(world[v * 2], world[v * 2 + 1], 0.0f);
                vertices[v].texCoords = kiln::Tex2F{uvs[v * 2], uvs[v * 2 + 1]};
            }
            TwoColorTriangles triangles;
            if (_clipper->isClipping())
            {
                const float* raw = reinterpret_cast<const float*>(vertices);
                // The same steps as in the single-colour branch, but the second colour makes a
                // vertex 7 floats long and moves the UVs to float 5.
                _clipper->clipTriangles(raw, indices, indexCount, raw + 5, 7);
                twoColorBatch->deallocateVertices(vertexCount);
                const Vector<unsigned short>& clippedTriangles = _clipper->getClippedTriangles();
                if (clippedTriangles.size() > 0)
                {
                    const Vector<float>& clippedVertices = _clipper->getClippedVertices();
                    const Vector<float>& clippedUVs = _clipper->getClippedUVs();
                    triangles.vertCount = static_cast<std::uint32_t>(clippedVertices.size() / 2);
                    triangles.verts = twoColorBatch->allocateVertices(triangles.vertCount);
                    triangles.indexCount = static_cast<std::uint32_t>(clippedTriangles.size());
                    triangles.indices = twoColorBatch->allocateIndices(triangles.indexCount);
                    std::copy(clippedTriangles.begin(), clippedTriangles.end(), triangles.indices);
                    for (std::uint32_t v = 0; v < triangles.vertCount; ++v)
                    {
                        triangles.verts[v].position =
                            kiln::Vec3(clippedVertices[v * 2], clippedVertices[v * 2 + 1], 0.0f);
                        triangles.verts[v].texCoords = kiln::Tex2F{clippedUVs[v * 2], clippedUVs[v * 2 + 1]};
                        triangles.verts[v].color = light;
                        triangles.verts[v].color2 = dark;
                    }
                    (void)twoColorBatch->addCommand(renderer, _globalZOrder, texture, programState,
                                                    _blendFunc, triangles, transform, flags);
                }
            }
            else
            {
                for (std::uint32_t v = 0; v < vertexCount; ++v)
                {
                    vertices[v].color = light;
                    vertices[v].color2 = dark;
                }
                triangles.verts = vertices;
                triangles.vertCount = vertexCount;
                triangles.indices = indices;
                triangles.indexCount = indexCount;
                (void)twoColorBatch->addCommand(renderer, _globalZOrder, texture, programState, _blendFunc,
                                                triangles, transform, flags);
            }
        }
        _clipper->clipEnd(*slot);
    }
    // Ends a clip whose end slot never came up in this walk, so it cannot reach into the next
    // draw.
    _clipper->clipEnd();

    // By now the vertices have been copied into the batches, so the debug drawing may overwrite
    // _worldVertices.
    if (_debugSlots || _debugBones || _debugMeshes || _debugBoundingRect)
        drawDebug(renderer, transform, flags);
}

kiln::Rect SkeletonRenderer::getBoundingBox() const
{
    // The box is in the skeleton's own space, without the node's transform, and ignores clipping,
    // so a clipped attachment counts in full.
    const std::size_t count = computeWorldVertices();
    if (count < 2)
        return kiln::Rect(0, 0, 0, 0);
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;
    // Runs to count and not to the buffer's size, because a larger earlier pose can leave old
    // floats beyond it. Points (-1, 2) and (3, 5) give the origin (-1, 2) and a size of 4 by 3.
    for (std::size_t i = 0; i + 1 < count; i += 2)
    {
        minX = std::min(minX, _worldVertices[i]);
        minY = std::min(minY, _worldVertices[i + 1]);
        maxX = std::max(maxX, _worldVertices[i]);
        maxY = std::max(maxY, _worldVertices[i + 1]);
    }
    return kiln::Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- Debug drawing ----------------------------------------------------------------------------------------

void SkeletonRenderer::drawDebug(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags)
{
    kiln::Director* director = kiln::Director::getInstance();
    director->pushMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, transform);
    if (!_debugDrawNode)
        _debugDrawNode.reset(kiln::DrawNode::create(2.0f));
    kiln::DrawNode& drawNode = *_debugDrawNode;
    // The node is kept from one debug draw to the next, so without this the shapes of earlier
    // frames would pile up.
    drawNode.clear();
    drawNode.setLineWidth(2.0f);
    drawNode.setGlobalZOrder(_globalZOrder);

    if (_debugBoundingRect)
    {
        const kiln::Rect box = getBoundingBox();
        const kiln::Vec2 corners[4] = {box.origin, kiln::Vec2(box.getMaxX(), box.getMinY()),
                                       kiln::Vec2(box.getMaxX(), box.getMaxY()),
                                       kiln::Vec2(box.getMinX(), box.getMaxY())};
        drawNode.drawPoly(corners, 4, true, kDebugGreen);
    }
    if (_debugSlots)
    {
        float corners[8];
        for (Slot* slot : _skeleton->getDrawOrder())
        {
            auto* region = dynamic_cast<RegionAttachment*>(slot->getAttachment());
            const int index = slot->getData().getIndex();
            if (region == nullptr || !slot->getBone().isActive() || index < _startSlotIndex ||
                index > _endSlotIndex)
                continue;
            // Computed anew into a local array: regions are outlined even when fully transparent,
            // and such slots have no vertices in the shared buffer.
            region->computeWorldVertices(*slot, corners, 0, 2);
            const kiln::Vec2 points[4] = {
                kiln::Vec2(corners[0], corners[1]), kiln::Vec2(corners[2], corners[3]),
                kiln::Vec2(corners[4], corners[5]), kiln::Vec2(corners[6], corners[7])};
            drawNode.drawPoly(points, 4, true, kDebugBlue);
        }
    }
    if (_debugBones)
    {
        const auto& bones = _skeleton->getBones();
        for (const auto& bone : bones)
        {
            if (!bone->isActive())
                continue;
            const float length = bone->getData().length;
            // The tip lies the bone's length along its x axis, whose world direction is (a, c):
            // from (10, 5) with a = 0, c = 1 and length 20 it is (10, 25).
            drawNode.drawLine(kiln::Vec2(bone->getWorldX(), bone->getWorldY()),
                              kiln::Vec2(length * bone->getA() + bone->getWorldX(),
                                         length * bone->getC() + bone->getWorldY()),
                              kDebugRed);
        }
        // The first bone's point is blue and the others are green; with the first bone inactive,
        // every point drawn is blue. The points get a loop of their own so that they are added
        // after the lines.
        const bool rootActive = !bones.empty() && bones.front()->isActive();
        for (std::size_t i = 0; i < bones.size(); ++i)
        {
            if (!bones[i]->isActive())
                continue;
            const kiln::Color4B colour = i > 0 && rootActive ? kDebugGreen : kDebugBlue;
            drawNode.drawPoint(kiln::Vec2(bones[i]->getWorldX(), bones[i]->getWorldY()), 4.0f, colour);
        }
    }
    if (_debugMeshes)
    {
        std::vector<float>& world = _worldVertices;
        for (Slot* slot : _skeleton->getDrawOrder())
        {
            auto* mesh = dynamic_cast<MeshAttachment*>(slot->getAttachment());
            if (mesh == nullptr || !slot->getBone().isActive())
                continue;
            const std::size_t length = mesh->getWorldVerticesLength();
            // The buffer may be too small because computeWorldVertices leaves out transparent
            // meshes, which are outlined here. Each mesh overwrites the one before it from float
            // 0.
            if (world.size() < length)
                world.resize(length);
            mesh->computeWorldVertices(*slot, 0, length, world.data(), 0, 2);
            const Vector<unsigned short>& triangles = mesh->getTriangles();
            // The bound t + 2 drops an incomplete last triple instead of reading past the list.
            // Each index picks an x and y pair, so index 3 reads floats 6 and 7.
            for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
            {
                const kiln::Vec2 points[3] = {
                    kiln::Vec2(world[triangles[t] * 2u], world[triangles[t] * 2u + 1]),
                    kiln::Vec2(world[triangles[t + 1] * 2u], world[triangles[t + 1] * 2u + 1]),
                    kiln::Vec2(world[triangles[t + 2] * 2u], world[triangles[t + 2] * 2u + 1])};
                drawNode.drawPoly(points, 3, true, kDebugYellow);
            }
        }
    }
    drawNode.draw(renderer, transform, flags);
    director->popMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

} // namespace spine

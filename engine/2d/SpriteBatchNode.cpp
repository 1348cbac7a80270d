/*
 * Gathers the quads of many sprites in one texture atlas and submits them to the renderer as a
 * single quad command. Adding a child runs the base class first and then appendChild, which puts
 * the sprite's quad at the end and marks the order dirty. On the next visit sortAllChildren walks
 * the tree and swaps quads into drawing order; draw then lets the children update their transforms
 * before the quads are handed over. A sprite's stored atlas index, its quad and its place in
 * _descendants have to agree, so appendChild, removeSpriteFromAtlas and placeSprite each change
 * all three.
 */
#include "engine/2d/SpriteBatchNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/backend/ProgramState.h"

namespace
{
constexpr kiln::Logger logger{"SPRITE"};
} // namespace

namespace kiln
{

// ---- Creation -------------------------------------------------------------------------------------------

SpriteBatchNode::SpriteBatchNode() = default;

// Defined here because the header only forward-declares TextureAtlas, and destroying the RefPtr to
// it needs the complete type.
SpriteBatchNode::~SpriteBatchNode() = default;

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity)
{
    auto* batch = new SpriteBatchNode();
    if (!batch->initWithTexture(texture, capacity))
    {
        // Nothing else refers to the batch yet, so it is deleted outright; autorelease is reached
        // only after a successful init.
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatchNode::init()
{
    auto* texture = new Texture2D();
    texture->autorelease();
    // A capacity of 0 is below 1, so initWithTexture raises it to the default of 29.
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, std::size_t capacity)
{
    if (texture == nullptr)
    {
        return false;
    }
    _blendFunc = texture->hasPremultipliedAlpha() ? BLEND_PREMULTIPLIED : BLEND_STRAIGHT;
    if (capacity < 1)
    {
        capacity = DEFAULT_CAPACITY;
    }
    _textureAtlas = RefPtr<TextureAtlas>::adopt(new TextureAtlas());
    if (!_textureAtlas->init(texture, capacity))
    {
        // With the atlas cleared, getTexture answers null and both setTexture and draw return
        // early.
        _textureAtlas = nullptr;
        return false;
    }
    // The atlas must exist by this point, because setProgramState and updateBlendFuncFromTexture
    // both read the texture through it.
    Node::setProgramStateByType(backend::ProgramType::POSITION_TEXTURE_COLOR, texture);
    updateBlendFuncFromTexture();
    _children.reserve(capacity);
    _descendants.reserve(capacity);
    return true;
}

bool SpriteBatchNode::setProgramState(backend::ProgramState* programState, bool needsRetain)
{
    if (!Node::setProgramState(programState, needsRetain))
    {
        return false;
    }
    backend::ProgramState* state = getProgramState();
    // The draw command keeps its own pointer to the program state in its pipeline descriptor, so
    // it has to be replaced whenever the node's state changes.
    _quadCommand.getPipelineDescriptor().programState = state;
    state->validateSharedVertexLayout(&Sprite::fillVertexLayout);
    updateProgramStateTexture(getTexture());
    // The location belongs to this program state and is looked up again for each new one; draw
    // sends the projection matrix through it.
    _mvpMatrixLocation = state->getUniformLocation("u_MVPMatrix");
    return true;
}

Texture2D* SpriteBatchNode::getTexture() const
{
    return _textureAtlas ? _textureAtlas->getTexture() : nullptr;
}

void SpriteBatchNode::setTexture(Texture2D* texture)
{
    if (!_textureAtlas)
    {
        return;
    }
    // The atlas takes the new texture first, since the blend function is then chosen from the
    // atlas's texture. That choice overwrites a blend function set earlier through setBlendFunc.
    _textureAtlas->setTexture(texture);
    Node::setProgramStateByType(backend::ProgramType::POSITION_TEXTURE_COLOR, texture);
    updateBlendFuncFromTexture();
}

void SpriteBatchNode::updateBlendFuncFromTexture()
{
    const Texture2D* texture = getTexture();
    _blendFunc =
        texture != nullptr && texture->hasPremultipliedAlpha() ? BLEND_PREMULTIPLIED : BLEND_STRAIGHT;
}

std::string SpriteBatchNode::getDescription() const
{
    char text[64];
    // The longest text, with a tag of -2147483648, is 37 characters, so it fits the buffer with
    // its terminator.
    std::snprintf(text, sizeof(text), "<SpriteBatchNode | tag = %d>", _tag);
    return text;
}

// ---- The atlas ------------------------------------------------------------------------------------------

void SpriteBatchNode::reserveCapacity(std::size_t count)
{
    if (_textureAtlas->getCapacity() < count)
    {
        (void)_textureAtlas->resizeCapacity(count); // a failed resize keeps the old quads
    }
}

void SpriteBatchNode::increaseAtlasCapacity()
{
    // Integer division still gains at least one slot: 0 becomes 4 / 3 = 1, and 29 becomes 120 / 3
    // = 40.
    const std::size_t capacity = (_textureAtlas->getCapacity() * 4 + 4) / 3;
    (void)_textureAtlas->resizeCapacity(capacity); // a failed resize keeps the old quads
}

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, long long index)
{
    KILN_CHECK_RETURN(sprite != nullptr, , logger, "insertQuadFromSprite of a null sprite refused");
    // An index equal to the quad count is allowed and appends: with 5 quads, 0 to 5 pass and 6 is
    // refused.
    KILN_CHECK_RETURN(index >= 0 && static_cast<std::size_t>(index) <= _textureAtlas->getTotalQuads(), ,
                      logger, "quad index {} refused: the batch holds {} quads", index,
                      _textureAtlas->getTotalQuads());
    while (static_cast<std::size_t>(index) >= _textureAtlas->getCapacity() ||
           _textureAtlas->getCapacity() == _textureAtlas->getTotalQuads())
    {
        increaseAtlasCapacity();
    }
    // The batch and index are set before updateTransform runs, so the sprite already knows its
    // atlas slot when it is updated. The sprite is not entered in _descendants.
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    _textureAtlas->insertQuad(sprite->getQuad(), static_cast<std::size_t>(index));
    sprite->setDirty(true);
    sprite->updateTransform();
}

void SpriteBatchNode::appendChild(Sprite* sprite)
{
    // The sprite goes to the end whatever its z order, so the flag makes the next sortAllChildren
    // move it to its drawing position.
    _reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    if (_textureAtlas->getTotalQuads() == _textureAtlas->getCapacity())
    {
        increaseAtlasCapacity();
    }
    _descendants.push_back(sprite);
    const std::size_t index = _descendants.size() - 1;
    sprite->setAtlasIndex(static_cast<long long>(index));
    _textureAtlas->insertQuad(sprite->getQuad(), index);
    // Depth first, each parent ahead of its children: in a batch of 5, a sprite with two childless
    // sprite children takes index 5 and they take 6 and 7. A child that is not a Sprite is skipped
    // together with everything below it.
    for (Node* child : sprite->getChildren())
    {
        if (auto* childSprite = dynamic_cast<Sprite*>(child))
        {
            appendChild(childSprite);
        }
    }
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite)
{
    const long long atlasIndex = sprite->getAtlasIndex();
    if (atlasIndex >= 0 && static_cast<std::size_t>(atlasIndex) < _textureAtlas->getTotalQuads())
    {
        _textureAtlas->removeQuad(static_cast<std::size_t>(atlasIndex));
    }
    sprite->setBatchNode(nullptr);
    const auto found = std::find(_descendants.begin(), _descendants.end(), sprite);
    if (found != _descendants.end())
    {
        // Removing the quad closes the gap in the atlas, so every later sprite moves down by one:
        // after index 2 goes, the sprite at 3 becomes 2. This must finish before the recursion
        // below, which reads the children's indices again.
        for (auto later = found + 1; later != _descendants.end(); ++later)
        {
            (*later)->setAtlasIndex((*later)->getAtlasIndex() - 1);
        }
        _descendants.erase(found);
    }
    for (Node* child : sprite->getChildren())
    {
        if (auto* childSprite = dynamic_cast<Sprite*>(child))
        {
            removeSpriteFromAtlas(childSprite);
        }
    }
}

void SpriteBatchNode::placeSprite(Sprite* sprite, long long* runningIndex)
{
    const long long old = sprite->getAtlasIndex();
    const long long now = *runningIndex;
    sprite->setAtlasIndex(now);
    const auto count = static_cast<long long>(_descendants.size());
    // Swaps only when both positions lie inside the descendant list and the atlas. For a sprite at
    // 4 that belongs at 1, quads 4 and 1 change places, the sprite formerly at 1 is told it is now
    // at 4, and the two list entries are exchanged.
    if (old != now && old >= 0 && old < count && now < count &&
        static_cast<std::size_t>(std::max(old, now)) < _textureAtlas->getTotalQuads())
    {
        TexturedQuad* quads = _textureAtlas->getQuads();
        std::swap(quads[old], quads[now]);
        // Has to come before the list swap; afterwards this entry would be the sprite being
        // placed, and it would get its old index back.
        _descendants[static_cast<std::size_t>(now)]->setAtlasIndex(old);
        std::swap(_descendants[static_cast<std::size_t>(old)], _descendants[static_cast<std::size_t>(now)]);
    }
    ++*runningIndex;
}

// Numbers a subtree in drawing order: children with negative z, then the sprite itself, then the
// rest. With children A (z -1) and B (z 2) under P and a running index of 0, A gets 0, P gets 1
// and B gets 2. The children must already be sorted by z.
void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, long long* runningIndex)
{
    const Vector<Node*>& children = sprite->getChildren();
    if (children.empty())
    {
        placeSprite(sprite, runningIndex);
        return;
    }
    bool placed = false;
    // The list is sorted, so a first child at z 0 or above means no child goes behind the sprite.
    if (children.at(0)->getLocalZOrder() >= 0)
    {
        placeSprite(sprite, runningIndex);
        placed = true;
    }
    for (Node* child : children)
    {
        if (!placed && child->getLocalZOrder() >= 0)
        {
            placeSprite(sprite, runningIndex);
            placed = true;
        }
        if (auto* childSprite = dynamic_cast<Sprite*>(child))
        {
            updateAtlasIndex(childSprite, runningIndex);
        }
    }
    // Reached unplaced when every child has a negative z; the sprite then comes after all of them.
    if (!placed)
    {
        placeSprite(sprite, runningIndex);
    }
}

// ---- Children -------------------------------------------------------------------------------------------

void SpriteBatchNode::addChild(Node* child)
{
    if (child != nullptr)
    {
        addChild(child, child->getLocalZOrder(), child->getName());
    }
}

void SpriteBatchNode::addChild(Node* child, int localZOrder)
{
    if (child != nullptr)
    {
        addChild(child, localZOrder, child->getName());
    }
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag)
{
    // A refused child must return here, before appendChild can give it a quad without it being in
    // the node tree.
    if (child == nullptr || !canAddChild(child))
    {
        return;
    }
    Node::addChild(child, localZOrder, tag);
    if (auto* sprite = dynamic_cast<Sprite*>(child))
    {
        appendChild(sprite);
    }
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, std::string_view name)
{
    if (child == nullptr || !canAddChild(child))
    {
        return;
    }
    const std::string ownName(name); // the child's own name may be the view
    Node::addChild(child, localZOrder, ownName);
    if (auto* sprite = dynamic_cast<Sprite*>(child))
    {
        appendChild(sprite);
    }
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup)
{
    if (child == nullptr)
    {
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(child))
    {
        // Must precede the base call: _descendants holds plain pointers, and removing the child
        // may drop the last reference to it.
        removeSpriteFromAtlas(sprite);
    }
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Sprites are detached while the node tree still holds them; after the base call these
    // pointers may be dangling.
    for (Sprite* sprite : _descendants)
    {
        sprite->setBatchNode(nullptr);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
    _descendants.clear();
    _textureAtlas->removeAllQuads();
}

void SpriteBatchNode::reorderChild(Node* child, int localZOrder)
{
    if (child == nullptr || child->getLocalZOrder() == localZOrder)
    {
        return;
    }
    Node::reorderChild(child, localZOrder);
}

void SpriteBatchNode::sortAllChildren()
{
    if (!_reorderChildDirty)
    {
        return;
    }
    sortNodes(_children);
    if (!_children.empty())
    {
        for (Node* child : _children)
        {
            // Each subtree sorts its own children first, because updateAtlasIndex relies on sorted
            // lists at every level.
            child->sortAllChildren();
        }
        // One counter runs through all the subtrees, so each starts where the previous one ended.
        long long runningIndex = 0;
        for (Node* child : _children)
        {
            if (auto* sprite = dynamic_cast<Sprite*>(child))
            {
                updateAtlasIndex(sprite, &runningIndex);
            }
        }
    }
    _reorderChildDirty = false;
}

// ---- Drawing --------------------------------------------------------------------------------------------

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    // A hidden batch returns before sorting, so its dirty flag survives until it is visible again.
    if (!_visible)
    {
        return;
    }
    sortAllChildren();
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisitableByVisitingCamera())
    {
        return;
    }
    // The early returns lie above the push, which keeps push and pop paired. The children are not
    // visited here; draw covers them through the atlas.
    _director->pushModelView(_modelViewTransform);
    draw(renderer, _modelViewTransform, flags);
    _director->popModelView();
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    if (!_textureAtlas || _textureAtlas->getTotalQuads() == 0)
    {
        return;
    }
    // The children update before the command is set up, so that their new quads are in the atlas
    // it draws from.
    for (Node* child : _children)
    {
        child->updateTransform();
    }
    backend::ProgramState* state = _quadCommand.getPipelineDescriptor().programState;
    if (state != nullptr && _mvpMatrixLocation.isValid())
    {
        const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        state->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));
    }
    _quadCommand.init(_globalZOrder, _textureAtlas->getTexture()->getBackendTexture(), _blendFunc,
                      _textureAtlas->getQuads(), static_cast<std::uint32_t>(_textureAtlas->getTotalQuads()),
                      transform, flags);
    // The renderer receives a pointer, which is why the command is a member and not a local of
    // this call.
    renderer->addCommand(&_quadCommand);
}

} // namespace kiln

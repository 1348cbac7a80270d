#pragma once

#include <cstddef>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

class Sprite;
class TextureAtlas;

// Draws many sprites that share one texture with a single quad command: one texture atlas holds one quad
// per sprite, and the sprites write their transformed quads into it instead of drawing themselves.
// Sprites join through addChild (with their sprite children, in atlas order) or insertQuadFromSprite.
//
// The batch owns its atlas; `_descendants` lists, not retained, every sprite whose quad entered through
// addChild, entry i being the sprite at atlas index i. Children are sprites. Main thread only.
class SpriteBatchNode : public Node, public TextureProtocol
{
public:
    // The capacity used when a capacity below 1 is asked for.
    static constexpr std::size_t DEFAULT_CAPACITY = 29;

    // An autoreleased batch; null without a texture.
    [[nodiscard]] static SpriteBatchNode* createWithTexture(Texture2D* texture,
                                                            std::size_t capacity = DEFAULT_CAPACITY);

    [[nodiscard]] bool initWithTexture(Texture2D* texture, std::size_t capacity);
    // Over a new empty texture, capacity 29.
    bool init() override;

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    TextureAtlas* getTextureAtlas() const { return _textureAtlas.get(); }
    const std::vector<Sprite*>& getDescendants() const { return _descendants; }

    // Grows the atlas to exactly the count when it holds less.
    void reserveCapacity(std::size_t count);
    // Places the sprite's quad at the index (at most the number of quads; a larger index is refused with
    // a log line) without making it a child.
    void insertQuadFromSprite(Sprite* sprite, long long index);
    // Appends the sprite and its sprite children to the atlas.
    void appendChild(Sprite* sprite);
    // Takes the sprite and its descendants out of the atlas; they draw themselves again.
    void removeSpriteFromAtlas(Sprite* sprite);
    // Gives every sprite of the subtree its place in drawing order from the running index on.
    void updateAtlasIndex(Sprite* sprite, long long* runningIndex);
    void reorderBatch(bool reorder) { _reorderChildDirty = reorder; }

    std::string getDescription() const override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, std::string_view name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;
    void sortAllChildren() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    bool setProgramState(backend::ProgramState* programState, bool needsRetain) override;

protected:
    SpriteBatchNode();
    ~SpriteBatchNode() override;

    // (capacity x 4 + 4) / 3: one third more plus one.
    void increaseAtlasCapacity();
    void updateBlendFuncFromTexture();
    // Places the sprite at the running index, exchanging atlas quads and descendant entries.
    void placeSprite(Sprite* sprite, long long* runningIndex);

    RefPtr<TextureAtlas> _textureAtlas;
    BlendFunc _blendFunc;
    QuadCommand _quadCommand;
    backend::UniformLocation _mvpMatrixLocation;
    std::vector<Sprite*> _descendants;
};

} // namespace kiln

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/2d/Node.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/2d/QuadPool.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/math/Rect.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

namespace backend
{
class Program;
}

class SpriteBatchNode;
class SpriteFrame;
class TextureAtlas;

// The node that shows an image: a rectangle of a texture (a whole file, a frame of a sprite sheet or a
// region the caller gives), drawn as one quad, as a triangle mesh from a sheet, or as a nine-slice mesh
// that stretches only its centre. A sprite draws itself with one triangles command per frame, or lives in
// a sprite batch node, which then draws its quad.
//
// `_rect` is in points in the texture's space (origin top-left, y down); vertex positions are in points
// in the node's content box (origin bottom-left, y up). The sprite retains its texture and its last
// frame; it owns the nine-slice buffers; the batch node and its atlas are borrowed. Main thread only.
class Sprite : public Node, public TextureProtocol
{
public:
    enum class RenderMode : int
    {
        QUAD = 0,
        POLYGON = 1,
        SLICE9 = 2,
        QUAD_BATCHNODE = 3,
    };

    // The cache key of the shared white texture that stands in for a missing one.
    static constexpr const char* WHITE_TEXTURE_KEY = "/kl_2x2_white_image";

    // Each returns an autoreleased sprite, or null when its initialiser fails.
    [[nodiscard]] static Sprite* create();
    [[nodiscard]] static Sprite* create(std::string_view fileName);
    [[nodiscard]] static Sprite* createWithTexture(Texture2D* texture);
    [[nodiscard]] static Sprite* createWithTexture(Texture2D* texture, const Rect& rect,
                                                   bool rotated = false);
    [[nodiscard]] static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    [[nodiscard]] static Sprite* createWithSpriteFrameName(std::string_view frameName);

    // ---- Batch node, texture and rectangle --------------------------------------------------------------

    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(SpriteBatchNode* batchNode);
    // A missing image gives the white texture; the rectangle becomes the whole texture.
    virtual void setTexture(std::string_view fileName);
    // Null stands for the white texture.
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return _texture.get(); }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect) { _rect = rect; }
    // Fractions of the rectangle, y measured from its top; only in QUAD and SLICE9 modes.
    virtual void setCenterRectNormalized(const Rect& rect);
    virtual Rect getCenterRectNormalized() const;
    // Points relative to the rectangle.
    virtual void setCenterRect(const Rect& rect);
    virtual Rect getCenterRect() const;

    // ---- Frames -----------------------------------------------------------------------------------------

    // A name the frame cache does not hold leaves the sprite unchanged.
    virtual void setSpriteFrame(std::string_view frameName);
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // The frame last set; without one a new autoreleased frame of what the sprite shows (not kept).
    virtual SpriteFrame* getSpriteFrame() const;
    // The frame at the index of the named animation; an unknown name or index changes nothing.
    virtual void setDisplayFrameWithAnimationName(std::string_view animationName, long long frameIndex);

    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) { _dirty = dirty; }

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // ---- Initialisers (false on failure; nothing is logged) ---------------------------------------------

    virtual bool initWithTexture(Texture2D* texture);
    // Loads the polygon's image through the texture cache and draws its mesh.
    virtual bool initWithPolygon(const PolygonInfo& info);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(std::string_view frameName);
    virtual bool initWithFile(std::string_view fileName);
    virtual bool initWithFile(std::string_view fileName, backend::PixelFormat format);
    virtual bool initWithFile(std::string_view fileName, const Rect& rect);

    // ---- Geometry ---------------------------------------------------------------------------------------

    virtual void setVertexLayout();
    // Fills the program's layout with the sprite vertex: a_position (3 floats at 0), a_color (4 normalised
    // bytes at 12), a_texCoord (2 floats at 16), stride 24.
    static void fillVertexLayout(backend::Program* program);
    virtual void setTextureCoords(const Rect& rect) { setTextureCoords(rect, &_quad); }
    virtual void setTextureCoords(const Rect& rect, TexturedQuad* quad);
    virtual void setVertexCoords(const Rect& rect, TexturedQuad* quad);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);
    virtual void flipX();
    virtual void flipY();

    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    // Exclusive-or the texture's render-target flag (render targets are stored upside down).
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }
    void setStretchEnabled(bool enabled);
    bool isStretchEnabled() const { return _stretchEnabled; }
    // Rebuilds the vertices of the current mode.
    void updatePoly();

    const PolygonInfo& getPolygonInfo() const { return _polyInfo; }
    // Copies the mesh and draws it (mode POLYGON).
    void setPolygonInfo(const PolygonInfo& info);

    RenderMode getRenderMode() const { return _renderMode; }
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }
    const Vec2& getStretchFactor() const { return _stretchFactor; }
    const TexturedQuad& getQuad() const { return _quad; }
    bool isInsideBounds() const { return _insideBounds; }

    // The batch node's bookkeeping.
    long long getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(long long atlasIndex) { _atlasIndex = static_cast<std::int32_t>(atlasIndex); }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }
    bool isShouldBeHidden() const { return _shouldBeHidden; }

    // ---- Node -------------------------------------------------------------------------------------------

    std::string getDescription() const override;

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    void setPositionZ(float z) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const Vec2& anchorPoint) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationSkewX(float rotationX) override;
    void setRotationSkewY(float rotationY) override;
    void setContentSize(const Size& contentSize) override;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, std::string_view name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;
    void sortAllChildren() override;

    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    void updateTransform() override;

    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    using Node::setProgramStateByType;
    bool setProgramStateByType(std::uint32_t programType) override;
    bool setProgramState(backend::ProgramState* programState, bool needsRetain) override;

    bool init() override;
    void updateColor() override;

protected:
    Sprite();
    ~Sprite() override;

    // The factor by which the quad (or the nine-slice centre) is scaled to the content size.
    void updateStretchFactor();
    // The nine-slice mesh of updatePoly.
    void buildSlice9();
    // The recursive dirty mark after a geometry setter (batch mode).
    void markDirtyRecursively();
    // The batch node's part of each addChild form (a null child is ignored by the caller).
    void addChildToBatch(Node* child);
    // Copies the quad into the batch's atlas, or marks the sprite dirty before it has a place there.
    void updateQuadInAtlas();
    // Writes the current projection into the matrix uniform when the state and location allow it.
    void writeProjection();
    void prefetchForVisit() const override;

    // What a frame's draw reads comes first.
    RefPtr<Texture2D> _texture;
    // The command and the quad live in shared pools, beside those of the sprites made before and after.
    PooledCommand _pooledCommand;
    TrianglesCommand& _trianglesCommand = _pooledCommand.get();
    backend::UniformLocation _mvpMatrixLocation;
    BlendFunc _blendFunc;
    RenderMode _renderMode = RenderMode::QUAD;
    bool _insideBounds = true;
    bool _dirty = false;
    bool _recursiveDirty = false; // read by every geometry setter
    bool _shouldBeHidden = false;
    PolygonInfo _polyInfo; // its triangles end the draw's second line
    PooledQuad _pooledQuad;
    TexturedQuad& _quad = _pooledQuad.get();

    TextureAtlas* _textureAtlas = nullptr;
    std::int32_t _atlasIndex = 0;
    SpriteBatchNode* _batchNode = nullptr;
    Mat4 _transformToBatch;
    RefPtr<SpriteFrame> _spriteFrame;
    Rect _rect;
    bool _rectRotated = false;
    Rect _centerRectNormalized{0.0f, 0.0f, 1.0f, 1.0f};
    Vec2 _stretchFactor{1.0f, 1.0f};
    Size _originalContentSize;
    Vec2 _offsetPosition;
    Vec2 _unflippedOffsetPositionFromCenter;
    // Nine-slice: 16 vertices in a 4 x 4 grid and 54 indices, allocated while in SLICE9 mode.
    std::unique_ptr<TexturedVertex[]> _trianglesVertex;
    std::unique_ptr<unsigned short[]> _trianglesIndex;
    bool _opacityModifyRGB = false;
    bool _flippedX = false;
    bool _flippedY = false;
    bool _stretchEnabled = true;
};

} // namespace kiln

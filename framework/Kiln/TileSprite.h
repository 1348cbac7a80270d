#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace kiln
{
class SpriteFrame;
}

namespace QethGames::Kiln
{

namespace Tile
{

// The grid of tiles over a content rectangle, made for one rebuild: the pattern is moved by whole steps
// so that the first tile's right (top) edge lies in (0, step] of the content. A step that is not
// positive and finite gives no tiles.
class TileGrid
{
public:
    class IVisitor
    {
    public:
        virtual ~IVisitor() = default;
        // The visible part of the next tiles in units of the tile (origin and size within 0..1).
        virtual void SetFraction(const kiln::Rect& fraction) = 0;
        // One visible tile rectangle in the node's space.
        virtual void AddTile(const kiln::Rect& visible) = 0;
    };

    TileGrid(const kiln::Rect& tile, const kiln::Vec2& step, const kiln::Size& content);

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    // The four corners first, then the edges (one fraction per edge), then the whole inner tiles.
    void Visit(IVisitor& visitor) const;

private:
    struct Cut
    {
        kiln::Rect visible;
        kiln::Rect fraction;
    };
    Cut CutTile(int column, int row) const;

    kiln::Vec2 origin_;
    kiln::Vec2 step_;
    kiln::Vec2 inverseSize_;
    kiln::Rect bounds_;
    kiln::Size tileSize_;
    int columns_ = 0;
    int rows_ = 0;
};

} // namespace Tile

// Fills its content rectangle with copies of one sprite frame laid edge to edge, drawn as one list of
// quads clipped at the content edges. The quads are rebuilt at the next visit after the frame, the tile
// scale or offset or the content size changed; colour changes rewrite the existing quads. The node holds
// a reference on its frame. Main thread only.
class TileSprite : public kiln::Node, public kiln::TextureProtocol
{
public:
    class GridVisitor;

    // Autoreleased; null when allocation fails. No frame: nothing is drawn.
    [[nodiscard]] static TileSprite* create();

    // The tile's picture (may be null); blending and colour premultiplication follow its texture.
    void SetSpriteFrame(kiln::SpriteFrame* frame);
    kiln::SpriteFrame* GetSpriteFrame() const { return frame_.get(); }
    // A negative component mirrors the tiles on that axis.
    void SetTileScale(float x, float y);
    // Shifts the pattern, in points.
    void SetTileOffset(float x, float y);

    void setContentSize(const kiln::Size& contentSize) override;
    void draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags) override;
    void visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform,
               std::uint32_t parentFlags) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }
    void updateColor() override;

    void setBlendFunc(const kiln::BlendFunc& blendFunc) override { blendFunc_ = blendFunc; }
    const kiln::BlendFunc& getBlendFunc() const override { return blendFunc_; }
    // The frame's texture, null without a frame (borrowed).
    kiln::Texture2D* getTexture() const override;
    // A frame covering the whole texture; null clears the frame.
    void setTexture(kiln::Texture2D* texture) override;

    // Rebuilds the quads now (visit does it when they are out of date).
    virtual void UpdateQuads();

    const std::vector<kiln::TexturedQuad>& GetQuads() const { return quads_; }

protected:
    TileSprite() = default;
    ~TileSprite() override;

    // For subclasses that colour the quads themselves.
    std::vector<kiln::TexturedQuad>& GetMutableQuads() { return quads_; }

private:
    std::vector<kiln::TexturedQuad> quads_;
    kiln::Vec2 tileScale_{1.0f, 1.0f};
    kiln::Vec2 tileOffset_;
    kiln::RefPtr<kiln::SpriteFrame> frame_;
    // One command per run of at most QuadCommand::kMaxQuads quads.
    std::vector<std::unique_ptr<kiln::QuadCommand>> commands_;
    kiln::backend::UniformLocation mvpLocation_;
    kiln::BlendFunc blendFunc_{kiln::backend::BlendFactor::ONE,
                               kiln::backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    bool opacityModifyRGB_ = true;
    bool dirty_ = false;
};

// Turns tiles into quads of the frame's texture rectangle (origin and signed size in texture
// coordinates), rotated in the sheet or not.
class TileSprite::GridVisitor : public Tile::TileGrid::IVisitor
{
public:
    GridVisitor(std::vector<kiln::TexturedQuad>& quads, const kiln::Rect& textureRect, bool rotated,
                const kiln::Color4B& colour);

    void SetFraction(const kiln::Rect& fraction) override;
    void AddTile(const kiln::Rect& visible) override;

private:
    std::vector<kiln::TexturedQuad>& quads_;
    kiln::TexturedQuad quad_{};
    kiln::Rect textureRect_;
    bool rotated_;
};

} // namespace QethGames::Kiln

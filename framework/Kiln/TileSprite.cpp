// The tile sprite: one sprite frame repeated over the content rectangle as a single list of quads.
//
// The grid visits the four corner tiles, then the runs of edge tiles (cut across the edge only, so one
// texture fraction serves a whole run), then the inner tiles, which are never cut. The quad list keeps
// its storage between rebuilds. The list goes out in as few quad commands as the renderer's shared index
// array allows (one for up to QuadCommand::kMaxQuads tiles).
#include "framework/Kiln/TileSprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "framework/Kiln/NodeUtils.h"

namespace QethGames::Kiln
{

namespace
{

// ceil(value) as a count: saturated at the int range, 0 for NaN and below.
int CeilCount(float value)
{
    // The negated comparison is also true for NaN, which must not reach the integer conversion.
    if (!(value > 0.0f))
        return 0;
    const float up = std::ceil(value);
    // INT_MAX as a float rounds up to 2^31, which an int cannot hold, so the test is >= and not >.
    // The next smaller float converts exactly.
    return up >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                     : static_cast<int>(up);
}

// The step becomes a divisor in TileGrid, so zero, negative, infinite and NaN values are turned
// away; NaN fails the first comparison.
bool IsStep(float step)
{
    return step > 0.0f && std::isfinite(step);
}

kiln::Color4B DisplayedColour(const kiln::Node& node)
{
    const kiln::Color3B& colour = node.getDisplayedColor();
    return {colour.r, colour.g, colour.b, node.getDisplayedOpacity()};
}

} // namespace

// ---- Grid -----------------------------------------------------------------------------------------------

namespace Tile
{

// Moves the pattern by whole steps to its first visible tile, then counts the tiles that begin
// before the content's far edge. Example on x: a tile from 40 to 72 with step 32 in a content 100
// wide gives 40 + 32 - 32 * 3 = -24, so the first tile ends at 8. The column count is ceil(124 /
// 32) = 4, with tiles at -24, 8, 40 and 72.
TileGrid::TileGrid(const kiln::Rect& tile, const kiln::Vec2& step, const kiln::Size& content)
    : step_(step), bounds_(0.0f, 0.0f, content.width, content.height), tileSize_(tile.size)
{
    // Returning here leaves both counts at 0, and Visit then reports nothing.
    if (!IsStep(step.x) || !IsStep(step.y))
        return;
    origin_.x = tile.getMinX() + step.x - step.x * std::ceil(tile.getMaxX() / step.x);
    origin_.y = tile.getMinY() + step.y - step.y * std::ceil(tile.getMaxY() / step.y);
    inverseSize_ = kiln::Vec2(1.0f / tile.size.width, 1.0f / tile.size.height);
    columns_ = CeilCount((content.width - origin_.x) / step.x);
    rows_ = CeilCount((content.height - origin_.y) / step.y);
}

// Clips one tile to the content and expresses the visible part as a share of the tile. A tile from
// -24 to 8 is visible from 0 to 8, so its fraction on x starts at 24 / 32 = 0.75 and is 0.25 wide.
TileGrid::Cut TileGrid::CutTile(int column, int row) const
{
    const kiln::Rect whole(origin_.x + static_cast<float>(column) * step_.x,
                           origin_.y + static_cast<float>(row) * step_.y, tileSize_.width, tileSize_.height);
    const kiln::Rect visible = IntersectRects(whole, bounds_);
    const kiln::Rect fraction((visible.origin.x - whole.origin.x) * inverseSize_.x,
                              (visible.origin.y - whole.origin.y) * inverseSize_.y,
                              visible.size.width * inverseSize_.x, visible.size.height * inverseSize_.y);
    return {visible, fraction};
}

// Reports each tile once, calling SetFraction before the tiles it applies to. A grid of 4 by 3
// gives 4 corners, runs of 2, 1, 2 and 1 edge tiles and 2 inner tiles, 12 in all.
void TileGrid::Visit(IVisitor& visitor) const
{
    const int c = columns_;
    const int r = rows_;
    if (c == 0 || r == 0)
        return;
    auto single = [&](int i, int j)
    {
        const Cut cut = CutTile(i, j);
        visitor.SetFraction(cut.fraction);
        visitor.AddTile(cut.visible);
    };
    // A run of edge tiles from (i, j), all cut like the first one.
    auto run = [&](int i, int j, int count, float dx, float dy)
    {
        // Between the corners, tiles differ just by whole steps along the edge, so the first cut
        // can be shifted instead of computed again.
        Cut cut = CutTile(i, j);
        visitor.SetFraction(cut.fraction);
        for (int k = 0; k < count; ++k)
        {
            visitor.AddTile(cut.visible);
            cut.visible.origin.x += dx;
            cut.visible.origin.y += dy;
        }
    };

    single(0, 0);
    // With a single column or row the first and last coincide; these conditions keep such a tile
    // from being added twice.
    if (c >= 2)
        single(c - 1, 0);
    if (r >= 2)
        single(0, r - 1);
    if (c >= 2 && r >= 2)
        single(c - 1, r - 1);
    if (c >= 3)
        run(1, 0, c - 2, step_.x, 0.0f);
    if (r >= 3)
        run(0, 1, r - 2, 0.0f, step_.y);
    if (c >= 3 && r >= 2)
        run(1, r - 1, c - 2, step_.x, 0.0f);
    if (r >= 3 && c >= 2)
        run(c - 1, 1, r - 2, 0.0f, step_.y);
    if (c >= 3 && r >= 3)
    {
        // Inner tiles lie wholly inside the content as long as the tile is no larger than the
        // step, so one full fraction serves them all.
        visitor.SetFraction(kiln::Rect(0.0f, 0.0f, 1.0f, 1.0f));
        for (int j = 1; j <= r - 2; ++j)
        {
            for (int i = 1; i <= c - 2; ++i)
            {
                visitor.AddTile(kiln::Rect(origin_.x + static_cast<float>(i) * step_.x,
                                           origin_.y + static_cast<float>(j) * step_.y, tileSize_.width,
                                           tileSize_.height));
            }
        }
    }
}

} // namespace Tile

// ---- Grid visitor ---------------------------------------------------------------------------------------

TileSprite::GridVisitor::GridVisitor(std::vector<kiln::TexturedQuad>& quads, const kiln::Rect& textureRect,
                                     bool rotated, const kiln::Color4B& colour)
    : quads_(quads), textureRect_(textureRect), rotated_(rotated)
{
    // quad_ is a template: colours are set once here, texture coordinates by SetFraction and
    // positions by AddTile, which then appends a copy.
    quad_.tl.colors = quad_.bl.colors = quad_.tr.colors = quad_.br.colors = colour;
}

// Maps the visible fraction into textureRect_, whose origin belongs to the tile's bottom left when
// not rotated. The width and height are signed, so mirroring and the downward v axis need no
// separate case here.
void TileSprite::GridVisitor::SetFraction(const kiln::Rect& f)
{
    const float uS = textureRect_.origin.x;
    const float vS = textureRect_.origin.y;
    const float du = textureRect_.size.width;
    const float dv = textureRect_.size.height;
    const float fx = f.origin.x;
    const float fy = f.origin.y;
    const float fw = f.size.width;
    const float fh = f.size.height;
    if (!rotated_)
    {
        quad_.bl.texCoords = {uS + du * fx, vS + dv * fy};
        quad_.br.texCoords = {uS + du * (fx + fw), vS + dv * fy};
        quad_.tl.texCoords = {uS + du * fx, vS + dv * (fy + fh)};
        quad_.tr.texCoords = {uS + du * (fx + fw), vS + dv * (fy + fh)};
    }
    else
    {
        // For a rotated frame the tile's y selects u and its x selects v in reverse. With fx =
        // 0.75 and fw = 0.25 the left corners take v at 0.25 of dv and the right corners at 0.
        quad_.bl.texCoords = {uS + du * fy, vS + dv * (1.0f - fx)};
        quad_.br.texCoords = {uS + du * fy, vS + dv * (1.0f - fx - fw)};
        quad_.tl.texCoords = {uS + du * (fy + fh), vS + dv * (1.0f - fx)};
        quad_.tr.texCoords = {uS + du * (fy + fh), vS + dv * (1.0f - fx - fw)};
    }
}

// Uses the texture coordinates of the latest SetFraction, so that call has to come first.
void TileSprite::GridVisitor::AddTile(const kiln::Rect& v)
{
    quad_.bl.vertices = {v.getMinX(), v.getMinY(), 0.0f};
    quad_.br.vertices = {v.getMaxX(), v.getMinY(), 0.0f};
    quad_.tl.vertices = {v.getMinX(), v.getMaxY(), 0.0f};
    quad_.tr.vertices = {v.getMaxX(), v.getMaxY(), 0.0f};
    quads_.push_back(quad_);
}

// ---- Tile sprite ----------------------------------------------------------------------------------------

TileSprite* TileSprite::create()
{
    auto* sprite = new (std::nothrow) TileSprite();
    if (sprite == nullptr)
        return nullptr;
    // The node enters the autorelease pool only after init succeeds, so a failed one can be
    // deleted directly.
    if (!sprite->init())
    {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

TileSprite::~TileSprite() = default;

// Takes over the frame and derives the shader state, blending and colour mode from its texture. An
// earlier setBlendFunc is overwritten, so a custom blend function has to be set after the frame.
void TileSprite::SetSpriteFrame(kiln::SpriteFrame* frame)
{
    kiln::Texture2D* texture = frame != nullptr ? frame->getTexture() : nullptr;
    if (frame != nullptr &&
        setProgramStateByType(kiln::backend::ProgramType::POSITION_TEXTURE_COLOR, texture))
    {
        updateProgramStateTexture(texture);
        // draw writes the projection through this location, so it is looked up in the program
        // state just set.
        mvpLocation_ = getProgramState()->getUniformLocation("u_MVPMatrix");
    }
    frame_.reset(frame);
    dirty_ = true;
    const bool premultiplied = texture != nullptr && texture->hasPremultipliedAlpha();
    // Premultiplied colours already contain their alpha; multiplying by SRC_ALPHA again would
    // darken translucent pixels.
    blendFunc_ = {premultiplied ? kiln::backend::BlendFactor::ONE : kiln::backend::BlendFactor::SRC_ALPHA,
                  kiln::backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    // Also recolours the quads already present, through updateColor.
    setOpacityModifyRGB(premultiplied);
}

void TileSprite::SetTileScale(float x, float y)
{
    tileScale_ = kiln::Vec2(x, y);
    dirty_ = true;
}

void TileSprite::SetTileOffset(float x, float y)
{
    tileOffset_ = kiln::Vec2(x, y);
    dirty_ = true;
}

void TileSprite::setContentSize(const kiln::Size& contentSize)
{
    Node::setContentSize(contentSize);
    dirty_ = true;
}

kiln::Texture2D* TileSprite::getTexture() const
{
    return frame_ != nullptr ? frame_->getTexture() : nullptr;
}

void TileSprite::setTexture(kiln::Texture2D* texture)
{
    if (texture == nullptr)
    {
        SetSpriteFrame(nullptr);
        return;
    }
    const kiln::Size size = texture->getContentSize();
    // The new frame's rectangle uses the texture's content size; UpdateQuads later applies the
    // content scale factor to turn it into pixels.
    SetSpriteFrame(kiln::SpriteFrame::create(texture, kiln::Rect(0.0f, 0.0f, size.width, size.height)));
}

void TileSprite::setOpacityModifyRGB(bool modify)
{
    opacityModifyRGB_ = modify;
    updateColor();
}

// Rewrites the colours of the existing quads without touching their geometry, so a colour change
// needs no rebuild. When opacity modifies RGB, each channel is scaled by alpha in integer
// arithmetic: 200 at alpha 128 becomes 25600 / 255 = 100.
void TileSprite::updateColor()
{
    kiln::Color4B colour = DisplayedColour(*this);
    if (opacityModifyRGB_)
    {
        colour.r = static_cast<std::uint8_t>(colour.r * colour.a / 255);
        colour.g = static_cast<std::uint8_t>(colour.g * colour.a / 255);
        colour.b = static_cast<std::uint8_t>(colour.b * colour.a / 255);
    }
    for (kiln::TexturedQuad& quad : quads_)
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = colour;
}

// Computes the tile's size, origin and step, then the frame's texture rectangle, and lets the grid
// fill quads_ through a GridVisitor. Without a frame it leaves quads_ as it is; draw then stops at
// the null texture.
void TileSprite::UpdateQuads()
{
    dirty_ = false;
    if (frame_ == nullptr)
        return;
    const kiln::Vec2 s = tileScale_;
    const kiln::Vec2 absS(std::abs(s.x), std::abs(s.y));
    const kiln::Size rect = frame_->getRect().size;
    const kiln::Size untrimmed = frame_->getOriginalSize();
    const kiln::Vec2& trim = frame_->getOffset();

    const kiln::Size tileSize(rect.width * absS.x, rect.height * absS.y);
    // The frame's offset is measured between centres, so half the trimmed-away size is added to
    // reach the lower left corner. With an untrimmed width of 40, a trimmed width of 30 and an
    // offset of 2, the margin is 2 + 5 = 7; mirrored at scale -1 it is -2 + 5 = 3, the former
    // right margin.
    const kiln::Vec2 tileOrigin(trim.x * s.x + (untrimmed.width - rect.width) * absS.x / 2.0f + tileOffset_.x,
                                trim.y * s.y + (untrimmed.height - rect.height) * absS.y / 2.0f +
                                    tileOffset_.y);
    // Steps by the untrimmed size, so the transparent margins cut from the frame reappear as gaps
    // between tiles.
    const kiln::Vec2 step(untrimmed.width * absS.x, untrimmed.height * absS.y);
    const Tile::TileGrid grid(kiln::Rect(tileOrigin, tileSize), step, getContentSize());

    // The frame's rectangle in texture coordinates, mirrored by the scale's signs.
    kiln::Rect textureRect;
    // The size checks guard the divisions below; without a usable texture the rectangle keeps its
    // default value.
    if (const kiln::Texture2D* texture = frame_->getTexture();
        texture != nullptr && texture->getPixelWidth() > 0 && texture->getPixelHeight() > 0)
    {
        // Frame rectangles are in points and the texture size is in pixels. At factor 2, a frame
        // at x = 10 and 30 wide in a 256 pixel texture spans u from 20 / 256 to 80 / 256.
        const float f = _director != nullptr ? _director->getContentScaleFactor() : 1.0f;
        const float W = static_cast<float>(texture->getPixelWidth());
        const float H = static_cast<float>(texture->getPixelHeight());
        const kiln::Rect& r = frame_->getRect();
        const bool mirrorX = s.x < 0.0f;
        const bool mirrorY = s.y < 0.0f;
        float uA;
        float uB;
        float vA;
        float vB;
        if (!frame_->isRotated())
        {
            // Along u: left to right; along v: bottom to top.
            uA = f * r.origin.x / W;
            uB = f * (r.origin.x + r.size.width) / W;
            vA = f * (r.origin.y + r.size.height) / H;
            vB = f * r.origin.y / H;
            if (mirrorX)
                std::swap(uA, uB);
            if (mirrorY)
                std::swap(vA, vB);
        }
        else
        {
            // In the sheet the picture's x runs along v (far to near) and its y along u (left to far).
            uA = f * r.origin.x / W;
            // The frame's size is that of the upright picture, so in the sheet its height extends
            // along u and its width along v.
            uB = f * (r.origin.x + r.size.height) / W;
            vA = f * (r.origin.y + r.size.width) / H;
            vB = f * r.origin.y / H;
            // The picture's x lies along v here, so mirroring on x swaps the v pair, not the u
            // pair.
            if (mirrorX)
                std::swap(vA, vB);
            if (mirrorY)
                std::swap(uA, uB);
        }
        // Swapped ends give a negative size, which is how the mirroring reaches the visitor.
        textureRect = kiln::Rect(uA, vA, uB - uA, vB - vA);
    }

    // Widened before multiplying, because the product of two int counts can exceed the int range.
    const std::size_t count =
        static_cast<std::size_t>(grid.GetColumns()) * static_cast<std::size_t>(grid.GetRows());
    if (quads_.capacity() < count)
        quads_.reserve(count);
    quads_.clear();
    GridVisitor visitor(quads_, textureRect, frame_->isRotated(), DisplayedColour(*this));
    grid.Visit(visitor);
    // Premultiplied textures need premultiplied colours on the new quads too.
    if (opacityModifyRGB_)
        updateColor();
}

void TileSprite::visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform, std::uint32_t parentFlags)
{
    // Done before the base visit, so the quads are current when the node is drawn.
    if (dirty_)
        UpdateQuads();
    Node::visit(renderer, parentTransform, parentFlags);
}

void TileSprite::draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags)
{
    kiln::Texture2D* texture = getTexture();
    kiln::backend::ProgramState* state = getProgramState();
    // A cleared frame can leave old quads behind; the null texture is what keeps them from being
    // drawn.
    if (texture == nullptr || texture->getBackendTexture() == nullptr || state == nullptr || quads_.empty())
        return;
    const kiln::Mat4& projection = _director->getMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // This uniform gets the projection alone; the node's own transform is passed with each command
    // below.
    state->setUniform(mvpLocation_, projection.m, sizeof(projection.m));

    const std::size_t perCommand = kiln::QuadCommand::kMaxQuads;
    // Rounds up. If a command held 1000 quads, 2500 quads would need 3499 / 1000 = 3 commands,
    // holding 1000, 1000 and 500.
    const std::size_t needed = (quads_.size() + perCommand - 1) / perCommand;
    // The list grows but does not shrink; commands beyond the needed number simply go unused in
    // this draw. Holding them by unique_ptr keeps their addresses stable as the vector grows,
    // which matters because the renderer is given pointers to them.
    while (commands_.size() < needed)
        commands_.push_back(std::make_unique<kiln::QuadCommand>());
    for (std::size_t i = 0; i < needed; ++i)
    {
        const std::size_t first = i * perCommand;
        // The last command takes what remains, which is at least one quad because needed was
        // rounded up from a non-empty list.
        const auto count = static_cast<std::uint32_t>(std::min(perCommand, quads_.size() - first));
        kiln::QuadCommand& command = *commands_[i];
        command.getPipelineDescriptor().programState = state;
        command.init(_globalZOrder, texture->getBackendTexture(), blendFunc_, quads_.data() + first, count,
                     transform, flags);
        renderer->addCommand(&command);
    }
}

} // namespace QethGames::Kiln

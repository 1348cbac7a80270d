// The sprite's geometry: the texture rectangle turned into vertex positions and texture coordinates,
// stretching to the content size, the nine-slice mesh (16 vertices in a 4 x 4 grid, 54 indices), flips,
// culling and submission, and the part of the batch-node link that lives in the sprite (dirty marks,
// transformed quads, bookkeeping of the children).
//
// Vertices stay in the node's space; the triangles command carries the model-view transform. In batch
// mode the sprite never draws: the batch node asks it for its quad through updateTransform.

#include "engine/2d/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Camera.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/Director.h"
#include "engine/base/Prefetch.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace kiln
{

namespace
{

// An absolute tolerance, not scaled to the operands. It suits normalized rectangles, whose parts
// lie around 0 to 1, and setCenterRect also uses it as its test for a zero size.
constexpr float kRectTolerance = 1.1920929e-7f;
constexpr int kSlice9Vertices = 16;
// Nine cells of two triangles with three indices each: 9 x 2 x 3 = 54. fillSlice9Indices writes
// exactly this many, so the array it fills must be allocated with this constant.
constexpr int kSlice9Indices = 54;

// Clamped below at 0; a NaN (0 / 0) gives 0.
float clampedFactor(float value)
{
    // fmax returns the other operand when one is NaN. std::max(value, 0.0f) would hand the NaN
    // back, and it would spread into every vertex position.
    return std::fmax(value, 0.0f);
}

// Compares part by part. A NaN in either rectangle fails its comparison, so such a rectangle
// counts as different and setCenterRectNormalized goes on to rebuild.
bool sameStoredRect(const Rect& a, const Rect& b)
{
    return std::fabs(a.origin.x - b.origin.x) <= kRectTolerance &&
           std::fabs(a.origin.y - b.origin.y) <= kRectTolerance &&
           std::fabs(a.size.width - b.size.width) <= kRectTolerance &&
           std::fabs(a.size.height - b.size.height) <= kRectTolerance;
}

// For each grid cell (row 0 at the bottom, column 0 at the left) the triangles (v + 4, v, v + 5) and
// (v + 1, v + 5, v) with v = 4 x row + column.
void fillSlice9Indices(unsigned short* indices)
{
    int i = 0;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            // v is the lower left vertex of the cell; v + 1 is its right neighbour and v + 4 the
            // vertex above. Row 1, column 2 gives v = 6 and the triangles (10, 6, 11) and (7, 11,
            // 6). The last cell has v = 10, so the highest index is 15, the last of the 16
            // vertices.
            const auto v = static_cast<unsigned short>(4 * row + column);
            const unsigned short cell[6] = {
                static_cast<unsigned short>(v + 4), v,
                static_cast<unsigned short>(v + 5), static_cast<unsigned short>(v + 1),
                static_cast<unsigned short>(v + 5), v};
            std::copy(cell, cell + 6, indices + i);
            i += 6;
        }
    }
}

// The corner (x, y) under the column-major matrix, z given.
Vec3 transformedCorner(const Mat4& m, float x, float y, float z)
{
    // Elements 12 and 13 are the translation. The matrix adds nothing to z and there is no
    // division by w, so this fits affine 2D transforms only.
    return {m.m[12] + x * m.m[0] + y * m.m[4], m.m[13] + x * m.m[1] + y * m.m[5], z};
}

} // namespace

// ---- Rectangles and stretching --------------------------------------------------------------------------

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    // The rotation flag, both sizes and the rectangle are inputs of the two updates at the end, so
    // those must come last. Node::setContentSize is called by its qualified name because
    // Sprite::setContentSize would rebuild the geometry here from half-changed values.
    _rectRotated = rotated;
    Node::setContentSize(untrimmedSize);
    // Content and original size become equal, which resets any earlier stretch: in QUAD mode the
    // factor is now 1 for a non-zero size.
    _originalContentSize = untrimmedSize;
    setVertexRect(rect);
    updateStretchFactor();
    updatePoly();
}

void Sprite::setContentSize(const Size& contentSize)
{
    // _originalContentSize stays as it was, and the difference between the two sizes is what
    // becomes the stretch. With an original width of 100, a content width of 150 gives a factor of
    // 1.5 in QUAD mode.
    Node::setContentSize(contentSize);
    updateStretchFactor();
    updatePoly();
}

void Sprite::updateStretchFactor()
{
    const Size& content = _contentSize;
    const Size& original = _originalContentSize;
    const Size& size = _rect.size;
    // Only SLICE9 and QUAD compute a factor; in the other modes the last value stays in place.
    if (_renderMode == RenderMode::SLICE9)
    {
        const Rect& c = _centerRectNormalized;
        // The content width less the trimmed margin and the two fixed borders is what the centre
        // has to fill, and dividing by its image width gives the factor. With original 100,
        // rectangle 90, a centre from 1/3 to 2/3 and content 160: (160 - 10 - 30 - 30) / 30 = 3.
        const float x = (content.width - (original.width - size.width) - size.width * c.origin.x -
                         size.width * (1.0f - c.origin.x - c.size.width)) /
                        (size.width * c.size.width);
        const float y = (content.height - (original.height - size.height) - size.height * c.origin.y -
                         size.height * (1.0f - c.origin.y - c.size.height)) /
                        (size.height * c.size.height);
        // A content box smaller than margin and borders makes the quotient negative; the clamp
        // turns that into a centre of zero size instead of a mirrored one.
        _stretchFactor = Vec2(clampedFactor(x), clampedFactor(y));
    }
    else if (_renderMode == RenderMode::QUAD)
    {
        _stretchFactor = Vec2(clampedFactor(content.width / original.width),
                              clampedFactor(content.height / original.height));
    }
}

void Sprite::updatePoly()
{
    switch (_renderMode)
    {
    case RenderMode::QUAD:
    case RenderMode::QUAD_BATCHNODE:
    {
        Rect vertexRect;
        // With stretching on, the image grows with the content box: a rectangle 40 wide at factor
        // 1.5 becomes 60. The origin is 0 because setVertexCoords adds the trim offset.
        if (_stretchEnabled)
        {
            vertexRect =
                Rect(0.0f, 0.0f, _rect.size.width * _stretchFactor.x, _rect.size.height * _stretchFactor.y);
        }
        else
        {
            // Without stretching the image keeps its size and the untrimmed box is centred in the
            // content box. Content 120 and original 100 put the origin at (120 - 100) / 2 = 10.
            vertexRect = Rect((_contentSize.width - _originalContentSize.width) / 2.0f,
                              (_contentSize.height - _originalContentSize.height) / 2.0f, _rect.size.width,
                              _rect.size.height);
        }
        setTextureCoords(_rect, &_quad);
        setVertexCoords(vertexRect, &_quad);
        _polyInfo.setQuad(&_quad);
        break;
    }
    // A polygon mesh is supplied ready made by setPolygonInfo, so a new rectangle or content size
    // leaves its vertices alone.
    case RenderMode::POLYGON:
        break;
    case RenderMode::SLICE9:
        buildSlice9();
        break;
    }
}

// ---- Texture and vertex coordinates ---------------------------------------------------------------------

void Sprite::setTextureCoords(const Rect& rectInPoints, TexturedQuad* quad)
{
    // Coordinates are fractions of the texture's size, so they must be measured against the
    // texture that will be drawn: the atlas's in batch mode, the sprite's own otherwise. With no
    // texture the quad keeps its previous coordinates.
    const Texture2D* texture = _renderMode == RenderMode::QUAD_BATCHNODE
                                   ? (_textureAtlas != nullptr ? _textureAtlas->getTexture() : nullptr)
                                   : _texture.get();
    if (texture == nullptr)
    {
        return;
    }
    // The rectangle comes in points while the texture is measured in pixels. At a scale of 2, x =
    // 32 points is pixel 64, and in a texture 256 pixels wide that gives left = 0.25.
    const float scale = _director->getContentScaleFactor();
    const Rect rect(rectInPoints.origin.x * scale, rectInPoints.origin.y * scale,
                    rectInPoints.size.width * scale, rectInPoints.size.height * scale);
    const auto atlasWidth = static_cast<float>(texture->getPixelWidth());
    const auto atlasHeight = static_cast<float>(texture->getPixelHeight());
    // The rectangle holds the upright size even when the image lies turned in the texture. A
    // rotated 40 x 20 sprite covers 20 pixels across and 40 down at a scale of 1.
    const float across = _rectRotated ? rect.size.height : rect.size.width;
    const float down = _rectRotated ? rect.size.width : rect.size.height;
    float left = rect.origin.x / atlasWidth;
    float right = (rect.origin.x + across) / atlasWidth;
    float top = rect.origin.y / atlasHeight;
    float bottom = (rect.origin.y + down) / atlasHeight;

    if (!_rectRotated)
    {
        if (_flippedX)
        {
            std::swap(left, right);
        }
        if (_flippedY)
        {
            std::swap(top, bottom);
        }
        // Top is the smaller coordinate because texture rows count downwards while vertex y grows
        // upwards, so the lower vertices take bottom.
        quad->bl.texCoords = {left, bottom};
        quad->br.texCoords = {right, bottom};
        quad->tl.texCoords = {left, top};
        quad->tr.texCoords = {right, top};
    }
    else
    {
        // In a rotated image the sprite's horizontal axis runs along the texture's vertical one,
        // so a horizontal flip swaps top and bottom, and a vertical flip swaps left and right.
        if (_flippedX)
        {
            std::swap(top, bottom);
        }
        if (_flippedY)
        {
            std::swap(left, right);
        }
        // Going right on the sprite goes down in the texture, and going up goes right: the image
        // is stored turned a quarter clockwise. buildSlice9 walks its rotated slices by the same
        // mapping.
        quad->bl.texCoords = {left, top};
        quad->br.texCoords = {left, bottom};
        quad->tl.texCoords = {right, top};
        quad->tr.texCoords = {right, bottom};
    }
}

void Sprite::setVertexCoords(const Rect& rect, TexturedQuad* quad)
{
    // The offset says how far the trimmed image's centre lies from the untrimmed centre, so a flip
    // only negates it. With original 100, rectangle 80 and offset 5 the left margin is 5 + 10 =
    // 15; flipped it is -5 + 10 = 5, the former right margin.
    Vec2 relative = _unflippedOffsetPositionFromCenter;
    if (_flippedX)
    {
        relative.x = -relative.x;
    }
    if (_flippedY)
    {
        relative.y = -relative.y;
    }
    _offsetPosition.x = relative.x + (_originalContentSize.width - _rect.size.width) / 2.0f;
    _offsetPosition.y = relative.y + (_originalContentSize.height - _rect.size.height) / 2.0f;

    // In batch mode only the offset is refreshed here. The corners need the transform to the
    // batch, so the dirty mark leaves them to updateTransform, which reads _offsetPosition.
    if (_renderMode == RenderMode::QUAD_BATCHNODE)
    {
        setDirty(true);
        return;
    }
    // A stretched quad scales its trimmed margins with the image. Nine-slice keeps them at their
    // natural size, matching the unscaled margin that updateStretchFactor subtracts.
    if (_renderMode == RenderMode::QUAD)
    {
        _offsetPosition.x *= _stretchFactor.x;
        _offsetPosition.y *= _stretchFactor.y;
    }
    const float x1 = _offsetPosition.x + rect.origin.x;
    const float y1 = _offsetPosition.y + rect.origin.y;
    const float x2 = x1 + rect.size.width;
    const float y2 = y1 + rect.size.height;
    quad->bl.vertices = Vec3(x1, y1, 0.0f);
    quad->br.vertices = Vec3(x2, y1, 0.0f);
    quad->tl.vertices = Vec3(x1, y2, 0.0f);
    quad->tr.vertices = Vec3(x2, y2, 0.0f);
}

// ---- Nine-slice -----------------------------------------------------------------------------------------

void Sprite::buildSlice9()
{
    // Needs _trianglesVertex and _trianglesIndex allocated, which setCenterRectNormalized does on
    // entering SLICE9, and a current _stretchFactor.
    const float x0 = _rect.origin.x;
    const float y0 = _rect.origin.y;
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    const float cx = _centerRectNormalized.origin.x;
    // The stored centre rectangle measures y from the bottom, so cy is the fraction taken by the
    // bottom border.
    const float cy = _centerRectNormalized.origin.y;
    const float cw = _centerRectNormalized.size.width;
    const float ch = _centerRectNormalized.size.height;

    // Image sizes of the slices, by column (left to right) and by row (bottom to top).
    const float widths[3] = {cx * w, cw * w, (1.0f - cx - cw) * w};
    const float heights[3] = {cy * h, ch * h, (1.0f - cy - ch) * h};

    // Sizes in the content box.
    float left = cx * w;
    float right = (1.0f - cx - cw) * w;
    const float centre = cw * w * _stretchFactor.x;
    float bottom = cy * h;
    float top = (1.0f - cy - ch) * h;
    const float middle = ch * h * _stretchFactor.y;
    // When the two borders alone are wider than the box they share it equally, and the clamped
    // factor has already made the centre zero. Borders of 30 and 20 in a box of 40 become 20 and
    // 20.
    if (_contentSize.width < left + right)
    {
        left = right = _contentSize.width / 2.0f;
    }
    if (_contentSize.height < bottom + top)
    {
        bottom = top = _contentSize.height / 2.0f;
    }
    // Indexed by image column, giving where that column lands. With left 10, centre 50 and right
    // 20 the positions are 0, 10 and 60; flipped they are 70, 20 and 0, so each border keeps its
    // width but changes sides.
    const float columnX[3] = {_flippedX ? right + centre : 0.0f, _flippedX ? right : left,
                              _flippedX ? 0.0f : left + centre};
    const float rowY[3] = {_flippedY ? top + middle : 0.0f, _flippedY ? top : bottom,
                           _flippedY ? 0.0f : bottom + middle};
    const float columnWidth[3] = {left, centre, right};
    const float rowHeight[3] = {bottom, middle, top};

    // A copy, so that _quad stays untouched and the vertices stored below take over the colours it
    // holds.
    TexturedQuad working = _quad;
    for (int slice = 0; slice < 9; ++slice)
    {
        const int row = slice / 3;
        const int column = slice % 3;

        Rect textureRect;
        textureRect.size = Size(widths[column], heights[row]);
        if (!_rectRotated)
        {
            float x = x0;
            for (int c = 0; c < column; ++c)
            {
                x += widths[c];
            }
            float y = y0;
            // Rows count from the bottom but texture y from the top, so a row starts below all the
            // rows above it. With heights of 10, 30 and 20 from the bottom up, row 0 starts at y0
            // + 20 + 30.
            for (int r = 2; r > row; --r)
            {
                y += heights[r];
            }
            textureRect.origin = Vec2(x, y);
        }
        else
        {
            // In a rotated image, up on the sprite is +x in the texture and right is +y. Rows
            // therefore add up along x from the bottom, and columns along y.
            float x = x0;
            for (int r = 0; r < row; ++r)
            {
                x += heights[r];
            }
            float y = y0;
            for (int c = 0; c < column; ++c)
            {
                y += widths[c];
            }
            textureRect.origin = Vec2(x, y);
        }
        const Rect vertexRect(columnX[column], rowY[row], columnWidth[column], rowHeight[row]);

        setTextureCoords(textureRect, &working);
        setVertexCoords(vertexRect, &working);

        // The four corner slices carry four vertices each, which makes all 16. The edge and centre
        // cells are spanned by the inner vertices of those corners.
        if (column != 1 && row != 1)
        {
            // A flipped slice is stored in the grid cell where it lands, not the one it came from.
            // Grid positions thus keep their order and the index list needs no change when a flip
            // does.
            const int targetColumn = _flippedX ? 2 - column : column;
            const int targetRow = _flippedY ? 2 - row : row;
            const int target = 3 * targetRow + targetColumn;
            // Integer division turns a cell number of the 3 x 3 layout into its lower left vertex
            // in the 4 x 4 grid: cells 0, 2, 6 and 8 give 0, 2, 8 and 10. The next grid row is 4
            // further on.
            const int k = 4 * target / 3;
            _trianglesVertex[k] = working.bl;
            _trianglesVertex[k + 1] = working.br;
            _trianglesVertex[k + 4] = working.tl;
            _trianglesVertex[k + 5] = working.tr;
        }
    }
    Triangles triangles;
    // The arrays remain owned by the sprite's unique pointers; only bare addresses are passed on,
    // so whoever frees the arrays has to give _polyInfo new geometry.
    triangles.verts = _trianglesVertex.get();
    triangles.indices = _trianglesIndex.get();
    triangles.vertCount = kSlice9Vertices;
    triangles.indexCount = kSlice9Indices;
    _polyInfo.setTriangles(triangles);
}

void Sprite::setCenterRectNormalized(const Rect& rect)
{
    // A batched or polygon sprite has no nine-slice form, so the call is ignored rather than
    // remembered for later.
    if (_renderMode != RenderMode::QUAD && _renderMode != RenderMode::SLICE9)
    {
        return;
    }
    // Callers measure y from the top, the stored form from the bottom. y = 0.1 with height 0.6 is
    // stored as 1 - 0.1 - 0.6 = 0.3, and getCenterRectNormalized applies the same formula to get
    // 0.1 back.
    const Rect stored(rect.origin.x, 1.0f - rect.origin.y - rect.size.height, rect.size.width,
                      rect.size.height);
    if (sameStoredRect(stored, _centerRectNormalized))
    {
        return;
    }
    _centerRectNormalized = stored;
    // A centre that covers the whole image leaves no borders, so the sprite returns to a plain
    // quad. _polyInfo was last set from the arrays released here, which is why updatePoly has to
    // follow before any draw.
    if (sameStoredRect(stored, Rect(0.0f, 0.0f, 1.0f, 1.0f)))
    {
        _renderMode = RenderMode::QUAD;
        _trianglesVertex.reset();
        _trianglesIndex.reset();
    }
    else if (_renderMode != RenderMode::SLICE9)
    {
        _renderMode = RenderMode::SLICE9;
        _trianglesVertex = std::make_unique<TexturedVertex[]>(kSlice9Vertices);
        _trianglesIndex = std::make_unique<unsigned short[]>(kSlice9Indices);
        fillSlice9Indices(_trianglesIndex.get());
    }
    updateStretchFactor();
    updatePoly();
    updateColor();
}

Rect Sprite::getCenterRectNormalized() const
{
    const Rect& c = _centerRectNormalized;
    return {c.origin.x, 1.0f - c.origin.y - c.size.height, c.size.width, c.size.height};
}

void Sprite::setCenterRect(const Rect& rect)
{
    if (_renderMode != RenderMode::QUAD && _renderMode != RenderMode::SLICE9)
    {
        return;
    }
    // Without an untrimmed size there is nothing to express the centre as a fraction of. The call
    // is dropped only if both dimensions are zero.
    if (std::fabs(_originalContentSize.width) <= kRectTolerance &&
        std::fabs(_originalContentSize.height) <= kRectTolerance)
    {
        return;
    }
    // Fractions are taken of the trimmed rectangle, not of the content size: a centre at (10, 10)
    // of 20 x 20 in a 40 x 40 image becomes (0.25, 0.25, 0.5, 0.5).
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    setCenterRectNormalized(
        Rect(rect.origin.x / w, rect.origin.y / h, rect.size.width / w, rect.size.height / h));
}

Rect Sprite::getCenterRect() const
{
    const Rect normalized = getCenterRectNormalized();
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    return {normalized.origin.x * w, normalized.origin.y * h, normalized.size.width * w,
            normalized.size.height * h};
}

void Sprite::setStretchEnabled(bool enabled)
{
    if (_stretchEnabled == enabled)
    {
        return;
    }
    _stretchEnabled = enabled;
    if (!enabled)
    {
        // Nine-slice is a form of stretching, so turning stretching off drops the borders as well.
        // This call returns early if the centre is already full, so the two updates below are
        // still needed.
        setCenterRectNormalized(Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }
    updateStretchFactor();
    updatePoly();
}

void Sprite::setPolygonInfo(const PolygonInfo& info)
{
    _polyInfo = info;
    // The mode change keeps updatePoly from replacing the mesh with a quad on the next resize.
    _renderMode = RenderMode::POLYGON;
}

// ---- Flipping -------------------------------------------------------------------------------------------

void Sprite::setFlippedX(bool flippedX)
{
    // The test for a real change matters for polygons: flipX mirrors their vertices in place, so
    // running it twice would undo the flip.
    if (_flippedX != flippedX)
    {
        _flippedX = flippedX;
        flipX();
    }
}

void Sprite::setFlippedY(bool flippedY)
{
    const bool renderTarget = _texture && _texture->isRenderTarget();
    // A render target's image is treated as upside down, so the request is inverted for it: false
    // on a render target stores true. The texture set at the moment of the call decides.
    const bool effective = flippedY != renderTarget;
    if (_flippedY != effective)
    {
        _flippedY = effective;
        flipY();
    }
}

void Sprite::flipX()
{
    if (_renderMode == RenderMode::QUAD_BATCHNODE)
    {
        // updateTransform rewrites the texture coordinates from the flip flags, so the mark is
        // enough.
        setDirty(true);
    }
    else if (_renderMode == RenderMode::POLYGON)
    {
        TexturedVertex* vertices = _polyInfo.triangles.verts;
        for (std::uint32_t i = 0; vertices != nullptr && i < _polyInfo.triangles.vertCount; ++i)
        {
            // Mirrors about the middle of the content box: at width 100, x = 20 moves to 80.
            // Texture coordinates travel with their vertices, so the picture is mirrored too.
            vertices[i].vertices.x = _contentSize.width - vertices[i].vertices.x;
        }
    }
    else
    {
        updatePoly();
    }
}

void Sprite::flipY()
{
    if (_renderMode == RenderMode::QUAD_BATCHNODE)
    {
        setDirty(true);
    }
    else if (_renderMode == RenderMode::POLYGON)
    {
        TexturedVertex* vertices = _polyInfo.triangles.verts;
        for (std::uint32_t i = 0; vertices != nullptr && i < _polyInfo.triangles.vertCount; ++i)
        {
            vertices[i].vertices.y = _contentSize.height - vertices[i].vertices.y;
        }
    }
    else
    {
        // Quad and nine-slice geometry is rebuilt from the flags, so nothing accumulates over
        // repeated flips.
        updatePoly();
    }
}

// ---- Drawing --------------------------------------------------------------------------------------------

void Sprite::prefetchForVisit() const
{
    Node::prefetchForVisit();
    // The command a draw fills, in its pool, asked for to be written: the sprite's own members came with
    // the node's lines.
    const auto* command = reinterpret_cast<const char*>(&_trianglesCommand);
    // One hint for every 64 bytes, starting at the command's first byte. No data changes, so the
    // method can stay const.
    for (std::size_t offset = 0; offset < sizeof(TrianglesCommand); offset += 64)
        prefetchForWrite(command + offset);
}

void Sprite::writeProjection()
{
    backend::ProgramState* state = _trianglesCommand.getPipelineDescriptor().programState;
    if (state != nullptr && _mvpMatrixLocation.isValid())
    {
        // Most draws find the state holding this projection already: the director's version says so
        // without reading the matrix.
        const std::uint64_t version = _director->getProjectionVersion();
        // Version 0 never counts as a match, so with it the matrix is written on every draw.
        if (version != 0 && state->getProjectionVersion() == version)
            return;
        const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        state->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));
        // Recorded after the matrix is written, so the version kept in the state describes the
        // uniform it holds.
        state->setProjectionVersion(version);
    }
}

// Flattened, as the node's visit is: the projection, the culling and the command are inline.
[[gnu::flatten]] void Sprite::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    if (!_texture || _texture->getBackendTexture() == nullptr)
    {
        return;
    }
    writeProjection();

    Camera* visiting = Camera::getVisitingCamera();
    // With no visiting camera there is nothing to cull against, and the sprite counts as visible.
    if (visiting == nullptr)
    {
        _insideBounds = true;
    }
    else if ((flags & FLAGS_TRANSFORM_DIRTY) != 0 || visiting != Camera::getDefaultCamera() ||
             visiting->isViewProjectionUpdated())
    {
        // Tested again only when the transform or the view changed; otherwise the result of an
        // earlier draw is reused. A camera other than the default one forces a test every time,
        // because the single stored flag cannot hold an answer per camera.
        _insideBounds = renderer->checkVisibility(transform, _contentSize);
    }
    if (!_insideBounds)
    {
        return;
    }
    // The command is a member that is refilled on every draw and queued by address, so no
    // allocation is needed here.
    _trianglesCommand.init(_globalZOrder, _texture->getBackendTexture(), _blendFunc, _polyInfo.triangles,
                           transform, flags);
    renderer->addCommand(&_trianglesCommand);
}

// ---- Batch-node link ------------------------------------------------------------------------------------

void Sprite::setBatchNode(SpriteBatchNode* batchNode)
{
    _batchNode = batchNode;
    if (batchNode != nullptr)
    {
        _renderMode = RenderMode::QUAD_BATCHNODE;
        // A placeholder until updateTransform computes the real matrix. _atlasIndex is not
        // assigned on this path.
        _transformToBatch = Mat4::IDENTITY;
        _textureAtlas = batchNode->getTextureAtlas();
        return;
    }
    // On leaving, batched and polygon sprites both become plain quads; only nine-slice keeps its
    // mode.
    if (_renderMode != RenderMode::SLICE9)
    {
        _renderMode = RenderMode::QUAD;
    }
    _atlasIndex = -1;
    _textureAtlas = nullptr;
    _recursiveDirty = false;
    setDirty(false);
    // While batched, the quad's corners were in the batch's space. They are put back into the
    // node's own space, which draw expects.
    const float x1 = _offsetPosition.x;
    const float y1 = _offsetPosition.y;
    const float x2 = x1 + _rect.size.width;
    const float y2 = y1 + _rect.size.height;
    _quad.bl.vertices = Vec3(x1, y1, 0.0f);
    _quad.br.vertices = Vec3(x2, y1, 0.0f);
    _quad.tl.vertices = Vec3(x1, y2, 0.0f);
    _quad.tr.vertices = Vec3(x2, y2, 0.0f);
}

void Sprite::updateTransform()
{
    if (isDirty())
    {
        // Null when the parent is not a sprite; such a parent is handled like the batch node
        // itself below.
        auto* parentSprite = dynamic_cast<Sprite*>(_parent);
        const bool parentIsBatch = _parent == nullptr || _parent == static_cast<Node*>(_batchNode);
        // A hidden sprite keeps its slot in the atlas, but all four corners fall on one point and
        // cover no area. _shouldBeHidden hands this down to child sprites, so a parent must be
        // updated before its children.
        if (!_visible || (!parentIsBatch && parentSprite != nullptr && parentSprite->_shouldBeHidden))
        {
            _quad.bl.vertices = _quad.br.vertices = _quad.tl.vertices = _quad.tr.vertices =
                Vec3(0.0f, 0.0f, 0.0f);
            _shouldBeHidden = true;
        }
        else
        {
            _shouldBeHidden = false;
            if (parentIsBatch || parentSprite == nullptr)
            {
                _transformToBatch = getNodeToParentTransform();
            }
            else
            {
                // Parent on the left: a corner passes through the sprite's own transform first,
                // then through the parent's. The parent's matrix must already be current.
                _transformToBatch = parentSprite->_transformToBatch * getNodeToParentTransform();
            }
            const Mat4& m = _transformToBatch;
            const float x1 = _offsetPosition.x;
            const float y1 = _offsetPosition.y;
            const float x2 = x1 + _rect.size.width;
            const float y2 = y1 + _rect.size.height;
            _quad.bl.vertices = transformedCorner(m, x1, y1, _positionZ);
            _quad.br.vertices = transformedCorner(m, x2, y1, _positionZ);
            _quad.tl.vertices = transformedCorner(m, x1, y2, _positionZ);
            _quad.tr.vertices = transformedCorner(m, x2, y2, _positionZ);
            // Texture coordinates are derived again because a flip in batch mode only leaves a
            // dirty mark.
            setTextureCoords(_rect);
        }
        if (_textureAtlas != nullptr)
        {
            // Runs for hidden sprites too, otherwise the atlas would go on holding the last
            // visible quad.
            _textureAtlas->updateQuad(_quad, _atlasIndex);
        }
        _recursiveDirty = false;
        setDirty(false);
    }
    Node::updateTransform();
}

void Sprite::markDirtyRecursively()
{
    // A sprite already marked has marked its subtree, so several setters in a row cost a single
    // walk. The mark stays until updateTransform or setBatchNode clears it.
    if (_recursiveDirty)
    {
        return;
    }
    _recursiveDirty = true;
    setDirty(true);
    if (!_children.empty())
    {
        // Child sprites build their batch matrix from this one, so a moved parent makes their
        // quads stale as well.
        setDirtyRecursively(true);
    }
}

void Sprite::setDirtyRecursively(bool value)
{
    _recursiveDirty = value;
    setDirty(value);
    for (Node* child : _children)
    {
        // A child that is not a sprite is passed over, and the walk does not continue beneath it.
        if (auto* sprite = dynamic_cast<Sprite*>(child))
        {
            sprite->setDirtyRecursively(true);
        }
    }
}

void Sprite::setReorderChildDirtyRecursively()
{
    if (_reorderChildDirty)
    {
        return;
    }
    // Set before the walk upwards, so the recursive calls stop at ancestors already marked. The
    // ancestors need the mark because sortAllChildren returns at a clean level and would never
    // reach a changed one below it.
    _reorderChildDirty = true;
    for (Node* node = _parent; node != nullptr && node != static_cast<Node*>(_batchNode);
         node = node->getParent())
    {
        if (auto* sprite = dynamic_cast<Sprite*>(node))
        {
            sprite->setReorderChildDirtyRecursively();
        }
    }
}

// ---- Node setters with the batch's dirty mark -----------------------------------------------------------

void Sprite::setScaleX(float scaleX)
{
    // This setter and those below store the value in Node first and then mark the subtree, because
    // the value enters the quad that updateTransform computes.
    Node::setScaleX(scaleX);
    markDirtyRecursively();
}

void Sprite::setScaleY(float scaleY)
{
    Node::setScaleY(scaleY);
    markDirtyRecursively();
}

void Sprite::setScale(float scale)
{
    Node::setScale(scale);
    markDirtyRecursively();
}

void Sprite::setScale(float scaleX, float scaleY)
{
    Node::setScale(scaleX, scaleY);
    markDirtyRecursively();
}

void Sprite::setPosition(const Vec2& position)
{
    Node::setPosition(position);
    markDirtyRecursively();
}

void Sprite::setPosition(float x, float y)
{
    Node::setPosition(x, y);
    markDirtyRecursively();
}

void Sprite::setPositionZ(float z)
{
    // The z value goes directly into the batched corners and not through the matrix, so it needs
    // the mark as well.
    Node::setPositionZ(z);
    markDirtyRecursively();
}

void Sprite::setSkewX(float skewX)
{
    Node::setSkewX(skewX);
    markDirtyRecursively();
}

void Sprite::setSkewY(float skewY)
{
    Node::setSkewY(skewY);
    markDirtyRecursively();
}

void Sprite::setAnchorPoint(const Vec2& anchorPoint)
{
    Node::setAnchorPoint(anchorPoint);
    markDirtyRecursively();
}

void Sprite::setVisible(bool visible)
{
    // Visibility changes the quad itself, since updateTransform collapses hidden sprites, and it
    // reaches child sprites through the same mark.
    Node::setVisible(visible);
    markDirtyRecursively();
}

void Sprite::setRotation(float rotation)
{
    Node::setRotation(rotation);
    markDirtyRecursively();
}

void Sprite::setRotationSkewX(float rotationX)
{
    Node::setRotationSkewX(rotationX);
    markDirtyRecursively();
}

void Sprite::setRotationSkewY(float rotationY)
{
    Node::setRotationSkewY(rotationY);
    markDirtyRecursively();
}

// ---- Children in batch mode -----------------------------------------------------------------------------

void Sprite::addChildToBatch(Node* child)
{
    if (_renderMode != RenderMode::QUAD_BATCHNODE || _batchNode == nullptr)
    {
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(child))
    {
        _batchNode->appendChild(sprite);
    }
    if (!_reorderChildDirty)
    {
        setReorderChildDirtyRecursively();
    }
}

void Sprite::addChild(Node* child)
{
    if (child != nullptr)
    {
        // Passes the child's present name on, so adding it without naming one does not rename it.
        addChild(child, child->getLocalZOrder(), child->getName());
    }
}

void Sprite::addChild(Node* child, int localZOrder)
{
    if (child != nullptr)
    {
        addChild(child, localZOrder, child->getName());
    }
}

void Sprite::addChild(Node* child, int localZOrder, int tag)
{
    // Checked before the batch is touched, so a refused child leaves no entry behind in it.
    if (child == nullptr || !canAddChild(child))
    {
        return;
    }
    addChildToBatch(child);
    Node::addChild(child, localZOrder, tag);
}

void Sprite::addChild(Node* child, int localZOrder, std::string_view name)
{
    if (child == nullptr || !canAddChild(child))
    {
        return;
    }
    const std::string ownName(name); // the child's own name may be the view
    addChildToBatch(child);
    Node::addChild(child, localZOrder, ownName);
}

void Sprite::removeChild(Node* child, bool cleanup)
{
    if (_renderMode == RenderMode::QUAD_BATCHNODE && _batchNode != nullptr)
    {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
        {
            // Taken out of the atlas first, while the child is still attached to this sprite.
            _batchNode->removeSpriteFromAtlas(sprite);
        }
    }
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup)
{
    if (_renderMode == RenderMode::QUAD_BATCHNODE && _batchNode != nullptr)
    {
        // Walks a copy, so the loop holds even if removing a sprite changes _children.
        const Vector<Node*> children = _children;
        for (Node* child : children)
        {
            if (auto* sprite = dynamic_cast<Sprite*>(child))
            {
                _batchNode->removeSpriteFromAtlas(sprite);
            }
        }
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::reorderChild(Node* child, int localZOrder)
{
    // Only the first reorder since the last sort informs the batch; with the mark already set,
    // further ones just change the order in Node.
    if (_renderMode == RenderMode::QUAD_BATCHNODE && _batchNode != nullptr && !_reorderChildDirty)
    {
        setReorderChildDirtyRecursively();
        _batchNode->reorderBatch(true);
    }
    Node::reorderChild(child, localZOrder);
}

void Sprite::sortAllChildren()
{
    if (!_reorderChildDirty)
    {
        return;
    }
    Node::sortAllChildren();
    if (_renderMode == RenderMode::QUAD_BATCHNODE)
    {
        // In batch mode the whole subtree is sorted in one go, parents before children. Otherwise
        // the call stays at this level.
        for (Node* child : _children)
        {
            child->sortAllChildren();
        }
    }
}

} // namespace kiln

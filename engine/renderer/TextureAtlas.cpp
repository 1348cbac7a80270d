/*
 * Keeps an array of textured quads and a matching index array, sized together by one capacity. The
 * index pattern depends only on that capacity, so it is rewritten when the capacity is set, while
 * edits touch the quads, the count in use and the dirty flag. A new atlas has capacity 0, so init
 * or resizeCapacity must make room before a quad can be stored. The count in use stays at or below
 * the capacity, and the range checks rely on that.
 */
#include "engine/renderer/TextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Texture2D.h"

namespace
{
constexpr kiln::Logger logger{"TEXTURE"};
} // namespace

namespace kiln
{

TextureAtlas::~TextureAtlas() = default;

bool TextureAtlas::init(Texture2D* texture, std::size_t capacity)
{
    KILN_CHECK_RETURN(capacity <= kMaxCapacity, false, logger,
                      "TextureAtlas::init refused: capacity {} above {} quads (16-bit indices)", capacity,
                      kMaxCapacity);
    _totalQuads = 0;
    _capacity = capacity;
    _texture = RefPtr<Texture2D>(texture);
    try
    {
        _quads.assign(capacity, TexturedQuad{});
        _indices.assign(capacity * 6, 0);
    }
    catch (const std::bad_alloc&)
    {
        // Either assign may throw, perhaps after the other array was sized, so both are dropped
        // and the capacity returns to 0 with them.
        _quads = {};
        _indices = {};
        _capacity = 0;
        _texture = nullptr;
        logger.error("TextureAtlas::init failed: no memory for {} quads", capacity);
        return false;
    }
    writeIndexPattern();
    _dirty = true;
    return true;
}

void TextureAtlas::setTexture(Texture2D* texture)
{
    _texture = RefPtr<Texture2D>(texture);
}

TexturedQuad* TextureAtlas::getQuads()
{
    _dirty = true;
    return _quads.data();
}

void TextureAtlas::writeIndexPattern()
{
    // Quad 2 has first = 8 and fills indices 12 to 17 with 8, 9, 10, 11, 10, 9. The last quad
    // allowed, 16383, uses 65532 to 65535, so the casts lose nothing.
    for (std::size_t quad = 0; quad < _capacity; ++quad)
    {
        const auto first = static_cast<std::uint16_t>(quad * 4);
        std::uint16_t* indices = &_indices[quad * 6];
        indices[0] = first;
        indices[1] = static_cast<std::uint16_t>(first + 1);
        indices[2] = static_cast<std::uint16_t>(first + 2);
        indices[3] = static_cast<std::uint16_t>(first + 3);
        indices[4] = static_cast<std::uint16_t>(first + 2);
        indices[5] = static_cast<std::uint16_t>(first + 1);
    }
}

// ---- Quads ----------------------------------------------------------------------------------------------

void TextureAtlas::updateQuad(const TexturedQuad& quad, std::size_t index)
{
    KILN_CHECK_RETURN(index < _capacity, , logger,
                      "TextureAtlas::updateQuad refused: index {} of capacity {}", index, _capacity);
    _totalQuads = std::max(_totalQuads, index + 1);
    _quads[index] = quad;
    _dirty = true;
}

void TextureAtlas::insertQuad(const TexturedQuad& quad, std::size_t index)
{
    KILN_CHECK_RETURN(index <= _totalQuads && _totalQuads < _capacity, , logger,
                      "TextureAtlas::insertQuad refused: index {} with {} of {} quads in use", index,
                      _totalQuads, _capacity);
    // With 5 quads in use, an insert at 2 moves quads 2 to 4 up to 3 to 5; the ranges overlap,
    // hence memmove.
    if (index != _totalQuads)
        std::memmove(&_quads[index + 1], &_quads[index], (_totalQuads - index) * sizeof(TexturedQuad));
    ++_totalQuads;
    _quads[index] = quad;
    _dirty = true;
}

void TextureAtlas::removeQuad(std::size_t index)
{
    KILN_CHECK_RETURN(index < _totalQuads, , logger, "TextureAtlas::removeQuad refused: index {} of {} quads",
                      index, _totalQuads);
    const std::size_t after = _totalQuads - index - 1;
    // Without this test, removing the last quad of a full atlas would index one past the end of
    // the array.
    if (after > 0)
        std::memmove(&_quads[index], &_quads[index + 1], after * sizeof(TexturedQuad));
    --_totalQuads;
    _dirty = true;
}

void TextureAtlas::growTotalQuads(std::size_t amount)
{
    // Compared by subtraction, which cannot wrap as the total is at most the capacity; a sum with
    // a huge amount could.
    KILN_CHECK_RETURN(amount <= _capacity - _totalQuads, , logger,
                      "TextureAtlas::growTotalQuads refused: {} more than {} of {} quads", amount,
                      _totalQuads, _capacity);
    _totalQuads += amount;
}

bool TextureAtlas::resizeCapacity(std::size_t capacity)
{
    if (capacity == _capacity)
        return true;
    KILN_CHECK_RETURN(capacity <= kMaxCapacity, false, logger,
                      "TextureAtlas::resizeCapacity refused: capacity {} above {} quads (16-bit indices)",
                      capacity, kMaxCapacity);
    _totalQuads = std::min(_totalQuads, capacity);
    _capacity = capacity;
    try
    {
        // The vectors may reallocate here, so pointers taken earlier from getQuads or getIndices
        // must be fetched again.
        _quads.resize(capacity, TexturedQuad{});
        _indices.resize(capacity * 6, 0);
    }
    catch (const std::bad_alloc&)
    {
        _quads = {};
        _indices = {};
        _totalQuads = 0;
        _capacity = 0;
        logger.error("TextureAtlas::resizeCapacity failed: no memory for {} quads", capacity);
        return false;
    }
    writeIndexPattern();
    _dirty = true;
    return true;
}

std::string TextureAtlas::getDescription() const
{
    return StringUtils::format("<TextureAtlas | totalQuads = %d>", static_cast<int>(_totalQuads));
}

} // namespace kiln

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/Texture2D.h"

namespace kiln
{

class Texture2D;

// A growable array of quads over one texture, with the 16-bit indices that draw them as triangles: quad q
// owns indices 6q to 6q + 5, of values 4q, 4q + 1, 4q + 2, 4q + 3, 4q + 2, 4q + 1. The dirty flag tells
// the owner that quad data changed. Main thread only.
//
// Capacities stay at or below kMaxCapacity, where the last index still fits 16 bits. Indices outside the
// quads in use (or the capacity, for updateQuad) are refused with a log line and change nothing.
class TextureAtlas : public Ref
{
public:
    static constexpr std::size_t kMaxCapacity = 16384;

    TextureAtlas() = default;
    ~TextureAtlas() override;
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Zeroed quads and the index pattern for `capacity` quads, no quad in use. False (an empty atlas
    // without texture) when the capacity is above kMaxCapacity or the arrays cannot be allocated.
    [[nodiscard]] bool init(Texture2D* texture, std::size_t capacity);

    std::size_t getTotalQuads() const { return _totalQuads; }
    std::size_t getCapacity() const { return _capacity; }
    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture);

    // The quads, `getCapacity()` of them; marks the atlas dirty, as the caller may write through them.
    TexturedQuad* getQuads();
    // The index array, 6 per quad of capacity.
    const std::uint16_t* getIndices() const { return _indices.data(); }
    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }

    // Copies the quad to the index (below the capacity); the total becomes at least index + 1.
    void updateQuad(const TexturedQuad& quad, std::size_t index);
    // Moves the quads from the index (at most the total) up by one and copies the quad there; needs room.
    void insertQuad(const TexturedQuad& quad, std::size_t index);
    // Moves the quads after the index (below the total) down by one.
    void removeQuad(std::size_t index);
    // No quad in use; the dirty flag stays as it is.
    void removeAllQuads() { _totalQuads = 0; }
    // Counts `amount` more quads in use (up to the capacity).
    void growTotalQuads(std::size_t amount);
    // Keeps the first min(total, n) quads, zeroes new room and rewrites the index pattern. A capacity
    // above kMaxCapacity is refused and changes nothing; an allocation failure leaves an empty atlas.
    [[nodiscard]] bool resizeCapacity(std::size_t capacity);

    virtual std::string getDescription() const;

private:
    void writeIndexPattern();

    std::vector<std::uint16_t> _indices;
    bool _dirty = false;
    std::size_t _totalQuads = 0;
    std::size_t _capacity = 0;
    RefPtr<Texture2D> _texture;
    std::vector<TexturedQuad> _quads;
};

} // namespace kiln

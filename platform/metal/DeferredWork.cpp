#include "platform/metal/DeferredWork.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/metal/Recording.h"

namespace platform::metal
{

// ---- The digest ---------------------------------------------------------------------------------------

class DeferredWork::Hash
{
public:
    Hash() { XXH3_128bits_reset(&_state); }

    // Small pieces gather in a buffer that goes to the hash whole (the digest of the bytes in any chunks is
    // the same): a call of the hash for every few bytes costs more than hashing them.
    void bytes(const void* data, std::size_t size)
    {
        if (size == 0)
            return;
        if (_pendingSize + size > _pending.size())
        {
            flush();
            if (size > _pending.size())
            {
                XXH3_128bits_update(&_state, data, size);
                return;
            }
        }
        std::memcpy(_pending.data() + _pendingSize, data, size);
        _pendingSize += size;
    }
    template <typename T> void value(const T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof(v));
    }
    template <typename T> void object(const std::shared_ptr<T>& held) { value(held ? held->id() : 0); }

    // A texture as the frame sees it (see the header).
    void texture(const Texture* texture)
    {
        if (texture == nullptr)
        {
            value(std::uint8_t{0});
            return;
        }
        if (texture->drawableLayer() != nullptr)
        {
            value(std::uint8_t{1});
            value(reinterpret_cast<std::uintptr_t>(texture->drawableLayer()));
            value(texture->width());
            value(texture->height());
            return;
        }
        const auto defined =
            std::find_if(_defined.begin(), _defined.end(),
                         [texture](const auto& entry) { return entry.first == texture->id(); });
        value(static_cast<std::uint8_t>(defined != _defined.end() ? 2 : 3));
        value(texture->id());
        value(defined != _defined.end() ? defined->second : texture->contentVersion());
    }

    void pass(const RenderPassDescriptor& descriptor)
    {
        ++_passes;
        value(RecordKind::BEGIN_RENDER_PASS);
        const auto attachment = [this](const std::shared_ptr<Texture>& target, std::size_t level,
                                       LoadAction load, StoreAction store)
        {
            // What a pass clears or ignores counts by its identity only.
            if (load == LoadAction::Load || !target || target->drawableLayer() != nullptr)
                texture(target.get());
            else
                value(target->id());
            value(level);
            value(load);
            value(store);
        };
        for (const RenderPassColorAttachmentDescriptor& color : descriptor.colorAttachments)
        {
            attachment(color.texture, color.level, color.loadAction, color.storeAction);
            if (color.texture && color.loadAction == LoadAction::Clear)
                value(color.clearColor);
        }
        const RenderPassDepthAttachmentDescriptor& depth = descriptor.depthAttachment;
        const RenderPassStencilAttachmentDescriptor& stencil = descriptor.stencilAttachment;
        attachment(depth.texture, depth.level, depth.loadAction, depth.storeAction);
        value(depth.clearDepth);
        attachment(stencil.texture, stencil.level, stencil.loadAction, stencil.storeAction);
        value(stencil.clearStencil);

        // What the pass draws over a texture it does not load is this pass's result from now on.
        const auto defines = [this](const std::shared_ptr<Texture>& target, LoadAction load)
        {
            if (!target || load == LoadAction::Load || target->drawableLayer() != nullptr)
                return;
            const auto found = std::find_if(_defined.begin(), _defined.end(),
                                            [&](const auto& entry) { return entry.first == target->id(); });
            if (found != _defined.end())
                found->second = _passes;
            else
                _defined.emplace_back(target->id(), _passes);
        };
        for (const RenderPassColorAttachmentDescriptor& color : descriptor.colorAttachments)
            defines(color.texture, color.loadAction);
        if (depth.texture != stencil.texture || stencil.loadAction != LoadAction::Load)
            defines(depth.texture, depth.loadAction);
        if (depth.texture != stencil.texture || depth.loadAction != LoadAction::Load)
            defines(stencil.texture, stencil.loadAction);
    }

    FrameDigest digest() const
    {
        flush();
        const XXH128_hash_t hash = XXH3_128bits_digest(&_state);
        return {hash.low64, hash.high64};
    }

private:
    void flush() const
    {
        if (_pendingSize > 0)
            XXH3_128bits_update(&_state, _pending.data(), _pendingSize);
        _pendingSize = 0;
    }

    mutable XXH3_state_t _state;
    mutable std::array<std::uint8_t, 1024> _pending;
    mutable std::size_t _pendingSize = 0;
    std::size_t _passes = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> _defined; // texture id, the pass that cleared it
};

// ---- What is held -------------------------------------------------------------------------------------

// One encoder call. `object` holds what it binds; `values` its numbers; `bytes` its byte arguments or the
// bytes of a viewport or scissor rectangle.
struct DeferredWork::Call
{
    RecordKind kind = RecordKind::END_ENCODING;
    std::size_t index = 0;
    std::shared_ptr<void> object;
    std::shared_ptr<void> other; // a copy's destination
    std::array<std::size_t, 5> values{};
    std::vector<std::uint8_t> bytes;
    // A draw into a drawable: the pixels it may touch (its items'); none known otherwise.
    std::optional<ScissorRect> pixels;
    // Those of each of its items, when it has more than one: the box of them all may reach where none does.
    std::vector<ScissorRect> piecePixels;
    // And those it writes whatever lay under them, when it said it covers a box (addCoveredBox).
    std::optional<ScissorRect> covers;
    bool writesPlanes = false; // a draw that may write depth or stencil
};

// Kept from frame to frame: its first `count` calls are this frame's, the rest storage for the next.
struct DeferredWork::Encoding
{
    bool blit = false;
    RenderPassDescriptor pass;
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<Call> calls;
    std::size_t count = 0;

    // The next call, empty (its bytes keep their storage).
    Call& add()
    {
        if (count == calls.size())
            calls.emplace_back();
        Call& call = calls[count++];
        call.kind = RecordKind::END_ENCODING;
        call.index = 0;
        call.object.reset();
        call.other.reset();
        call.values = {};
        call.bytes.clear();
        call.pixels.reset();
        call.piecePixels.clear();
        call.covers.reset();
        call.writesPlanes = false;
        return call;
    }
    std::span<const Call> used() const { return {calls.data(), count}; }
    // Lets go of what this frame's calls and pass held.
    void forget()
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            calls[i].object.reset();
            calls[i].other.reset();
        }
        count = 0;
        pass = {};
    }
};

namespace
{

struct CopyPlaces
{
    Origin from;
    Size size;
    Origin to;
};

template <typename T> void putBytes(std::vector<std::uint8_t>& bytes, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.assign(first, first + sizeof(T));
}

template <typename T> T valueOf(const std::vector<std::uint8_t>& bytes)
{
    T value{};
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof(T)));
    return value;
}

// The lowest and highest index of an indexed draw (restart indices skipped); {0, 0} when none.
std::pair<std::size_t, std::size_t> indexRange(const std::uint8_t* indices, std::size_t count, IndexType type)
{
    std::size_t lowest = SIZE_MAX;
    std::size_t highest = 0;
    const auto take = [&](std::size_t index)
    {
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    };
    if (type == IndexType::UInt16)
    {
        const auto* values = reinterpret_cast<const std::uint16_t*>(indices);
        for (std::size_t i = 0; i < count; ++i)
        {
            if (values[i] != 0xFFFF)
                take(values[i]);
        }
    }
    else
    {
        const auto* values = reinterpret_cast<const std::uint32_t*>(indices);
        for (std::size_t i = 0; i < count; ++i)
        {
            if (values[i] != 0xFFFFFFFF)
                take(values[i]);
        }
    }
    return lowest <= highest ? std::pair{lowest, highest} : std::pair<std::size_t, std::size_t>{0, 0};
}

void recordEnd(DeferredWork::Encoding& encoding, DeferredWork::Hash& hash)
{
    hash.value(RecordKind::END_ENCODING);
    encoding.add().kind = RecordKind::END_ENCODING;
}

} // namespace

// ---- Recording encoders -------------------------------------------------------------------------------

template <typename T> void keyValue(XXH3_state_t& key, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    XXH3_64bits_update(&key, &value, sizeof(value));
}

constexpr double kFar = 1e6;

// A box in clip space on the attachment, in pixels from its top left: left, right, top, bottom (the last
// two swapped for a viewport turned over). None when an edge is not finite.
std::optional<std::array<double, 4>> edgesOf(const std::array<float, 4>& box, const Viewport& viewport)
{
    if (!std::all_of(box.begin(), box.end(), [](float v) { return v > -kFar && v < kFar; }))
        return std::nullopt;
    return std::array<double, 4>{viewport.originX + (box[0] + 1.0) / 2.0 * viewport.width,
                                 viewport.originX + (box[2] + 1.0) / 2.0 * viewport.width,
                                 viewport.originY + (1.0 - box[3]) / 2.0 * viewport.height,
                                 viewport.originY + (1.0 - box[1]) / 2.0 * viewport.height};
}

// The pixels of a box in clip space (see RenderCommandEncoder::addDrawnPiece) under the viewport, with a
// pixel's margin for the rasteriser's rounding; the viewport's when the box is not finite.
ScissorRect pixelsOf(const std::array<float, 4>& box, const Viewport& viewport)
{
    const auto [left, right, top, bottom] =
        edgesOf(box, viewport)
            .value_or(std::array<double, 4>{viewport.originX, viewport.originX + viewport.width,
                                            viewport.originY, viewport.originY + viewport.height});
    const auto low = [](double v)
    { return v <= 0 ? std::size_t{0} : static_cast<std::size_t>(std::floor(v)); };
    const std::size_t x0 = low(std::min(left, right) - 1.0);
    const std::size_t y0 = low(std::min(top, bottom) - 1.0);
    const std::size_t x1 = low(std::min(std::max(left, right) + 2.0, kFar));
    const std::size_t y1 = low(std::min(std::max(top, bottom) + 2.0, kFar));
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

// The pixels a box in clip space (as pixelsOf's) surely covers: those whose centres lie inside it by more
// than the rasteriser's snapping moves an edge; none when its edges are not finite.
ScissorRect innerPixelsOf(const std::array<float, 4>& box, const Viewport& viewport)
{
    constexpr double kMargin = 1.0 / 64.0;
    const std::optional<std::array<double, 4>> edges = edgesOf(box, viewport);
    if (!edges)
        return {};
    const auto [left, right, top, bottom] = *edges;
    // Pixel i's centre is i + 0.5.
    const double x0 = std::max(0.0, std::ceil(std::min(left, right) + kMargin - 0.5));
    const double x1 = std::floor(std::max(left, right) - kMargin - 0.5) + 1.0;
    const double y0 = std::max(0.0, std::ceil(std::min(top, bottom) + kMargin - 0.5));
    const double y1 = std::floor(std::max(top, bottom) - kMargin - 0.5) + 1.0;
    if (!(x1 > x0) || !(y1 > y0))
        return {};
    return {static_cast<std::size_t>(x0), static_cast<std::size_t>(y0), static_cast<std::size_t>(x1 - x0),
            static_cast<std::size_t>(y1 - y0)};
}

// The most words a draw's state key packs: the fixed state, then every slot of each stage bound.
constexpr std::size_t kStateWords = 3 + sizeof(Viewport) / 8 + sizeof(ScissorRect) / 8 + 3 +
                                    2 * (kMaxBufferBindings * 3 + 1) + 2 * (kMaxTextureBindings * 3 + 1) +
                                    2 * (kMaxTextureBindings * 2 + 1);

class DeferredWork::RenderEncoder final : public RenderCommandEncoder
{
public:
    RenderEncoder(Encoding& encoding, Hash& hash, Drawn& drawn)
        : RenderCommandEncoder(encoding.width, encoding.height), _encoding(encoding), _hash(hash),
          _drawn(drawn)
    {
        _hash.pass(encoding.pass);
        noteDrawable(encoding.pass);
    }

protected:
    void recordCall(RecordKind kind, std::size_t index) override
    {
        Call& call = _encoding.add();
        call.kind = kind;
        call.index = index;
        _hash.value(kind);
        _hash.value(index);
        switch (kind)
        {
        case RecordKind::SET_RENDER_PIPELINE_STATE:
            call.object = _state.pipeline;
            _hash.object(_state.pipeline);
            break;
        case RecordKind::SET_DEPTH_STENCIL_STATE:
            call.object = _state.depthStencil;
            _hash.object(_state.depthStencil);
            break;
        case RecordKind::SET_VIEWPORT:
            putBytes(call.bytes, _state.viewport);
            _hash.value(_state.viewport);
            break;
        case RecordKind::SET_SCISSOR_RECT:
            putBytes(call.bytes, _state.scissor);
            _hash.value(_state.scissor);
            break;
        case RecordKind::SET_CULL_MODE:
            call.values[0] = static_cast<std::size_t>(_state.cullMode);
            _hash.value(_state.cullMode);
            break;
        case RecordKind::SET_FRONT_FACING_WINDING:
            call.values[0] = static_cast<std::size_t>(_state.winding);
            _hash.value(_state.winding);
            break;
        case RecordKind::SET_VERTEX_BUFFER:
            // The bytes count when a draw reads them.
            call.object = _state.vertexBuffers[index].buffer;
            call.values[0] = _state.vertexBuffers[index].offset;
            break;
        case RecordKind::SET_VERTEX_BYTES:
            call.bytes = _state.vertexBytes[index];
            _hash.bytes(call.bytes.data(), call.bytes.size());
            break;
        case RecordKind::SET_FRAGMENT_BYTES:
            call.bytes = _state.fragmentBytes[index];
            _hash.bytes(call.bytes.data(), call.bytes.size());
            break;
        case RecordKind::SET_VERTEX_TEXTURE:
            call.object = _state.vertexTextures[index];
            _hash.texture(_state.vertexTextures[index].get());
            break;
        case RecordKind::SET_FRAGMENT_TEXTURE:
            call.object = _state.fragmentTextures[index];
            _hash.texture(_state.fragmentTextures[index].get());
            break;
        case RecordKind::SET_VERTEX_SAMPLER_STATE:
            call.object = _state.vertexSamplers[index];
            _hash.object(_state.vertexSamplers[index]);
            break;
        case RecordKind::SET_FRAGMENT_SAMPLER_STATE:
            call.object = _state.fragmentSamplers[index];
            _hash.object(_state.fragmentSamplers[index]);
            break;
        case RecordKind::SET_STENCIL_REFERENCE_VALUES:
            call.values[0] = _state.stencilFrontReference;
            call.values[1] = _state.stencilBackReference;
            _hash.value(_state.stencilFrontReference);
            _hash.value(_state.stencilBackReference);
            break;
        default:
            break;
        }
    }

    void draw(PrimitiveType type, std::size_t vertexStart, std::size_t vertexCount, std::size_t indexCount,
              IndexType indexType, const std::shared_ptr<Buffer>& indexBuffer,
              std::size_t indexBufferOffset) override
    {
        Call& call = _encoding.add();
        call.kind = indexBuffer ? RecordKind::DRAW_INDEXED_PRIMITIVES : RecordKind::DRAW_PRIMITIVES;
        call.object = indexBuffer;
        call.values = {static_cast<std::size_t>(type), vertexStart, vertexCount, indexCount,
                       indexBuffer ? indexBufferOffset : 0};
        call.index = static_cast<std::size_t>(indexType);
        _hash.value(call.kind);
        _hash.value(call.values);
        _hash.value(indexType);
        // The draw's own bytes, for its item when it was told of no pieces.
        XXH3_state_t whole;
        XXH3_64bits_reset(&whole);
        const bool keyed = _intoDrawable && _pieces.empty();
        // Where in its buffers a draw reads does not count, only what it reads (indices from the lowest).
        if (keyed)
        {
            keyValue(whole, type);
            keyValue(whole, indexBuffer ? indexCount : vertexCount);
            keyValue(whole, indexType);
        }

        // The vertices the draw reads: [first, first + count).
        std::size_t first = vertexStart;
        std::size_t count = vertexCount;
        if (indexBuffer)
        {
            const std::size_t indexSize = indexType == IndexType::UInt16 ? 2 : 4;
            const auto* indices = static_cast<const std::uint8_t*>(
                                      indexBuffer->contents(indexBufferOffset + indexCount * indexSize)) +
                                  indexBufferOffset;
            _hash.bytes(indices, indexCount * indexSize);
            const auto [lowest, highest] = indexRange(indices, indexCount, indexType);
            // The indices from the lowest, a run at a time into the key.
            std::array<std::size_t, 96> rebased;
            for (std::size_t i = 0; keyed && i < indexCount; i += rebased.size())
            {
                const std::size_t n = std::min(rebased.size(), indexCount - i);
                for (std::size_t k = 0; k < n; ++k)
                    rebased[k] = (indexType == IndexType::UInt16
                                      ? reinterpret_cast<const std::uint16_t*>(indices)[i + k]
                                      : reinterpret_cast<const std::uint32_t*>(indices)[i + k]) -
                                 lowest;
                XXH3_64bits_update(&whole, rebased.data(), n * sizeof(std::size_t));
            }
            first = lowest;
            count = highest - lowest + 1;
        }
        const std::optional<VertexDescriptor>& layout = _state.pipeline->descriptor().vertexDescriptor;
        for (std::size_t index = 0; layout && index < kMaxVertexBuffers; ++index)
        {
            const std::size_t stride = layout->layouts[index].stride;
            const EncoderState::BufferBinding& binding = _state.vertexBuffers[index];
            if (stride == 0 || !binding.buffer)
                continue;
            // Checked by the encoder: the last vertex starts inside the buffer; the range is cut to it.
            const std::size_t start = std::min(binding.offset + first * stride, binding.buffer->length());
            const std::size_t size = std::min(count * stride, binding.buffer->length() - start);
            if (const auto* contents =
                    static_cast<const std::uint8_t*>(binding.buffer->contents(start + size)))
            {
                _hash.bytes(contents + start, size);
                if (keyed)
                    XXH3_64bits_update(&whole, contents + start, size);
            }
        }
        if (_intoDrawable)
            call.pixels = noteDraw(type, XXH3_64bits_digest(&whole), call.piecePixels);
        call.writesPlanes = writesPlanes();
        if (const std::optional<std::array<float, 4>> cover = std::exchange(_cover, std::nullopt);
            cover && _intoDrawable && writesOverWhatLies(type))
            call.covers = intersection(innerPixelsOf(*cover, _state.viewport), _state.scissor);
    }

    void end() override { recordEnd(_encoding, _hash); }

    void piece(const std::array<float, 4>& box, std::uint64_t digest) override
    {
        if (_intoDrawable)
            _pieces.push_back({box, digest});
    }

    void bound(const std::array<float, 4>& box) override
    {
        if (_intoDrawable)
            _box = box;
    }

    void covers(const std::array<float, 4>& box) override
    {
        if (_intoDrawable)
            _cover = box;
    }

private:
    // Whether the pass draws into a drawable this frame's items are about; its colour clear is an item.
    void noteDrawable(const RenderPassDescriptor& pass)
    {
        const auto drawableLayer = [](const std::shared_ptr<Texture>& texture)
        { return texture ? texture->drawableLayer() : nullptr; };
        for (std::size_t i = 1; i < kMaxColorAttachments; ++i)
            if (drawableLayer(pass.colorAttachments[i].texture) != nullptr)
                _drawn.comparable = false;
        if (drawableLayer(pass.depthAttachment.texture) != nullptr ||
            drawableLayer(pass.stencilAttachment.texture) != nullptr)
            _drawn.comparable = false;
        const MetalLayer* layer = drawableLayer(pass.colorAttachments[0].texture);
        if (layer == nullptr)
            return;
        if (_drawn.layer != nullptr && _drawn.layer != layer)
            _drawn.comparable = false;
        _drawn.layer = layer;
        _intoDrawable = true;
        // The planes the pass's draws test count with their state.
        XXH3_state_t passKey;
        XXH3_64bits_reset(&passKey);
        // Their contents change with every pass: they count by identity.
        keyValue(passKey, pass.depthAttachment.texture ? pass.depthAttachment.texture->id() : 0);
        keyValue(passKey, pass.stencilAttachment.texture ? pass.stencilAttachment.texture->id() : 0);
        keyValue(passKey, pass.depthAttachment.loadAction);
        keyValue(passKey, pass.depthAttachment.clearDepth);
        keyValue(passKey, pass.stencilAttachment.loadAction);
        keyValue(passKey, pass.stencilAttachment.clearStencil);
        _passSeed = XXH3_64bits_digest(&passKey);
        // A clear of any plane is an item over the whole attachment.
        const RenderPassColorAttachmentDescriptor& color = pass.colorAttachments[0];
        if (color.loadAction != LoadAction::Clear && pass.depthAttachment.loadAction != LoadAction::Clear &&
            pass.stencilAttachment.loadAction != LoadAction::Clear)
            return;
        XXH3_state_t clear;
        XXH3_64bits_reset_withSeed(&clear, _passSeed);
        keyValue(clear, color.loadAction);
        keyValue(clear, color.clearColor);
        _drawn.items.push_back({XXH3_64bits_digest(&clear), {0, 0, _width, _height}});
    }

    // A key of everything a draw reads besides its vertices and indices: the state packed into words and
    // hashed at once (a draw binds few of the slots; an empty slot adds nothing but its stage's count).
    std::uint64_t stateKey()
    {
        std::array<std::uint64_t, kStateWords> words;
        std::size_t n = 0;
        const auto put = [&](std::uint64_t word) { words[n++] = word; };
        const auto putBytes = [&](const auto& value)
        {
            static_assert(sizeof(value) % sizeof(std::uint64_t) == 0);
            std::memcpy(words.data() + n, &value, sizeof(value));
            n += sizeof(value) / sizeof(std::uint64_t);
        };
        put(_passSeed);
        put(_state.pipeline ? _state.pipeline->id() : 0);
        put(_state.depthStencil ? _state.depthStencil->id() : 0);
        putBytes(_state.viewport);
        putBytes(_state.scissor);
        put(static_cast<std::uint64_t>(_state.cullMode));
        put(static_cast<std::uint64_t>(_state.winding));
        put((static_cast<std::uint64_t>(_state.stencilFrontReference) << 32) | _state.stencilBackReference);
        // Each bound slot as its index and what it holds; a stage ends with its count of bound slots.
        const auto stage = [&](const auto& slots, const auto& word)
        {
            std::uint64_t bound = 0;
            for (std::size_t i = 0; i < slots.size(); ++i)
                if (word(slots[i], i))
                    ++bound;
            put(bound);
        };
        for (const auto* bytes : {&_state.vertexBytes, &_state.fragmentBytes})
            stage(*bytes,
                  [&](const std::vector<std::uint8_t>& held, std::size_t i)
                  {
                      if (held.empty())
                          return false;
                      put(i);
                      put(held.size());
                      put(XXH3_64bits(held.data(), held.size()));
                      return true;
                  });
        for (const auto* textures : {&_state.vertexTextures, &_state.fragmentTextures})
            stage(*textures,
                  [&](const std::shared_ptr<Texture>& texture, std::size_t i)
                  {
                      if (!texture)
                          return false;
                      if (texture->drawableLayer() != nullptr)
                          _drawn.comparable = false;
                      put(i);
                      put(texture->id());
                      put(texture->contentVersion());
                      return true;
                  });
        for (const auto* samplers : {&_state.vertexSamplers, &_state.fragmentSamplers})
            stage(*samplers,
                  [&](const std::shared_ptr<SamplerState>& sampler, std::size_t i)
                  {
                      if (!sampler)
                          return false;
                      put(i);
                      put(sampler->id());
                      return true;
                  });
        return XXH3_64bits(words.data(), n * sizeof(std::uint64_t));
    }

    // Whether a draw of triangles writes its fragments as they come: no blending, every channel, no depth
    // or stencil test that could drop any.
    bool writesOverWhatLies(PrimitiveType type) const
    {
        if (type != PrimitiveType::Triangle || !_state.pipeline)
            return false;
        const RenderPipelineColorAttachmentDescriptor& color =
            _state.pipeline->descriptor().colorAttachments[0];
        if (color.blendingEnabled || color.writeMask != ColorWriteMaskAll)
            return false;
        if (!_state.depthStencil)
            return true;
        const DepthStencilDescriptor& tests = _state.depthStencil->descriptor();
        const auto passes = [](const std::optional<StencilDescriptor>& face)
        { return !face || face->stencilCompareFunction == CompareFunction::Always; };
        return tests.depthCompareFunction == CompareFunction::Always && passes(tests.frontFaceStencil) &&
               passes(tests.backFaceStencil);
    }

    // Whether a draw may write depth or stencil, which later draws may test.
    bool writesPlanes() const
    {
        if (!_state.depthStencil)
            return false;
        const DepthStencilDescriptor& tests = _state.depthStencil->descriptor();
        const auto writes = [](const std::optional<StencilDescriptor>& face)
        { return face && face->mayWrite(); };
        return tests.depthWriteEnabled || writes(tests.frontFaceStencil) || writes(tests.backFaceStencil);
    }

    // The draw's items: its pieces, or the draw whole over its box or its scissor (`whole` its bytes'
    // key). Returns the pixels they cover together; those of each piece go to `each` when there are more
    // than one.
    ScissorRect noteDraw(PrimitiveType type, std::uint64_t whole, std::vector<ScissorRect>& each)
    {
        const std::uint64_t state = stateKey();
        const std::optional<std::array<float, 4>> bounds = std::exchange(_box, std::nullopt);
        if (_pieces.empty())
        {
            const std::array<std::uint64_t, 2> both{state, whole};
            const ScissorRect pixels =
                bounds ? intersection(pixelsOf(*bounds, _state.viewport), _state.scissor) : _state.scissor;
            _drawn.items.push_back({XXH3_64bits(both.data(), sizeof(both)), pixels});
            return pixels;
        }
        ScissorRect covered;
        for (const auto& [box, digest] : _pieces)
        {
            const std::array<std::uint64_t, 3> all{state, static_cast<std::uint64_t>(type), digest};
            const ScissorRect pixels = intersection(pixelsOf(box, _state.viewport), _state.scissor);
            _drawn.items.push_back({XXH3_64bits(all.data(), sizeof(all)), pixels});
            covered = boundingUnion(covered, pixels);
            if (_pieces.size() > 1)
                each.push_back(pixels);
        }
        _pieces.clear();
        return covered;
    }

    Encoding& _encoding;
    Hash& _hash;
    Drawn& _drawn;
    bool _intoDrawable = false;
    std::uint64_t _passSeed = 0;
    std::vector<std::pair<std::array<float, 4>, std::uint64_t>> _pieces;
    std::optional<std::array<float, 4>> _box;   // the next draw's, told of by bound()
    std::optional<std::array<float, 4>> _cover; // and by covers()
};

class DeferredWork::BlitEncoder final : public BlitCommandEncoder
{
public:
    BlitEncoder(Encoding& encoding, Hash& hash, Drawn& drawn)
        : _encoding(encoding), _hash(hash), _drawn(drawn)
    {
        _hash.value(RecordKind::BEGIN_BLIT);
    }

protected:
    void uses(const std::shared_ptr<Texture>& texture) override { _used.push_back(texture); }

    void copy(Texture& source, std::size_t sourceSlice, std::size_t sourceLevel, Origin sourceOrigin,
              Size size, Texture& destination, std::size_t destinationSlice, std::size_t destinationLevel,
              Origin destinationOrigin) override
    {
        Call& call = _encoding.add();
        call.kind = RecordKind::COPY_TEXTURE;
        if (source.drawableLayer() != nullptr || destination.drawableLayer() != nullptr)
            _drawn.comparable = false;
        call.object = held(source);
        call.other = held(destination);
        call.values = {sourceSlice, sourceLevel, destinationSlice, destinationLevel, 0};
        putBytes(call.bytes, CopyPlaces{sourceOrigin, size, destinationOrigin});
        _hash.value(call.kind);
        _hash.texture(&source);
        _hash.texture(&destination);
        _hash.value(call.values);
        _hash.bytes(call.bytes.data(), call.bytes.size());
        _used.clear();
    }

    void mipmaps(Texture& texture) override
    {
        Call& call = _encoding.add();
        call.kind = RecordKind::GENERATE_MIPMAPS;
        if (texture.drawableLayer() != nullptr)
            _drawn.comparable = false;
        call.object = held(texture);
        _hash.value(call.kind);
        _hash.texture(&texture);
        _used.clear();
    }

    void end() override { recordEnd(_encoding, _hash); }

private:
    // The caller's texture, told of by uses() before the call.
    std::shared_ptr<Texture> held(Texture& texture) const
    {
        const auto found =
            std::find_if(_used.begin(), _used.end(),
                         [&](const std::shared_ptr<Texture>& used) { return used.get() == &texture; });
        return found != _used.end() ? *found : nullptr;
    }

    Encoding& _encoding;
    Hash& _hash;
    Drawn& _drawn;
    std::vector<std::shared_ptr<Texture>> _used;
};

// ---- The work -----------------------------------------------------------------------------------------

DeferredWork::DeferredWork() : _hash(std::make_unique<Hash>()) {}

DeferredWork::~DeferredWork() = default;

void DeferredWork::clear()
{
    for (std::size_t i = 0; i < _encodingCount; ++i)
        _encodings[i]->forget();
    _encodingCount = 0;
    *_hash = Hash();
    _drawn.layer = nullptr;
    _drawn.comparable = true;
    _drawn.items.clear();
}

std::shared_ptr<RenderCommandEncoder> DeferredWork::renderEncoder(const RenderPassDescriptor& descriptor,
                                                                  std::size_t width, std::size_t height)
{
    Encoding& encoding = nextEncoding();
    encoding.blit = false;
    encoding.pass = descriptor;
    encoding.width = width;
    encoding.height = height;
    return std::make_shared<RenderEncoder>(encoding, *_hash, _drawn);
}

std::shared_ptr<BlitCommandEncoder> DeferredWork::blitEncoder()
{
    Encoding& encoding = nextEncoding();
    encoding.blit = true;
    encoding.width = 0;
    encoding.height = 0;
    return std::make_shared<BlitEncoder>(encoding, *_hash, _drawn);
}

DeferredWork::Encoding& DeferredWork::nextEncoding()
{
    if (_encodingCount == _encodings.size())
        _encodings.push_back(std::make_unique<Encoding>());
    Encoding& encoding = *_encodings[_encodingCount++];
    encoding.forget();
    return encoding;
}

FrameDigest DeferredWork::digest() const
{
    return _hash->digest();
}

const std::vector<DrawnItem>* DeferredWork::drawnInto(const MetalLayer* layer) const
{
    return _drawn.comparable && _drawn.layer == layer ? &_drawn.items : nullptr;
}

namespace
{

void replayRender(RenderCommandEncoder& encoder, const DeferredWork::Call& call)
{
    const std::size_t i = call.index;
    switch (call.kind)
    {
    case RecordKind::SET_RENDER_PIPELINE_STATE:
        encoder.setRenderPipelineState(std::static_pointer_cast<RenderPipelineState>(call.object));
        break;
    case RecordKind::SET_DEPTH_STENCIL_STATE:
        encoder.setDepthStencilState(std::static_pointer_cast<DepthStencilState>(call.object));
        break;
    case RecordKind::SET_VIEWPORT:
        encoder.setViewport(valueOf<Viewport>(call.bytes));
        break;
    case RecordKind::SET_SCISSOR_RECT:
        encoder.setScissorRect(valueOf<ScissorRect>(call.bytes));
        break;
    case RecordKind::SET_CULL_MODE:
        encoder.setCullMode(static_cast<CullMode>(call.values[0]));
        break;
    case RecordKind::SET_FRONT_FACING_WINDING:
        encoder.setFrontFacingWinding(static_cast<Winding>(call.values[0]));
        break;
    case RecordKind::SET_VERTEX_BUFFER:
        encoder.setVertexBuffer(std::static_pointer_cast<Buffer>(call.object), call.values[0], i);
        break;
    case RecordKind::SET_VERTEX_BYTES:
        encoder.setVertexBytes(call.bytes.data(), call.bytes.size(), i);
        break;
    case RecordKind::SET_FRAGMENT_BYTES:
        encoder.setFragmentBytes(call.bytes.data(), call.bytes.size(), i);
        break;
    case RecordKind::SET_VERTEX_TEXTURE:
        encoder.setVertexTexture(std::static_pointer_cast<Texture>(call.object), i);
        break;
    case RecordKind::SET_FRAGMENT_TEXTURE:
        encoder.setFragmentTexture(std::static_pointer_cast<Texture>(call.object), i);
        break;
    case RecordKind::SET_VERTEX_SAMPLER_STATE:
        encoder.setVertexSamplerState(std::static_pointer_cast<SamplerState>(call.object), i);
        break;
    case RecordKind::SET_FRAGMENT_SAMPLER_STATE:
        encoder.setFragmentSamplerState(std::static_pointer_cast<SamplerState>(call.object), i);
        break;
    case RecordKind::SET_STENCIL_REFERENCE_VALUES:
        encoder.setStencilReferenceValues(static_cast<std::uint32_t>(call.values[0]),
                                          static_cast<std::uint32_t>(call.values[1]));
        break;
    case RecordKind::DRAW_PRIMITIVES:
        encoder.drawPrimitives(static_cast<PrimitiveType>(call.values[0]), call.values[1], call.values[2]);
        break;
    case RecordKind::DRAW_INDEXED_PRIMITIVES:
        encoder.drawIndexedPrimitives(static_cast<PrimitiveType>(call.values[0]), call.values[3],
                                      static_cast<IndexType>(i),
                                      std::static_pointer_cast<Buffer>(call.object), call.values[4]);
        break;
    case RecordKind::END_ENCODING:
        encoder.endEncoding();
        break;
    default:
        break;
    }
}

void replayBlit(BlitCommandEncoder& encoder, const DeferredWork::Call& call)
{
    switch (call.kind)
    {
    case RecordKind::COPY_TEXTURE:
    {
        const auto places = valueOf<CopyPlaces>(call.bytes);
        encoder.copyFromTexture(std::static_pointer_cast<Texture>(call.object), call.values[0],
                                call.values[1], places.from, places.size,
                                std::static_pointer_cast<Texture>(call.other), call.values[2], call.values[3],
                                places.to);
        break;
    }
    case RecordKind::GENERATE_MIPMAPS:
        encoder.generateMipmaps(std::static_pointer_cast<Texture>(call.object));
        break;
    case RecordKind::END_ENCODING:
        encoder.endEncoding();
        break;
    default:
        break;
    }
}

bool intoDrawable(const DeferredWork::Encoding& encoding)
{
    const std::shared_ptr<Texture>& target = encoding.pass.colorAttachments[0].texture;
    return !encoding.blit && target && target->drawableLayer() != nullptr;
}

// A pass whose only colour is the drawable's: a cover over the drawable hides all the colour it writes.
bool drawsOnlyIntoDrawable(const DeferredWork::Encoding& encoding)
{
    return intoDrawable(encoding) &&
           std::none_of(encoding.pass.colorAttachments.begin() + 1, encoding.pass.colorAttachments.end(),
                        [](const RenderPassColorAttachmentDescriptor& other)
                        { return other.texture != nullptr; });
}

// The last of the calls that writes all of the area, whatever lay under it.
std::optional<std::size_t> lastCover(std::span<const DeferredWork::Call> calls, const ScissorRect& area)
{
    for (std::size_t k = calls.size(); k-- > 0;)
        if (calls[k].covers && intersection(*calls[k].covers, area) == area)
            return k;
    return std::nullopt;
}

bool clearsPlanes(const RenderPassDescriptor& pass)
{
    return pass.depthAttachment.loadAction == LoadAction::Clear ||
           pass.stencilAttachment.loadAction == LoadAction::Clear;
}

// Whether a draw may write inside the area: the pixels of its items reach it, or are not known.
bool reaches(const DeferredWork::Call& call, const ScissorRect& area)
{
    const auto meets = [&area](const ScissorRect& pixels)
    {
        const ScissorRect inside = intersection(pixels, area);
        return inside.width != 0 && inside.height != 0;
    };
    if (!call.pixels)
        return true;
    return meets(*call.pixels) &&
           (call.piecePixels.empty() || std::any_of(call.piecePixels.begin(), call.piecePixels.end(), meets));
}

} // namespace

bool DeferredWork::replay(const RenderEncoderMaker& makeRender, const BlitEncoderMaker& makeBlit,
                          const std::optional<ScissorRect>& area) const
{
    // Over an area, the last draw into the drawable that writes all of it hides the colour of everything
    // drawn there before: its pass's clear and earlier draws, and the passes into the same drawable just
    // before it (back to any other work, which might read it).
    std::size_t coverPass = _encodingCount;
    std::size_t coverCall = 0;
    std::size_t hiddenFrom = 0;
    if (area)
    {
        for (std::size_t i = _encodingCount; i-- > 0;)
            if (const std::optional<std::size_t> k = drawsOnlyIntoDrawable(*_encodings[i])
                                                         ? lastCover(_encodings[i]->used(), *area)
                                                         : std::nullopt)
            {
                coverPass = i;
                coverCall = *k;
                break;
            }
        const Texture* covered = coverPass < _encodingCount
                                     ? _encodings[coverPass]->pass.colorAttachments[0].texture.get()
                                     : nullptr;
        hiddenFrom = std::min(coverPass, _encodingCount);
        while (hiddenFrom > 0 && drawsOnlyIntoDrawable(*_encodings[hiddenFrom - 1]) &&
               _encodings[hiddenFrom - 1]->pass.colorAttachments[0].texture.get() == covered)
            --hiddenFrom;
    }
    for (std::size_t i = 0; i < _encodingCount; ++i)
    {
        const Encoding* encoding = _encodings[i].get();
        if (encoding->blit)
        {
            if (std::shared_ptr<BlitCommandEncoder> encoder = makeBlit())
            {
                for (const Call& call : encoding->used())
                    replayBlit(*encoder, call);
            }
        }
        else if (area && intoDrawable(*encoding))
        {
            RenderPassDescriptor pass = encoding->pass;
            pass.renderArea = area;
            const std::span<const Call> calls = encoding->used();
            // Its draws from `first` on are seen; those before it only for the depth and stencil they write.
            const bool hiddenWhole = i >= hiddenFrom && i < coverPass;
            std::size_t first = 0;
            if (i == coverPass)
                first = coverCall;
            else if (hiddenWhole)
            {
                // A pass hidden whole that clears no plane and writes none does nothing at all.
                if (!clearsPlanes(pass) && std::none_of(calls.begin(), calls.end(),
                                                        [](const Call& call) { return call.writesPlanes; }))
                    continue;
                first = calls.size();
            }
            if (i == coverPass || hiddenWhole)
                pass.colorAttachments[0].loadAction = LoadAction::Load;
            if (std::shared_ptr<RenderCommandEncoder> encoder =
                    makeRender(pass, encoding->width, encoding->height))
            {
                // A draw wholly outside the area would write nothing under its scissor, and one under the
                // cover no colour that stays (its depth and stencil do): it is left out, the state calls
                // around it kept.
                for (std::size_t k = 0; k < calls.size(); ++k)
                {
                    const Call& call = calls[k];
                    if (reaches(call, *area) && (k >= first || !call.pixels || call.writesPlanes))
                        replayRender(*encoder, call);
                }
            }
        }
        else if (std::shared_ptr<RenderCommandEncoder> encoder =
                     makeRender(encoding->pass, encoding->width, encoding->height))
        {
            for (const Call& call : encoding->used())
                replayRender(*encoder, call);
        }
    }
    return coverPass < _encodingCount;
}

} // namespace platform::metal

// The recording device: objects keep their bytes in memory, and every call lands in the Recording.
// Clears of RGBA8Unorm and BGRA8Unorm attachments fill the attachment, so a read-back shows the clear
// colour; draws change no pixels.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/metal/LayerLog.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"

namespace platform::metal
{

namespace
{

Record recordOf(RecordKind kind, std::uint64_t commandBuffer = 0, std::uint64_t object = 0)
{
    Record record;
    record.kind = kind;
    record.commandBuffer = commandBuffer;
    record.object = object;
    return record;
}

// Zero-filled storage of fixed size. The vector is never resized after construction, so a pointer
// from contents() stays valid for as long as the buffer lives. Writes through that pointer leave
// no record.
class RecordingBuffer final : public Buffer
{
public:
    explicit RecordingBuffer(std::size_t length) : Buffer(length), _bytes(length, 0) {}
    // Fixed memory: the reaching form gives the same bytes.
    using Buffer::contents;
    void* contents() override { return _bytes.data(); }

private:
    std::vector<std::uint8_t> _bytes;
};

// Holds one byte vector per slice and level, laid out in rows of blocks. It keeps a plain
// reference to the device's Recording, so the device must still be alive when an upload is logged.
class RecordingTexture final : public Texture
{
public:
    RecordingTexture(const TextureDescriptor& descriptor, bool framebufferOnly, Recording& recording)
        : Texture(descriptor, framebufferOnly), _recording(recording)
    {
        // A cube has six slices and any other type one. With three mip levels a cube therefore
        // gets 18 images, each sized for its own level and zeroed, so a read before any upload
        // gives zeros.
        const std::size_t slices = descriptor.textureType == TextureType::TypeCube ? 6 : 1;
        _images.resize(slices * descriptor.mipmapLevelCount);
        for (std::size_t slice = 0; slice < slices; ++slice)
        {
            for (std::size_t level = 0; level < descriptor.mipmapLevelCount; ++level)
                image(level, slice).assign(rowPitch(level) * blockRows(level), 0);
        }
    }

    // Fills a level of a four-byte colour format with the colour.
    void fill(std::size_t level, const ClearColor& color)
    {
        // Clamps first, so out-of-range colours saturate instead of wrapping in the cast to a
        // byte. Rounds to nearest: 0.5 * 255 = 127.5 becomes 128, and 1.7 becomes 255.
        const auto byte = [](double value)
        { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); };
        std::uint8_t pixel[4] = {byte(color.red), byte(color.green), byte(color.blue), byte(color.alpha)};
        // The pixel is built in RGBA order, so BGRA needs red and blue exchanged. Any other format
        // returns here with its bytes unchanged, which makes a clear of such an attachment visible
        // only in the pass record.
        if (pixelFormat() == PixelFormat::BGRA8Unorm)
            std::swap(pixel[0], pixel[2]);
        else if (pixelFormat() != PixelFormat::RGBA8Unorm)
            return;
        std::vector<std::uint8_t>& bytes = image(level, 0);
        // The bound i + 4 keeps the last copy inside the vector, and an empty image is skipped.
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
            std::memcpy(&bytes[i], pixel, 4);
    }

    // Copies row by row because source and destination levels may have different pitches. The byte
    // size per pixel comes from this texture's format, so the source must use the same one. No
    // bounds are checked here: both rectangles must lie within their levels.
    void copyFrom(RecordingTexture& source, std::size_t sourceSlice, std::size_t sourceLevel,
                  Origin sourceOrigin, Size size, std::size_t slice, std::size_t level, Origin origin)
    {
        const std::size_t bytes = pixelFormatLayout(pixelFormat()).bytesPerBlock;
        for (std::size_t row = 0; row < size.height; ++row)
        {
            // Rows above the origin are skipped by pitch, then pixels to its left by size. With a
            // pitch of 64 and 4 bytes per pixel, origin (2, 1) starts at byte 1 * 64 + 2 * 4 = 72.
            const std::uint8_t* from = source.image(sourceLevel, sourceSlice).data() +
                                       (sourceOrigin.y + row) * source.rowPitch(sourceLevel) +
                                       sourceOrigin.x * bytes;
            std::uint8_t* to =
                image(level, slice).data() + (origin.y + row) * rowPitch(level) + origin.x * bytes;
            std::memcpy(to, from, size.width * bytes);
        }
    }

protected:
    // Stores an upload and logs it as REPLACE_REGION. The region is in pixels but the storage is
    // in blocks, so every coordinate is converted first. The region must fit the level, and its
    // origin should sit on a block boundary since the divisions round down.
    void write(const Region& region, std::size_t level, std::size_t slice, const void* bytes,
               std::size_t sourceRowBytes) override
    {
        const PixelFormatLayout layout = pixelFormatLayout(pixelFormat());
        // Rounds up so a partial block at the bottom edge still counts as a row. With 4x4 blocks,
        // a height of 6 gives (6 + 3) / 4 = 2 rows, and y = 8 starts at block row 2.
        const std::size_t rows = (region.height + layout.blockHeight - 1) / layout.blockHeight;
        const std::size_t firstRow = region.y / layout.blockHeight;
        const std::size_t rowBytes = bytesPerRow(pixelFormat(), region.width);
        // Divides before multiplying to get whole blocks: x = 8 with 4-pixel blocks of 16 bytes
        // gives 8 / 4 * 16 = 32.
        const std::size_t xBytes = region.x / layout.blockWidth * layout.bytesPerBlock;
        std::vector<std::uint8_t>& target = image(level, slice);
        for (std::size_t row = 0; row < rows; ++row)
        {
            // The target advances by the level's own pitch and the source by the caller's, so
            // padded source rows work. Only rowBytes are copied, leaving the padding and the
            // pixels beside the region alone.
            std::memcpy(target.data() + (firstRow + row) * rowPitch(level) + xBytes,
                        static_cast<const std::uint8_t*>(bytes) + row * sourceRowBytes, rowBytes);
        }
        // The command buffer is 0 because an upload goes straight to the texture, outside any
        // encoder. The record carries the area but not the uploaded bytes.
        Record record = recordOf(RecordKind::REPLACE_REGION, 0, id());
        record.index = level;
        record.slice = slice;
        record.region = region;
        _recording.append(std::move(record));
    }

    // Copies pixels out of slice 0, the only slice this call can reach as it takes no slice
    // argument. The target buffer needs targetRowBytes for each row but the last, plus the last
    // row's pixels. Reads are not logged.
    void read(void* bytes, std::size_t targetRowBytes, const Region& region, std::size_t level) override
    {
        const std::size_t pixel = pixelFormatLayout(pixelFormat()).bytesPerBlock;
        const std::vector<std::uint8_t>& source = image(level, 0);
        for (std::size_t row = 0; row < region.height; ++row)
        {
            std::memcpy(static_cast<std::uint8_t*>(bytes) + row * targetRowBytes,
                        source.data() + (region.y + row) * rowPitch(level) + region.x * pixel,
                        region.width * pixel);
        }
    }

private:
    std::size_t rowPitch(std::size_t level) const { return bytesPerRow(pixelFormat(), widthOfLevel(level)); }
    // Rows of blocks in a level, rounded up: a level 2 pixels high with 4-pixel blocks still needs
    // (2 + 3) / 4 = 1 row.
    std::size_t blockRows(std::size_t level) const
    {
        const auto blockHeight = static_cast<std::size_t>(pixelFormatLayout(pixelFormat()).blockHeight);
        return (heightOfLevel(level) + blockHeight - 1) / blockHeight;
    }
    std::vector<std::uint8_t>& image(std::size_t level, std::size_t slice)
    {
        // The level count is the stride between slices. With 3 levels, slice 2 level 1 is image 2
        // * 3 + 1 = 7. The constructor sizes the vector by the same count, so level and slice must
        // be within it.
        return _images[slice * mipmapLevelCount() + level];
    }
    const std::vector<std::uint8_t>& image(std::size_t level, std::size_t slice) const
    {
        return _images[slice * mipmapLevelCount() + level];
    }

    Recording& _recording;
    std::vector<std::vector<std::uint8_t>> _images; // slice-major, then level
};

class RecordingSamplerState final : public SamplerState
{
public:
    explicit RecordingSamplerState(const SamplerDescriptor& descriptor) : SamplerState(descriptor) {}
};

class RecordingFunction final : public Function
{
public:
    explicit RecordingFunction(ShaderInterface interface) : Function(std::move(interface)) {}
};

class RecordingLibrary final : public Library
{
public:
    explicit RecordingLibrary(std::shared_ptr<Function> function) : Library(std::move(function)) {}
};

class RecordingPipelineState final : public RenderPipelineState
{
public:
    explicit RecordingPipelineState(RenderPipelineDescriptor descriptor)
        : RenderPipelineState(std::move(descriptor))
    {
    }
};

class RecordingDepthStencilState final : public DepthStencilState
{
public:
    explicit RecordingDepthStencilState(const DepthStencilDescriptor& descriptor)
        : DepthStencilState(descriptor)
    {
    }
};

// Logs one render pass. The base class keeps the current state in _state, and the overrides copy
// from it, so _state must already hold the new value when recordCall runs.
class RecordingRenderEncoder final : public RenderCommandEncoder
{
public:
    RecordingRenderEncoder(const RenderPassDescriptor& pass, std::size_t width, std::size_t height,
                           Recording& recording, std::uint64_t commandBuffer)
        : RenderCommandEncoder(width, height), _recording(recording), _commandBuffer(commandBuffer)
    {
        // Clears happen as the pass begins, before its record is appended, and have no record of
        // their own. Only colour attachments with a texture and a Clear load action are filled.
        // The cast relies on each attachment having been made by this kind of device.
        for (const RenderPassColorAttachmentDescriptor& attachment : pass.colorAttachments)
        {
            if (attachment.texture && attachment.loadAction == LoadAction::Clear)
                static_cast<RecordingTexture&>(*attachment.texture)
                    .fill(attachment.level, attachment.clearColor);
        }
        Record record = make(RecordKind::BEGIN_RENDER_PASS);
        record.pass = pass;
        _recording.append(std::move(record));
    }

protected:
    // Turns a state change into a record by copying just the field that the kind concerns. For the
    // buffer, bytes, texture and sampler kinds, index selects the binding slot and must be in
    // range for the arrays in _state.
    void recordCall(RecordKind kind, std::size_t index) override
    {
        Record record = make(kind);
        record.index = index;
        switch (kind)
        {
        case RecordKind::SET_RENDER_PIPELINE_STATE:
            record.pipeline = _state.pipeline;
            // Id 0 stands for no object, so unbinding is logged as well and can be told from
            // binding.
            record.object = _state.pipeline ? _state.pipeline->id() : 0;
            break;
        case RecordKind::SET_DEPTH_STENCIL_STATE:
            record.depthStencil = _state.depthStencil;
            record.object = _state.depthStencil ? _state.depthStencil->id() : 0;
            break;
        case RecordKind::SET_VIEWPORT:
            record.viewport = _state.viewport;
            break;
        case RecordKind::SET_SCISSOR_RECT:
            record.scissor = _state.scissor;
            break;
        case RecordKind::SET_CULL_MODE:
            record.cullMode = _state.cullMode;
            break;
        case RecordKind::SET_FRONT_FACING_WINDING:
            record.winding = _state.winding;
            break;
        case RecordKind::SET_VERTEX_BUFFER:
            record.object = _state.vertexBuffers[index].buffer ? _state.vertexBuffers[index].buffer->id() : 0;
            record.offset = _state.vertexBuffers[index].offset;
            break;
        case RecordKind::SET_VERTEX_BYTES:
            // Copies the bytes, so setting the same slot again later does not alter this record.
            record.bytes = _state.vertexBytes[index];
            break;
        case RecordKind::SET_FRAGMENT_BYTES:
            record.bytes = _state.fragmentBytes[index];
            break;
        case RecordKind::SET_VERTEX_TEXTURE:
            record.object = _state.vertexTextures[index] ? _state.vertexTextures[index]->id() : 0;
            break;
        case RecordKind::SET_FRAGMENT_TEXTURE:
            record.object = _state.fragmentTextures[index] ? _state.fragmentTextures[index]->id() : 0;
            break;
        case RecordKind::SET_VERTEX_SAMPLER_STATE:
            record.object = _state.vertexSamplers[index] ? _state.vertexSamplers[index]->id() : 0;
            break;
        case RecordKind::SET_FRAGMENT_SAMPLER_STATE:
            record.object = _state.fragmentSamplers[index] ? _state.fragmentSamplers[index]->id() : 0;
            break;
        case RecordKind::SET_STENCIL_REFERENCE_VALUES:
            record.stencilFrontReference = _state.stencilFrontReference;
            record.stencilBackReference = _state.stencilBackReference;
            break;
        // The remaining kinds need no more than the kind, command buffer and index already filled
        // in.
        default:
            break;
        }
        _recording.append(std::move(record));
    }

    // Serves both draw forms: a non-null index buffer makes the draw indexed, and it decides both
    // the record kind and the indexed flag. Nothing is rasterised.
    void draw(PrimitiveType type, std::size_t vertexStart, std::size_t vertexCount, std::size_t indexCount,
              IndexType indexType, const std::shared_ptr<Buffer>& indexBuffer,
              std::size_t indexBufferOffset) override
    {
        Record record = make(indexBuffer ? RecordKind::DRAW_INDEXED_PRIMITIVES : RecordKind::DRAW_PRIMITIVES);
        // Positional initialisation: the order must match the fields of DrawCall, several of which
        // share a type, so a swap would compile unnoticed.
        record.draw = {type,
                       vertexStart,
                       vertexCount,
                       indexBuffer != nullptr,
                       indexCount,
                       indexType,
                       indexBuffer ? indexBuffer->id() : 0,
                       indexBufferOffset};
        // A full copy of the state at this moment, so a test can inspect what a draw was bound to
        // without replaying the earlier SET_ records.
        record.state = _state;
        _recording.append(std::move(record));
    }

    void end() override { _recording.append(make(RecordKind::END_ENCODING)); }

private:
    Record make(RecordKind kind) const { return recordOf(kind, _commandBuffer); }

    Recording& _recording;
    std::uint64_t _commandBuffer;
};

// Logs a blit pass. Copies move real bytes between textures, so a later read-back sees them, while
// mipmap generation is only logged.
class RecordingBlitEncoder final : public BlitCommandEncoder
{
public:
    RecordingBlitEncoder(Recording& recording, std::uint64_t commandBuffer)
        : _recording(recording), _commandBuffer(commandBuffer)
    {
        _recording.append(make(RecordKind::BEGIN_BLIT));
    }

protected:
    void copy(Texture& source, std::size_t sourceSlice, std::size_t sourceLevel, Origin sourceOrigin,
              Size size, Texture& destination, std::size_t destinationSlice, std::size_t destinationLevel,
              Origin destinationOrigin) override
    {
        // Both textures must come from this kind of device for the casts to hold. The bytes are
        // moved at encoding time rather than at commit, so the effect is visible even before the
        // command buffer completes.
        static_cast<RecordingTexture&>(destination)
            .copyFrom(static_cast<RecordingTexture&>(source), sourceSlice, sourceLevel, sourceOrigin, size,
                      destinationSlice, destinationLevel, destinationOrigin);
        Record record = make(RecordKind::COPY_TEXTURE);
        record.object = source.id();
        record.destination = destination.id();
        // The area as read from the source. The destination origin, slices and levels are not part
        // of the record.
        record.region = {sourceOrigin.x, sourceOrigin.y, size.width, size.height};
        _recording.append(std::move(record));
    }

    // Leaves the stored bytes of every level as they were; a test checks for the record, not for
    // pixels in the smaller levels.
    void mipmaps(Texture& texture) override
    {
        Record record = make(RecordKind::GENERATE_MIPMAPS);
        record.object = texture.id();
        _recording.append(std::move(record));
    }

    void end() override { _recording.append(make(RecordKind::END_ENCODING)); }

private:
    Record make(RecordKind kind) const { return recordOf(kind, _commandBuffer); }

    Recording& _recording;
    std::uint64_t _commandBuffer;
};

// Creates encoders that share its id, which ties their records to this command buffer. It passes
// the device's shared pointer to the base class and uses the device's log by reference.
class RecordingCommandBuffer final : public CommandBuffer
{
public:
    RecordingCommandBuffer(std::shared_ptr<Device> device, Recording& recording)
        : CommandBuffer(std::move(device)), _recording(recording)
    {
    }

    // There is no real work to wait for, so waiting always reports done. A mere poll reports not
    // done, which lets a deferred commit appear to be in flight until something waits.
    bool isDone(bool wait) override { return wait; }

protected:
    std::shared_ptr<RenderCommandEncoder> makeRenderEncoder(const RenderPassDescriptor& descriptor,
                                                            std::size_t width, std::size_t height) override
    {
        return std::make_shared<RecordingRenderEncoder>(descriptor, width, height, _recording, id());
    }

    std::shared_ptr<BlitCommandEncoder> makeBlitEncoder() override
    {
        return std::make_shared<RecordingBlitEncoder>(_recording, id());
    }

    // The result says whether the work is already finished: true by default, false under deferred
    // completion. The flag is read at each commit, so changing it affects later commits only.
    bool committed(bool presented) override
    {
        (void)presented;
        _recording.append(recordOf(RecordKind::COMMIT, id()));
        return !_recording.deferredCompletion();
    }

    void completed() override { _recording.append(recordOf(RecordKind::COMPLETE, id())); }

private:
    Recording& _recording;
};

// Owns the log and makes every object. Each factory creates the object first, since its record
// needs the id, then appends the record and returns the object.
class RecordingDevice final : public Device
{
public:
    RecordingDevice() : Device(DeviceKind::RECORDING) {}

    Recording* recording() override { return &_recording; }

protected:
    std::shared_ptr<CommandBuffer> makeCommandBuffer() override
    {
        // shared_from_this() needs the device to be owned by a shared_ptr already, which
        // createRecordingDevice() ensures.
        return std::make_shared<RecordingCommandBuffer>(shared_from_this(), _recording);
    }

    std::shared_ptr<Buffer> makeBuffer(std::size_t length) override
    {
        auto buffer = std::make_shared<RecordingBuffer>(length);
        created(RecordKind::NEW_BUFFER, buffer->id());
        return buffer;
    }

    std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor, bool framebufferOnly) override
    {
        auto texture = std::make_shared<RecordingTexture>(descriptor, framebufferOnly, _recording);
        created(RecordKind::NEW_TEXTURE, texture->id());
        return texture;
    }

    std::shared_ptr<SamplerState> makeSamplerState(const SamplerDescriptor& descriptor) override
    {
        auto sampler = std::make_shared<RecordingSamplerState>(descriptor);
        created(RecordKind::NEW_SAMPLER_STATE, sampler->id());
        return sampler;
    }

    // Ignores the shader source and never sets an error: only the interface is kept, so text that
    // a real compiler would reject still yields a library here.
    std::shared_ptr<Library> makeLibrary(ShaderInterface interface, std::string_view source,
                                         std::string* error) override
    {
        (void)source, (void)error;
        auto library =
            std::make_shared<RecordingLibrary>(std::make_shared<RecordingFunction>(std::move(interface)));
        created(RecordKind::NEW_LIBRARY, library->id());
        return library;
    }

    // Always succeeds and leaves error untouched. The record shares ownership of the new state, so
    // its descriptor can be read from the log even after the caller drops it.
    std::shared_ptr<RenderPipelineState> makeRenderPipelineState(const RenderPipelineDescriptor& descriptor,
                                                                 std::string* error) override
    {
        (void)error;
        auto state = std::make_shared<RecordingPipelineState>(descriptor);
        Record record = recordOf(RecordKind::NEW_RENDER_PIPELINE_STATE, 0, state->id());
        record.pipeline = state;
        _recording.append(std::move(record));
        return state;
    }

    std::shared_ptr<DepthStencilState>
    makeDepthStencilState(const DepthStencilDescriptor& descriptor) override
    {
        auto state = std::make_shared<RecordingDepthStencilState>(descriptor);
        Record record = recordOf(RecordKind::NEW_DEPTH_STENCIL_STATE, 0, state->id());
        record.depthStencil = state;
        _recording.append(std::move(record));
        return state;
    }

    // Logs the presented texture with command buffer 0, as the call arrives at the device and
    // carries no command buffer. The window and changed area do not reach the log.
    void present(const Texture& texture, Window* window, const std::optional<ScissorRect>& changed) override
    {
        (void)window, (void)changed;
        _recording.append(recordOf(RecordKind::PRESENT_DRAWABLE, 0, texture.id()));
    }

private:
    // For objects whose record needs nothing but an id; pipeline and depth-stencil states build
    // theirs by hand to attach the object itself.
    void created(RecordKind kind, std::uint64_t object) { _recording.append(recordOf(kind, 0, object)); }

    // Textures, command buffers and encoders refer to this member directly, so it must stay in
    // place for the device's whole life.
    Recording _recording;
};

} // namespace

std::shared_ptr<Device> createRecordingDevice()
{
    return std::make_shared<RecordingDevice>();
}

// ---- Recording ----------------------------------------------------------------------------------------

const char* recordKindName(RecordKind kind)
{
    // No default case, so compilers that check enum switches can point out a kind added without a
    // name. The "?" after the switch covers values outside the enumerators.
    switch (kind)
    {
    case RecordKind::NEW_BUFFER:
        return "NEW_BUFFER";
    case RecordKind::NEW_TEXTURE:
        return "NEW_TEXTURE";
    case RecordKind::NEW_SAMPLER_STATE:
        return "NEW_SAMPLER_STATE";
    case RecordKind::NEW_LIBRARY:
        return "NEW_LIBRARY";
    case RecordKind::NEW_RENDER_PIPELINE_STATE:
        return "NEW_RENDER_PIPELINE_STATE";
    case RecordKind::NEW_DEPTH_STENCIL_STATE:
        return "NEW_DEPTH_STENCIL_STATE";
    case RecordKind::REPLACE_REGION:
        return "REPLACE_REGION";
    case RecordKind::BEGIN_RENDER_PASS:
        return "BEGIN_RENDER_PASS";
    case RecordKind::SET_RENDER_PIPELINE_STATE:
        return "SET_RENDER_PIPELINE_STATE";
    case RecordKind::SET_DEPTH_STENCIL_STATE:
        return "SET_DEPTH_STENCIL_STATE";
    case RecordKind::SET_VIEWPORT:
        return "SET_VIEWPORT";
    case RecordKind::SET_SCISSOR_RECT:
        return "SET_SCISSOR_RECT";
    case RecordKind::SET_CULL_MODE:
        return "SET_CULL_MODE";
    case RecordKind::SET_FRONT_FACING_WINDING:
        return "SET_FRONT_FACING_WINDING";
    case RecordKind::SET_VERTEX_BUFFER:
        return "SET_VERTEX_BUFFER";
    case RecordKind::SET_VERTEX_BYTES:
        return "SET_VERTEX_BYTES";
    case RecordKind::SET_FRAGMENT_BYTES:
        return "SET_FRAGMENT_BYTES";
    case RecordKind::SET_VERTEX_TEXTURE:
        return "SET_VERTEX_TEXTURE";
    case RecordKind::SET_FRAGMENT_TEXTURE:
        return "SET_FRAGMENT_TEXTURE";
    case RecordKind::SET_VERTEX_SAMPLER_STATE:
        return "SET_VERTEX_SAMPLER_STATE";
    case RecordKind::SET_FRAGMENT_SAMPLER_STATE:
        return "SET_FRAGMENT_SAMPLER_STATE";
    case RecordKind::SET_STENCIL_REFERENCE_VALUES:
        return "SET_STENCIL_REFERENCE_VALUES";
    case RecordKind::DRAW_PRIMITIVES:
        return "DRAW_PRIMITIVES";
    case RecordKind::DRAW_INDEXED_PRIMITIVES:
        return "DRAW_INDEXED_PRIMITIVES";
    case RecordKind::END_ENCODING:
        return "END_ENCODING";
    case RecordKind::BEGIN_BLIT:
        return "BEGIN_BLIT";
    case RecordKind::COPY_TEXTURE:
        return "COPY_TEXTURE";
    case RecordKind::GENERATE_MIPMAPS:
        return "GENERATE_MIPMAPS";
    case RecordKind::PRESENT_DRAWABLE:
        return "PRESENT_DRAWABLE";
    case RecordKind::COMMIT:
        return "COMMIT";
    case RecordKind::COMPLETE:
        return "COMPLETE";
    }
    return "?";
}

// Builds the line from the kind, then the non-zero ids, then the details of some kinds. A
// non-indexed draw of six vertices in command buffer 3 reads "DRAW_PRIMITIVES cb=3 start=0
// count=6". An unbound slot shows no object part.
std::string Record::describe() const
{
    std::ostringstream line;
    line << recordKindName(kind);
    if (commandBuffer != 0)
        line << " cb=" << commandBuffer;
    if (object != 0)
        line << " object=" << object;
    switch (kind)
    {
    case RecordKind::DRAW_PRIMITIVES:
        line << " start=" << draw.vertexStart << " count=" << draw.vertexCount;
        break;
    case RecordKind::DRAW_INDEXED_PRIMITIVES:
        line << " indices=" << draw.indexCount << " offset=" << draw.indexBufferOffset;
        break;
    case RecordKind::SET_VIEWPORT:
        line << ' ' << viewport.originX << ',' << viewport.originY << ' ' << viewport.width << 'x'
             << viewport.height;
        break;
    case RecordKind::SET_SCISSOR_RECT:
        line << ' ' << scissor.x << ',' << scissor.y << ' ' << scissor.width << 'x' << scissor.height;
        break;
    case RecordKind::SET_VERTEX_BUFFER:
    case RecordKind::SET_VERTEX_TEXTURE:
    case RecordKind::SET_FRAGMENT_TEXTURE:
    case RecordKind::SET_VERTEX_BYTES:
    case RecordKind::SET_FRAGMENT_BYTES:
        line << " index=" << index;
        // Only the two bytes kinds fill this vector, so buffer and texture lines end after the
        // index. The size is printed, not the content.
        if (!bytes.empty())
            line << " bytes=" << bytes.size();
        break;
    default:
        break;
    }
    return line.str();
}

std::size_t Recording::count(RecordKind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(_records.begin(), _records.end(), [kind](const Record& r) { return r.kind == kind; }));
}

// Returns pointers into the log, in call order, and an empty vector if none match. They hold only
// until the next append or clear, since growth can move the records: finish with them before
// making further device calls.
std::vector<const Record*> Recording::ofKind(RecordKind kind) const
{
    std::vector<const Record*> found;
    for (const Record& record : _records)
    {
        if (record.kind == kind)
            found.push_back(&record);
    }
    return found;
}

// The pointers have the same short life as those from ofKind(). A single pass over the log keeps
// plain and indexed draws in their true order, which joining two ofKind() results would lose.
std::vector<const Record*> Recording::draws() const
{
    std::vector<const Record*> found;
    for (const Record& record : _records)
    {
        if (record.kind == RecordKind::DRAW_PRIMITIVES || record.kind == RecordKind::DRAW_INDEXED_PRIMITIVES)
            found.push_back(&record);
    }
    return found;
}

// Each line ends with a newline, the last one too; an empty log gives an empty string.
std::string Recording::describe() const
{
    std::string text;
    for (const Record& record : _records)
        text += record.describe() + '\n';
    return text;
}

} // namespace platform::metal

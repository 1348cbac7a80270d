/*
 * Turns the engine's description of a draw into a Metal pipeline state and reuses states already
 * made. An update first records the attachment formats of the render target, then packs them with
 * the shader hashes, vertex layout and blending into a fixed-size key. A cache hit selects the
 * stored state, and a miss builds one and stores it. Both makeKey and makeState read the recorded
 * formats from the members, so they must run after update has set them.
 */
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"

#include <cstring>

#include <xxhash.h>

#include "engine/base/Log.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "engine/renderer/backend/metal/ProgramMTL.h"
#include "engine/renderer/backend/metal/UtilsMTL.h"

namespace
{
constexpr kiln::Logger logger{"METAL"};
} // namespace

namespace kiln::backend
{

namespace
{

// The normalized flag changes the result for UBYTE4 alone. Formats without a case of their own
// become Float4.
mtl::VertexFormat toVertexFormat(VertexFormat format, bool normalized)
{
    switch (format)
    {
    case VertexFormat::FLOAT3:
        return mtl::VertexFormat::Float3;
    case VertexFormat::FLOAT2:
        return mtl::VertexFormat::Float2;
    case VertexFormat::FLOAT:
        return mtl::VertexFormat::Float;
    case VertexFormat::INT4:
        return mtl::VertexFormat::Int4;
    case VertexFormat::INT3:
        return mtl::VertexFormat::Int3;
    case VertexFormat::INT2:
        return mtl::VertexFormat::Int2;
    case VertexFormat::INT:
        return mtl::VertexFormat::Int;
    case VertexFormat::USHORT4:
        return mtl::VertexFormat::UShort4;
    case VertexFormat::USHORT2:
        return mtl::VertexFormat::UShort2;
    case VertexFormat::UBYTE4:
        return normalized ? mtl::VertexFormat::UChar4Normalized : mtl::VertexFormat::UChar4;
    default:
        return mtl::VertexFormat::Float4;
    }
}

// Each bit of the mask on its own.
unsigned int toWriteMask(ColorWriteMask mask)
{
    // Starting from no channels, each flag adds its own: RED with ALPHA gives a mask that leaves
    // green and blue unwritten.
    unsigned int result = mtl::ColorWriteMaskNone;
    if (hasFlag(mask, ColorWriteMask::RED))
        result |= mtl::ColorWriteMaskRed;
    if (hasFlag(mask, ColorWriteMask::GREEN))
        result |= mtl::ColorWriteMaskGreen;
    if (hasFlag(mask, ColorWriteMask::BLUE))
        result |= mtl::ColorWriteMaskBlue;
    if (hasFlag(mask, ColorWriteMask::ALPHA))
        result |= mtl::ColorWriteMaskAlpha;
    return result;
}

mtl::BlendOperation toBlendOperation(BlendOperation operation)
{
    switch (operation)
    {
    case BlendOperation::SUBTRACT:
        return mtl::BlendOperation::Subtract;
    case BlendOperation::REVERSE_SUBTRACT:
        return mtl::BlendOperation::ReverseSubtract;
    // Any operation other than the two subtractions is treated as Add.
    default:
        return mtl::BlendOperation::Add;
    }
}

mtl::BlendFactor toBlendFactor(BlendFactor factor)
{
    switch (factor)
    {
    case BlendFactor::ZERO:
        return mtl::BlendFactor::Zero;
    case BlendFactor::ONE:
        return mtl::BlendFactor::One;
    case BlendFactor::SRC_COLOR:
        return mtl::BlendFactor::SourceColor;
    case BlendFactor::ONE_MINUS_SRC_COLOR:
        return mtl::BlendFactor::OneMinusSourceColor;
    case BlendFactor::SRC_ALPHA:
        return mtl::BlendFactor::SourceAlpha;
    case BlendFactor::ONE_MINUS_SRC_ALPHA:
        return mtl::BlendFactor::OneMinusSourceAlpha;
    case BlendFactor::DST_COLOR:
        return mtl::BlendFactor::DestinationColor;
    case BlendFactor::ONE_MINUS_DST_COLOR:
        return mtl::BlendFactor::OneMinusDestinationColor;
    case BlendFactor::DST_ALPHA:
        return mtl::BlendFactor::DestinationAlpha;
    case BlendFactor::ONE_MINUS_DST_ALPHA:
        return mtl::BlendFactor::OneMinusDestinationAlpha;
    case BlendFactor::SRC_ALPHA_SATURATE:
        return mtl::BlendFactor::SourceAlphaSaturated;
    case BlendFactor::BLEND_COLOR:
        return mtl::BlendFactor::BlendColor;
    default: // the constant-alpha factors have no counterpart
        return mtl::BlendFactor::Zero;
    }
}

void put32(RenderPipelineMTL::Key& key, std::size_t offset, std::uint32_t value)
{
    // Copying bytes avoids any alignment demand on the key's storage. The offset must be at most
    // 196, so that four bytes still fit in the 200.
    std::memcpy(key.data() + offset, &value, 4);
}

} // namespace

RenderPipelineMTL::RenderPipelineMTL(std::shared_ptr<mtl::Device> device) : _device(std::move(device)) {}

std::size_t RenderPipelineMTL::KeyHash::operator()(const Key& key) const
{
    // The hash only picks the bucket. Two keys with the same 32-bit hash are still told apart by
    // the array's own comparison.
    return XXH32(key.data(), key.size(), 0);
}

// Packs the state at fixed offsets: shader hashes in bytes 0 to 15, attribute words in 16 to 143,
// color formats in 144 to 159, depth and stencil formats at 160 and 164, and blending from 168 to
// the end. A new setting that makeState reads also needs a place here, or descriptors differing
// only in it would share one state.
RenderPipelineMTL::Key RenderPipelineMTL::makeKey(const PipelineDescriptor& descriptor) const
{
    // Zero filling matters because unused attribute words and the three bytes after the blend flag
    // are never written. With leftover values there, equal descriptors could give different keys
    // and miss the cache.
    Key key{};
    const auto* program = static_cast<const ProgramMTL*>(descriptor.programState->getProgram());
    const std::uint64_t vertexHash = program->getVertexShaderModule()->getHashValue();
    const std::uint64_t fragmentHash = program->getFragmentShaderModule()->getHashValue();
    std::memcpy(key.data(), &vertexHash, 8);
    std::memcpy(key.data() + 8, &fragmentHash, 8);

    if (const VertexLayout* layout = descriptor.programState->getVertexLayout())
    {
        std::size_t word = 0;
        for (const auto& [name, attribute] : layout->getAttributes())
        {
            // The 32 words fill 128 bytes, from 16 up to 144. One more would overwrite the first
            // color format.
            if (word == 32)
                break;
            // From the top: step mode in bit 31, stride in 15 bits, offset in 10, format in 5 and
            // the normalized flag in bit 0. With step mode 0, stride 24, offset 12, format number
            // 2 and normalized set, the word is 0x00180305. The masks keep a field from spilling
            // into its neighbours.
            const std::uint32_t value = (static_cast<std::uint32_t>(layout->getVertexStepMode()) << 31) |
                                        ((static_cast<std::uint32_t>(layout->getStride()) & 0x7FFF) << 16) |
                                        ((static_cast<std::uint32_t>(attribute.offset) & 0x3FF) << 6) |
                                        ((static_cast<std::uint32_t>(attribute.format) & 0x1F) << 1) |
                                        (attribute.normalized ? 1u : 0u);
            put32(key, 16 + word * 4, value);
            ++word;
        }
    }
    for (std::size_t i = 0; i < 4; ++i)
        put32(key, 144 + i * 4, static_cast<std::uint32_t>(_colorAttachmentsFormat[i]));
    put32(key, 160, static_cast<std::uint32_t>(_depthAttachmentFormat));
    put32(key, 164, static_cast<std::uint32_t>(_stencilAttachmentFormat));
    const BlendDescriptor& blend = descriptor.blendDescriptor;
    // The flag takes a single byte; the next field starts at 172 to stay on a multiple of four.
    key[168] = blend.blendEnabled ? 1 : 0;
    put32(key, 172, static_cast<std::uint32_t>(blend.writeMask));
    put32(key, 176, static_cast<std::uint32_t>(blend.rgbBlendOperation));
    put32(key, 180, static_cast<std::uint32_t>(blend.alphaBlendOperation));
    put32(key, 184, static_cast<std::uint32_t>(blend.sourceRGBBlendFactor));
    put32(key, 188, static_cast<std::uint32_t>(blend.destinationRGBBlendFactor));
    put32(key, 192, static_cast<std::uint32_t>(blend.sourceAlphaBlendFactor));
    put32(key, 196, static_cast<std::uint32_t>(blend.destinationAlphaBlendFactor));
    return key;
}

// Builds the state from the same descriptor and formats that makeKey packed. It does not touch the
// cache; storing the result is left to update.
std::shared_ptr<mtl::RenderPipelineState>
RenderPipelineMTL::makeState(const PipelineDescriptor& descriptor) const
{
    const auto* program = static_cast<const ProgramMTL*>(descriptor.programState->getProgram());
    mtl::RenderPipelineDescriptor pipeline;
    pipeline.vertexFunction = program->getVertexShaderModule()->getMTLFunction();
    pipeline.fragmentFunction = program->getFragmentShaderModule()->getMTLFunction();

    const VertexLayout* layout = descriptor.programState->getVertexLayout();
    // Without a layout, or with a stride of 0, the pipeline keeps its default vertex descriptor.
    if (layout != nullptr && layout->getStride() != 0)
    {
        mtl::VertexDescriptor vertex;
        vertex.layouts[0].stride = layout->getStride();
        vertex.layouts[0].stepFunction = layout->getVertexStepMode() == VertexStepMode::INSTANCE
                                             ? mtl::VertexStepFunction::PerInstance
                                             : mtl::VertexStepFunction::PerVertex;
        for (const auto& [name, attribute] : layout->getAttributes())
        {
            // The location is the index into the attribute array, so one at or past the limit is
            // skipped rather than written outside it. The trailing 0 in the entry below is the
            // buffer index, matching layouts[0].
            if (attribute.location >= mtl::kMaxVertexAttributes)
                continue;
            vertex.attributes[attribute.location] = {toVertexFormat(attribute.format, attribute.normalized),
                                                     attribute.offset, 0};
        }
        pipeline.vertexDescriptor = vertex;
    }

    const BlendDescriptor& blend = descriptor.blendDescriptor;
    for (std::size_t i = 0; i < 4; ++i)
    {
        mtl::RenderPipelineColorAttachmentDescriptor& color = pipeline.colorAttachments[i];
        // An unused slot is marked Invalid and keeps its default blending. The slots in use all
        // receive the same blend settings, since the descriptor holds only one set.
        if (_colorAttachmentsFormat[i] == PixelFormat::NONE)
        {
            color.pixelFormat = mtl::PixelFormat::Invalid;
            continue;
        }
        color.pixelFormat = UtilsMTL::toMTLPixelFormat(_colorAttachmentsFormat[i]);
        color.blendingEnabled = blend.blendEnabled;
        color.writeMask = toWriteMask(blend.writeMask);
        color.rgbBlendOperation = toBlendOperation(blend.rgbBlendOperation);
        color.alphaBlendOperation = toBlendOperation(blend.alphaBlendOperation);
        color.sourceRGBBlendFactor = toBlendFactor(blend.sourceRGBBlendFactor);
        color.destinationRGBBlendFactor = toBlendFactor(blend.destinationRGBBlendFactor);
        color.sourceAlphaBlendFactor = toBlendFactor(blend.sourceAlphaBlendFactor);
        color.destinationAlphaBlendFactor = toBlendFactor(blend.destinationAlphaBlendFactor);
    }
    pipeline.depthAttachmentPixelFormat = UtilsMTL::toMTLPixelFormat(_depthAttachmentFormat);
    pipeline.stencilAttachmentPixelFormat = UtilsMTL::toMTLPixelFormat(_stencilAttachmentFormat);

    std::string error;
    // Without a device the state is null and the logged error text is empty.
    std::shared_ptr<mtl::RenderPipelineState> state =
        _device ? _device->newRenderPipelineState(pipeline, &error) : nullptr;
    if (!state)
        log(LogLevel::error, "Can not create renderpipeline state: {}", error);
    return state;
}

void RenderPipelineMTL::update(const RenderTarget* renderTarget, const PipelineDescriptor& descriptor)
{
    // The refusal also clears the current state, so a caller cannot go on drawing with the
    // pipeline of an earlier update. The cache and the recorded formats stay as they were.
    if (renderTarget == nullptr || descriptor.programState == nullptr ||
        descriptor.programState->getProgram() == nullptr)
    {
        logger.warning("pipeline update refused: no render target or no program state");
        _current.reset();
        return;
    }
    const TargetBufferFlags flags = renderTarget->getTargetFlags();
    for (int i = 0; i < 4; ++i)
    {
        // Slot i is tested with bit 1 << i, so slot 2 uses the value 4. Slots without their flag
        // are reset to NONE, which keeps a format from the previous target out of the key.
        _colorAttachmentsFormat[static_cast<std::size_t>(i)] =
            hasFlag(flags, static_cast<TargetBufferFlags>(1 << i))
                ? renderTarget->getColorAttachmentPixelFormat(i)
                : PixelFormat::NONE;
    }
    const bool depthOrStencil = hasFlag(flags, TargetBufferFlags::DEPTH_AND_STENCIL);
    _depthAttachmentFormat =
        depthOrStencil ? renderTarget->getDepthAttachmentPixelFormat() : PixelFormat::NONE;
    _stencilAttachmentFormat =
        depthOrStencil ? renderTarget->getStencilAttachmentPixelFormat() : PixelFormat::NONE;

    // The key is taken only now, after all six formats have been refreshed.
    const Key key = makeKey(descriptor);
    auto found = _cache.find(key);
    if (found != _cache.end())
    {
        // The stored entry may be null for a pipeline the device refused. It is then selected as
        // it is, with no new attempt and no second error message.
        _current = found->second;
        return;
    }
    _current = makeState(descriptor);
    // The entry is added even when makeState failed, which is what stops a refused pipeline from
    // being rebuilt on each update.
    _cache.emplace(key, _current);
}

} // namespace kiln::backend

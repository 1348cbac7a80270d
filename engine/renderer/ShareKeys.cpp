#include "engine/renderer/ShareKeys.h"

#include <cstring>

#include "engine/renderer/TextureSlotPrograms.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

namespace
{

bool sameBlend(const backend::BlendDescriptor& a, const backend::BlendDescriptor& b)
{
    return a.writeMask == b.writeMask && a.blendEnabled == b.blendEnabled &&
           a.rgbBlendOperation == b.rgbBlendOperation && a.alphaBlendOperation == b.alphaBlendOperation &&
           a.sourceRGBBlendFactor == b.sourceRGBBlendFactor &&
           a.destinationRGBBlendFactor == b.destinationRGBBlendFactor &&
           a.sourceAlphaBlendFactor == b.sourceAlphaBlendFactor &&
           a.destinationAlphaBlendFactor == b.destinationAlphaBlendFactor;
}

bool sameBytes(std::pair<const std::uint8_t*, std::size_t> a, std::pair<const std::uint8_t*, std::size_t> b)
{
    return a.second == b.second && (a.second == 0 || std::memcmp(a.first, b.first, a.second) == 0);
}

constexpr std::size_t kMaxContents = 1 << 16;

// The blend descriptor's fields and the blend function in their bits (4, 1, 2, 2, 4, 4, 4, 4, 4, 4 from bit
// 0); false when a value does not fit its bits (the packing is then not used).
bool packBlend(const backend::BlendDescriptor& d, const BlendFunc& f, std::uint64_t& packed)
{
    const auto value = [](auto field)
    { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(field)); };
    const std::uint64_t writeMask = value(d.writeMask), enabled = d.blendEnabled ? 1 : 0;
    const std::uint64_t rgbOperation = value(d.rgbBlendOperation),
                        alphaOperation = value(d.alphaBlendOperation);
    const std::uint64_t sourceRGB = value(d.sourceRGBBlendFactor),
                        destinationRGB = value(d.destinationRGBBlendFactor);
    const std::uint64_t sourceAlpha = value(d.sourceAlphaBlendFactor);
    const std::uint64_t destinationAlpha = value(d.destinationAlphaBlendFactor);
    const std::uint64_t source = value(f.src), destination = value(f.dst);
    packed = writeMask | enabled << 4 | rgbOperation << 5 | alphaOperation << 7 | sourceRGB << 9 |
             destinationRGB << 13 | sourceAlpha << 17 | destinationAlpha << 21 | source << 25 |
             destination << 29;
    const std::uint64_t overflow =
        (writeMask | sourceRGB | destinationRGB | sourceAlpha | destinationAlpha | source | destination) >>
            4 |
        (rgbOperation | alphaOperation) >> 2;
    return overflow == 0;
}

// Epochs of every ShareKeys apart, so that a key one of them left beside a state never reads as another's.
std::uint64_t nextEpoch()
{
    static std::uint64_t s_lastEpoch = 0; // main thread only
    return ++s_lastEpoch;
}

void append(std::string& record, const void* bytes, std::size_t size)
{
    record.append(static_cast<const char*>(bytes), size);
}

} // namespace

bool drawsAlike(const TrianglesCommand& a, const TrianglesCommand& b)
{
    const backend::ProgramState* x = a.getPipelineDescriptor().programState;
    const backend::ProgramState* y = b.getPipelineDescriptor().programState;
    if (x == y)
        return sameBlend(a.getPipelineDescriptor().blendDescriptor,
                         b.getPipelineDescriptor().blendDescriptor);
    return x->getProgram() == y->getProgram() && x->getBatchId() == y->getBatchId() &&
           a.getBlendType() == b.getBlendType() &&
           sameBlend(a.getPipelineDescriptor().blendDescriptor, b.getPipelineDescriptor().blendDescriptor) &&
           sameBytes(x->getVertexUniformBuffer(), y->getVertexUniformBuffer()) &&
           sameBytes(x->getFragmentUniformBuffer(), y->getFragmentUniformBuffer());
}

ShareKeys::ShareKeys() : _epoch(nextEpoch()) {}

void ShareKeys::trim()
{
    if (_contents.size() < kMaxContents)
        return;
    _contents.clear();
    _epoch = nextEpoch();
}

ShareKeys::Key ShareKeys::of(const TrianglesCommand& command, TextureSlotPrograms* slots)
{
    Key key;
    const backend::ProgramState* state = command.getPipelineDescriptor().programState;
    key.state = state;
    if (state == nullptr)
        return key;
    key.packed =
        packBlend(command.getPipelineDescriptor().blendDescriptor, command.getBlendType(), key.blend);

    const backend::ProgramState::DerivedKey& derived = state->derivedKey();
    if (derived.version != state->getVersion() || derived.epoch != _epoch) [[unlikely]]
        derive(*state, slots);
    key.content = derived.key;
    key.texture = derived.texture;
    return key;
}

void ShareKeys::derive(const backend::ProgramState& state, TextureSlotPrograms* slots)
{
    backend::ProgramState::DerivedKey& derived = state.derivedKey();
    _record.clear();
    const backend::Program* program = state.getProgram();
    const std::uint32_t batchId = state.getBatchId();
    const auto [vertexBytes, vertexSize] = state.getVertexUniformBuffer();
    const auto [fragmentBytes, fragmentSize] = state.getFragmentUniformBuffer();
    append(_record, &program, sizeof(program));
    append(_record, &batchId, sizeof(batchId));
    append(_record, &vertexSize, sizeof(vertexSize));
    append(_record, vertexBytes, vertexSize);
    append(_record, &fragmentSize, sizeof(fragmentSize));
    append(_record, fragmentBytes, fragmentSize);
    const auto next = static_cast<std::uint32_t>(_contents.size() + 1);
    derived.key = _contents.try_emplace(_record, next).first->second;
    derived.texture = nullptr;
    if (slots == nullptr || !slots->canShare(&state, &derived.texture))
        derived.texture = nullptr;
    derived.version = state.getVersion();
    derived.epoch = _epoch;
}

} // namespace kiln

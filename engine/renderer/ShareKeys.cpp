/*
 * Gives program states small numbers, equal while program, batch id and uniform bytes are equal,
 * so that materials compare as integers. derive packs those into a byte record, looks its number
 * up in a map and leaves it beside the state, stamped with the state's version and the current
 * epoch. drawsAlike instead compares two commands directly, blending included.
 */
#include "engine/renderer/ShareKeys.h"

#include <cstring>

#include "engine/renderer/TextureSlotPrograms.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

namespace
{

bool sameBytes(std::pair<const std::uint8_t*, std::size_t> a, std::pair<const std::uint8_t*, std::size_t> b)
{
    // The size test spares memcmp a possibly null pointer when both are empty.
    return a.second == b.second && (a.second == 0 || std::memcmp(a.first, b.first, a.second) == 0);
}

constexpr std::size_t kMaxContents = 1 << 16;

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
    const bool sameDescriptor =
        a.getPipelineDescriptor().blendDescriptor == b.getPipelineDescriptor().blendDescriptor;
    // One shared state has one program and one set of uniforms, so only the blending can differ.
    if (x == y)
        return sameDescriptor;
    return sameDescriptor && x->getProgram() == y->getProgram() && x->getBatchId() == y->getBatchId() &&
           a.getBlendType() == b.getBlendType() &&
           sameBytes(x->getVertexUniformBuffer(), y->getVertexUniformBuffer()) &&
           sameBytes(x->getFragmentUniformBuffer(), y->getFragmentUniformBuffer());
}

ShareKeys::ShareKeys() : _epoch(nextEpoch()) {}

void ShareKeys::trim()
{
    if (_contents.size() < kMaxContents)
        return;
    // Numbers start again from 1 after this, so the epoch must change too: an old 5 could
    // otherwise match a new 5 of other contents.
    _contents.clear();
    _epoch = nextEpoch();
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
    // Each size precedes its bytes, so that vertex AB with fragment C and vertex A with fragment
    // BC give different records.
    append(_record, &vertexSize, sizeof(vertexSize));
    append(_record, vertexBytes, vertexSize);
    append(_record, &fragmentSize, sizeof(fragmentSize));
    append(_record, fragmentBytes, fragmentSize);
    const auto next = static_cast<std::uint32_t>(_contents.size() + 1);
    // A known record keeps its number; with three held, a new one gets 4.
    derived.key = _contents.try_emplace(_record, next).first->second;
    if (slots == nullptr || !slots->canShare(&state, &derived.texture))
        derived.texture = nullptr;
    derived.version = state.getVersion();
    derived.epoch = _epoch;
}

} // namespace kiln

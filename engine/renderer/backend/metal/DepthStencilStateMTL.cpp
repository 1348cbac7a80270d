/*
 * Turns the engine's depth-stencil descriptor into a Metal state object and makes it current for
 * the draws that follow. update packs the descriptor into a flat key, looks the key up in the
 * cache and asks the device for a new state only on a miss. The small converters above it map
 * engine enums to Metal ones, and the put helpers write the key field by field, sharing a running
 * offset.
 */
#include "engine/renderer/backend/metal/DepthStencilStateMTL.h"

#include <cstring>

#include <xxhash.h>

namespace kiln::backend
{

namespace mtl = platform::metal;

namespace
{

mtl::CompareFunction toCompare(CompareFunction function)
{
    switch (function)
    {
    case CompareFunction::NEVER:
        return mtl::CompareFunction::Never;
    case CompareFunction::LESS:
        return mtl::CompareFunction::Less;
    case CompareFunction::LESS_EQUAL:
        return mtl::CompareFunction::LessEqual;
    case CompareFunction::GREATER:
        return mtl::CompareFunction::Greater;
    case CompareFunction::GREATER_EQUAL:
        return mtl::CompareFunction::GreaterEqual;
    case CompareFunction::EQUAL:
        return mtl::CompareFunction::Equal;
    case CompareFunction::NOT_EQUAL:
        return mtl::CompareFunction::NotEqual;
    case CompareFunction::ALWAYS:
        return mtl::CompareFunction::Always;
    }
    // Reached only by a value outside the enum, which then lets nothing pass. The switch has no
    // default, so a compiler can warn when a new enumerator lacks a case; toStencilOperation is
    // built the same way and falls back to Keep.
    return mtl::CompareFunction::Never;
}

mtl::StencilOperation toStencilOperation(StencilOperation operation)
{
    switch (operation)
    {
    case StencilOperation::KEEP:
        return mtl::StencilOperation::Keep;
    case StencilOperation::ZERO:
        return mtl::StencilOperation::Zero;
    case StencilOperation::REPLACE:
        return mtl::StencilOperation::Replace;
    case StencilOperation::INVERT:
        return mtl::StencilOperation::Invert;
    case StencilOperation::INCREMENT_WRAP:
        return mtl::StencilOperation::IncrementWrap;
    case StencilOperation::DECREMENT_WRAP:
        return mtl::StencilOperation::DecrementWrap;
    }
    return mtl::StencilOperation::Keep;
}

mtl::StencilDescriptor toStencil(const StencilDescriptor& stencil)
{
    mtl::StencilDescriptor result;
    result.stencilFailureOperation = toStencilOperation(stencil.stencilFailureOperation);
    result.depthFailureOperation = toStencilOperation(stencil.depthFailureOperation);
    result.depthStencilPassOperation = toStencilOperation(stencil.depthStencilPassOperation);
    result.stencilCompareFunction = toCompare(stencil.stencilCompareFunction);
    result.readMask = stencil.readMask;
    result.writeMask = stencil.writeMask;
    return result;
}

void put(DepthStencilStateMTL::Key& key, std::size_t& offset, std::uint32_t value)
{
    // Copies the value in the machine's byte order, which is enough because keys are only compared
    // within the running program. The caller must leave four bytes free after the offset.
    std::memcpy(key.data() + offset, &value, 4);
    offset += 4;
}

void putStencil(DepthStencilStateMTL::Key& key, std::size_t& offset, const StencilDescriptor& stencil)
{
    // Every stencil field that toStencil uses has to be in the key; with one left out, two
    // different descriptors would share the first one's state.
    put(key, offset, static_cast<std::uint32_t>(stencil.stencilFailureOperation));
    put(key, offset, static_cast<std::uint32_t>(stencil.depthFailureOperation));
    put(key, offset, static_cast<std::uint32_t>(stencil.depthStencilPassOperation));
    put(key, offset, static_cast<std::uint32_t>(stencil.stencilCompareFunction));
    put(key, offset, stencil.readMask);
    put(key, offset, stencil.writeMask);
}

} // namespace

DepthStencilStateMTL::DepthStencilStateMTL(std::shared_ptr<mtl::Device> device) : _device(std::move(device))
{
}

std::size_t DepthStencilStateMTL::KeyHash::operator()(const Key& key) const
{
    return XXH32(key.data(), key.size(), 0);
}

// The descriptor in its 56-byte layout: depth compare, back stencil, front stencil, flags (padding zero).
DepthStencilStateMTL::Key DepthStencilStateMTL::makeKey(const DepthStencilDescriptor& descriptor)
{
    // Starting from zeros matters: 4 bytes of depth compare and 24 for each stencil face end at
    // 52, the flags take byte 52, and bytes 53 to 55 are never written. Left undefined, they would
    // make equal descriptors miss the cache.
    Key key{};
    std::size_t offset = 0;
    put(key, offset, static_cast<std::uint32_t>(descriptor.depthCompareFunction));
    putStencil(key, offset, descriptor.backFaceStencil);
    putStencil(key, offset, descriptor.frontFaceStencil);
    key[offset] = static_cast<std::uint8_t>(descriptor.flags);
    return key;
}

void DepthStencilStateMTL::update(const DepthStencilDescriptor& descriptor)
{
    DepthStencilState::update(descriptor);
    const bool depthTest = hasFlag(descriptor.flags, DepthStencilFlags::DEPTH_TEST);
    const bool stencilTest = hasFlag(descriptor.flags, DepthStencilFlags::STENCIL_TEST);
    // With both tests off there is no state at all: nothing is looked up or cached.
    if (!depthTest && !stencilTest)
    {
        _current.reset();
        return;
    }
    // The key covers the whole descriptor, even parts that are switched off. Two descriptors that
    // differ only in a stencil operation while the stencil test is off get two entries with equal
    // states.
    const Key key = makeKey(descriptor);
    auto found = _cache.find(key);
    if (found != _cache.end())
    {
        _current = found->second;
        return;
    }
    mtl::DepthStencilDescriptor state;
    // Only the stencil test is on when depthTest is false, so the depth comparison must let every
    // fragment through.
    state.depthCompareFunction =
        depthTest ? toCompare(descriptor.depthCompareFunction) : mtl::CompareFunction::Always;
    // With the depth test off depth is left alone, as without a depth-stencil state: a state made only for
    // the stencil test must not write the depth of 2D draws.
    state.depthWriteEnabled = depthTest && hasFlag(descriptor.flags, DepthStencilFlags::DEPTH_WRITE);
    if (stencilTest)
    {
        state.frontFaceStencil = toStencil(descriptor.frontFaceStencil);
        state.backFaceStencil = toStencil(descriptor.backFaceStencil);
    }
    _current = _device ? _device->newDepthStencilState(state) : nullptr;
    // A null result is cached too: after a missing device or a failed creation, the same
    // descriptor gives null again without another try.
    _cache.emplace(key, _current);
}

} // namespace kiln::backend

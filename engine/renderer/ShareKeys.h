#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

namespace backend
{
class ProgramState;
class TextureBackend;
} // namespace backend
class TextureSlotPrograms;

// Whether two commands would draw alike but for their textures: one program, batch id and blend, and the
// same uniform bytes. Both commands have a program state.
bool drawsAlike(const TrianglesCommand& a, const TrianglesCommand& b);

// The batching tests of one command's program state as integers, so that joining a batch compares numbers
// and the two commands' blends rather than reading both program states: two commands' keys are alike
// (ShareKeys::alike) exactly when drawsAlike holds for them, and a key names the texture the command may
// share a draw with (TextureSlotPrograms::canShare). What a key says of its program state is kept beside
// the state (ProgramState::derivedKey) and derived again only after the state changed. Main thread only.
class ShareKeys
{
public:
    struct Key
    {
        const backend::ProgramState* state = nullptr; // borrowed
        std::uint32_t content = 0; // equal for states of one program, batch id and uniform bytes
        backend::TextureBackend* texture = nullptr; // what canShare gave, or null
    };

    ShareKeys();

    // Forgets the contents seen so far when they grew past a bound; call only between batches, when no
    // key made before is compared again.
    void trim();

    // The key of `command`; `slots` answers canShare (none: no texture is named).
    Key of(const TrianglesCommand& command, TextureSlotPrograms* slots)
    {
        Key key;
        const backend::ProgramState* state = command.getPipelineDescriptor().programState;
        key.state = state;
        if (state == nullptr)
            return key;
        const backend::ProgramState::DerivedKey& derived = state->derivedKey();
        if (derived.version != state->getVersion() || derived.epoch != _epoch) [[unlikely]]
            derive(*state, slots);
        key.content = derived.key;
        key.texture = derived.texture;
        return key;
    }

    // Whether the commands of the two keys draw alike (drawsAlike).
    static bool alike(const Key& a, const Key& b, const TrianglesCommand& commandA,
                      const TrianglesCommand& commandB)
    {
        const bool sameDescriptor = commandA.getPipelineDescriptor().blendDescriptor ==
                                    commandB.getPipelineDescriptor().blendDescriptor;
        if (a.state == b.state)
            return sameDescriptor;
        return sameDescriptor && a.content == b.content && commandA.getBlendType() == commandB.getBlendType();
    }

    std::size_t contentsSeen() const { return _contents.size(); }

private:
    // Numbers the state's content and names its texture again, beside the state.
    [[gnu::noinline]] void derive(const backend::ProgramState& state, TextureSlotPrograms* slots);

    std::unordered_map<std::string, std::uint32_t> _contents; // program, batch id and uniform bytes
    std::uint64_t _epoch = 0;
    std::string _record; // reused for each content looked up
};

} // namespace kiln

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

// The renderer's programs for one draw over several textures. For a program that draws the sprite vertex
// and samples one texture, u_tex0, its slotted variant is the same two stages with u_tex0 an array of
// textures and a per-vertex slot that picks the texture: the same arithmetic, so the same pixels. Slotted
// vertices are the sprite vertex followed by the slot as a float (SlottedVertex).
//
// The slot picks its texture by indexing the array where the device shades every primitive apart
// (software rasterizers: the slot is constant over each triangle, so over each invocation); elsewhere by
// a chain of tests, which stays correct where fragments of several triangles share an invocation.
// The same program has an untextured variant too, for a draw over texels that are all white.
// Main thread only; variants are built on first use and kept for the object's life.
class TextureSlotPrograms
{
public:
    struct SlottedVertex
    {
        TexturedVertex vertex;
        float slot = 0.0f;
    };
    static_assert(sizeof(SlottedVertex) == 28, "the GPU layout of slotted vertices");

    // The two stages of the slotted variant; empty when the stage is not of the kind described above.
    static std::optional<std::string> slottedVertexShader(std::string_view source);
    static std::optional<std::string> slottedFragmentShader(std::string_view source, int slots, bool indexed);
    // The fragment stage with every sample of u_tex0 read as white, vec4(1.0); empty as for the slotted one.
    static std::optional<std::string> untexturedFragmentShader(std::string_view source);

    // `slots` textures per draw (1 to kMaxSlots); `indexed` as the device answers
    // (backend::DeviceInfo::indexesTexturesPerPrimitive).
    TextureSlotPrograms(int slots, bool indexed);
    ~TextureSlotPrograms();
    TextureSlotPrograms(const TextureSlotPrograms&) = delete;
    TextureSlotPrograms& operator=(const TextureSlotPrograms&) = delete;

    static constexpr int kMaxSlots = 16;
    int getSlots() const { return _slots; }
    // The programs made so far (slotted and untextured variants), whether or not they could be made.
    std::size_t getProgramsMade() const { return _programsMade; }

    // Whether a draw of `state` can share a draw with others over different textures: the stages of the
    // state's program can be rewritten into a slotted variant (whether that compiles, canSlot says), its
    // layout is the sprite vertex, it binds exactly one texture (at u_tex0, no separate alpha texture) and no
    // vertex texture, and it has no callback uniforms. Its texture then goes to `texture` (borrowed).
    bool canShare(const backend::ProgramState* state, backend::TextureBackend** texture);

    // Whether the slotted variant of `state`'s program over every slot of the device can be made: it is
    // compiled the first time this is asked, so that a program whose draws never take a second texture
    // never compiles one. Ask before a draw takes its second texture.
    bool canSlot(const backend::ProgramState* state);

    // The program state of `state`'s variant (owned here, valid until the next call for the same program)
    // with `state`'s uniform bytes and the textures bound to slots 0 to count - 1; null when the program
    // has no variant or it cannot be made.
    backend::ProgramState* slottedState(const backend::ProgramState* state,
                                        backend::TextureBackend* const* textures, int count);
    // Lets go of the textures the slotted states were given. Called once a frame's draws are encoded (the
    // encoder holds what it draws), so that a texture the caches let go does not live on in a slot that
    // no later draw fills again.
    void unbindTextures();

    // The program state of `state`'s untextured variant (owned here, valid until the next call for the same
    // program) with `state`'s uniform bytes: its program samples no texture and reads white where the
    // source samples u_tex0, so it draws as the source does over texels that are all white, the cost of
    // sampling left out. Null when the program has no variant or the untextured one cannot be made.
    backend::ProgramState* untexturedState(const backend::ProgramState* state);

private:
    // The variant over a number of slots: a draw over fewer textures samples through the smallest that
    // holds them (2, 4, 8 or 16, up to the device's), as a software rasterizer's shading code grows with
    // the slots it picks among.
    struct Sized
    {
        RefPtr<backend::Program> program;
        RefPtr<backend::ProgramState> state;
        std::array<backend::UniformLocation, kMaxSlots> slotLocations;
        int slots = 0;
    };
    static constexpr std::size_t kSizes = 4; // 2, 4, 8 and 16 slots
    struct Variant
    {
        RefPtr<backend::Program> source;                  // held so that no other program takes its address
        int textureLocation = -1;                         // u_tex0's fragment binding in the source program
        std::array<std::unique_ptr<Sized>, kSizes> sized; // built on first use, the device's own size first
        std::array<bool, kSizes> tried{};                 // a size built, or found impossible
        std::unique_ptr<Sized> untextured;                // no slots: see untexturedState
        bool untexturedTried = false;
    };

    // The variant of the program, or null when it has none (remembered as such).
    Variant* variantOf(backend::Program* program);
    std::unique_ptr<Variant> build(backend::Program* program) const;
    // The program of `source` over `slots` slots; null when it cannot be made.
    std::unique_ptr<Sized> buildSized(backend::Program* source, int slots) const;
    // The program and state of two stages over the sprite vertex (with the slot as its last attribute when
    // `slotted`), whose uniforms are laid out as `source`'s; null when they cannot be made.
    static std::unique_ptr<Sized> buildProgram(backend::Program* source, const std::string& vertex,
                                               const std::string& fragment, bool slotted);
    // The variant's program over the device's slots, built on first use; null when it cannot be made.
    Sized* fullSized(Variant& variant) const;
    // The variant's program for a draw over `count` textures, built on first use; null without fullSized.
    Sized* sizedFor(Variant& variant, int count) const;

    int _slots;
    bool _indexed;
    mutable std::size_t _programsMade = 0;
    std::unordered_map<const backend::Program*, std::unique_ptr<Variant>> _variants;
    const backend::Program* _lastProgram = nullptr; // the last lookup, answered without the map
    Variant* _lastVariant = nullptr;
    std::vector<Sized*> _bound; // the slotted states given textures since the last unbindTextures
};

} // namespace kiln

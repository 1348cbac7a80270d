// Batching's share keys against the test they stand for (drawsAlike), and what a key remembers of its
// program state once the state changes.

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "engine/renderer/ShareKeys.h"
#include "engine/renderer/TextureSlotPrograms.h"
#include "engine/renderer/TrianglesCommand.h"
#include "tests/engine/renderer/RendererTestSupport.h"

namespace kiln::testing
{
namespace
{

using backend::BlendFactor;

// Commands made here share one quad, one index list and the identity matrix, so two of them can
// differ only in program state, image and blend.
class ShareKeysTest : public RendererFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(start(false)); }

    // A command over one quad of `image` drawn with `state` (the fixture keeps it).
    TrianglesCommand& command(backend::ProgramState* state, backend::TextureBackend* image,
                              BlendFunc blend = {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA})
    {
        // Built in place because the command is given the addresses of this quad's vertices and
        // indices: they have to stay where they are for as long as the command is used.
        Quad& quad = _quads.emplace_back();
        quad.quad = quadAt(0, 0, 4, 4);
        // The image is also set on the state, so a second command on the same state replaces the
        // first one's image there: after command(s, red) and command(s, green), s holds green for
        // both.
        state->setTexture(image);
        quad.command.getPipelineDescriptor().programState = state;
        quad.command.init(0, image, blend, Triangles{&quad.quad.tl, quad.indices, 4, 6}, Mat4::IDENTITY, 0);
        return quad.command;
    }

    TextureSlotPrograms slots{TextureSlotPrograms::kMaxSlots, true};

private:
    struct Quad
    {
        TexturedQuad quad;
        unsigned short indices[6] = {0, 1, 2, 3, 2, 1};
        TrianglesCommand command;
    };
    // A deque leaves its elements in place when emplace_back adds more. A vector would move them
    // as it grows, and the references handed out by command() would dangle.
    std::deque<Quad> _quads;
};

// Each case gives its verdict once, and both drawsAlike and the keys are held to it, so a change
// to one that the other does not follow fails here by the case's name.
TEST_F(ShareKeysTest, KeysAreAlikeExactlyWhenTheCommandsDrawAlike)
{
    // Each pair below draws red and green, so a difference of image alone must not make two
    // commands unlike.
    backend::TextureBackend* red = texture(1, 1, {255, 0, 0, 255});
    backend::TextureBackend* green = texture(1, 1, {0, 255, 0, 255});
    const BlendFunc additive{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
    const Mat4 other = Mat4::IDENTITY;
    // Overwrites only the matrix, so the state differs from a fresh one in its uniform bytes and
    // nothing else.
    const auto otherBytes = [&](backend::ProgramState* state)
    {
        state->setUniform(state->getUniformLocation(backend::Uniform::MVP_MATRIX), other.m, sizeof(other.m));
        return state;
    };
    const auto ownBatch = [](backend::ProgramState* state)
    {
        (void)state->updateBatchId(7);
        return state;
    };
    // The second command's descriptor set apart from its blend function.
    const auto descriptorLike = [](TrianglesCommand& from, TrianglesCommand& to)
    { to.getPipelineDescriptor().blendDescriptor = from.getPipelineDescriptor().blendDescriptor; };

    // `make` is a function so that a case's states and commands come into being when the loop
    // reaches it, not while the table is filled.
    struct Case
    {
        const char* name;
        std::function<std::pair<TrianglesCommand*, TrianglesCommand*>()> make;
        bool alike;
    };
    const Case cases[] = {
        {"one state, one blend",
         [&]
         {
             backend::ProgramState* s = programState();
             return std::pair{&command(s, red), &command(s, green)};
         },
         true},
        {"one state, other blends",
         [&]
         {
             backend::ProgramState* s = programState();
             return std::pair{&command(s, red), &command(s, green, additive)};
         },
         false},
        {"one state, other blend functions with one descriptor",
         [&]
         {
             // Sharing a state, the two are compared by blend descriptor: b was initialised with
             // the additive blend but then takes a's descriptor, and that is enough to be alike.
             backend::ProgramState* s = programState();
             TrianglesCommand& a = command(s, red);
             TrianglesCommand& b = command(s, green, additive);
             descriptorLike(a, b);
             return std::pair{&a, &b};
         },
         true},
        {"two states of one content",
         [&] {
             return std::pair{&command(programState(), red), &command(programState(), green)};
         },
         true},
        {"two states, other blend functions with one descriptor",
         [&]
         {
             // The same copy as with one state, but the opposite verdict: across two states the
             // blend functions given to init count too, and equal descriptors do not make up for
             // them.
             TrianglesCommand& a = command(programState(), red);
             TrianglesCommand& b = command(programState(), green, additive);
             descriptorLike(a, b);
             return std::pair{&a, &b};
         },
         false},
        {"other uniform bytes",
         [&] {
             return std::pair{&command(programState(), red), &command(otherBytes(programState()), green)};
         },
         false},
        {"other batch ids",
         [&] {
             return std::pair{&command(programState(), red), &command(ownBatch(programState()), green)};
         },
         false},
        {"other programs",
         [&]
         {
             return std::pair{
                 &command(programState(), red),
                 &command(programState(backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST), green)};
         },
         false},
        {"other blends",
         [&] {
             return std::pair{&command(programState(), red), &command(programState(), green, additive)};
         },
         false},
    };
    for (const Case& c : cases)
    {
        // A new object for each case, so that no content numbered for an earlier pair has a part
        // in this one.
        ShareKeys keys;
        const auto [a, b] = c.make();
        EXPECT_EQ(drawsAlike(*a, *b), c.alike) << c.name;
        const ShareKeys::Key ka = keys.of(*a, &slots);
        const ShareKeys::Key kb = keys.of(*b, &slots);
        EXPECT_EQ(ShareKeys::alike(ka, kb, *a, *b), c.alike) << c.name;
        // The answer may not depend on which command comes first. The commands are swapped along
        // with the keys, since each key is passed with the command it was taken from.
        EXPECT_EQ(ShareKeys::alike(kb, ka, *b, *a), c.alike) << c.name << ", the other way round";
    }
}

// One ShareKeys object lives through all the steps, so whatever it remembers of the state from an
// earlier key must give way when the state changes.
TEST_F(ShareKeysTest, AKeyFollowsItsStateThroughEveryChange)
{
    backend::TextureBackend* red = texture(1, 1, {255, 0, 0, 255});
    backend::TextureBackend* green = texture(1, 1, {0, 255, 0, 255});
    backend::ProgramState* reference = programState();
    backend::ProgramState* state = programState();
    // No step writes to this command's state; the steps only read its batch id. It starts with
    // green against red, so the first step is already alike across two textures.
    TrianglesCommand& fixed = command(reference, green);
    TrianglesCommand& changing = command(state, red);
    const backend::UniformLocation mvp = state->getUniformLocation(backend::Uniform::MVP_MATRIX);
    const auto projection = orthoProjection();
    const Mat4 other = Mat4::IDENTITY;
    ShareKeys keys;

    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool alike;                       // with the fixed command
        backend::TextureBackend* texture; // that the key names
    };
    // The steps build on each other and must stay in order: the projection written back undoes the
    // identity before it, the reference's batch id undoes the 7, and green stays set from the
    // fourth step on. With a callback uniform the key names no texture, yet the commands remain
    // alike.
    const Step steps[] = {
        {"as made", [] {}, true, red},
        {"another uniform value", [&] { state->setUniform(mvp, other.m, sizeof(other.m)); }, false, red},
        {"the value back", [&] { state->setUniform(mvp, projection.data(), sizeof(projection)); }, true, red},
        {"another texture", [&] { state->setTexture(green); }, true, green},
        {"a batch id of its own", [&] { (void)state->updateBatchId(7); }, false, green},
        {"the batch id back", [&] { (void)state->updateBatchId(reference->getBatchId()); }, true, green},
        {"a callback uniform",
         [&] { state->setCallbackUniform(mvp, [](backend::ProgramState*, const auto&) {}); }, true, nullptr},
    };
    for (const Step& step : steps)
    {
        (void)keys.of(changing, &slots); // a key taken before the change
        step.change();
        const ShareKeys::Key key = keys.of(changing, &slots);
        EXPECT_EQ(ShareKeys::alike(key, keys.of(fixed, &slots), changing, fixed), step.alike) << step.name;
        EXPECT_EQ(drawsAlike(changing, fixed), step.alike) << step.name;
        EXPECT_EQ(key.texture, step.texture) << step.name;
    }
}

// Both commands draw red with the same blend; the matrix written to the second state is all that
// tells them apart.
TEST_F(ShareKeysTest, KeysOfTwoObjectsNeverMeetBesideOneState)
{
    backend::TextureBackend* red = texture(1, 1, {255, 0, 0, 255});
    backend::ProgramState* first = programState();
    backend::ProgramState* second = programState();
    const Mat4 other = Mat4::IDENTITY;
    second->setUniform(second->getUniformLocation(backend::Uniform::MVP_MATRIX), other.m, sizeof(other.m));
    TrianglesCommand& a = command(first, red);
    TrianglesCommand& b = command(second, red);
    // Each object numbers the contents it sees from 1: what one left beside a state is not the other's.
    ShareKeys one;
    ShareKeys two;
    EXPECT_EQ(one.of(a, &slots).content, 1u);
    EXPECT_EQ(two.of(b, &slots).content, 1u);
    // The first state was numbered 1 by `one` and the second 1 by `two`. If `two` took the number
    // left beside the first state for its own, it would compare 1 with 1 and call different
    // contents alike.
    EXPECT_FALSE(ShareKeys::alike(two.of(a, &slots), two.of(b, &slots), a, b));
    EXPECT_FALSE(drawsAlike(a, b));
}

} // namespace
} // namespace kiln::testing

// The stages of slotted programs: what is rewritten and what is refused.

#include <gtest/gtest.h>

#include <string>

#include "engine/renderer/TextureSlotPrograms.h"

namespace kiln::testing
{
namespace
{

// The smallest textured stage: one sampler and one texture2D call. The tests search for exact
// pieces of it, so a change of spacing here also changes what they must expect.
constexpr const char* kFragment = "precision lowp float;\n"
                                  "varying vec4 v_fragmentColor;\n"
                                  "varying vec2 v_texCoord;\n"
                                  "uniform sampler2D u_tex0;\n"
                                  "void main()\n"
                                  "{\n"
                                  "    gl_FragColor = v_fragmentColor * texture2D(u_tex0, v_texCoord);\n"
                                  "}\n";

TEST(TextureSlotProgramsTest, TheFragmentStageSamplesThroughTheSlotAndTheVertexStagePassesItOn)
{
    // The last argument chooses how a slot is picked: true indexes the sampler array directly,
    // false compares slot numbers one after another.
    const auto indexed = TextureSlotPrograms::slottedFragmentShader(kFragment, 4, true);
    ASSERT_TRUE(indexed);
    EXPECT_NE(indexed->find("uniform sampler2D u_tex0[4];"), std::string::npos);
    // Two blanks are not expected, but one is: the sampler and its comma go from the call, and the
    // space before v_texCoord stays.
    EXPECT_NE(indexed->find("v_fragmentColor * kiln_slotTexture( v_texCoord)"), std::string::npos);
    // int() truncates, so the added half rounds: a varying that arrives as 1.999 gives slot 2
    // instead of 1.
    EXPECT_NE(indexed->find("u_tex0[int(v_textureSlot + 0.5)]"), std::string::npos);

    // The chain names every slot, the last one unconditionally.
    const auto chained = TextureSlotPrograms::slottedFragmentShader(kFragment, 3, false);
    ASSERT_TRUE(chained);
    EXPECT_NE(chained->find("if (slot == 1)\n        return texture2D(u_tex0[1], coordinate);"),
              std::string::npos);
    // With 3 slots, slot 2 is what remains after the comparisons, so it needs none of its own.
    EXPECT_EQ(chained->find("slot == 2"), std::string::npos);
    EXPECT_NE(chained->find("return texture2D(u_tex0[2], coordinate);"), std::string::npos);

    const auto vertex = TextureSlotPrograms::slottedVertexShader(
        "attribute vec4 a_position;\nvoid main()\n{\n    gl_Position = a_position;\n}\n");
    ASSERT_TRUE(vertex);
    // Compared whole, since the order matters: the declarations stand before main, and the slot is
    // passed on as its first statement.
    EXPECT_EQ(*vertex, "attribute vec4 a_position;\nattribute float a_textureSlot;\nvarying float "
                       "v_textureSlot;\n#pragma flat v_textureSlot\nvoid main()\n{\n    v_textureSlot = "
                       "a_textureSlot;\n    gl_Position = "
                       "a_position;\n}\n");
}

TEST(TextureSlotProgramsTest, TheUntexturedFragmentStageReadsWhiteWhereItSampled)
{
    const auto untextured = TextureSlotPrograms::untexturedFragmentShader(kFragment);
    ASSERT_TRUE(untextured);
    // No sampler may be left, in a declaration or in a parameter.
    EXPECT_EQ(untextured->find("sampler"), std::string::npos);
    EXPECT_NE(untextured->find("vec4 kiln_white(vec2 coordinate)\n{\n    return vec4(1.0);\n}"),
              std::string::npos);
    EXPECT_NE(untextured->find("v_fragmentColor * kiln_white( v_texCoord)"), std::string::npos);
}

TEST(TextureSlotProgramsTest, StagesThatDoMoreThanSampleOneTextureAreRefused)
{
    struct Case
    {
        const char* name;
        std::string fragment;
        int slots;
    };
    const std::string plain = kFragment;
    // Swaps the first match in a copy of the plain stage. The text must be present: a failed find
    // gives npos, and std::string::replace then throws.
    auto replaced = [&](const std::string& what, const std::string& with)
    {
        std::string text = plain;
        text.replace(text.find(what), what.size(), with);
        return text;
    };
    // Each entry departs from the accepted stage in one way, so a refusal can have only the named
    // cause.
    const Case cases[] = {
        {"a second sampler",
         replaced("uniform sampler2D u_tex0;", "uniform sampler2D u_tex0;\nuniform sampler2D u_tex1;"), 4},
        {"the texture passed on", replaced("texture2D(u_tex0, v_texCoord)", "sampleIt(u_tex0, v_texCoord)"),
         4},
        {"no texture", replaced("uniform sampler2D u_tex0;", "uniform vec4 u_color;"), 4},
        {"already slotted", replaced("void main()", "varying float v_textureSlot;\nvoid main()"), 4},
        {"no slots", plain, 0},
        {"more slots than allowed", plain, TextureSlotPrograms::kMaxSlots + 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(TextureSlotPrograms::slottedFragmentShader(c.fragment, c.slots, true)) << c.name;
        EXPECT_FALSE(TextureSlotPrograms::slottedFragmentShader(c.fragment, c.slots, false)) << c.name;
        // The untextured stage takes no slot count, so the two entries with a bad count are plain
        // valid input for it. The already slotted one is skipped too, as its slot varying does not
        // add a sampler.
        if (c.slots == 4 && c.name != std::string("already slotted"))
        {
            EXPECT_FALSE(TextureSlotPrograms::untexturedFragmentShader(c.fragment)) << c.name;
        }
    }
    // Without a main there is nowhere to assign the varying.
    EXPECT_FALSE(TextureSlotPrograms::slottedVertexShader("attribute vec4 a_position;\n"));
    // This stage already declares the slot attribute, and a second declaration would clash.
    EXPECT_FALSE(TextureSlotPrograms::slottedVertexShader(
        "attribute float a_textureSlot;\nvoid main()\n{\n    gl_Position = vec4(a_textureSlot);\n}\n"));
}

} // namespace
} // namespace kiln::testing

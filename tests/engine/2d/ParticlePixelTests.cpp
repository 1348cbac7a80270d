// Particle systems drawn on headless OpenGL (Mesa) into an off-screen target and read back: every quad
// covers the pixels its particle's position and size give, blended as the system's blend pair says.

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::kBlack;
using kiln::testing::OffscreenPixelTest;

// Edge of the square target in pixels. The tests place things around its middle, 32.
constexpr int kParticleSize = 64;

class ParticlePixelTest : public OffscreenPixelTest
{
protected:
    ParticlePixelTest() : OffscreenPixelTest(kParticleSize) {}

    // A 2 × 2 white opaque texture, with or without premultiplied alpha.
    Texture2D* white(bool premultiplied)
    {
        // 2 × 2 texels of 4 bytes make 16 bytes, all 255. White at full alpha is the same straight
        // or premultiplied, so one buffer serves both variants and only the flag differs.
        const std::vector<std::uint8_t> texels(2 * 2 * 4, 255);
        auto image = RefPtr<Image>::adopt(new Image());
        EXPECT_TRUE(image->initWithRawData(texels.data(), static_cast<long long>(texels.size()), 2, 2, 8,
                                           premultiplied));
        // Each variant has its own key: the two images differ in nothing but the alpha flag, and
        // one shared key could not tell them apart.
        Texture2D* texture = director->getTextureCache()->addImageForKey(
            image.get(), premultiplied ? "white_pma" : "white_straight");
        texture->useNearestFiltering();
        return texture;
    }

    // Seeded, motionless, grouped particles of one colour and size; emitted by the caller.
    RefPtr<ParticleSystemQuad> system(int capacity, const Color4F& colour, float size,
                                      bool premultiplied = false)
    {
        RefPtr<ParticleSystemQuad> made(ParticleSystemQuad::createWithTotalParticles(capacity));
        made->getRandom().setSeed(11);
        made->setTexture(white(premultiplied));
        // Long against the steps of no time that the tests take, so no particle dies before the
        // frame is drawn.
        made->_life = 10.0f;
        made->_startSize = size;
        made->_endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE;
        made->_startColor = colour;
        made->_endColor = colour;
        made->_duration = ParticleSystem::DURATION_INFINITY;
        // Grouped particles follow their node, so a place in the target is the node's position
        // plus the particle's own, the sum 32 + posx in the seeded test.
        made->_positionType = ParticleSystem::PositionType::GROUPED;
        return made;
    }

    // Whether the centre of pixel (x, y) lies in the square of the edge around the centre.
    static bool covers(float cx, float cy, float edge, int x, int y)
    {
        // Pixel centres lie at .5, and the square is half-open. Centre 32 with edge 16 gives [24,
        // 40): pixel 24 (24.5) is in, pixels 23 (23.5) and 40 (40.5) are out.
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        return px >= cx - edge / 2 && px < cx + edge / 2 && py >= cy - edge / 2 && py < cy + edge / 2;
    }

    static bool near(const Color4B& a, const Color4B& b)
    {
        // One step per channel is allowed for rounding while blending in 8 bits. Alpha is not
        // compared.
        return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
    }
};

TEST_F(ParticlePixelTest, SeededParticlesCoverExactlyTheSquaresTheModelGives)
{
    auto particles = system(5, Color4F(0, 1, 0, 1), 6.0f);
    particles->setPosition(32, 32);
    // Centres fall between 10 and 54, so squares of edge 6 stay within 7 and 57 and the target's
    // border clips none of them.
    particles->_posVar = Vec2(22, 22);
    particles->addParticles(5);
    particles->updateWithNoTime();
    ASSERT_EQ(particles->getParticleCount(), 5);

    const backend::PixelBuffer pixels = frame(particles.get(), "particles_seeded");
    const ParticleSystem::ParticleData& d = particles->getParticleData();
    int green = 0;
    for (int y = 0; y < kParticleSize; ++y)
        for (int x = 0; x < kParticleSize; ++x)
        {
            // One covering particle is enough: all are opaque and of one colour, so overlaps stay
            // the same green.
            bool covered = false;
            for (int i = 0; i < 5; ++i)
                covered = covered || covers(32 + d.posx.get()[i], 32 + d.posy.get()[i], 6.0f, x, y);
            const Color4B expected = covered ? Color4B(0, 255, 0, 255) : kBlack;
            ASSERT_EQ(pixelAt(pixels, x, y), expected) << "pixel " << x << "," << y;
            green += covered ? 1 : 0;
        }
    // 6 × 6 = 36 pixels. Without this count the loop would also pass on an all-black frame with
    // every particle off the target.
    EXPECT_GE(green, 36) << "at least one whole particle";
}

TEST_F(ParticlePixelTest, TheBlendPairMixesKnownColours)
{
    // Half-transparent red over grey 100: normal gives src·a + dst·(1 - a), additive src·a + dst.
    struct Case
    {
        const char* name;
        bool premultiplied;
        bool additive;
    };
    const float a = 127.0f / 255.0f; // the byte the quad's alpha becomes
    const float grey = 100.0f / 255.0f;
    // The premultiplied case expects the same mix as the normal one: the quad's colour is already
    // multiplied by alpha, so a source factor of ONE adds the same red.
    for (const Case& c : {Case{"blend_normal", false, false}, Case{"blend_additive", false, true},
                          Case{"blend_premultiplied", true, false}})
    {
        SCOPED_TRACE(c.name);
        RefPtr<Node> scene(Node::create());
        scene->addChild(LayerColor::create(Color4B(100, 100, 100, 255), kParticleSize, kParticleSize));
        auto particles = system(1, Color4F(1, 0, 0, 0.5f), 16.0f, c.premultiplied);
        if (c.additive)
            particles->setBlendAdditive(true);
        EXPECT_EQ(particles->isOpacityModifyRGB(), c.premultiplied);
        particles->setPosition(32, 32);
        // Order 1 draws the particle after the layer, so the grey is already in the target when
        // blending reads it.
        scene->addChild(particles.get(), 1);
        particles->addParticles(1);
        particles->updateWithNoTime();

        const backend::PixelBuffer pixels = frame(scene.get(), c.name);
        // In bytes, red and green come to 177 and 50 for the normal and premultiplied cases (the
        // grey keeps 128/255 of itself), and to 227 and 100 for the additive one.
        const float keep = c.additive ? 1.0f : 1.0f - a;
        const auto byte = [](float v)
        { return static_cast<std::uint8_t>(std::lround(std::min(v, 1.0f) * 255)); };
        const Color4B mixed(byte(a + grey * keep), byte(grey * keep), byte(grey * keep), 255);
        EXPECT_TRUE(near(pixelAt(pixels, 32, 32), mixed))
            << "got " << int(pixelAt(pixels, 32, 32).r) << "," << int(pixelAt(pixels, 32, 32).g) << " for "
            << int(mixed.r) << "," << int(mixed.g);
        EXPECT_TRUE(near(pixelAt(pixels, 24, 24), mixed)) << "the first pixel of the quad";
        EXPECT_EQ(pixelAt(pixels, 23, 32), Color4B(100, 100, 100, 255)) << "the grey around it is untouched";
        EXPECT_EQ(pixelAt(pixels, 40, 32), Color4B(100, 100, 100, 255));
    }
}

TEST_F(ParticlePixelTest, ABatchDrawsItsSystemsWhereTheyStand)
{
    // system() asks for the same cache key, so both systems carry the texture the batch is made
    // with, as joining it requires.
    Texture2D* texture = white(false);
    RefPtr<ParticleBatchNode> batch(ParticleBatchNode::createWithTexture(texture));
    ASSERT_NE(batch, nullptr);
    auto red = system(2, Color4F(1, 0, 0, 1), 8.0f);
    auto blue = system(2, Color4F(0, 0, 1, 1), 8.0f);
    red->setPosition(16, 16);
    blue->setPosition(48, 40);
    batch->addChild(red.get());
    batch->addChild(blue.get());
    batch->setPosition(0, 4); // the systems' places are in the batch's space
    for (ParticleSystemQuad* particles : {red.get(), blue.get()})
    {
        particles->addParticles(1);
        particles->updateWithNoTime();
    }

    // With the batch's offset of 4, red is centred on (16, 20) and fills x 12 to 19, y 16 to 23;
    // blue is centred on (48, 44) and fills x 44 to 51, y 40 to 47.
    backend::PixelBuffer pixels = frame(batch.get(), "batch_two_systems");
    EXPECT_EQ(pixelAt(pixels, 12, 16), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 19, 23), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 19, 24), kBlack);
    EXPECT_EQ(pixelAt(pixels, 11, 16), kBlack);
    EXPECT_EQ(pixelAt(pixels, 48, 44), Color4B(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 48, 39), kBlack);
    // Each system has two slots and one particle. A dead slot's corners all lie at the batch's
    // origin, which is (0, 4) in the target.
    EXPECT_EQ(pixelAt(pixels, 0, 4), kBlack) << "the collapsed quads of the dead slots draw nothing";

    // Blue's quads move to the front of the atlas when red leaves, and must still draw in the same
    // place without another step.
    batch->removeChild(red.get(), true);
    pixels = frame(batch.get(), "batch_one_left");
    EXPECT_EQ(pixelAt(pixels, 16, 20), kBlack);
    EXPECT_EQ(pixelAt(pixels, 48, 44), Color4B(0, 0, 255, 255));
}

} // namespace

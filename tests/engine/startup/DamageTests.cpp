// A screen that draws only what changed, on headless OpenGL (Mesa): a scene is drawn, one thing in it
// changes, and the frame drawn over the changed box alone equals, byte for byte, the same frame drawn
// whole.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/2d/ClippingNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/startup/Startup.h"
#include "platform/metal/Metal.h"

namespace kiln::testing
{
namespace
{

// Both the view's points and the captured frame's pixels, as the views here are started without a
// scale. The backdrop of 32 texels at scale 4 covers exactly this side, so the two change
// together.
constexpr int kSide = 128;

// A texture of w x h texels whose every texel differs from its neighbours, so a sample off by one shows.
RefPtr<Texture2D> patterned(int w, int h)
{
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::uint8_t* t = &texels[static_cast<std::size_t>((y * w + x) * 4)];
            // The sums wrap at 256, which is wanted: at x 7, y 0 red is 259 and is stored as 3.
            // One step to the right still changes red by 37, one step down by 11.
            t[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
            t[1] = static_cast<std::uint8_t>(x * 5 + y * 53);
            t[2] = static_cast<std::uint8_t>(255 - x * 7);
            // Alpha stays between 128 and 255, so no texel vanishes. In a 32 x 32 texture x + y is
            // at most 62 and alpha at most 190, so a sprite of it is translucent throughout and
            // cannot serve as an opaque cover.
            t[3] = static_cast<std::uint8_t>(128 + (x + y) % 128);
        }
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    // EXPECT and not ASSERT, as a fatal assertion returns without a value and so does not compile
    // in a function that returns one.
    EXPECT_TRUE(texture->initWithData(texels.data(), texels.size(), backend::PixelFormat::RGBA8,
                                      backend::PixelFormat::RGBA8, w, h, false));
    return texture;
}

// Everything the cases change, over a background that fills the screen.
struct Stage
{
    RefPtr<Texture2D> art = patterned(32, 32);
    RefPtr<Texture2D> digits = patterned(120, 16); // twelve glyphs of 10 x 16 from '.'
    // The node pointers do not own anything: the nodes live as long as the scene that holds them.
    // They start as null so that a build that stopped early can be told from a full one.
    Sprite* moving = nullptr;
    Sprite* fading = nullptr;
    Sprite* removed = nullptr;
    Sprite* framed = nullptr;
    Sprite* clipped = nullptr;
    LabelAtlas* label = nullptr;
    Label* text = nullptr;     // drawn by its own commands, told of its box
    Label* shadowed = nullptr; // and its shadow by a command of its own
    ParticleSystemQuad* particles = nullptr;
    ProgressTimer* progress = nullptr; // drawn by a command of its own, told of its box

    // Children are added from back to front, the opaque layer first. When the font cannot be
    // loaded the scene comes back unfinished, with clipped, particles and progress still null, so
    // callers check both labels before they apply a change.
    Scene* build()
    {
        Scene* scene = Scene::create();
        // Opaque and as large as the screen: the quad from which a part can be drawn without the
        // clear.
        scene->addChild(LayerColor::create(Color4B(30, 60, 90, 255), kSide, kSide));
        Sprite* backdrop = Sprite::createWithTexture(art.get());
        backdrop->setScale(4.0f);
        backdrop->setPosition(64, 64);
        // Lets the layer's colour through, so a part drawn without the layer below would differ in
        // its bytes.
        backdrop->setOpacity(200);
        scene->addChild(backdrop);
        const auto sprite = [&](float x, float y)
        {
            Sprite* made = Sprite::createWithTexture(art.get(), Rect(0, 0, 12, 12));
            made->setPosition(x, y);
            scene->addChild(made);
            return made;
        };
        moving = sprite(20, 20);
        fading = sprite(100, 20);
        removed = sprite(20, 100);
        framed = sprite(60, 30);
        // A glyph is found by its distance from '.': '1' is three characters on, so its texels
        // start at x 30, and '2' starts at 40.
        label = LabelAtlas::create("12", digits.get(), 10, 16, '.');
        label->setPosition(80, 90);
        scene->addChild(label);
        constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        text = Label::createWithTTF("ab", kFont, 12.0f);
        shadowed = Label::createWithTTF("cd", kFont, 12.0f);
        if (text == nullptr || shadowed == nullptr)
            return scene;
        text->setPosition(40, 116);
        scene->addChild(text);
        // The shadow lies 2 to the right and 2 down, outside the box of the letters themselves. A
        // changed box that left it out would keep a strip of the old shadow.
        shadowed->enableShadow(Color4B(0, 0, 0, 255), Size(2.f, -2.f));
        shadowed->setPosition(100, 116);
        scene->addChild(shadowed);
        // A clipping node over a small square, with a sprite in it.
        LayerColor* shape = LayerColor::create(Color4B(255, 255, 255, 255), 20, 20);
        ClippingNode* clip = ClippingNode::create(shape);
        clip->setPosition(90, 50);
        // Centred on (8, 8), the 16 x 16 sprite fills 0 to 16 of the 20 x 20 shape. The later move
        // to (12, 6) takes it to -2 in y, so the shape cuts it there.
        clipped = Sprite::createWithTexture(art.get(), Rect(4, 4, 16, 16));
        clipped->setPosition(8, 8);
        clip->addChild(clipped);
        scene->addChild(clip);
        particles = ParticleSystemQuad::createWithTotalParticles(20);
        // A fixed seed gives the same scatter on each run.
        particles->getRandom().setSeed(7);
        particles->setTexture(art.get());
        particles->_life = 10.0f;
        particles->_startSize = 4.0f;
        particles->_endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE;
        particles->_startColor = Color4F(1, 0.5f, 0.25f, 1);
        particles->_endColor = Color4F(1, 0.5f, 0.25f, 1);
        particles->_duration = ParticleSystem::DURATION_INFINITY;
        particles->_positionType = ParticleSystem::PositionType::GROUPED;
        particles->_posVar = Vec2(6, 6);
        particles->setPosition(40, 70);
        // Put in by hand, because the frames are stepped by 0 seconds. The particle case adds 3
        // more, 7 in all, well within the 20 the system was made for.
        particles->addParticles(4);
        particles->updateWithNoTime();
        scene->addChild(particles);
        progress = ProgressTimer::create(Sprite::createWithTexture(art.get(), Rect(0, 0, 16, 16)));
        progress->setPercentage(40.0f);
        progress->setPosition(110, 80);
        scene->addChild(progress);
        return scene;
    }
};

// The stage's scene on a headless screen that draws only what changed; null when no screen starts.
std::unique_ptr<Startup> show(Stage& stage)
{
    std::unique_ptr<Startup> engine =
        Startup::start({.view = {.kind = ViewKind::headless, .width = kSide, .height = kSide}});
    // The engine is tested first, so the layer is asked for only after a start. If the layer is
    // missing, the engine just started ends here with its pointer.
    if (engine == nullptr || backend::DeviceMTL::getCAMetalLayer() == nullptr)
        return nullptr;
    backend::DeviceMTL::getCAMetalLayer()->setDrawsDamageOnly(true);
    engine->runScene(stage.build());
    return engine;
}

struct Case
{
    // Shown by SCOPED_TRACE, so a failure names the change that caused it.
    const char* name;
    std::function<void(Stage&)> change;
};

TEST(DamageTest, AFrameDrawnOverWhatChangedEqualsItDrawnWhole)
{
    // Each change is small against the screen. The move, for example, takes a 12 x 12 sprite from
    // 14..26 to 17..29 in x and to 16..28 in y, which touches 15 x 14 of the 16384 pixels.
    const Case cases[] = {
        {"a sprite-frame change",
         [](Stage& s) { s.framed->setSpriteFrame(SpriteFrame::create(s.art.get(), Rect(16, 8, 12, 12))); }},
        {"a move", [](Stage& s) { s.moving->setPosition(23, 22); }},
        {"a fade", [](Stage& s) { s.fading->setOpacity(90); }},
        {"a text change", [](Stage& s) { s.label->setString("307"); }},
        {"a label's text change", [](Stage& s) { s.text->setString("abc"); }},
        {"a label's move", [](Stage& s) { s.text->setPosition(44, 113); }},
        {"a shadowed label's text change", [](Stage& s) { s.shadowed->setString("c"); }},
        {"a removal", [](Stage& s) { s.removed->removeFromParent(); }},
        {"a particle system",
         [](Stage& s)
         {
             s.particles->addParticles(3);
             s.particles->updateWithNoTime();
         }},
        {"a node under a clipping node", [](Stage& s) { s.clipped->setPosition(12, 6); }},
        {"a progress timer's percentage", [](Stage& s) { s.progress->setPercentage(75.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh stage and engine for each case, so changes do not add up. The stage is declared
        // first and therefore outlives the engine that shows its scene.
        Stage stage;
        std::unique_ptr<Startup> engine = show(stage);
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(stage.text != nullptr && stage.shadowed != nullptr) << "the font is installed";
        const std::shared_ptr<platform::metal::MetalLayer>& layer = backend::DeviceMTL::getCAMetalLayer();
        // A delta of 0 here and in the captures keeps time from changing anything, which leaves
        // the case's change as the one difference between frames.
        engine->step(1, 0.f);
        ASSERT_EQ(layer->lastDamage(), (platform::metal::ScissorRect{0, 0, kSide, kSide}))
            << "the first frame is drawn whole";
        engine->step(1, 0.f);
        // lastDamage() is an optional. An empty rectangle passes here, while no value at all would
        // fail.
        ASSERT_EQ(layer->lastDamage(), platform::metal::ScissorRect{}) << "an unchanged frame draws nothing";

        c.change(stage);
        // The counter runs on from frame to frame, so it is read before the change is drawn and
        // compared as a difference.
        const std::uint64_t fromCover = layer->partsDrawnFromCover();
        // The capture draws the frame it reads back, so the change is first drawn here and
        // lastDamage() then tells of this frame.
        const backend::PixelBuffer partial = engine->captureFrame(0.f);
        // A missing value becomes an empty rectangle, which fails the area check below instead of
        // being read through an empty optional.
        const platform::metal::ScissorRect damage =
            layer->lastDamage().value_or(platform::metal::ScissorRect{});
        EXPECT_GT(damage.width * damage.height, 0u);
        // Doubling the area avoids a division: 90 x 90 gives 16200 and passes, 91 x 91 gives 16562
        // and is over 16384.
        EXPECT_LE(2 * damage.width * damage.height, std::size_t{kSide * kSide}) << "drawn in part";
        EXPECT_EQ(layer->partsDrawnFromCover(), fromCover + 1) << "from the opaque background, not the clear";

        // Nothing in the scene is touched between the two captures, so the way of drawing is all
        // that differs.
        layer->setDrawsDamageOnly(false);
        const backend::PixelBuffer whole = engine->captureFrame(0.f);
        ASSERT_EQ(partial.width, kSide);
        ASSERT_EQ(whole.width, kSide);
        // Fatal, since memcmp below reads the whole frame's size from both buffers.
        ASSERT_EQ(partial.data.getSize(), whole.data.getSize());
        EXPECT_EQ(std::memcmp(partial.data.getBytes(), whole.data.getBytes(),
                              static_cast<std::size_t>(whole.data.getSize())),
                  0);
    }
}

// A part is drawn from the last opaque quad that covers all of it, without the clear and what lies under
// that quad; not from one that lets what lies under it show, or covers the part in part.
TEST(DamageTest, APartStartsAtTheLastOpaqueQuadOverAllOfIt)
{
    struct Cover
    {
        const char* name;
        Color4B color;
        Rect box; // of the quad over the backdrop
        bool fromCover;
    };
    // The sprite's move from (30, 30) to (33, 31) touches 24..39 in x and 24..37 in y. A quad from
    // 8 to 68 holds all of that, one 30 wide ends at 38, short of the right edge, and the one at
    // fractions still covers the whole pixels from 9 to 67. Alpha 254 is one step from opaque and
    // already counts as translucent.
    const Cover cases[] = {
        {"an opaque quad over the part", Color4B(200, 40, 40, 255), Rect(8, 8, 60, 60), true},
        {"a translucent quad", Color4B(200, 40, 40, 254), Rect(8, 8, 60, 60), false},
        {"an opaque quad over half the part", Color4B(200, 40, 40, 255), Rect(8, 8, 30, 60), false},
        {"an opaque quad at fractions of a pixel", Color4B(200, 40, 40, 255), Rect(8.3f, 8.7f, 59.4f, 59.2f),
         true},
    };
    for (const Cover& c : cases)
    {
        SCOPED_TRACE(c.name);
        RefPtr<Texture2D> art = patterned(32, 32);
        std::unique_ptr<Startup> engine =
            Startup::start({.view = {.kind = ViewKind::headless, .width = kSide, .height = kSide}});
        ASSERT_NE(engine, nullptr);
        const std::shared_ptr<platform::metal::MetalLayer>& layer = backend::DeviceMTL::getCAMetalLayer();
        ASSERT_NE(layer, nullptr);
        layer->setDrawsDamageOnly(true);
        Scene* scene = Scene::create();
        // The texture's alpha is at most 190, so the backdrop is no cover even though it fills the
        // screen. The quad is the one candidate.
        Sprite* backdrop = Sprite::createWithTexture(art.get());
        backdrop->setScale(4.0f);
        backdrop->setPosition(64, 64);
        scene->addChild(backdrop);
        LayerColor* quad = LayerColor::create(c.color, c.box.size.width, c.box.size.height);
        quad->setPosition(c.box.origin);
        scene->addChild(quad);
        Sprite* moving = Sprite::createWithTexture(art.get(), Rect(0, 0, 12, 12));
        moving->setPosition(30, 30);
        scene->addChild(moving);
        engine->runScene(scene);
        // Two frames, one to draw the scene and one in which nothing changes, so the next damage
        // comes from the move alone.
        engine->step(2, 0.f);

        moving->setPosition(33, 31);
        const std::uint64_t before = layer->partsDrawnFromCover();
        const backend::PixelBuffer partial = engine->captureFrame(0.f);
        // Fatal, because the next line reads through the optional.
        ASSERT_TRUE(layer->lastDamage().has_value());
        EXPECT_LT(layer->lastDamage()->width, std::size_t{kSide}) << "drawn in part";
        EXPECT_EQ(layer->partsDrawnFromCover() - before, c.fromCover ? 1u : 0u);
        layer->setDrawsDamageOnly(false);
        const backend::PixelBuffer whole = engine->captureFrame(0.f);
        ASSERT_EQ(partial.data.getSize(), whole.data.getSize());
        EXPECT_EQ(std::memcmp(partial.data.getBytes(), whole.data.getBytes(),
                              static_cast<std::size_t>(whole.data.getSize())),
                  0);
    }
}

TEST(DamageTest, AnExposeOrAChangeOverHalfTheScreenDrawsEverything)
{
    Stage stage;
    std::unique_ptr<Startup> engine = show(stage);
    ASSERT_NE(engine, nullptr);
    // Needs no null check of its own: show() gives an engine only when there is a layer.
    const std::shared_ptr<platform::metal::MetalLayer>& layer = backend::DeviceMTL::getCAMetalLayer();
    engine->step(3, 0.f);
    const platform::metal::ScissorRect all{0, 0, kSide, kSide};
    // By itself this move touches 17 x 17 pixels and would be drawn in part. The whole frame must
    // come from setNeedsDisplay().
    stage.moving->setPosition(25, 25);
    layer->setNeedsDisplay();
    engine->step(1, 0.f);
    EXPECT_EQ(layer->lastDamage(), all) << "after an expose";
    // A change over most of the screen.
    stage.moving->setScale(12.0f);
    // At scale 12 the sprite is 144 wide around (25, 25) and covers 0 to 97 of the screen both
    // ways. That is 9409 pixels, over the half of 8192.
    engine->step(1, 0.f);
    EXPECT_EQ(layer->lastDamage(), all) << "a box over half the pixels";
}

} // namespace
} // namespace kiln::testing

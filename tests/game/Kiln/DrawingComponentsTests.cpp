// The components that draw differently, on headless OpenGL: tint and duotone programs, the canvas's
// offscreen picture and the mask's baked stencil.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/ClippingNode.h"
#include "engine/2d/Node.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramManager.h"
#include "engine/renderer/backend/ProgramState.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/Canvas.h"
#include "game/Kiln/MaskComponent.h"
#include "game/Kiln/ShaderComponents.h"
#include "tests/game/Kiln/ToolkitPixelSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Color3B;
using kiln::Color4B;
using kiln::Node;
using kiln::RefPtr;
using kiln::Size;
using kiln::Sprite;
using kiln::Vec2;

// Side of the square target in pixels. The swatches, the canvas and the mask shapes use fixed
// coordinates that must stay within it.
constexpr int kSize = 64;
// Also the background of a frame, so a pixel that nothing covers and one under a transparent texel
// both read as black.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);

using Testing::Near;

// Tests build a node, attach a component, call its load step themselves and read pixels back from
// a rendered frame.
class DrawingComponentsTest : public Testing::ToolkitPixelTest
{
protected:
    DrawingComponentsTest() : ToolkitPixelTest(kSize) {}

    // White, black and transparent texels side by side, each 16 pixels wide, from (8, 8).
    Sprite* Swatches()
    {
        // Scaled by 16, the three texels cover x 8 to 24, 24 to 40 and 40 to 56, all at y 8 to 24.
        // The tests sample x = 16, 32 and 48 at y = 16, the middle of each, away from the edges.
        Sprite* sprite = Sprite::createWithTexture(
            Texture(3, 1, {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 0}, "swatches"));
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(8, 8);
        sprite->setScale(16);
        return sprite;
    }

    // EXPECT is used because ASSERT works only in functions that return void. After a failure the
    // helper therefore goes on and returns the pointer.
    template <class T> static T* Attach(Node* node, T* component)
    {
        EXPECT_NE(component, nullptr);
        EXPECT_TRUE(node->addComponent(component));
        return component;
    }

    // The built-in program serves as the reference for a sprite that no shader component has
    // changed.
    static kiln::backend::Program* DefaultProgram()
    {
        return kiln::backend::ProgramManager::getInstance()->getBuiltinProgram(
            kiln::backend::ProgramType::POSITION_TEXTURE_COLOR);
    }
};

// ---- Shaders --------------------------------------------------------------------------------------------

TEST_F(DrawingComponentsTest, TheDuotoneGivesBrightTexelsTheStartColourAndDarkOnesTheEnd)
{
    RefPtr<Sprite> sprite(Swatches());
    auto* duotone = Attach(sprite.get(), GradientShaderComponent::Create());
    // The colours are set before loading here and changed after it further down, so both orders
    // are covered.
    duotone->SetColors(Color3B(255, 0, 0), Color3B(0, 0, 255));
    duotone->OnLoad();
    EXPECT_EQ(sprite->getProgramState()->getProgram(), GetDuotoneProgram());

    auto pixels = frame(sprite.get(), "duotone");
    EXPECT_TRUE(Near(pixelAt(pixels, 16, 16), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(Near(pixelAt(pixels, 32, 16), Color4B(0, 0, 255, 255)));
    EXPECT_EQ(pixelAt(pixels, 48, 16), kBlack) << "a transparent texel stays transparent";

    // Nothing is loaded again in between: the setter alone has to reach the state that the sprite
    // already draws with.
    duotone->SetColors(Color3B(0, 255, 0), Color3B(255, 255, 0));
    pixels = frame(sprite.get(), "duotone_changed");
    EXPECT_TRUE(Near(pixelAt(pixels, 16, 16), kGreen)) << "new colours apply at once";
    EXPECT_TRUE(Near(pixelAt(pixels, 32, 16), Color4B(255, 255, 0, 255)));
}

TEST_F(DrawingComponentsTest, TheTintWashesTheTextureOutUnderItsColourAndDisablingRestoresTheSprite)
{
    RefPtr<Sprite> sprite(Swatches());
    auto* tint = Attach(sprite.get(), ColorShaderComponent::Create());
    // Loading a disabled tint must leave both the colour and the program alone.
    tint->OnLoad();
    EXPECT_EQ(sprite->getColor(), Color3B::WHITE) << "a new tint starts disabled";
    EXPECT_EQ(sprite->getProgramState()->getProgram(), DefaultProgram());

    tint->SetColor(Color3B(255, 0, 0));
    EXPECT_EQ(sprite->getColor(), Color3B::WHITE) << "no change while disabled";
    // Enabling applies the colour stored while the tint was off and switches the program in the
    // same step.
    tint->SetEnabled(true);
    EXPECT_EQ(sprite->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(sprite->getProgramState()->getProgram(), GetTintProgram());
    auto pixels = frame(sprite.get(), "tint");
    EXPECT_TRUE(Near(pixelAt(pixels, 16, 16), Color4B(255, 0, 0, 255)));
    // Black does not stay black under this program: three quarters of 255 is about 191 in the red
    // channel. White gives the full 255.
    EXPECT_TRUE(Near(pixelAt(pixels, 32, 16), Color4B(191, 0, 0, 255))) << "black washed to three quarters";
    EXPECT_EQ(pixelAt(pixels, 48, 16), kBlack);

    tint->SetColor(Color3B(0, 0, 255));
    EXPECT_EQ(sprite->getColor(), Color3B(0, 0, 255)) << "enabled: the colour shows at once";

    // Disabling has to undo both changes. With only the program restored, the sprite would still
    // be multiplied by blue.
    tint->SetEnabled(false);
    EXPECT_EQ(sprite->getColor(), Color3B::WHITE);
    EXPECT_EQ(sprite->getProgramState()->getProgram(), DefaultProgram());
    pixels = frame(sprite.get(), "tint_off");
    // Exact comparison, unlike the tinted frames: with the default program and white, the texels
    // come out unchanged.
    EXPECT_EQ(pixelAt(pixels, 16, 16), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 32, 16), kBlack);
}

TEST_F(DrawingComponentsTest, ProgramsAreSharedAndABlurDrawsNothingDifferently)
{
    RefPtr<Sprite> first(Swatches());
    RefPtr<Sprite> second(Swatches());
    Attach(first.get(), GradientShaderComponent::Create())->OnLoad();
    Attach(second.get(), GradientShaderComponent::Create())->OnLoad();
    // One program serves both sprites, but each needs a state of its own; with a shared state,
    // setting the colours of one node would recolour the other.
    EXPECT_EQ(first->getProgramState()->getProgram(), second->getProgramState()->getProgram());
    EXPECT_NE(first->getProgramState(), second->getProgramState()) << "each node its own state";

    RefPtr<Sprite> blurred(Swatches());
    auto* blur = Attach(blurred.get(), BlurShaderComponent::Create());
    blur->SetRadius(4);
    blur->OnLoad();
    EXPECT_FLOAT_EQ(blur->GetRadius(), 4);
    const auto pixels = frame(blurred.get(), "blur");
    // The radius is stored and can be read back, yet the pixels are exactly those of the plain
    // sprite.
    EXPECT_EQ(pixelAt(pixels, 16, 16), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 32, 16), kBlack);
}

// ---- Canvas ---------------------------------------------------------------------------------------------

class CanvasTest : public DrawingComponentsTest
{
protected:
    // A 32 x 32 canvas at (8, 8) holding a green square over its lower left 16 x 16 points.
    Canvas* GreenCanvas()
    {
        Canvas* canvas = Canvas::create();
        canvas->setAnchorPoint(Vec2::ZERO);
        canvas->setPosition(8, 8);
        canvas->setContentSize(Size(32, 32));
        Sprite* square = Sprite::createWithTexture(Solid(kGreen, "green"));
        square->setAnchorPoint(Vec2::ZERO);
        // Scale 16 turns the square into 16 x 16 points. With the canvas at (8, 8) it covers 8 to
        // 24 on the target.
        square->setScale(16);
        canvas->addChild(square);
        return canvas;
    }
};

TEST_F(CanvasTest, TheChildrenShowOnlyThroughTheOffscreenPicture)
{
    RefPtr<Canvas> canvas(GreenCanvas());
    // Coverage returns an empty string when the pixels match. The empty rectangle 0, 0, 0, 0
    // leaves no inside, so the whole target has to be black.
    EXPECT_EQ(Coverage(frame(canvas.get(), "canvas_unrendered"), 0, 0, 0, 0, kBlack, kBlack), "")
        << "children are never drawn directly";

    // Loading makes the texture and draws the children into it, so the next frame shows them
    // without an update.
    canvas->OnLoad();
    kiln::RenderTexture* texture = canvas->GetRenderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getSprite()->getContentSize(), Size(32, 32));
    // The picture hangs on its centre, half of 32 in each direction, so that it covers the canvas
    // exactly.
    EXPECT_EQ(texture->getPosition(), Vec2(16, 16));
    EXPECT_EQ(Coverage(frame(canvas.get(), "canvas"), 8, 8, 24, 24, kGreen, kBlack), "");

    // The picture follows the children at the next render, made in the frame's update.
    canvas->getChildren().at(0)->setPosition(16, 16);
    const auto pixels = frame(
        [&]
        {
            // The update redraws the picture and must come before the visit, which only shows the
            // picture as it stands. Both run inside one frame. The square at (16, 16) in the
            // canvas then covers 8 + 16 = 24 to 40.
            canvas->update(1.0f / 60.0f);
            canvas->visit(renderer, kiln::Mat4::IDENTITY, 0);
        },
        "canvas_moved");
    EXPECT_EQ(Coverage(pixels, 24, 24, 40, 40, kGreen, kBlack), "");
}

TEST_F(CanvasTest, AnEmptyCanvasMakesNoTextureAndOpacityAndColourReachThePicture)
{
    RefPtr<Canvas> empty(Canvas::create());
    empty->setContentSize(Size(32, 32));
    // With no children there is nothing to draw, so even an explicit render leaves the texture
    // null. Callers have to expect that.
    empty->Render();
    EXPECT_EQ(empty->GetRenderTexture(), nullptr);

    RefPtr<Canvas> canvas(GreenCanvas());
    // Set before there is a texture, so the value has to be copied when the texture is made. The
    // later changes go to a picture that already exists.
    canvas->setOpacity(100);
    canvas->Render();
    Sprite* picture = canvas->GetRenderTexture()->getSprite();
    EXPECT_EQ(picture->getOpacity(), 100) << "the texture takes the canvas's opacity when made";
    canvas->setOpacity(255);
    canvas->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_EQ(picture->getColor(), Color3B(255, 0, 0));
    // Green under a red colour: nothing of it is left.
    EXPECT_EQ(Coverage(frame(canvas.get(), "canvas_red"), 0, 0, 0, 0, kBlack, kBlack), "");
}

TEST_F(CanvasTest, ResizingMakesATextureOfTheNewSizeAtTheNextRender)
{
    RefPtr<Canvas> canvas(GreenCanvas());
    canvas->Render();
    ASSERT_NE(canvas->GetRenderTexture(), nullptr);
    // Setting an equal size must not drop the texture, or the canvas would show nothing until the
    // next render.
    canvas->setContentSize(Size(32, 32));
    EXPECT_NE(canvas->GetRenderTexture(), nullptr) << "the same size keeps the texture";
    // A new size drops the texture at once, so a pointer taken from GetRenderTexture() earlier
    // must not be used afterwards. The replacement cuts fractions off: 48.7 becomes 48, where
    // rounding would give 49.
    canvas->setContentSize(Size(48.7f, 20));
    EXPECT_EQ(canvas->GetRenderTexture(), nullptr);
    canvas->Render();
    ASSERT_NE(canvas->GetRenderTexture(), nullptr);
    EXPECT_EQ(canvas->GetRenderTexture()->getSprite()->getContentSize(), Size(48, 20));
}

// ---- Mask -----------------------------------------------------------------------------------------------

// Notes its destruction.
class WatchedNode : public Node
{
public:
    static WatchedNode* Create(bool* destroyed)
    {
        auto* node = new WatchedNode(destroyed);
        node->autorelease();
        return node;
    }
    // Writes through the pointer given to Create, so the flag must outlive the node.
    ~WatchedNode() override { *destroyed_ = true; }

private:
    explicit WatchedNode(bool* destroyed) : destroyed_(destroyed) {}
    bool* destroyed_;
};

class MaskTest : public DrawingComponentsTest
{
protected:
    // An owner holding "Other", then "Mask" (the given node) and "Content" (a green square filling the
    // target).
    RefPtr<Node> Owner(Node* mask)
    {
        RefPtr<Node> owner(Node::create());
        owner->setContentSize(Size(kSize, kSize));
        Node* other = Node::create();
        other->setName("Other");
        owner->addChild(other);
        // The component finds its parts by the names "Mask" and "Content", so any name the given
        // node had is overwritten.
        mask->setName("Mask");
        owner->addChild(mask);
        Sprite* content = Sprite::createWithTexture(Solid(kGreen, "green"));
        content->setName("Content");
        content->setAnchorPoint(Vec2::ZERO);
        content->setScale(kSize);
        owner->addChild(content);
        // The component is attached but not loaded. Tests can still hide, move or rename the
        // children before RunLoadPass builds the clipping.
        Attach(owner.get(), MaskComponent::Create());
        return owner;
    }

    // A 48 x 32 shape at the owner's origin, opaque only over x 32..48, y 16..32.
    Sprite* CornerShape()
    {
        // Everything starts transparent. Row 0 is the top of the picture, so rows 0 to 15 of 32
        // are its upper half, y 16 to 32. The first opaque byte is at (0 * 48 + 32) * 4 = 128.
        std::vector<std::uint8_t> texels(48 * 32 * 4, 0);
        for (int row = 0; row < 16; ++row) // rows top first
            for (int column = 32; column < 48; ++column)
                for (int channel = 0; channel < 4; ++channel)
                    texels[static_cast<std::size_t>((row * 48 + column) * 4 + channel)] = 255;
        Sprite* shape = Sprite::createWithTexture(Texture(48, 32, texels, "corner"));
        shape->setAnchorPoint(Vec2::ZERO);
        return shape;
    }
};

TEST_F(MaskTest, TheContentShowsOnlyWhereTheBakedMaskIsOpaque)
{
    Sprite* shape = CornerShape();
    // Mask and content are both hidden before the load, so the green area below can appear only if
    // loading shows them.
    shape->setVisible(false);
    RefPtr<Node> owner = Owner(shape);
    owner->getChildByName("Content")->setVisible(false);
    QethGames::Kiln::RunLoadPass(owner.get());
    EXPECT_EQ(Coverage(frame(owner.get(), "mask"), 32, 16, 48, 32, kGreen, kBlack), "")
        << "an invisible mask and content in the layout are shown";
}

TEST_F(MaskTest, TheClippingNodeTakesTheMasksPlaceAboveTheOtherChildren)
{
    Node* shape = Node::create();
    // The fraction in the width tells two sizes apart: the clipping node keeps 100.2, while the
    // baked stencil needs whole pixels and gets 101.
    shape->setContentSize(Size(100.2f, 50.0f));
    shape->setAnchorPoint(Vec2(0.25f, 0.5f));
    shape->setPosition(3, 4);
    RefPtr<Node> owner = Owner(shape);
    Node* content = owner->getChildByName("Content");
    content->setPosition(5, 6);
    QethGames::Kiln::RunLoadPass(owner.get());

    EXPECT_EQ(owner->getChildByName("Mask"), nullptr);
    // Three children become two: the mask is gone and the content has moved into the clipping
    // node, which stands after "Other" where the mask was.
    ASSERT_EQ(owner->getChildrenCount(), 2);
    EXPECT_EQ(owner->getChildren().at(0)->getName(), "Other");
    auto* clipping = dynamic_cast<kiln::ClippingNode*>(owner->getChildren().at(1));
    ASSERT_NE(clipping, nullptr);
    // With anchor and position at zero, the clipping node's space equals the owner's. The content
    // can therefore keep its position of (5, 6) and still appear in the same place.
    EXPECT_EQ(clipping->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(clipping->getPosition(), Vec2::ZERO);
    EXPECT_EQ(clipping->getContentSize(), Size(100.2f, 50.0f));
    EXPECT_FALSE(clipping->isInverted());
    EXPECT_FLOAT_EQ(clipping->getAlphaThreshold(), 0.05f);
    ASSERT_EQ(clipping->getChildrenCount(), 1);
    EXPECT_EQ(clipping->getChildren().at(0), content);
    EXPECT_EQ(content->getPosition(), Vec2(5, 6));

    auto* stencil = dynamic_cast<Sprite*>(clipping->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getContentSize(), Size(101, 50)) << "the size rounded up";
    // The stencil takes over the mask's anchor and position, so the baked picture lies where the
    // mask node was.
    EXPECT_EQ(stencil->getAnchorPoint(), Vec2(0.25f, 0.5f));
    EXPECT_EQ(stencil->getPosition(), Vec2(3, 4));
}

TEST_F(MaskTest, TheMaskLivesUntilItsFrameIsDrawnAndEachLoadBakesItsOwnTexture)
{
    // Declared before the nodes, so it is still there when the last of them is destroyed.
    bool destroyed = false;
    Node* shape = WatchedNode::Create(&destroyed);
    shape->setContentSize(Size(10, 10));
    RefPtr<Node> first = Owner(shape);
    RefPtr<Node> second = Owner(CornerShape());
    // Both bakes are queued before any frame is drawn. Each must keep its own target, or the first
    // shape would end up in the second stencil.
    QethGames::Kiln::RunLoadPass(first.get());
    QethGames::Kiln::RunLoadPass(second.get());
    drain();
    EXPECT_FALSE(destroyed) << "its drawing is still queued";

    // Drawing the frame runs the queued commands of both loads, including the one that still needs
    // the first mask. Only after that may the mask go.
    const auto pixels = frame(second.get(), "mask_second");
    drain();
    EXPECT_TRUE(destroyed) << "nothing holds it once drawn";
    EXPECT_EQ(Coverage(pixels, 32, 16, 48, 32, kGreen, kBlack), "") << "the first bake did not draw into it";

    // Relies on the clipping node being the owner's last child after a load; the casts here are
    // not checked.
    const auto stencilOf = [](Node* owner)
    { return static_cast<kiln::ClippingNode*>(owner->getChildren().back())->getStencil(); };
    EXPECT_NE(static_cast<Sprite*>(stencilOf(first.get()))->getTexture(),
              static_cast<Sprite*>(stencilOf(second.get()))->getTexture());
}

TEST_F(MaskTest, WithoutMaskOrContentTheLayoutStaysAsItWas)
{
    RefPtr<Node> owner = Owner(CornerShape());
    // Renaming the content hides it from the component. The mask must then stay in the tree, since
    // removing it without a clipping node would lose part of the layout.
    owner->getChildByName("Content")->setName("Picture");
    QethGames::Kiln::RunLoadPass(owner.get());
    EXPECT_EQ(owner->getChildrenCount(), 3);
    EXPECT_NE(owner->getChildByName("Mask"), nullptr);

    // The reverse case: the content is there but no child is called "Mask", and again all three
    // children stay.
    RefPtr<Node> bare = Owner(CornerShape());
    bare->getChildByName("Mask")->setName("Shape");
    QethGames::Kiln::RunLoadPass(bare.get());
    EXPECT_EQ(bare->getChildrenCount(), 3);
}

} // namespace
} // namespace Velmora::Kiln

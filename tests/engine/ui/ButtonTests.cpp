/*
 * Loads fixture images of known pixel size into image views and buttons and checks the content
 * sizes, cap insets, visible renderer, scales and titles that follow. Touches are sent by scene
 * coordinates, so a button has to stand in the scene at a known place before it is pressed. State
 * that is applied lazily or by an action is read only after a frame has been run. Clones are
 * compared with the widget they came from, through textures, insets and flags.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Scale9Sprite.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;

// The two images differ in both width and height, so a size taken from the wrong one can't pass.
const std::string PANEL = std::string(VELMORA_FIXTURES_DIR) + "/panel.png";            // 90 x 60
const std::string PRESSED = std::string(VELMORA_FIXTURES_DIR) + "/button_pressed.png"; // 80 x 30

using ImageViewTest = testing::UiTest;

// A new view ignores custom sizes, so asking for 10 x 10 leaves the image's 90 x 60 in force. With
// ignoring switched off, the image still gives the size until a custom one is set; from then on 30
// x 30 holds, even across another loadTexture call.
TEST_F(ImageViewTest, TheImageGivesTheSizeUnlessASizeWasAsked)
{
    RefPtr<ImageView> imageView(ImageView::create(PANEL));
    EXPECT_EQ(imageView->getContentSize(), Size(90, 60)) << "ignoring the size: the image's";
    imageView->setContentSize(Size(10, 10));
    EXPECT_EQ(imageView->getContentSize(), Size(90, 60));

    RefPtr<ImageView> sized(ImageView::create());
    sized->ignoreContentAdaptWithSize(false);
    sized->loadTexture(PANEL);
    EXPECT_EQ(sized->getContentSize(), Size(90, 60)) << "no custom size yet: the image's";
    sized->setContentSize(Size(30, 30));
    sized->loadTexture("");
    EXPECT_EQ(sized->getFileName(), PANEL) << "an empty name keeps the image";
    EXPECT_EQ(sized->getContentSize(), Size(30, 30));
}

TEST_F(ImageViewTest, NineSlicesFollowTheCustomSizeAndRestoreTheIgnoreRule)
{
    RefPtr<ImageView> imageView(ImageView::create(PANEL));
    // This size has no visible effect while the view ignores custom sizes, but it is remembered:
    // 200 x 100 comes into force as soon as slicing is switched on.
    imageView->setContentSize(Size(200, 100));
    imageView->setScale9Enabled(true);
    EXPECT_EQ(imageView->getContentSize(), Size(200, 100));
    imageView->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(imageView->isIgnoreContentAdaptWithSize()) << "refused while slicing";
    // Leaving slicing brings back the ignore setting that held before it, true here, and with it
    // the image's own size.
    imageView->setScale9Enabled(false);
    EXPECT_TRUE(imageView->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(imageView->getContentSize(), Size(90, 60));

    // The axes are judged separately. A width of 100 exceeds the image's 90, so x becomes 90 / 2 =
    // 45 with a width of 1; the vertical 10 and 20 fit into 60 and stay.
    imageView->setCapInsets(Rect(10, 10, 100, 20));
    EXPECT_EQ(imageView->getCapInsets(), Rect(45, 10, 1, 20)) << "wider than the image: a band at its middle";
    // With no image loaded the insets collapse to an empty rectangle, not to a band one pixel
    // wide.
    RefPtr<ImageView> empty(ImageView::create());
    empty->setCapInsets(Rect(1, 1, 5, 5));
    EXPECT_EQ(empty->getCapInsets(), Rect(0, 0, 0, 0));
}

TEST_F(ImageViewTest, TheRendererIsFittedLazilyAndClonesShowTheSameFrame)
{
    RefPtr<ImageView> imageView(ImageView::create(PANEL));
    imageView->setScale9Enabled(true);
    imageView->setContentSize(Size(120, 80));
    Scale9Sprite* renderer = imageView->getImageRenderer();
    EXPECT_EQ(renderer->getContentSize(), Size(90, 60)) << "not before the visit";
    scene->addChild(imageView);
    // A frame with a zero time step is enough to visit the scene. The visit stretches the renderer
    // to 120 x 80 and centres it at half of that, (60, 40).
    director->mainLoop(0.0f);
    EXPECT_EQ(renderer->getContentSize(), Size(120, 80));
    EXPECT_EQ(renderer->getPosition(), Vec2(60, 40));

    // The clone takes over the texture itself, so it shows the picture although its file name
    // stays empty. Code that needs the name must not ask a clone for it.
    RefPtr<Widget> copy(imageView->clone());
    auto* cloned = dynamic_cast<ImageView*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getImageRenderer()->getTexture(), renderer->getTexture());
    EXPECT_TRUE(cloned->isScale9Enabled());
    EXPECT_EQ(cloned->getFileName(), "") << "the name is not copied";
}

class ButtonTest : public testing::UiTest
{
protected:
    // A button at (200, 200) (anchor at its centre) in the scene.
    Button* addButton(const std::string& normal, const std::string& pressed = "",
                      const std::string& disabled = "")
    {
        Button* button = Button::create(normal, pressed, disabled);
        button->setPosition(Vec2(200, 200));
        // From here the scene keeps the button alive; the tests hold a raw pointer and no
        // reference of their own.
        scene->addChild(button);
        return button;
    }
};

// A button whose pressed action is on, as the game's animated buttons have it.
class AnimatedButton : public Button
{
public:
    // Sets the flag straight on the member, after init. The button is handed to the autorelease
    // pool, so a caller that keeps it needs its own reference, like the RefPtr in the test below.
    static AnimatedButton* create()
    {
        auto* button = new AnimatedButton();
        EXPECT_TRUE(button->init());
        button->_pressedActionEnabled = true;
        button->autorelease();
        return button;
    }
};

// The 1.1 is 1 plus the zoom scale of 0.1 that a button has unless told otherwise. No frame runs
// between the press and the check, so the scale must be set during the touch itself.
TEST_F(ButtonTest, WithoutAPressedImageTheNormalImageZoomsAtOnce)
{
    Button* button = addButton(PANEL);
    EXPECT_EQ(button->getContentSize(), Size(90, 60));
    press(200, 200);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.1f);
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    release(200, 200);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.0f);
}

TEST_F(ButtonTest, APressedImageIsShownUnscaledUnlessThePressedActionIsOn)
{
    Button* button = addButton(PANEL, PRESSED);
    press(200, 200);
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScaleX(), 1.0f);
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererClicked());
    release(200, 200);
    EXPECT_TRUE(button->getRendererNormal()->isVisible());

    RefPtr<AnimatedButton> model(AnimatedButton::create());
    model->loadTextures(PANEL, PRESSED, "");
    model->setTitleText("Go");
    // Only the model had its pressed action switched on, so the clone's animated press shows that
    // clone carries the flag over together with the images and the title.
    RefPtr<Widget> copy(model->clone());
    auto* animated = static_cast<Button*>(copy.get());
    EXPECT_TRUE(animated->isPressedActionEnabled());
    animated->setPosition(Vec2(500, 300));
    scene->addChild(animated);
    press(500, 300);
    EXPECT_FLOAT_EQ(animated->getRendererClicked()->getScaleX(), 1.0f) << "animated, not at once";
    // The hidden normal renderer jumps to its zoomed scale at once, while the visible pressed one
    // starts at 1.0 and gets there through an action.
    EXPECT_FLOAT_EQ(animated->getRendererNormal()->getScaleX(), 1.1f);
    director->mainLoop(0.0f); // the actions' first step starts them
    director->mainLoop(0.1f);
    EXPECT_FLOAT_EQ(animated->getRendererClicked()->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(animated->getTitleRenderer()->getScaleX(), 1.1f);
    release(500, 300);
}

// The disabled state has its own renderer, which getVirtualRenderer returns even when no image was
// given for it. The normal renderer then turns grey to show the state.
TEST_F(ButtonTest, DisabledWithoutADisabledImageTheNormalImageTurnsGrey)
{
    Button* button = addButton(PANEL);
    button->setEnabled(false);
    EXPECT_EQ(button->getRendererNormal()->getState(), Scale9Sprite::State::GRAY);
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererDisabled());
    button->setEnabled(true);
    EXPECT_EQ(button->getRendererNormal()->getState(), Scale9Sprite::State::NORMAL);

    // With a disabled image the grey fallback is not used: the normal renderer is hidden and its
    // state stays NORMAL.
    Button* withDisabled = addButton(PANEL, "", PRESSED);
    withDisabled->setEnabled(false);
    EXPECT_FALSE(withDisabled->getRendererNormal()->isVisible());
    EXPECT_TRUE(withDisabled->getRendererDisabled()->isVisible());
    EXPECT_EQ(withDisabled->getRendererNormal()->getState(), Scale9Sprite::State::NORMAL);
}

TEST_F(ButtonTest, NineSlicesRefuseIgnoringTheSizeAndRestoreItAfter)
{
    Button* button = addButton(PANEL);
    button->setCapInsets(Rect(10, 10, 200, 20));
    EXPECT_EQ(button->getCapInsetsNormalRenderer(), Rect(45, 10, 1, 20));
    // The renderer still has the middle third of the image, 90 / 3 = 30 and 60 / 3 = 20. The
    // button's own insets reach it only when slicing is switched on.
    EXPECT_EQ(button->getRendererNormal()->getCapInsets(), Rect(30, 20, 30, 20)) << "stored, not applied yet";
    button->setScale9Enabled(true);
    EXPECT_EQ(button->getRendererNormal()->getCapInsets(), Rect(45, 10, 1, 20));
    button->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize());
    button->setContentSize(Size(300, 100));
    EXPECT_EQ(button->getContentSize(), Size(300, 100));
    // The custom 300 x 100 gives way to the image's size, because ignoring was in force before
    // slicing began.
    button->setScale9Enabled(false);
    EXPECT_TRUE(button->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(button->getContentSize(), Size(90, 60));
}

// The title label is created only when a text differs from the current one. Until then the getters
// answer with fallbacks, -1 for the font size and white for the colour.
TEST_F(ButtonTest, TitlesAndTheirSizes)
{
    Button* button = addButton(PANEL);
    button->setTitleText("");
    EXPECT_EQ(button->getTitleRenderer(), nullptr) << "the same text creates nothing";
    EXPECT_EQ(button->getTitleFontSize(), -1.0f);
    EXPECT_EQ(button->getTitleColor(), Color3B::WHITE);
    button->setTitleText("Play");
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    EXPECT_EQ(button->getTitleText(), "Play");
    EXPECT_GT(button->getTitleFontSize(), 0.0f);
    // Half of the 90 x 60 button: the title sits at its centre.
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(45, 30));
    button->setTitleColor(Color3B(10, 20, 30));
    EXPECT_EQ(button->getTitleColor(), Color3B(10, 20, 30));
    button->setTitleFontName("Helvetica");
    EXPECT_EQ(button->getTitleFontName(), "Helvetica");

    Button* unified = addButton(PANEL);
    unified->setUnifySizeEnabled(true);
    // Sixty wide letters outgrow the image's 90, so the width comes from the title, while the
    // height is compared with the image's 60 separately.
    unified->setTitleText(std::string(60, 'W'));
    const Size title = unified->getTitleRenderer()->getContentSize();
    EXPECT_GT(title.width, 90.0f);
    EXPECT_EQ(unified->getContentSize(), Size(title.width, std::max(60.0f, title.height)))
        << "the larger of title and image";
}

TEST_F(ButtonTest, ClonesCopyImagesInsetsAndTitle)
{
    Button* model = addButton(PANEL, PRESSED);
    model->setScale9Enabled(true);
    model->setCapInsets(Rect(5, 5, 20, 20));
    model->setTitleText("Buy");
    model->setTitleColor(Color3B(1, 2, 3));
    RefPtr<Widget> copy(model->clone());
    auto* button = dynamic_cast<Button*>(copy.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getDescription(), "Button");
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_EQ(button->getRendererNormal()->getTexture(), model->getRendererNormal()->getTexture());
    // The texture is shared but the renderer is not, so the two buttons can differ in scale, state
    // and visibility.
    EXPECT_NE(button->getRendererNormal(), model->getRendererNormal());
    EXPECT_EQ(button->getCapInsetsNormalRenderer(), Rect(5, 5, 20, 20));
    EXPECT_EQ(button->getTitleText(), "Buy");
    EXPECT_EQ(button->getTitleColor(), Color3B(1, 2, 3));
    EXPECT_FLOAT_EQ(button->getZoomScale(), 0.1f);
    EXPECT_EQ(button->getNormalTextureSize(), Size(90, 60));
}

} // namespace
} // namespace kiln::ui

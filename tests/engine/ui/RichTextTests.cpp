/*
 * Follows rich-text markup from parsing through layout to the opening of links, with real labels.
 * A widget built from markup holds elements; formatText() or a visit turns them into child labels,
 * whose texts, sizes and positions the tests read back. Expected widths are measured on separate
 * labels in the same font, so no glyph width is written down here. The link test also replaces the
 * platform's URL opener and has to give it back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLinks.h"
#include "platform/uikit/UIApplication.h"
#include "tests/engine/2d/TextTestSupport.h"

namespace kiln::ui
{
namespace
{

using kiln::testing::GameFonts;

class RichTextTest : public kiln::testing::TextTest
{
protected:
    RefPtr<RichText> make(const std::string& markup, ValueMap options = {},
                          RichText::OpenUrlHandler handler = nullptr)
    {
        // Assigned after the caller's options come in, so this face and size win over whatever was
        // passed and agree with what wordWidth() measures.
        options[RichTextDefaults::KEY_FONT_FACE] = GameFonts::roboto;
        options[RichTextDefaults::KEY_FONT_SIZE] = 20;
        return RefPtr<RichText>(RichText::createWithXML(markup, options, std::move(handler)));
    }

    static std::vector<std::string> texts(const RichText& widget)
    {
        // Children that are not labels are skipped by the cast. The result keeps the order of the
        // children, which lets the wrapping test take entry 0 as the first line.
        std::vector<std::string> out;
        for (Node* child : widget.getProtectedChildren())
            if (auto* label = dynamic_cast<Label*>(child))
                out.push_back(label->getString());
        return out;
    }

    float wordWidth(const std::string& text) const
    {
        // Must use the same face and size as make(), or sums of word widths would not match the
        // widget's own width.
        RefPtr<Label> label(Label::createWithTTF(text, GameFonts::roboto, 20.f));
        return label->getContentSize().width;
    }
};

TEST_F(RichTextTest, MarkupThatDoesNotParseGivesNoWidget)
{
    ScopedLogCapture capture;
    EXPECT_EQ(make("<b>open"), nullptr);
    EXPECT_TRUE(capture.contains("UI: rich-text markup does not parse"));
}

TEST_F(RichTextTest, TheSameMarkupAgainChangesNothing)
{
    RefPtr<RichText> widget = make("<b>bold</b> plain");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getDescription(), "RichText");
    ASSERT_EQ(widget->getElements().size(), 2u);
    // Kept to compare identity later: equal contents would not show whether the elements were
    // rebuilt, the same pointer does.
    RichElement* first = widget->getElements()[0];
    // Cleans the layout first; the later isLayoutDirty() checks only mean something when they
    // start from a clean state.
    widget->formatText();
    EXPECT_FALSE(widget->isLayoutDirty());
    EXPECT_TRUE(widget->setMarkup("<b>bold</b> plain"));
    EXPECT_EQ(widget->getElements()[0].get(), first);
    EXPECT_FALSE(widget->isLayoutDirty());
    widget->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(widget->isLayoutDirty()) << "the current value leaves a clean layout clean";
}

TEST_F(RichTextTest, NaturalSizeMakesOneLabelPerElement)
{
    RefPtr<RichText> widget = make("ab<br/>cde");
    widget->formatText();
    EXPECT_EQ(texts(*widget), (std::vector<std::string>{"ab", "cde"}));
    const float width = wordWidth("ab") + wordWidth("cde");
    EXPECT_FLOAT_EQ(widget->getContentSize().width, width) << "the widths of all lines add up";
    // Two lines in a font of size 20 have to come out higher than 2 x 20.
    EXPECT_GT(widget->getContentSize().height, 40.f);
}

TEST_F(RichTextTest, WrappingModeBreaksRunsIntoLinesOfTheCustomWidth)
{
    RefPtr<RichText> widget = make("alpha beta gamma delta epsilon");
    widget->ignoreContentAdaptWithSize(false);
    // Measured with the trailing space, which stays on the first line. The extra point absorbs
    // rounding and is far too little for "gamma" to fit as well.
    const float width = wordWidth("alpha beta ") + 1.f;
    widget->setContentSize(Size(width, 0.f));
    // Here the visit does the layout, where the other tests call formatText() directly.
    widget->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    const std::vector<std::string> lines = texts(*widget);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "alpha beta ");
    for (Node* child : widget->getProtectedChildren())
        EXPECT_LE(child->getContentSize().width, width);
    EXPECT_FLOAT_EQ(widget->getContentSize().width, width);
    // All lines share one font, so the first label's height stands for each of them and the total
    // is the line count times this value.
    const float lineHeight = widget->getProtectedChildren().front()->getContentSize().height;
    EXPECT_FLOAT_EQ(widget->getContentSize().height, static_cast<float>(lines.size()) * lineHeight);
    EXPECT_FLOAT_EQ(widget->getProtectedChildren().front()->getPosition().y,
                    widget->getContentSize().height - lineHeight)
        << "the first line at the top";

    // The labels are read back with no visit or formatText() in between.
    widget->setContentSize(Size(1000.f, 0.f));
    EXPECT_EQ(texts(*widget), lines) << "a new size alone does not re-wrap";
}

TEST_F(RichTextTest, LinksCallTheHandlerOrGoToTheSystemOnlyAsWebLinks)
{
    // Declared before the widget because the handler holds a reference to it and must not outlive
    // it.
    std::vector<std::string> handled;
    RefPtr<RichText> widget = make("<a href=\"https://example.test/\">go</a>", {},
                                   [&](std::string_view url) { handled.emplace_back(url); });
    widget->formatText();
    ASSERT_EQ(widget->getProtectedChildren().size(), 1u);
    Node* label = widget->getProtectedChildren().front();
    EXPECT_NE(label->getComponent(ListenerComponent::COMPONENT_NAME), nullptr);
    widget->openUrl("");
    EXPECT_EQ(handled, std::vector<std::string>{""}) << "the handler sees every link, empty ones too";

    // Without a handler a touched web link goes to the application's URL opening; other links are refused.
    class OpeningApplication : public Application
    {
    public:
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    std::vector<std::string> opened;
    // The opener refers to the local list, so it is set back to null before the test ends.
    platform::uikit::setURLOpener(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    RefPtr<RichText> plain = make("<a href=\"https://example.test/a\">go</a>");
    plain->formatText();
    ASSERT_EQ(plain->getProtectedChildren().size(), 1u);
    Node* link = plain->getProtectedChildren().front();
    auto* component = dynamic_cast<ListenerComponent*>(link->getComponent(ListenerComponent::COMPONENT_NAME));
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(startup()->attachView({.kind = ViewKind::plain, .width = 480, .height = 320}));
    // The middle of the label in world space, so that the touch lands inside the link.
    const Vec2 centre =
        link->convertToWorldSpace(Vec2(link->getContentSize().width / 2, link->getContentSize().height / 2));
    auto touch = RefPtr<Touch>::adopt(new Touch());
    touch->setTouchInfo(0, centre.x, 320 - centre.y); // the view's y runs down

    ScopedLogCapture capture;
    // No application object exists yet, so the touch reaches the link but ends in a log message.
    component->onTouchesEnded({touch.get()}, nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(capture.contains("UI: no application to open 'https://example.test/a'"));
    {
        // The application lives only inside this block. The same touch on the same component now
        // opens the link.
        OpeningApplication application;
        component->onTouchesEnded({touch.get()}, nullptr);
        plain->openUrl("file:///etc/passwd");
        plain->openUrl("");
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/a"});
    EXPECT_TRUE(capture.contains("UI: only http and https links are opened, 'file:///etc/passwd' refused"));
    platform::uikit::setURLOpener(nullptr);
}

} // namespace
} // namespace kiln::ui

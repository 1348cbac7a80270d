/*
 * Writes layouts to disk, loads them through a NodeLoader bound to a text context and checks the
 * texts, fonts and colours of the created nodes. A label carries its handler call as user data,
 * and the call has taken effect by the time Create returns. One Korean context is shared across
 * the tests, because the font readers stay with the first context bound while it lives; each test
 * binds a loader of its own to it. The last test releases that context and follows the fonts
 * through the change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/TextFieldTTF.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/Text/TextTestSupport.h"

namespace Velmora
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::testing::GameFonts;
using kilnstudio::testing::LayoutBuilder;
using QethGames::KilnStudio::NodeLoader;
namespace schema = kilnstudio::schema;

// "Greeting" differs between the two languages, so the text shown tells which file was read;
// "Missing" and "Car" are in neither.
constexpr const char* kKoreanTexts = R"({
    "Greeting": "Annyeong",
    "Colors": ["Ppalgang", "Chorok", "Parang"],
    "Glossary": {"Job": "Il"}
})";
constexpr const char* kEnglishTexts = R"({"Greeting": "Hello"})";

// The Korean text context of the process: the text readers keep the context of the first binding.
std::shared_ptr<TextContext>& KoreanContext()
{
    // Lives past a single test, whose fixture is built anew, and is returned by reference so that
    // SetUp can fill it and the last test can empty it.
    static std::shared_ptr<TextContext> context;
    return context;
}

// Layout files in the resource root, which holds the game's fonts and texts in Korean and English.
class TextLayoutBindingsTest : public kiln::testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        // The files have to exist before the context below is made and bound, as it has loaded
        // "ko" by the time SetUp ends.
        root.write("Localization/ko/texts.json", kKoreanTexts);
        root.write("Localization/en/texts.json", kEnglishTexts);
        if (KoreanContext() == nullptr)
            KoreanContext() = std::make_shared<TextContext>(
                std::make_shared<SettingsContext>(),
                std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"ko"}));
        loader = TextContext::BindNodeLoader(KoreanContext(), std::make_shared<NodeLoader>());
    }

    // The handler call travels in the node's user data. The colour is given as alpha, red, green,
    // blue, so the default is opaque white.
    flatbuffers::Offset<schema::CommonNodeOption> Common(const std::string& name, const std::string& handlers,
                                                         schema::ColorValue color = {255, 255, 255, 255})
    {
        LayoutBuilder::Common c;
        c.name = name;
        c.userData = handlers;
        c.color = color;
        c.width = 200.f;
        c.height = 40.f;
        return builder.common(c);
    }

    flatbuffers::Offset<schema::NodeTree> Label(const std::string& name, const std::string& font,
                                                const std::string& handlers)
    {
        // FlatBuffers does not allow nested building: the options, resource and string must be
        // complete before the table builder below starts, which then only stores their offsets.
        auto common = Common(name, handlers);
        auto resource = builder.resource(font);
        auto label = builder.fbb.CreateString("designed");
        schema::TextOptionBuilder option(builder.fbb);
        option.add_nodeOptions(common);
        option.add_fontResource(resource);
        option.add_fontSize(20);
        option.add_labelText(label);
        return builder.node("Text", option.Finish());
    }

    flatbuffers::Offset<schema::NodeTree> Field(const std::string& name, const std::string& font,
                                                schema::ColorValue color)
    {
        auto common = Common(name, "", color);
        auto resource = builder.resource(font);
        auto placeholder = builder.fbb.CreateString("Your name");
        schema::TextFieldOptionBuilder option(builder.fbb);
        option.add_nodeOptions(common);
        option.add_fontResource(resource);
        option.add_fontSize(20);
        option.add_placeHolderText(placeholder);
        return builder.node("TextField", option.Finish());
    }

    // The screen: a panel of labels with handlers and one text field designed in red.
    std::string WriteScreen()
    {
        LayoutBuilder::Common panel;
        panel.name = "panel";
        // The labels cover a found key, an unknown key, a list entry by number, an index that is
        // no number, a failed glossary look-up and a label left as designed. The bold designs of
        // "title" and "name" show that the weight carries over to the new language.
        const std::vector<flatbuffers::Offset<schema::NodeTree>> children = {
            Label("title", GameFonts::robotoBold, "Localize(Greeting)"),
            Label("missing", GameFonts::roboto, "Localize(Missing)"),
            Label("third", GameFonts::roboto, "LocalizeList(Colors,2)"),
            Label("first", GameFonts::roboto, "LocalizeList(Colors,x)"),
            Label("glossary", GameFonts::roboto, "LocalizeGlossary(Glossary,Car)"),
            Label("unbound", GameFonts::roboto, ""),
            Field("name", GameFonts::robotoBold, {255, 255, 0, 0}), // alpha, red, green, blue
        };
        return kilnstudio::testing::writeFile(root.path() + "/screen.ksb",
                                              builder.finish(builder.plain(panel, children)));
    }

    // Gives null both for a name that is not there and for a node of another type, so one null
    // check covers the two.
    template <class T> T* Child(Node* screen, const std::string& name)
    {
        return dynamic_cast<T*>(screen->getChildByName(name));
    }

    std::shared_ptr<NodeLoader> loader;
    LayoutBuilder builder;
};

TEST_F(TextLayoutBindingsTest, LabelsOfALoadedLayoutGetTheirTextsByKeyAndTheLanguagesFonts)
{
    ASSERT_EQ(KoreanContext()->GetLoadedLanguage(), "ko");
    RefPtr<Node> screen(loader->Create(WriteScreen()));
    ASSERT_NE(screen, nullptr);
    struct Expected
    {
        std::string name, text, font;
    };
    // Index 2 takes the third Korean colour, "Parang"; "x" is no number and counts as 0, giving
    // "Ppalgang". "unbound" keeps its designed text yet changes its font, so the font does not
    // depend on a text handler.
    const Expected labels[] = {
        {"title", "Annyeong", GameFonts::koreanBold}, {"missing", "Missing", GameFonts::korean},
        {"third", "Parang", GameFonts::korean},       {"first", "Ppalgang", GameFonts::korean},
        {"glossary", "", GameFonts::korean},          {"unbound", "designed", GameFonts::korean},
    };
    for (const Expected& expected : labels)
    {
        auto* label = Child<kiln::ui::Text>(screen.get(), expected.name);
        ASSERT_NE(label, nullptr) << expected.name;
        EXPECT_EQ(label->getString(), expected.text) << expected.name;
        EXPECT_EQ(label->getFontName(), expected.font) << expected.name;
    }
}

TEST_F(TextLayoutBindingsTest, ATextFieldDesignedInRedIsWhiteWithRedTextInTheLanguagesBoldFont)
{
    RefPtr<Node> screen(loader->Create(WriteScreen()));
    ASSERT_NE(screen, nullptr);
    auto* field = Child<kiln::ui::TextField>(screen.get(), "name");
    ASSERT_NE(field, nullptr);
    // The designed red moves to the text: the widget itself turns white, and the renderer's text
    // colour is red at full alpha.
    EXPECT_EQ(field->getColor(), kiln::Color3B::WHITE);
    const kiln::Color4B text = field->getRenderer()->getTextColorOfField();
    EXPECT_EQ((std::vector<int>{text.r, text.g, text.b, text.a}), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(field->getFontName(), GameFonts::koreanBold);
}

TEST_F(TextLayoutBindingsTest, AChildLoaderSeesTheBindingsOfItsParent)
{
    // Never passed to BindNodeLoader itself, so "Annyeong" can only come from the bindings of the
    // loader it is constructed from.
    NodeLoader child(*loader);
    RefPtr<Node> screen(child.Create(WriteScreen()));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Child<kiln::ui::Text>(screen.get(), "title")->getString(), "Annyeong");
}

TEST_F(TextLayoutBindingsTest, AHandlerNamedOnANodeThatIsNoLabelIsSkippedAndSaysSo)
{
    LayoutBuilder::Common panel;
    panel.name = "panel";
    panel.userData = "Localize(Greeting)";
    const std::string path =
        kilnstudio::testing::writeFile(root.path() + "/wrong.ksb", builder.finish(builder.plain(panel)));
    // The capture must be open before Create, which is when the loader reports the skipped
    // handler. The panel is still created: a handler that does not fit loses its own effect, not
    // the layout.
    kiln::ScopedLogCapture log;
    RefPtr<Node> screen(loader->Create(path));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(log.contains("LOADER: handler \"Localize\" skipped: node \"panel\""));
}

// Last in the file: it drops the process's text context.
TEST_F(TextLayoutBindingsTest, OnceTheTextContextIsGoneNewNodesGetTheEnglishFonts)
{
    const std::string path = WriteScreen();
    {
        RefPtr<Node> screen(loader->Create(path));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Child<kiln::ui::Text>(screen.get(), "title")->getFontName(), GameFonts::koreanBold);
    }
    // From here the fonts fall back while the designed weight still counts: bold "title" becomes
    // bold Roboto and regular "missing" regular Roboto, although the loader was bound for Korean.
    KoreanContext() = nullptr;
    RefPtr<Node> screen(loader->Create(path));
    ASSERT_NE(screen, nullptr);
    auto* title = Child<kiln::ui::Text>(screen.get(), "title");
    EXPECT_EQ(title->getFontName(), GameFonts::robotoBold);
    EXPECT_EQ(title->getString(), "Annyeong") << "the handlers keep the localization they were bound with";
    EXPECT_EQ(Child<kiln::ui::Text>(screen.get(), "missing")->getFontName(), GameFonts::roboto);

    // A text context bound after it (a second game in the same process) is followed from then on.
    const bool keepCase = Text::KeepCase();
    // The case settings are reached through free functions, not through a context, so both are
    // noted before further contexts are made and put back at the end.
    const std::string caseLanguage = Text::CaseLanguage();
    // Held in a local, so it stays alive through the last check below. The root has no Japanese
    // texts, and only fonts are compared from here on.
    const auto japanese = std::make_shared<TextContext>(
        std::make_shared<SettingsContext>(),
        std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"ja"}));
    const std::shared_ptr<NodeLoader> later =
        TextContext::BindNodeLoader(japanese, std::make_shared<NodeLoader>());
    RefPtr<Node> again(later->Create(path));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Child<kiln::ui::Text>(again.get(), "title")->getFontName(), GameFonts::japanese);
    EXPECT_EQ(Child<kiln::ui::Text>(again.get(), "missing")->getFontName(), GameFonts::japanese);
    // While it lives, a binding with another context changes nothing.
    const auto korean = std::make_shared<TextContext>(
        std::make_shared<SettingsContext>(),
        std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"ko"}));
    // The temporary loader is gone after this statement, while the RefPtr keeps the screen. The
    // Japanese context is still alive, so the Korean one bound here does not take over the fonts.
    RefPtr<Node> still(TextContext::BindNodeLoader(korean, std::make_shared<NodeLoader>())->Create(path));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(Child<kiln::ui::Text>(still.get(), "title")->getFontName(), GameFonts::japanese);
    Text::SetKeepCase(keepCase);
    Text::SetCaseLanguage(caseLanguage);
}

} // namespace
} // namespace Velmora

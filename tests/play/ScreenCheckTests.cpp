// The screen check on small layouts built here, drawn headless at 200 x 120 points and scale 1: one case
// per kind with the fault, and a clean layout with nothing to report.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/platform/Image.h"
#include "engine/platform/PngWriter.h"
#include "engine/startup/Startup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "framework/Kiln/Selectable.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/ScreenCheck.h"
#include "tests/play/ScreenReport.h"

namespace
{
namespace Check = Velmora::Play::Check;

constexpr float kWidth = 200.f;
constexpr float kHeight = 120.f;
const std::string kFont = std::string(VELMORA_BUNDLE_DIR) + "/Fonts/RobotoCondensed-Regular.ttf";

class ScreenCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = kiln::Startup::start(
            {.view = {.kind = kiln::ViewKind::headless, .width = kWidth, .height = kHeight, .scale = 1.f}});
        ASSERT_NE(engine, nullptr) << "the engine did not start headless";
        scene = kiln::Scene::create();
        engine->runScene(scene);
        // A dark screen: the clean texts below are white on it.
        scene->addChild(kiln::LayerColor::create({20, 20, 40, 255}, kWidth, kHeight));
    }

    void TearDown() override { engine.reset(); }

    static kiln::Label* Text(kiln::Node* parent, const std::string& text, float x, float y, float size = 16.f,
                             kiln::Color3B color = {255, 255, 255})
    {
        kiln::Label* label = kiln::Label::createWithTTF(text, kFont, size);
        label->setAnchorPoint({0.f, 0.f});
        label->setPosition({x, y});
        label->setColor(color);
        parent->addChild(label);
        return label;
    }

    static kiln::ui::Button* Button(kiln::Node* parent, const std::string& title, float x, float y)
    {
        kiln::ui::Button* button = kiln::ui::Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({60.f, 24.f});
        button->setAnchorPoint({0.f, 0.f});
        button->setPosition({x, y});
        button->setTitleFontName(kFont);
        button->setTitleFontSize(14.f);
        button->setTitleText(title);
        parent->addChild(button);
        return button;
    }

    static kiln::LayerColor* Box(kiln::Node* parent, kiln::Color4B color, float x, float y, float w, float h)
    {
        kiln::LayerColor* box = kiln::LayerColor::create(color, w, h);
        box->setPosition({x, y});
        parent->addChild(box);
        return box;
    }

    // A modal layer as the game's presenter builds one: a shade over the whole screen that takes
    // touches, then the dialog's root with a panel.
    kiln::Node* Dialog()
    {
        kiln::ui::Layout* shade = kiln::ui::Layout::create();
        shade->setContentSize({kWidth, kHeight});
        shade->setTouchEnabled(true);
        scene->addChild(shade);
        kiln::Node* dialog = kiln::Node::create();
        dialog->setName("Dialog");
        dialog->setContentSize({kWidth, kHeight});
        scene->addChild(dialog);
        Box(dialog, {60, 60, 90, 255}, 20.f, 10.f, 160.f, 100.f);
        return dialog;
    }

    kiln::backend::PixelBuffer Draw() { return engine->captureFrame(0.f); }

    std::vector<Check::Finding> Run()
    {
        engine->step(1);
        pixels = Draw();
        return Check::CheckFrame(MakeFrame());
    }

    Check::Frame MakeFrame()
    {
        return {.root = scene,
                .screen = {0.f, 0.f, kWidth, kHeight},
                .pointsPerUnit = 1.f,
                .pixels = &pixels,
                .redraw = [this] { return Draw(); }};
    }

    // A finger down and up at the node's middle, then a second of frames.
    bool Tap(kiln::Node* node)
    {
        const kiln::Vec2 middle = node->convertToWorldSpace(
            {node->getContentSize().width / 2.f, node->getContentSize().height / 2.f});
        kiln::Touch touch;
        touch.setTouchInfo(0, middle.x, kHeight - middle.y);
        for (auto code : {kiln::EventTouch::EventCode::BEGAN, kiln::EventTouch::EventCode::ENDED})
        {
            kiln::EventTouch event;
            event.setEventCode(code);
            event.setTouches({&touch});
            engine->director()->getEventDispatcher()->dispatchEvent(&event);
        }
        engine->step(60);
        return true;
    }

    std::unique_ptr<kiln::Startup> engine;
    kiln::Scene* scene = nullptr;
    kiln::backend::PixelBuffer pixels;
};

std::vector<std::string> KindsOf(const std::vector<Check::Finding>& findings)
{
    std::vector<std::string> kinds;
    for (const Check::Finding& finding : findings)
        kinds.push_back(std::string(Check::KindName(finding.kind)) + " " + finding.path);
    return kinds;
}

TEST_F(ScreenCheckTest, ACleanLayoutHasNothingToReport)
{
    kiln::Node* screen = kiln::Node::create();
    screen->setName("Screen");
    scene->addChild(screen);
    Text(screen, "Buy for 5.99", 10.f, 80.f);
    Text(screen, "100% happy", 10.f, 50.f);
    Button(screen, "Play", 120.f, 10.f);
    EXPECT_TRUE(Run().empty()) << ::testing::PrintToString(KindsOf(Check::CheckFrame(MakeFrame())));
}

struct FaultCase
{
    const char* name;
    Check::Kind kind;
    // The node of the finding, from the scene.
    const char* path;
    std::function<void(ScreenCheckTest*, kiln::Scene*)> build;
};

// The case by its name, so that the test's listed name stays the same from one build to the next.
void PrintTo(const FaultCase& fault, std::ostream* out)
{
    *out << fault.name;
}

class ScreenCheckFaults : public ScreenCheckTest, public ::testing::WithParamInterface<FaultCase>
{
public:
    using ScreenCheckTest::Box;
    using ScreenCheckTest::Button;
    using ScreenCheckTest::Dialog;
    using ScreenCheckTest::Text;
};

TEST_P(ScreenCheckFaults, TheFaultIsFoundOnItsNode)
{
    GetParam().build(this, scene);
    const std::vector<Check::Finding> findings = Run();
    bool found = false;
    for (const Check::Finding& finding : findings)
        found = found || (finding.kind == GetParam().kind && finding.path == GetParam().path);
    EXPECT_TRUE(found) << "want " << Check::KindName(GetParam().kind) << " " << GetParam().path << ", got "
                       << ::testing::PrintToString(KindsOf(findings));
}

void Named(kiln::Node* node, const char* name)
{
    node->setName(name);
}

const FaultCase kFaults[] = {
    {"TextOverTheRightEdge", Check::Kind::Clipped, "Title",
     [](ScreenCheckTest*, kiln::Scene* s)
     { Named(ScreenCheckFaults::Text(s, "Designer loft", 150.f, 80.f), "Title"); }},
    {"TextOverTheTopEdge", Check::Kind::Clipped, "Back",
     [](ScreenCheckTest*, kiln::Scene* s)
     { Named(ScreenCheckFaults::Text(s, "Back", 10.f, 110.f), "Back"); }},
    {"TextCutByAClippingLayout", Check::Kind::Clipped, "Badge/Label",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::ui::Layout* badge = kiln::ui::Layout::create();
         badge->setName("Badge");
         badge->setContentSize({40.f, 30.f});
         badge->setPosition({20.f, 20.f});
         badge->setClippingEnabled(true);
         s->addChild(badge);
         Named(ScreenCheckFaults::Text(badge, "-50% today", 5.f, 5.f), "Label");
     }},
    {"TitleWiderThanItsButton", Check::Kind::Overflows, "Collect/Label",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::ui::Button* button = ScreenCheckFaults::Button(s, "", 20.f, 40.f);
         Named(button, "Collect");
         Named(ScreenCheckFaults::Text(button, "Einsammeln", 0.f, 4.f), "Label");
     }},
    {"TextUnderAPlate", Check::Kind::Covered, "Job",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         Named(ScreenCheckFaults::Text(s, "Cashier", 20.f, 50.f), "Job");
         Named(ScreenCheckFaults::Box(s, {200, 120, 40, 255}, 10.f, 40.f, 100.f, 40.f), "Grid");
     }},
    {"ButtonUnderAPlate", Check::Kind::Covered, "Offers",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         Named(ScreenCheckFaults::Button(s, "Offers", 20.f, 20.f), "Offers");
         ScreenCheckFaults::Box(s, {200, 120, 40, 255}, 10.f, 10.f, 90.f, 40.f);
     }},
    {"ADescriptionOfTwoLinesRunsIntoTheLabelBelow", Check::Kind::Overlaps, "Card/Description",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::Node* card = kiln::Node::create();
         card->setName("Card");
         s->addChild(card);
         Named(ScreenCheckFaults::Text(card, "A roof, four walls\nand a door", 10.f, 44.f), "Description");
         Named(ScreenCheckFaults::Text(card, "Expenses", 10.f, 40.f, 14.f), "Expenses");
     }},
    {"ADescriptionTallerThanItsBox", Check::Kind::Clipped, "Card/Description",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::Node* card = kiln::Node::create();
         card->setName("Card");
         s->addChild(card);
         // A box for one line of 16 points, the text centred in it: its two lines are cut at its edges.
         kiln::Label* description =
             ScreenCheckFaults::Text(card, "A roof, four walls and a door", 10.f, 50.f);
         description->setDimensions(110.f, 20.f);
         description->setAlignment(kiln::TextHAlignment::LEFT, kiln::TextVAlignment::CENTER);
         Named(description, "Description");
     }},
    {"TheSameInAnotherScript", Check::Kind::Overlaps, "Card/Description",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::Node* card = kiln::Node::create();
         card->setName("Card");
         s->addChild(card);
         const std::string font = std::string(VELMORA_BUNDLE_DIR) + "/Fonts/MPLUS1p-Bold.ttf";
         kiln::Label* description = kiln::Label::createWithTTF("\u6BCE\u6708\u306E\u5BB6\u8CC3", font, 16.f);
         description->setAnchorPoint({0.f, 0.f});
         description->setPosition({10.f, 44.f});
         card->addChild(description);
         Named(description, "Description");
         kiln::Label* expenses = kiln::Label::createWithTTF("\u652F\u51FA", font, 14.f);
         expenses->setAnchorPoint({0.f, 0.f});
         expenses->setPosition({14.f, 38.f});
         card->addChild(expenses);
     }},
    {"ALineRunningUnderTheButtonBesideIt", Check::Kind::Covered, "Card/Note",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::Node* card = kiln::Node::create();
         card->setName("Card");
         s->addChild(card);
         Named(ScreenCheckFaults::Text(card, "No banners, no interstitials at all", 10.f, 44.f, 12.f),
               "Note");
         // The button's face, opaque, over the end of the line.
         ScreenCheckFaults::Box(ScreenCheckFaults::Button(card, "", 120.f, 40.f), {40, 140, 80, 255}, 0.f,
                                0.f, 60.f, 24.f);
     }},
    {"TextWrappedInAOneLineBox", Check::Kind::Wrapped, "Name",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::Label* label = ScreenCheckFaults::Text(s, "Mira Vale of the long name", 10.f, 40.f);
         label->setDimensions(80.f, 20.f);
         Named(label, "Name");
     }},
    {"TextBelowTenPoints", Check::Kind::Small, "Fine",
     [](ScreenCheckTest*, kiln::Scene* s)
     { Named(ScreenCheckFaults::Text(s, "No banners, no interstitials", 10.f, 40.f, 7.f), "Fine"); }},
    {"TextScaledBelowTenPoints", Check::Kind::Small, "Fine",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::Label* label = ScreenCheckFaults::Text(s, "Coins", 10.f, 40.f, 16.f);
         label->setScale(0.5f);
         Named(label, "Fine");
     }},
    {"DialogWithOnlyAButton", Check::Kind::EmptyDialog, "Dialog",
     [](ScreenCheckTest* t, kiln::Scene*)
     { ScreenCheckFaults::Button(static_cast<ScreenCheckFaults*>(t)->Dialog(), "Continue", 70.f, 20.f); }},
    {"LocalizationKey", Check::Kind::RawText, "Key",
     [](ScreenCheckTest*, kiln::Scene* s)
     { Named(ScreenCheckFaults::Text(s, "Store.Title", 10.f, 40.f), "Key"); }},
    {"UnfilledPlaceholder", Check::Kind::RawText, "Buff",
     [](ScreenCheckTest*, kiln::Scene* s) { Named(ScreenCheckFaults::Text(s, "+$0%", 10.f, 40.f), "Buff"); }},
    {"PlaceholderBeforeAUnit", Check::Kind::RawText, "Expenses",
     [](ScreenCheckTest*, kiln::Scene* s)
     { Named(ScreenCheckFaults::Text(s, "Expenses $0/", 10.f, 40.f), "Expenses"); }},
    {"PrintfPlaceholder", Check::Kind::RawText, "Price",
     [](ScreenCheckTest*, kiln::Scene* s)
     { Named(ScreenCheckFaults::Text(s, "%d coins", 10.f, 40.f), "Price"); }},
    {"YellowOnWhite", Check::Kind::LowContrast, "Card/Rate",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::LayerColor* card = ScreenCheckFaults::Box(s, {255, 255, 255, 255}, 0.f, 20.f, 200.f, 60.f);
         Named(card, "Card");
         Named(ScreenCheckFaults::Text(card, "+20%", 10.f, 20.f, 18.f, {255, 240, 107}), "Rate");
     }},
    {"GreyOnTealAtHalfAPixel", Check::Kind::LowContrast, "Panel/Note",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::LayerColor* panel = ScreenCheckFaults::Box(s, {40, 120, 120, 255}, 0.f, 20.f, 200.f, 60.f);
         Named(panel, "Panel");
         kiln::Label* note =
             ScreenCheckFaults::Text(panel, "Nothing weighs on you", 10.5f, 20.5f, 13.f, {150, 170, 170});
         Named(note, "Note");
     }},
    {"WhiteOnLightTeal", Check::Kind::LowContrast, "Panel/Goal",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::LayerColor* panel = ScreenCheckFaults::Box(s, {33, 165, 172, 255}, 0.f, 20.f, 200.f, 60.f);
         Named(panel, "Panel");
         Named(ScreenCheckFaults::Text(panel, "The last goal", 10.f, 20.f, 18.f), "Goal");
     }},
    {"DarkGreyOnTeal", Check::Kind::LowContrast, "Panel/Note",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::LayerColor* panel = ScreenCheckFaults::Box(s, {40, 120, 120, 255}, 0.f, 20.f, 200.f, 60.f);
         Named(panel, "Panel");
         Named(ScreenCheckFaults::Text(panel, "Nothing weighs on you", 10.f, 20.f, 18.f, {60, 60, 60}),
               "Note");
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenCheckFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

// Near misses of the kinds above: none is a defect.
TEST_F(ScreenCheckTest, WhatLooksLikeAFaultButIsNotPasses)
{
    // A list's row cut where the list scrolls is not clipped (rows come and go at its ends).
    kiln::ui::ScrollView* list = kiln::ui::ScrollView::create();
    list->setContentSize({100.f, 30.f});
    list->setInnerContainerSize({100.f, 200.f});
    list->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
    list->setPosition({0.f, 0.f});
    scene->addChild(list);
    Text(list->getInnerContainer(), "Half a row", 0.f, 190.f);
    // The same within a clipping panel the list overhangs: the panel's edge cuts rows as the list's does.
    kiln::ui::Layout* panel = kiln::ui::Layout::create();
    panel->setContentSize({60.f, 20.f});
    panel->setPosition({0.f, 90.f});
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    kiln::ui::ScrollView* inner = kiln::ui::ScrollView::create();
    inner->setContentSize({60.f, 40.f});
    inner->setInnerContainerSize({60.f, 200.f});
    inner->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
    panel->addChild(inner);
    Text(inner->getInnerContainer(), "Row", 0.f, 172.f);
    // A frame drawn round a text with an empty middle covers nothing of it: here a ring of four bars.
    Text(scene, "Framed", 120.f, 85.f);
    for (const kiln::Rect& bar : {kiln::Rect(110, 80, 80, 3), kiln::Rect(110, 107, 80, 3),
                                  kiln::Rect(110, 80, 3, 30), kiln::Rect(187, 80, 3, 30)})
        Box(scene, {255, 255, 255, 255}, bar.origin.x, bar.origin.y, bar.size.width, bar.size.height);
    // Amounts are not placeholders, a zero amount in coins neither.
    Text(scene, "$30 $0.99", 120.f, 35.f);
    Text(scene, "$0 -$0", 62.f, 40.f);
    // Pale text on a pale card reads by its dark outline.
    Box(scene, {255, 255, 255, 255}, 2.f, 34.f, 56.f, 52.f);
    Text(scene, "20", 8.f, 38.f, 36.f, {255, 240, 107})->enableOutline({0, 0, 0, 255}, 2);
    // White letters on a light teal read by their dark outline.
    Box(scene, {33, 165, 172, 255}, 62.f, 2.f, 50.f, 30.f);
    Text(scene, "Goal", 66.f, 6.f, 18.f)->enableOutline({16, 52, 64, 255}, 2);
    // A badge at a button's corner holds its text, which may leave the button.
    kiln::Node* badge = kiln::Node::create();
    badge->setContentSize({16.f, 16.f});
    badge->setPosition({52.f, 12.f});
    Button(scene, "", 125.f, 4.f)->addChild(badge);
    Text(badge, "x2", 2.f, 2.f, 10.f);
    // A translucent shade over a text lets it show: not covered.
    Text(scene, "Shaded", 120.f, 58.f);
    Box(scene, {0, 0, 0, 130}, 115.f, 55.f, 70.f, 22.f);
    // Texts whose boxes overlap where they have no letters, and lines stacked close, do not run into each
    // other: here a wide box whose text ends short of its neighbour, and two lines close one below the other.
    Text(scene, "Hi", 60.f, 96.f, 12.f)->setDimensions(50.f, 16.f);
    Text(scene, "Lo", 90.f, 96.f, 12.f);
    Text(scene, "tax", 62.f, 80.f, 12.f);
    Text(scene, "now", 62.f, 68.f, 12.f);
    std::vector<Check::Finding> findings = Run();
    EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(KindsOf(findings));
}

TEST_F(ScreenCheckTest, ATextUnderATutorialsShadeIsDimmedOnPurposeAndTheSameTextBesideItIsNot)
{
    kiln::LayerColor* card = Box(scene, {255, 255, 255, 255}, 0.f, 20.f, 200.f, 60.f);
    Text(card, "+20%", 10.f, 20.f, 18.f, {255, 240, 107})->setName("Under");
    Text(card, "+20%", 130.f, 20.f, 18.f, {255, 240, 107})->setName("Beside");
    // The shade round a window on the right: translucent black over the left half of the screen.
    Box(scene, {0, 0, 0, 160}, 0.f, 0.f, 100.f, kHeight)->setName("Shade");
    const std::vector<Check::Finding> findings = Run();
    EXPECT_EQ(KindsOf(findings), std::vector<std::string>{"low-contrast #2/Beside"});
}

// Thin strokes at half a pixel, as labels at odd layout points fall at scale 1, cover no pixel wholly:
// white on a blue that reads at 3.9:1 is not low in contrast, in any script.
TEST_F(ScreenCheckTest, ThinTextAtHalfAPixelReadsByItsColour)
{
    const std::string unicode = std::string(VELMORA_BUNDLE_DIR) + "/Fonts/Unicode.ttf";
    const char* texts[] = {"工作信息", "काम बैंक", "ธนาคาร", "Work Bank"};
    float y = 5.f;
    for (const char* text : texts)
    {
        Box(scene, {49, 132, 211, 255}, 0.f, y - 2.f, kWidth, 24.f);
        kiln::Label* label = kiln::Label::createWithTTF(text, unicode, 13.f);
        label->setAnchorPoint({0.f, 0.f});
        label->setPosition({10.5f, y + 0.5f});
        scene->addChild(label);
        y += 28.f;
    }
    std::vector<Check::Finding> findings = Run();
    EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(KindsOf(findings));
}

// A tutorial dims the screen round the control it shows with translucent panels: the texts under them are
// dimmed on purpose, the one in the window reads as it should.
TEST_F(ScreenCheckTest, TextsUnderATutorialsShadeAreNotLowInContrast)
{
    Box(scene, {235, 232, 225, 255}, 0.f, 0.f, kWidth, kHeight);
    Text(scene, "Earned this session", 10.f, 90.f, 16.f, {80, 90, 100});
    Text(scene, "Per click", 10.f, 42.f, 16.f, {80, 90, 100}); // across two panels
    kiln::Label* shown = Text(scene, "Tap", 120.f, 20.f, 16.f, {80, 90, 100});
    Box(scene, {0, 0, 0, 160}, 0.f, 50.f, kWidth, 70.f);
    Box(scene, {0, 0, 0, 160}, 0.f, 0.f, 110.f, 50.f);
    std::vector<Check::Finding> findings = Run();
    EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(KindsOf(findings));
    // The text in the window is still checked: pale grey on the card there is low in contrast.
    shown->setColor({170, 170, 170});
    Named(shown, "Window");
    findings = Run();
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(KindsOf(findings));
    EXPECT_EQ(findings[0].kind, Check::Kind::LowContrast);
    EXPECT_EQ(findings[0].path, "Window");
}

TEST_F(ScreenCheckTest, UnderADialogTheScreenIsNotCheckedAndWhatIsNoDialogIsNotEmpty)
{
    // Under a dialog's shade and panel, the screen's text is not covered: the dialog is modal.
    Text(scene, "Below the dialog", 30.f, 60.f);
    kiln::Node* dialog = Dialog();
    Text(dialog, "Your reward", 40.f, 70.f);
    Button(dialog, "Collect", 70.f, 20.f);
    // After the dialog, a pointer with no button of its own is no dialog.
    Box(scene, {250, 250, 250, 255}, 150.f, 20.f, 10.f, 10.f)->setName("Pointer");
    std::vector<Check::Finding> findings = Run();
    EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(KindsOf(findings));
}

TEST_F(ScreenCheckTest, ARowCutAcrossAListIsClipped)
{
    kiln::ui::ScrollView* list = kiln::ui::ScrollView::create();
    list->setName("List");
    list->setContentSize({60.f, 60.f});
    list->setInnerContainerSize({60.f, 200.f});
    list->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
    list->setPosition({10.f, 20.f});
    scene->addChild(list);
    kiln::Label* row = Text(list->getInnerContainer(), "A very long row", 0.f, 150.f);
    row->setName("Row");
    const std::vector<Check::Finding> findings = Run();
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(KindsOf(findings));
    EXPECT_EQ(findings[0].kind, Check::Kind::Clipped);
    EXPECT_EQ(findings[0].detail, "cut by List");
}

TEST_F(ScreenCheckTest, ATapThatChangesNothingIsDeadAndOneThatShowsSomethingIsNot)
{
    kiln::ui::Button* dead = Button(scene, "Tower", 10.f, 10.f);
    dead->setName("Tower");
    kiln::ui::Button* live = Button(scene, "Store", 120.f, 10.f);
    live->setName("Store");
    kiln::Label* opened = Text(scene, "Opened", 10.f, 80.f);
    opened->setVisible(false);
    live->addClickEventListener([opened](kiln::Ref*) { opened->setVisible(true); });
    engine->step(1);
    pixels = Draw();
    int restored = 0;
    std::vector<std::string> seen;
    const Check::ProbeResult result =
        Check::ProbeTaps(MakeFrame(), {.tap = [this](kiln::Node* node) { return Tap(node); },
                                       .wait = [this] { engine->step(60); },
                                       .restore =
                                           [&]
                                       {
                                           ++restored;
                                           opened->setVisible(false);
                                           return true;
                                       },
                                       .opened = [&](const std::string& path) { seen.push_back(path); }});
    EXPECT_EQ(result.probed, 2);
    EXPECT_EQ(result.unprobed, 0);
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].kind, Check::Kind::DeadTap);
    EXPECT_EQ(result.findings[0].path, "Tower");
    EXPECT_EQ(result.findings[0].text, "Tower");
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"Store"});
}

// A tab of a strip: a light when chosen, chosen by a tap through its group.
class Tab : public kiln::ui::Widget, public QethGames::Kiln::ISelectable
{
public:
    static Tab* create(kiln::Node* parent, const char* name, float x)
    {
        auto* tab = new Tab();
        if (!tab->init())
        {
            delete tab;
            return nullptr;
        }
        tab->autorelease();
        tab->setName(name);
        tab->ignoreContentAdaptWithSize(false);
        tab->setContentSize({40.f, 24.f});
        tab->setAnchorPoint({0.f, 0.f});
        tab->setPosition({x, 90.f});
        tab->setTouchEnabled(true);
        tab->light_ = kiln::LayerColor::create({250, 250, 250, 255}, 40.f, 4.f);
        tab->light_->setVisible(false);
        tab->addChild(tab->light_);
        tab->addClickEventListener([tab](kiln::Ref*) { tab->Toggle(); });
        parent->addChild(tab);
        return tab;
    }
    void ShowSelected(bool selected, int) override { light_->setVisible(selected); }

private:
    kiln::LayerColor* light_ = nullptr;
};

struct ProbeCase
{
    const char* name;
    // The node that takes touches but is no control.
    const char* path;
    std::function<void(ScreenCheckTest*, kiln::Scene*)> build;
};

void PrintTo(const ProbeCase& probe, std::ostream* out)
{
    *out << probe.name;
}

class ScreenCheckProbe : public ScreenCheckTest, public ::testing::WithParamInterface<ProbeCase>
{
public:
    using ScreenCheckTest::Button;
    using ScreenCheckTest::engine;
    using ScreenCheckTest::Tap;
    using ScreenCheckTest::Text;
    // The tabs' group: it outlives every press of its tabs.
    std::unique_ptr<QethGames::Kiln::ButtonsGroup> group;
};

// What takes touches and rightly shows nothing when tapped is no control: the probe neither taps it nor
// finds it dead, while a control beside it that works is tapped and is not dead.
TEST_P(ScreenCheckProbe, WhatTakesATapButIsNoControlIsNotProbed)
{
    GetParam().build(this, scene);
    engine->step(1);
    pixels = Draw();
    std::vector<std::string> touchables;
    for (kiln::Node* node : Check::Touchables(MakeFrame()))
        touchables.push_back(Check::NodePath(node));
    EXPECT_EQ(std::count(touchables.begin(), touchables.end(), GetParam().path), 0)
        << ::testing::PrintToString(touchables);
    std::vector<std::string> opened;
    const Check::ProbeResult result =
        Check::ProbeTaps(MakeFrame(), {.tap = [this](kiln::Node* node) { return Tap(node); },
                                       .wait = [this] { engine->step(60); },
                                       .restore = [] { return true; },
                                       .opened = [&](const std::string& path) { opened.push_back(path); }});
    EXPECT_TRUE(result.findings.empty()) << ::testing::PrintToString(KindsOf(result.findings));
    EXPECT_EQ(opened, std::vector<std::string>{"Live"});
}

const ProbeCase kProbeCases[] = {
    {"TheChosenTabOfAStrip", "Chosen",
     [](ScreenCheckTest* t, kiln::Scene* s)
     {
         // Two tabs of a radio group, the first chosen; the other, tapped, becomes the chosen one.
         Tab* chosen = Tab::create(s, "Chosen", 10.f);
         Tab* other = Tab::create(s, "Live", 60.f);
         auto& group = static_cast<ScreenCheckProbe*>(t)->group;
         group = std::make_unique<QethGames::Kiln::ButtonsGroup>(
             std::vector<QethGames::Kiln::ISelectable*>{chosen, other});
         group->Init();
         group->Select(0, true, 0, true);
     }},
    {"ASurfaceThatHandsItsDragsToAList", "Pages",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::ui::Widget* surface = kiln::ui::Widget::create();
         surface->setName("Pages");
         surface->ignoreContentAdaptWithSize(false);
         surface->setContentSize({120.f, 80.f});
         surface->setAnchorPoint({0.f, 0.f});
         surface->setPosition({0.f, 40.f});
         surface->setTouchEnabled(true);
         s->addChild(surface);
         kiln::ui::ScrollView* list = kiln::ui::ScrollView::create();
         list->setContentSize({120.f, 80.f});
         list->setInnerContainerSize({120.f, 300.f});
         list->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
         list->setTouchEnabled(false);
         surface->addChild(list);
         ScreenCheckProbe::Text(list->getInnerContainer(), "Row", 0.f, 280.f);
         kiln::ui::Button* live = ScreenCheckProbe::Button(s, "Go", 130.f, 10.f);
         live->setName("Live");
         live->addClickEventListener([live](kiln::Ref*) { live->setTitleText("Gone"); });
     }},
    {"AButtonWhoseMiddleIsOutOfItsList", "List/~0/Buy",
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         // The list shows the button's top half: a tap at its middle lands past the list's edge.
         kiln::ui::ScrollView* list = kiln::ui::ScrollView::create();
         list->setName("List");
         list->setContentSize({120.f, 60.f});
         list->setInnerContainerSize({120.f, 200.f});
         list->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
         list->setPosition({0.f, 50.f});
         s->addChild(list);
         kiln::ui::Button* buy = ScreenCheckProbe::Button(list->getInnerContainer(), "Buy", 10.f, 122.f);
         buy->setName("Buy");
         buy->addClickEventListener([buy](kiln::Ref*) { buy->setTitleText("Bought"); });
         kiln::ui::Button* live = ScreenCheckProbe::Button(s, "Go", 130.f, 10.f);
         live->setName("Live");
         live->addClickEventListener([live](kiln::Ref*) { live->setTitleText("Gone"); });
     }},
    {"ATextFieldTypedInto", "Name",
     [](ScreenCheckTest* t, kiln::Scene* s)
     {
         kiln::ui::TextField* field = kiln::ui::TextField::create("Your name", kFont, 16);
         field->setName("Name");
         field->setAnchorPoint({0.f, 0.f});
         field->setPosition({10.f, 60.f});
         s->addChild(field);
         auto* probe = static_cast<ScreenCheckProbe*>(t);
         probe->engine->step(1);
         (void)probe->Tap(field); // the keyboard comes to the field
         field->setString("Mira Vale");
         kiln::ui::Button* live = ScreenCheckProbe::Button(s, "Start", 130.f, 10.f);
         live->setName("Live");
         live->addClickEventListener([live](kiln::Ref*) { live->setTitleText("Started"); });
     }},
};

INSTANTIATE_TEST_SUITE_P(NoControls, ScreenCheckProbe, ::testing::ValuesIn(kProbeCases),
                         [](const ::testing::TestParamInfo<ProbeCase>& param) { return param.param.name; });

TEST_F(ScreenCheckTest, AProbeThatCannotRestoreStopsAndCountsTheRest)
{
    for (const char* name : {"A", "B", "C"})
    {
        kiln::ui::Button* button = Button(scene, name, 10.f + 62.f * static_cast<float>(name[0] - 'A'), 10.f);
        button->setName(name);
        button->addClickEventListener([button](kiln::Ref*) { button->setTitleText("pressed"); });
    }
    engine->step(1);
    pixels = Draw();
    const Check::ProbeResult result =
        Check::ProbeTaps(MakeFrame(), {.tap = [this](kiln::Node* node) { return Tap(node); },
                                       .wait = [this] { engine->step(60); },
                                       .restore = [] { return false; },
                                       .opened = {}});
    EXPECT_EQ(result.probed, 1);
    EXPECT_EQ(result.unprobed, 2);
    EXPECT_TRUE(result.findings.empty());
}

// Findings fail the visits unless the environment asks for a report only.
TEST(ScreenCheckMode, FindingsFailUnlessAReportIsAskedFor)
{
    const char* before = std::getenv("VELMORA_SCREEN_CHECK");
    const std::string saved = before != nullptr ? before : "";
    struct Case
    {
        const char* mode; // null: unset
        bool fails;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"fail", true}, Case{"report", false}, Case{"", true}})
    {
        SCOPED_TRACE(c.mode != nullptr ? c.mode : "unset");
        if (c.mode != nullptr)
            ::setenv("VELMORA_SCREEN_CHECK", c.mode, 1);
        else
            ::unsetenv("VELMORA_SCREEN_CHECK");
        EXPECT_EQ(Velmora::Play::Testing::ScreenCheckFails(), c.fails);
    }
    if (before != nullptr)
        ::setenv("VELMORA_SCREEN_CHECK", saved.c_str(), 1);
    else
        ::unsetenv("VELMORA_SCREEN_CHECK");
}

TEST(ScreenCheckContrast, FollowsTheRelativeLuminanceFormula)
{
    const unsigned char black[3] = {0, 0, 0};
    const unsigned char white[3] = {255, 255, 255};
    const unsigned char grey[3] = {118, 118, 118};
    EXPECT_NEAR(Check::Contrast(black, white), 21.0, 1e-9);
    EXPECT_NEAR(Check::Contrast(white, black), 21.0, 1e-9);
    EXPECT_NEAR(Check::Contrast(grey, grey), 1.0, 1e-9);
    // #767676 on white is the well-known 4.54:1.
    EXPECT_NEAR(Check::Contrast(grey, white), 4.54, 0.01);
}

// Two screens of one colour each side by side, named under their thumbnails; a file that cannot be read
// is left out, and a sheet of none is refused.
TEST(ScreenContactSheet, PutsEachScreenInItsCellWithItsName)
{
    kiln::testing::TempFolder folder;
    const auto solid = [&](const std::string& name, unsigned char r, unsigned char g, unsigned char b)
    {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 30 * 60; ++i)
            pixels.insert(pixels.end(), {r, g, b, 255});
        const std::string path = folder.path() + "/" + name + ".png";
        EXPECT_TRUE(kiln::writePng(path, pixels.data(), 30, 60));
        return path;
    };
    const std::string sheet = folder.path() + "/sheet.png";
    ASSERT_TRUE(Velmora::Play::Testing::WriteContactSheet(
        {solid("a", 255, 0, 0), folder.path() + "/missing.png", solid("b", 0, 0, 255)}, sheet, 10, 2));
    kiln::Image image;
    ASSERT_TRUE(image.initWithImageFile(sheet));
    // Cells of 10 x 20 with a gap of 6 and a caption of two rows of glyph cells under each.
    ASSERT_EQ(image.getWidth(), 2 * (10 + 6) + 6);
    const long long channels =
        image.getDataLen() / (static_cast<long long>(image.getWidth()) * image.getHeight());
    const auto at = [&](int x, int y)
    {
        const unsigned char* p =
            image.getData() + (static_cast<long long>(y) * image.getWidth() + x) * channels;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(6 + 5, 6 + 10), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(6 + 16 + 5, 6 + 10), (std::vector<int>{0, 0, 255}));
    // The name's glyph ("a" has its top middle cell lit) under the first thumbnail, on black.
    EXPECT_EQ(at(6 + 2, 6 + 20 + 3), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(at(6 + 0, 6 + 20 + 3), (std::vector<int>{0, 0, 0}));

    kiln::ScopedLogCapture log;
    EXPECT_FALSE(Velmora::Play::Testing::WriteContactSheet({folder.path() + "/missing.png"}, sheet));
    EXPECT_TRUE(log.contains("no screen could be read"));
}

// ---- Controls that do not act ----------------------------------------------------------------------------

struct IdleCase
{
    const char* name;
    // Whether the control, named "Control", is found looking as if it acted.
    bool looksLive;
    std::function<void(ScreenCheckTest*, kiln::Scene*)> build;
};

void PrintTo(const IdleCase& idle, std::ostream* out)
{
    *out << idle.name;
}

class ScreenCheckIdle : public ScreenCheckTest, public ::testing::WithParamInterface<IdleCase>
{
public:
    using ScreenCheckTest::Box;
    using ScreenCheckTest::Dialog;
    using ScreenCheckTest::Text;

    // A button of no title drawn as a plate of the colour, enabled or not.
    static kiln::ui::Button* Plate(kiln::Node* parent, kiln::Color4B colour, bool enabled)
    {
        kiln::ui::Button* button = ScreenCheckTest::Button(parent, "", 20.f, 20.f);
        button->setName("Control");
        Box(button, colour, 0.f, 0.f, 60.f, 24.f);
        button->setEnabled(enabled);
        return button;
    }

    // A tab of the strip, locked (disabled), drawn grey, with a square of full colour of `side` over
    // its middle drawn by a sibling (a page's icon laid on its tab).
    static void LockedTab(kiln::Scene* s, float side)
    {
        Tab* tab = Tab::create(s, "Control", 80.f);
        Box(tab, {150, 150, 150, 255}, 0.f, 0.f, 40.f, 24.f);
        tab->setEnabled(false);
        Box(s, {230, 120, 30, 255}, 100.f - side / 2.f, 102.f - side / 2.f, side, side);
    }
};

constexpr kiln::Color4B kGreen{40, 160, 80, 255};
constexpr kiln::Color4B kGrey{133, 133, 133, 255};

const IdleCase kIdleCases[] = {
    {"ADisabledButtonInFullColour", true,
     [](ScreenCheckTest*, kiln::Scene* s) { ScreenCheckIdle::Plate(s, kGreen, false); }},
    {"AButtonTakingNoTouchInFullColour", true,
     [](ScreenCheckTest*, kiln::Scene* s)
     { ScreenCheckIdle::Plate(s, kGreen, true)->setTouchEnabled(false); }},
    {"ALockedTabUnderAPictureInFullColour", true,
     [](ScreenCheckTest*, kiln::Scene* s) { ScreenCheckIdle::LockedTab(s, 16.f); }},
    {"ADisabledButtonGreyed", false,
     [](ScreenCheckTest*, kiln::Scene* s) { ScreenCheckIdle::Plate(s, kGrey, false); }},
    {"ADisabledButtonDimmed", false,
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::ui::Button* button = ScreenCheckIdle::Plate(s, kGreen, false);
         button->setCascadeOpacityEnabled(true);
         button->setOpacity(100);
     }},
    {"ALockedTabWithASmallMarkInColour", false,
     [](ScreenCheckTest*, kiln::Scene* s) { ScreenCheckIdle::LockedTab(s, 4.f); }},
    {"APricePlateOfARowThatActs", false,
     [](ScreenCheckTest*, kiln::Scene* s)
     {
         kiln::ui::Widget* row = kiln::ui::Widget::create();
         row->ignoreContentAdaptWithSize(false);
         row->setContentSize({120.f, 40.f});
         row->setAnchorPoint({0.f, 0.f});
         row->setTouchEnabled(true);
         s->addChild(row);
         ScreenCheckIdle::Plate(row, kGreen, true)->setTouchEnabled(false);
     }},
    {"AnEnabledButtonInFullColour", false,
     [](ScreenCheckTest*, kiln::Scene* s) { ScreenCheckIdle::Plate(s, kGreen, true); }},
    {"ADisabledButtonUnderADialog", false,
     [](ScreenCheckTest* t, kiln::Scene* s)
     {
         ScreenCheckIdle::Plate(s, kGreen, false);
         ScreenCheckIdle::Text(static_cast<ScreenCheckIdle*>(t)->Dialog(), "Sure?", 60.f, 60.f);
     }},
};

// A control whose tap goes nowhere reads as unavailable only greyed or dimmed; what lies on it counts as
// what it shows.
TEST_P(ScreenCheckIdle, AControlThatDoesNotActLooksUnavailable)
{
    GetParam().build(this, scene);
    const std::vector<Check::Finding> findings = Run();
    std::vector<std::string> live;
    for (const Check::Finding& finding : findings)
        if (finding.kind == Check::Kind::LooksLive)
            live.push_back(finding.path);
    EXPECT_EQ(live, GetParam().looksLive ? std::vector<std::string>{"Control"} : std::vector<std::string>{})
        << ::testing::PrintToString(KindsOf(findings));
}

INSTANTIATE_TEST_SUITE_P(Looks, ScreenCheckIdle, ::testing::ValuesIn(kIdleCases),
                         [](const ::testing::TestParamInfo<IdleCase>& param) { return param.param.name; });

// The frame drawn without a control that does not act leaves the screen as it was: what was hidden to
// judge it is shown again.
TEST_F(ScreenCheckTest, JudgingAnIdleControlLeavesItAndWhatLiesOnItShown)
{
    ScreenCheckIdle::LockedTab(scene, 16.f);
    const std::vector<Check::Finding> findings = Run();
    ASSERT_FALSE(findings.empty());
    for (const kiln::Node* node : scene->getChildren())
        EXPECT_TRUE(node->isVisible()) << Check::NodePath(node);
}

// ---- The pictures of lists ------------------------------------------------------------------------------

// A list of rows, each a card with a picture read from a PNG of its own (a shape in a colour on nothing).
class ScreenCheckPictures : public ScreenCheckTest
{
protected:
    enum class Shape
    {
        Disc,
        Triangle,
    };

    std::string Png(const std::string& name, Shape shape, kiln::Color3B colour)
    {
        constexpr int side = 32;
        std::vector<unsigned char> pixels;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const float u = (static_cast<float>(x) + 0.5f) / side - 0.5f;
                const float v = (static_cast<float>(y) + 0.5f) / side - 0.5f;
                const bool in = shape == Shape::Disc
                                    ? u * u + v * v < 0.2f
                                    : v > -0.45f && v < 0.45f && std::abs(u) < (v + 0.45f) * 0.5f;
                pixels.insert(pixels.end(),
                              {colour.r, colour.g, colour.b, static_cast<unsigned char>(in ? 255 : 0)});
            }
        const std::string path = folder.path() + "/" + name + ".png";
        EXPECT_TRUE(kiln::writePng(path, pixels.data(), side, side));
        return path;
    }

    kiln::ui::ScrollView* List()
    {
        kiln::ui::ScrollView* list = kiln::ui::ScrollView::create();
        list->setName("List");
        list->setContentSize({kWidth, kHeight});
        list->setInnerContainerSize({kWidth, kHeight});
        list->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
        scene->addChild(list);
        return list;
    }

    // A row at the height: its card in the colour, its picture at the left, its title beside it.
    kiln::Sprite* Row(kiln::ui::ScrollView* list, float y, kiln::Color4B card, const std::string& picture)
    {
        kiln::ui::Layout* row = kiln::ui::Layout::create();
        row->setName("Row");
        row->setContentSize({kWidth, 56.f});
        row->setPosition({0.f, y});
        list->addChild(row);
        Box(row, card, 0.f, 0.f, kWidth, 56.f);
        kiln::Sprite* sprite = kiln::Sprite::create(picture);
        EXPECT_NE(sprite, nullptr) << picture;
        sprite->setName("Icon");
        sprite->setAnchorPoint({0.f, 0.f});
        sprite->setPosition({12.f, 12.f});
        row->addChild(sprite);
        Text(row, "Item", 60.f, 20.f, 16.f,
             card.r > 128 ? kiln::Color3B{20, 20, 20} : kiln::Color3B{255, 255, 255});
        return sprite;
    }

    std::vector<Check::Finding> Of(Check::Kind kind)
    {
        std::vector<Check::Finding> found;
        for (const Check::Finding& finding : Run())
            if (finding.kind == kind)
                found.push_back(finding);
        return found;
    }

    kiln::testing::TempFolder folder;
};

TEST_F(ScreenCheckPictures, TwoItemsOfAListWithOneOutlineShowTheSamePicture)
{
    const kiln::Color4B white{255, 255, 255, 255};
    kiln::ui::ScrollView* list = List();
    Row(list, 62.f, white, Png("red", Shape::Disc, {200, 30, 30}));
    // Another file, another colour, the same shape: faded or tinted it reads as the first.
    kiln::Sprite* second = Row(list, 2.f, white, Png("blue", Shape::Disc, {30, 30, 200}));
    const std::vector<Check::Finding> findings = Of(Check::Kind::SamePicture);
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(KindsOf(findings));
    EXPECT_EQ(findings[0].path, Check::NodePath(second));
}

TEST_F(ScreenCheckPictures, ItemsOfOtherShapesOrOneFrameShownTwiceAreNoSamePicture)
{
    const kiln::Color4B white{255, 255, 255, 255};
    struct Case
    {
        const char* name;
        Shape first, second;
        bool oneFile; // both rows show the same frame: a placeholder of what is not yet known
    };
    for (const Case& c : {Case{"a disc and a triangle", Shape::Disc, Shape::Triangle, false},
                          Case{"one frame twice", Shape::Disc, Shape::Disc, true}})
    {
        SCOPED_TRACE(c.name);
        scene->removeChildByName("List");
        kiln::ui::ScrollView* list = List();
        const std::string first = Png(std::string(c.name) + "1", c.first, {200, 30, 30});
        Row(list, 62.f, white, first);
        Row(list, 2.f, white, c.oneFile ? first : Png(std::string(c.name) + "2", c.second, {30, 30, 200}));
        EXPECT_TRUE(Of(Check::Kind::SamePicture).empty());
    }
}

TEST_F(ScreenCheckPictures, APictureWhoseOutlineFadesIntoItsCardIsLowOnContrast)
{
    struct Case
    {
        const char* name;
        kiln::Color4B card;
        kiln::Color3B picture;
        kiln::Color3B tint; // the sprite's colour: black is how a locked business is drawn
        bool low;
    };
    const kiln::Color3B none{255, 255, 255};
    for (const Case& c :
         {Case{"grey on grey", {140, 140, 140, 255}, {120, 120, 120}, none, true},
          Case{"ink on white", {255, 255, 255, 255}, {36, 50, 63}, none, false},
          Case{"tinted black on a dark card", {40, 40, 44, 255}, {240, 200, 40}, {0, 0, 0}, true},
          Case{"tinted black on a light card", {240, 236, 228, 255}, {240, 200, 40}, {0, 0, 0}, false}})
    {
        SCOPED_TRACE(c.name);
        scene->removeChildByName("List");
        kiln::ui::ScrollView* list = List();
        kiln::Sprite* picture = Row(list, 62.f, c.card, Png(c.name, Shape::Disc, c.picture));
        picture->setColor(c.tint);
        const std::vector<Check::Finding> findings = Of(Check::Kind::LowIconContrast);
        if (!c.low)
        {
            EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(KindsOf(findings));
            continue;
        }
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0].path, Check::NodePath(picture));
        EXPECT_NE(findings[0].detail.find("against its card"), std::string::npos) << findings[0].detail;
    }
}

} // namespace

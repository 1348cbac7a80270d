#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/reader/WidgetReader.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/extensions/kilnstudio/json/BinaryJsonFromJson.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::ui::Widget;

// The 1.x options of a widget, applied from JSON or from their binary twin.
class WidgetReaderJsonTest : public kiln::testing::DirectorTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        (void)startDirector();
        widget = kiln::RefPtr<Widget>(Widget::create());
    }
    void TearDown() override
    {
        widget = nullptr;
        DirectorTest::TearDown();
    }

    // Applies the options object through the reader: the JSON steps (common, then colour) or the binary
    // operation.
    void apply(const std::string& options, WidgetReader* reader = WidgetReader::getInstance(), Widget* target = nullptr)
    {
        target = target != nullptr ? target : widget.get();
        if (!GetParam())
        {
            rapidjson::Document document;
            document.Parse(options.c_str());
            ASSERT_FALSE(document.HasParseError());
            reader->applyJsonProperties(target, document);
            reader->applyJsonColorProperties(target, document);
            return;
        }
        bytes = BinaryJsonFromJson::convert(options);
        binary = std::make_unique<BinaryJsonDocument>();
        ASSERT_TRUE(binary->load(bytes.data(), bytes.size()));
        reader->applyBinaryProperties(target, binary.get(), const_cast<BinaryJsonNode*>(binary->getRootNode()));
    }

    kiln::RefPtr<Widget> widget;
    std::vector<unsigned char> bytes;
    std::unique_ptr<BinaryJsonDocument> binary;
};

TEST_P(WidgetReaderJsonTest, CommonOptionsApplyAlike)
{
    apply(R"({"name": "hero", "ignoreSize": false, "tag": 7, "actiontag": 70, "touchAble": true, "x": 12.5, "y": -4,
              "width": 64, "height": 32, "scaleX": 1.5, "scaleY": 0.5, "rotation": 30, "visible": false,
              "ZOrder": 9, "sizeType": 1, "positionType": 1, "sizePercentX": 0.25, "sizePercentY": 0.75,
              "positionPercentX": 0.4, "positionPercentY": 0.6, "opacity": 128, "colorR": 1, "colorG": 2,
              "colorB": 3, "anchorPointX": 0.2, "anchorPointY": 0.8, "flipX": true, "flipY": true,
              "layoutParameter": {"type": 2, "relativeName": "me", "relativeToName": "other", "align": 5,
                                  "marginLeft": 1, "marginTop": 2, "marginRight": 3, "marginDown": 4}})");
    EXPECT_EQ(widget->getName(), "hero");
    EXPECT_EQ(widget->getTag(), 7);
    EXPECT_EQ(widget->getActionTag(), 70);
    EXPECT_TRUE(widget->isTouchEnabled());
    EXPECT_EQ(widget->getPosition(), kiln::Vec2(12.5f, -4.0f));
    EXPECT_EQ(widget->getContentSize(), kiln::Size(64, 32));
    EXPECT_FLOAT_EQ(widget->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(widget->getRotation(), 30.0f);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(widget->getLocalZOrder(), 9);
    EXPECT_EQ(widget->getSizeType(), Widget::SizeType::PERCENT);
    EXPECT_EQ(widget->getPositionType(), Widget::PositionType::PERCENT);
    EXPECT_EQ(widget->getSizePercent(), kiln::Vec2(0.25f, 0.75f));
    EXPECT_EQ(widget->getPositionPercent(), kiln::Vec2(0.4f, 0.6f));
    EXPECT_EQ(widget->getOpacity(), 128);
    EXPECT_EQ(widget->getColor(), kiln::Color3B(1, 2, 3));
    EXPECT_EQ(widget->getAnchorPoint(), kiln::Vec2(0.2f, 0.8f));
    EXPECT_TRUE(widget->isFlippedX());
    EXPECT_TRUE(widget->isFlippedY());

    auto* relative = dynamic_cast<kiln::ui::RelativeLayoutParameter*>(widget->getLayoutParameter());
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->getRelativeName(), "me");
    EXPECT_EQ(relative->getRelativeToWidgetName(), "other");
    EXPECT_EQ(relative->getAlign(), kiln::ui::RelativeLayoutParameter::RelativeAlign::CENTER_IN_PARENT);
    EXPECT_TRUE(relative->getMargin().equals(kiln::ui::Margin(1, 2, 3, 4)));
}

TEST_P(WidgetReaderJsonTest, AbsentOptionsTakeTheirDefaults)
{
    widget->setColor(kiln::Color3B(9, 9, 9));
    widget->setOpacity(40);
    widget->setAnchorPoint(kiln::Vec2(0.3f, 0.7f));
    widget->setScaleX(4.0f);
    apply(R"({"anchorPointY": 0.1})");
    EXPECT_EQ(widget->getColor(), kiln::Color3B::WHITE);
    EXPECT_EQ(widget->getOpacity(), 40);
    // A single anchor coordinate keeps the other.
    EXPECT_EQ(widget->getAnchorPoint(), kiln::Vec2(0.3f, 0.1f));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);
}

TEST_P(WidgetReaderJsonTest, LayoutParametersByType)
{
    const struct
    {
        const char* parameter;
        kiln::ui::LayoutParameter::Type type;
    } cases[] = {
        {R"({"type": 1, "gravity": 5, "marginLeft": 8})", kiln::ui::LayoutParameter::Type::LINEAR},
        {R"({"type": 2, "align": 1, "marginLeft": 8})", kiln::ui::LayoutParameter::Type::RELATIVE},
        {R"({"type": 0, "marginLeft": 8})", kiln::ui::LayoutParameter::Type::NONE},
        {R"({"gravity": 5, "marginLeft": 8})", kiln::ui::LayoutParameter::Type::NONE},
    };
    for (const auto& [parameter, type] : cases)
    {
        SCOPED_TRACE(parameter);
        const kiln::RefPtr<Widget> target(Widget::create());
        apply(std::string(R"({"layoutParameter": )") + parameter + "}", WidgetReader::getInstance(), target.get());
        kiln::ui::LayoutParameter* set = target->getLayoutParameter();
        if (type == kiln::ui::LayoutParameter::Type::NONE)
        {
            EXPECT_EQ(set, nullptr);
            continue;
        }
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->getLayoutType(), type);
        EXPECT_FLOAT_EQ(set->getMargin().left, 8.0f);
        if (auto* linear = dynamic_cast<kiln::ui::LinearLayoutParameter*>(set))
        {
            EXPECT_EQ(linear->getGravity(), kiln::ui::LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
        }
    }
}

TEST_P(WidgetReaderJsonTest, FlagsAreTrueOnlyForOne)
{
    // JSON takes the literal true; binary texts convert to true only for the integer 1.
    apply(R"({"touchAble": 2, "visible": 1})");
    EXPECT_FALSE(widget->isTouchEnabled());
    EXPECT_EQ(widget->isVisible(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(JsonAndBinary, WidgetReaderJsonTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "Json"; });

class WidgetReaderOneXTest : public kiln::testing::DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        (void)startDirector();
    }
};

TEST_F(WidgetReaderOneXTest, AdaptScreenSizesTheWidgetToTheWindow)
{
    const kiln::RefPtr<Widget> widget(Widget::create());
    rapidjson::Document document;
    document.Parse(R"({"adaptScreen": true, "width": 10, "height": 20})");
    WidgetReader::getInstance()->applyJsonProperties(widget.get(), document);
    EXPECT_EQ(widget->getContentSize(), kiln::Director::getInstance()->getWinSize());
    document.Parse(R"({"adaptScreen": false, "width": 10, "height": 20})");
    WidgetReader::getInstance()->applyJsonProperties(widget.get(), document);
    EXPECT_EQ(widget->getContentSize(), kiln::Size(10, 20));
}

TEST_F(WidgetReaderOneXTest, UnnamedWidgetsAreCalledDefault)
{
    const kiln::RefPtr<Widget> fromJson(Widget::create());
    fromJson->setScaleX(4.0f);
    rapidjson::Document document;
    document.Parse(R"({"x": 1})");
    WidgetReader::getInstance()->applyJsonProperties(fromJson.get(), document);
    EXPECT_EQ(fromJson->getName(), "default");
    EXPECT_FLOAT_EQ(fromJson->getScaleX(), 1.0f);

    const kiln::RefPtr<Widget> fromBinary(Widget::create());
    const auto bytes = BinaryJsonFromJson::convert(R"({"name": ""})");
    BinaryJsonDocument binary;
    ASSERT_TRUE(binary.load(bytes.data(), bytes.size()));
    WidgetReader::getInstance()->applyBinaryProperties(fromBinary.get(), &binary,
                                                       const_cast<BinaryJsonNode*>(binary.getRootNode()));
    EXPECT_EQ(fromBinary->getName(), "default");
}

TEST_F(WidgetReaderOneXTest, ValueTextsConvertLikeTheirCFunctions)
{
    const WidgetReader* reader = WidgetReader::getInstance();
    const struct
    {
        const char* text;
        int integer;
        bool flag;
    } integers[] = {{"12", 12, false},     {"  -7x", -7, false},       {"1", 1, true},
                    {"01", 1, true},       {"true", 0, false},         {"", 0, false},
                    {"99999999999", INT_MAX, false}, {"-99999999999", INT_MIN, false}};
    for (const auto& [text, integer, flag] : integers)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(reader->parseInt(text), integer);
        EXPECT_EQ(reader->parseBool(text), flag);
    }
    EXPECT_FLOAT_EQ(reader->parseFloat("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(reader->parseFloat("-0.125e1"), -1.25f);
    EXPECT_FLOAT_EQ(reader->parseFloat(std::string(300, '1')), reader->parseFloat(std::string(256, '1')));
}

TEST_F(WidgetReaderOneXTest, ResourcePathsByType)
{
    GUIReader::getInstance()->setFilePath("ui/");
    rapidjson::Document document;
    document.Parse(R"({"path": "ok.png", "short": "ab"})");
    const auto bytes = BinaryJsonFromJson::convert(
        R"({"long": {"path": "ok.png", "plistFile": "", "resourceType": 0}, "short": {"path": "ab"}})");
    BinaryJsonDocument binary;
    ASSERT_TRUE(binary.load(bytes.data(), bytes.size()));
    const BinaryJsonNode* longPath = findBinaryMember(&binary, binary.getRootNode(), "long");
    const BinaryJsonNode* shortPath = findBinaryMember(&binary, binary.getRootNode(), "short");

    const struct
    {
        int type;
        const char* expected;
    } cases[] = {{0, "ui/ok.png"}, {1, "ok.png"}, {2, ""}};
    for (const auto& [type, expected] : cases)
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(WidgetReader::resourcePathFromJson(document, "path", type), expected);
        EXPECT_EQ(WidgetReader::resourcePathFromBinary(&binary, longPath, type), expected);
        EXPECT_EQ(WidgetReader::resourcePathFromBinary(&binary, shortPath, type), "");
    }
    EXPECT_EQ(WidgetReader::resourcePathFromJson(document, "missing", 1), "");
    EXPECT_EQ(WidgetReader::resourcePathFromJson(document, "short", 1), "ab");
    GUIReader::getInstance()->setFilePath("");
}

} // namespace
} // namespace kilnstudio::testing

#include "extensions/kilnstudio/reader/WidgetReader.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

WidgetReader* WidgetReader::getInstance()
{
    static auto* instance = new WidgetReader();
    return instance;
}

kiln::Ref* WidgetReader::createInstance()
{
    return getInstance();
}

WidgetReader::WidgetReader()
{
    parseInt = [](std::string_view text) { return binaryIntOf(text); };
    parseBool = [this](std::string_view text) { return parseInt(text) == 1; };
    parseFloat = [](std::string_view text) { return binaryFloatOf(text); };
}

flatbuffers::Offset<flatbuffers::Table>
WidgetReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    return flatbuffers::Offset<flatbuffers::Table>(createCommonOptionsFromXml(objectData, *builder).o);
}

flatbuffers::Offset<schema::CommonNodeOption>
WidgetReader::createCommonOptionsFromXml(const pugi::xml_node& objectData,
                                         flatbuffers::FlatBufferBuilder& builder)
{
    return NodeReader::createCommonOptionsFromXml(objectData, builder, /*widgetForm*/ true);
}

void WidgetReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* widget = dynamic_cast<kiln::ui::Widget*>(node);
    if (widget == nullptr)
        return;
    applyCommonOptions(widget, OptionsDocument::view<schema::CommonNodeOption>(options, "CommonNodeOption"));
}

kiln::Node* WidgetReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::CommonNodeOption>(options, "CommonNodeOption"))
        return nullptr;
    kiln::ui::Widget* widget = kiln::ui::Widget::create();
    if (widget != nullptr)
        applyOptions(widget, options);
    return widget;
}

void WidgetReader::applyCommonOptions(kiln::ui::Widget* widget, const schema::CommonNodeOption* options)
{
    if (widget == nullptr || options == nullptr)
        return;
    widget->setCascadeColorEnabled(options->cascadeColorEnabled());
    widget->setCascadeOpacityEnabled(options->cascadeOpacityEnabled());
    widget->setAnchorPoint(kiln::Vec2::ZERO);

    // The ignore-size flag goes in under the custom-size lock; then the widget keeps its custom size
    // and follows its layout component.
    widget->setUnifySizeEnabled(true);
    widget->ignoreContentAdaptWithSize(options->ignoreSize());
    widget->setUnifySizeEnabled(false);
    widget->setLayoutComponentEnabled(true);
    widget->ignoreContentAdaptWithSize(false);

    if (const auto* size = options->size())
        widget->setContentSize(sizeOf(*size));
    widget->setTag(options->tag());
    widget->setActionTag(options->actionTag());
    NodeReader::replaceExtensionData(widget, options);
    widget->setTouchEnabled(options->touchEnabled());
    widget->setName(stringOf(options->name()));
    if (const auto* position = options->position())
        widget->setPosition(kiln::Vec2(position->x(), position->y()));
    if (const auto* scale = options->scale())
    {
        widget->setScaleX(scale->x());
        widget->setScaleY(scale->y());
    }
    if (const auto* skew = options->rotationSkew())
    {
        widget->setRotationSkewX(skew->x());
        widget->setRotationSkewY(skew->y());
    }
    widget->setVisible(options->visible());
    widget->setLocalZOrder(options->zOrder());
    if (const auto* color = options->color())
        widget->setColor(color3Of(*color));
    widget->setOpacity(options->alpha());
    if (const auto* anchor = options->anchorPoint())
        widget->setAnchorPoint(kiln::Vec2(anchor->x(), anchor->y()));
    widget->setFlippedX(options->flipX());
    widget->setFlippedY(options->flipY());
    widget->setCallbackType(stringOf(options->callBackType()));
    widget->setCallbackName(stringOf(options->callBackName()));
    if (const auto* layout = options->layoutComponent())
        NodeReader::applyLayoutComponent(widget, layout);
}

// ---- 1.x layouts ------------------------------------------------------------------------------------------

void WidgetReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    if (widget == nullptr)
        return;
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    if (json->hasKey(options, "ignoreSize"))
        widget->ignoreContentAdaptWithSize(json->getBool(options, "ignoreSize"));
    widget->setSizeType(static_cast<kiln::ui::Widget::SizeType>(json->getInt(options, "sizeType")));
    widget->setPositionType(
        static_cast<kiln::ui::Widget::PositionType>(json->getInt(options, "positionType")));
    widget->setSizePercent(
        kiln::Vec2(json->getFloat(options, "sizePercentX"), json->getFloat(options, "sizePercentY")));
    widget->setPositionPercent(
        kiln::Vec2(json->getFloat(options, "positionPercentX"), json->getFloat(options, "positionPercentY")));
    if (json->getBool(options, "adaptScreen"))
        widget->setContentSize(kiln::Director::getInstance()->getWinSize());
    else
        widget->setContentSize(
            kiln::Size(json->getFloat(options, "width"), json->getFloat(options, "height")));

    widget->setTag(json->getInt(options, "tag"));
    widget->setActionTag(json->getInt(options, "actiontag"));
    widget->setTouchEnabled(json->getBool(options, "touchAble"));
    widget->setName(json->getString(options, "name", "default"));
    widget->setPosition(kiln::Vec2(json->getFloat(options, "x"), json->getFloat(options, "y")));
    widget->setScaleX(json->getFloat(options, "scaleX", 1.0f));
    widget->setScaleY(json->getFloat(options, "scaleY", 1.0f));
    widget->setRotation(json->getFloat(options, "rotation"));
    if (json->hasKey(options, "visible"))
        widget->setVisible(json->getBool(options, "visible"));
    widget->setLocalZOrder(json->getInt(options, "ZOrder"));

    if (!json->hasKey(options, "layoutParameter"))
        return;
    const rapidjson::Value& parameterObject = json->getObject(options, "layoutParameter");
    kiln::ui::LayoutParameter* parameter = nullptr;
    switch (json->getInt(parameterObject, "type"))
    {
    case 1:
    {
        auto* linear = kiln::ui::LinearLayoutParameter::create();
        linear->setGravity(static_cast<kiln::ui::LinearLayoutParameter::LinearGravity>(
            json->getInt(parameterObject, "gravity")));
        parameter = linear;
        break;
    }
    case 2:
    {
        auto* relative = kiln::ui::RelativeLayoutParameter::create();
        relative->setRelativeName(json->getString(parameterObject, "relativeName", ""));
        relative->setRelativeToWidgetName(json->getString(parameterObject, "relativeToName", ""));
        relative->setAlign(static_cast<kiln::ui::RelativeLayoutParameter::RelativeAlign>(
            json->getInt(parameterObject, "align")));
        parameter = relative;
        break;
    }
    default:
        return;
    }
    parameter->setMargin(kiln::ui::Margin(
        json->getFloat(parameterObject, "marginLeft"), json->getFloat(parameterObject, "marginTop"),
        json->getFloat(parameterObject, "marginRight"), json->getFloat(parameterObject, "marginDown")));
    widget->setLayoutParameter(parameter);
}

void WidgetReader::applyJsonColorProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    if (widget == nullptr)
        return;
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    if (json->hasKey(options, "opacity"))
        widget->setOpacity(static_cast<std::uint8_t>(json->getInt(options, "opacity")));
    widget->setColor(kiln::Color3B(static_cast<std::uint8_t>(json->getInt(options, "colorR", 255)),
                                   static_cast<std::uint8_t>(json->getInt(options, "colorG", 255)),
                                   static_cast<std::uint8_t>(json->getInt(options, "colorB", 255))));
    const bool hasX = json->hasKey(options, "anchorPointX");
    const bool hasY = json->hasKey(options, "anchorPointY");
    if (hasX || hasY)
    {
        const kiln::Vec2& anchor = widget->getAnchorPoint();
        widget->setAnchorPoint(kiln::Vec2(hasX ? json->getFloat(options, "anchorPointX") : anchor.x,
                                          hasY ? json->getFloat(options, "anchorPointY") : anchor.y));
    }
    widget->setFlippedX(json->getBool(options, "flipX"));
    widget->setFlippedY(json->getBool(options, "flipY"));
}

void WidgetReader::beginBinaryProperties(kiln::ui::Widget* widget)
{
    // Size, percents and the window flag start afresh too: an object without them must not take the
    // values of the one read before it.
    _workingSizePercent = kiln::Vec2::ZERO;
    _workingPositionPercent = kiln::Vec2::ZERO;
    _workingSize = kiln::Vec2::ZERO;
    _workingAdaptScreen = false;
    _workingPosition = widget->getPosition();
    _workingColor = kiln::Color3B::WHITE;
    widget->setColor(_workingColor);
    _workingOpacity = widget->getOpacity();
    _workingAnchorPoint = widget->getAnchorPoint();
}

void WidgetReader::endBinaryProperties(kiln::ui::Widget* widget)
{
    widget->setPositionPercent(_workingPositionPercent);
    widget->setSizePercent(_workingSizePercent);
    if (_workingAdaptScreen)
    {
        const kiln::Size& window = kiln::Director::getInstance()->getWinSize();
        _workingSize = kiln::Vec2(window.width, window.height);
    }
    widget->setColor(_workingColor);
    widget->setOpacity(static_cast<std::uint8_t>(_workingOpacity));
    if (!widget->isIgnoreContentAdaptWithSize())
        widget->setContentSize(kiln::Size(_workingSize.x, _workingSize.y));
    widget->setPosition(_workingPosition);
    widget->setAnchorPoint(_workingAnchorPoint);
}

void WidgetReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                         BinaryJsonNode* options)
{
    if (widget == nullptr || document == nullptr)
        return;
    beginBinaryProperties(widget);
    forEachBinaryMember(document, options,
                        [&](const BinaryJsonNode* member, std::string_view)
                        { (void)applyCommonBinaryMember(widget, document, member); });
    endBinaryProperties(widget);
}

bool WidgetReader::applyCommonBinaryMember(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                           const BinaryJsonNode* member)
{
    const std::string_view name = member->getName(document);
    if (name == "layoutParameter")
    {
        applyBinaryLayoutParameter(widget, document, member);
        return true;
    }
    const std::string_view value = member->getValue(document);
    if (name == "ignoreSize")
        widget->ignoreContentAdaptWithSize(parseBool(value));
    else if (name == "sizeType")
        widget->setSizeType(static_cast<kiln::ui::Widget::SizeType>(parseInt(value)));
    else if (name == "positionType")
        widget->setPositionType(static_cast<kiln::ui::Widget::PositionType>(parseInt(value)));
    else if (name == "sizePercentX")
        _workingSizePercent.x = parseFloat(value);
    else if (name == "sizePercentY")
        _workingSizePercent.y = parseFloat(value);
    else if (name == "positionPercentX")
        _workingPositionPercent.x = parseFloat(value);
    else if (name == "positionPercentY")
        _workingPositionPercent.y = parseFloat(value);
    else if (name == "width")
        _workingSize.x = parseFloat(value);
    else if (name == "height")
        _workingSize.y = parseFloat(value);
    else if (name == "tag")
        widget->setTag(parseInt(value));
    else if (name == "actiontag")
        widget->setActionTag(parseInt(value));
    else if (name == "touchAble")
        widget->setTouchEnabled(parseBool(value));
    else if (name == "name")
        widget->setName(value.empty() ? std::string("default") : std::string(value));
    else if (name == "x")
        _workingPosition.x = parseFloat(value);
    else if (name == "y")
        _workingPosition.y = parseFloat(value);
    else if (name == "scaleX")
        widget->setScaleX(parseFloat(value));
    else if (name == "scaleY")
        widget->setScaleY(parseFloat(value));
    else if (name == "rotation")
        widget->setRotation(parseFloat(value));
    else if (name == "visible")
        widget->setVisible(parseBool(value));
    else if (name == "ZOrder")
        widget->setLocalZOrder(parseInt(value));
    else if (name == "opacity")
        _workingOpacity = parseInt(value);
    else if (name == "colorR")
        _workingColor.r = static_cast<std::uint8_t>(parseInt(value));
    else if (name == "colorG")
        _workingColor.g = static_cast<std::uint8_t>(parseInt(value));
    else if (name == "colorB")
        _workingColor.b = static_cast<std::uint8_t>(parseInt(value));
    else if (name == "flipX")
        widget->setFlippedX(parseBool(value));
    else if (name == "flipY")
        widget->setFlippedY(parseBool(value));
    else if (name == "anchorPointX")
        _workingAnchorPoint.x = parseFloat(value);
    else if (name == "anchorPointY")
        _workingAnchorPoint.y = parseFloat(value);
    else
        return false;
    return true;
}

bool WidgetReader::readBinaryCapInset(std::string_view name, std::string_view value, kiln::Rect& insets) const
{
    if (name == "capInsetsX")
        insets.origin.x = parseFloat(value);
    else if (name == "capInsetsY")
        insets.origin.y = parseFloat(value);
    else if (name == "capInsetsWidth")
        insets.size.width = parseFloat(value);
    else if (name == "capInsetsHeight")
        insets.size.height = parseFloat(value);
    else
        return false;
    return true;
}

int WidgetReader::resourceTypeFromBinary(BinaryJsonDocument* document, const BinaryJsonNode* resource) const
{
    const BinaryJsonNode* type = resource != nullptr ? resource->getChild(document, 2) : nullptr;
    return type != nullptr ? parseInt(type->getValue(document)) : 0;
}

void WidgetReader::applyBinaryLayoutParameter(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                              const BinaryJsonNode* parameterNode)
{
    // Both kinds are filled; the type picks the one the widget gets.
    int type = -1;
    kiln::ui::Margin margin;
    auto* linear = kiln::ui::LinearLayoutParameter::create();
    auto* relative = kiln::ui::RelativeLayoutParameter::create();
    forEachBinaryMember(
        document, parameterNode,
        [&](const BinaryJsonNode* member, std::string_view name)
        {
            const std::string_view value = member->getValue(document);
            if (name == "type")
                type = parseInt(value);
            else if (name == "gravity")
                linear->setGravity(
                    static_cast<kiln::ui::LinearLayoutParameter::LinearGravity>(parseInt(value)));
            else if (name == "relativeName")
                relative->setRelativeName(std::string(value));
            else if (name == "relativeToName")
                relative->setRelativeToWidgetName(std::string(value));
            else if (name == "align")
                relative->setAlign(
                    static_cast<kiln::ui::RelativeLayoutParameter::RelativeAlign>(parseInt(value)));
            else if (name == "marginLeft")
                margin.left = parseFloat(value);
            else if (name == "marginTop")
                margin.top = parseFloat(value);
            else if (name == "marginRight")
                margin.right = parseFloat(value);
            else if (name == "marginDown")
                margin.bottom = parseFloat(value);
        });
    linear->setMargin(margin);
    relative->setMargin(margin);
    if (type == 1)
        widget->setLayoutParameter(linear);
    else if (type == 2)
        widget->setLayoutParameter(relative);
}

namespace
{
// The owner of a 1.x widget's resource-name list.
class ResourceNames : public kiln::Ref
{
public:
    explicit ResourceNames(std::size_t count) : names(count) {}
    std::vector<std::string> names;
};
} // namespace

std::vector<std::string>& WidgetReader::installResourceNames(kiln::ui::Widget* widget, std::size_t count)
{
    auto* list = new ResourceNames(count);
    widget->setUserObject(list);
    list->release();
    widget->setUserData(&list->names);
    return list->names;
}

std::string WidgetReader::resourcePathFromJson(const rapidjson::Value& options, const char* key,
                                               int resourceType)
{
    const char* text = JsonReadHelper::getInstance()->getString(options, key, "");
    if (resourceType == 1)
        return text;
    if (resourceType == 0)
        return GUIReader::getInstance()->getFilePath() + text;
    return {};
}

std::string WidgetReader::resourcePathFromBinary(BinaryJsonDocument* document, const BinaryJsonNode* resource,
                                                 int resourceType)
{
    const BinaryJsonNode* path = resource != nullptr ? resource->getChild(document, 0) : nullptr;
    const std::string_view text = path != nullptr ? path->getValue(document) : "";
    if (text.size() <= 2)
        return {};
    if (resourceType == 1)
        return std::string(text);
    if (resourceType == 0)
        return GUIReader::getInstance()->getFilePath() + std::string(text);
    return {};
}

} // namespace kilnstudio

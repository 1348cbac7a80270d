#include "extensions/kilnstudio/reader/WidgetReader.h"

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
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

void WidgetReader::applyJsonProperties(kiln::ui::Widget* /*widget*/, const rapidjson::Value& /*options*/)
{
    kiln::log("STUDIO: {}: 1.x JSON properties are not read yet", readerName());
}

void WidgetReader::applyJsonColorProperties(kiln::ui::Widget* /*widget*/, const rapidjson::Value& /*options*/)
{
    kiln::log("STUDIO: {}: 1.x JSON colour properties are not read yet", readerName());
}

void WidgetReader::applyBinaryProperties(kiln::ui::Widget* /*widget*/, BinaryJsonDocument* /*document*/,
                                         BinaryJsonNode* /*options*/)
{
    kiln::log("STUDIO: {}: 1.x binary properties are not read yet", readerName());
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

} // namespace kilnstudio

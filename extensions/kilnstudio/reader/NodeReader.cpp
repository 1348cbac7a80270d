/*
 * Moves the properties shared by nodes between three forms: the editor's XML, a CommonNodeOption
 * table and a live node. On conversion, the XML element is gathered into locals and then written
 * into the caller's FlatBuffers builder. On load, the table is checked, a node is created, and the
 * fields are copied onto it, followed by its extension data and, if the table has one, its layout
 * component. The shared reader holds no data between calls, so what a call does depends only on
 * its arguments.
 */
#include "extensions/kilnstudio/reader/NodeReader.h"

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/ui/LayoutComponent.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace
{
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kilnstudio
{

namespace
{
// Matches the edge name exactly, including case. A null string becomes an empty view, which equals
// none of the names, so absent and unknown text both end as None. Note that "BothEdge" maps to
// Center.
kiln::ui::LayoutComponent::HorizontalEdge horizontalEdgeOf(const flatbuffers::String* text)
{
    using Edge = kiln::ui::LayoutComponent::HorizontalEdge;
    const std::string_view edge = text != nullptr ? text->string_view() : std::string_view();
    if (edge == "LeftEdge")
        return Edge::Left;
    if (edge == "RightEdge")
        return Edge::Right;
    if (edge == "BothEdge")
        return Edge::Center;
    return Edge::None;
}

// The vertical names are a separate set: "LeftEdge" passed here matches nothing and gives None.
kiln::ui::LayoutComponent::VerticalEdge verticalEdgeOf(const flatbuffers::String* text)
{
    using Edge = kiln::ui::LayoutComponent::VerticalEdge;
    const std::string_view edge = text != nullptr ? text->string_view() : std::string_view();
    if (edge == "BottomEdge")
        return Edge::Bottom;
    if (edge == "TopEdge")
        return Edge::Top;
    if (edge == "BothEdge")
        return Edge::Center;
    return Edge::None;
}
} // namespace

flatbuffers::Offset<flatbuffers::Table> refuseXmlConversion(const char* readerName)
{
    // Only a warning is logged. The returned offset is zero, which FlatBuffers treats as no value,
    // so a caller can test it with IsNull().
    logger.warning("{}: the XML form is not read yet", readerName);
    return flatbuffers::Offset<flatbuffers::Table>();
}

NodeReader* NodeReader::getInstance()
{
    // A function-local static is initialised once, on the first call, even if several threads
    // arrive together.
    static auto* instance = new NodeReader();
    return instance;
}

kiln::Ref* NodeReader::createInstance()
{
    // No retain is made here, so the caller gets the shared object without a reference of its own.
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
NodeReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    // The protocol wants an untyped table offset, so only the raw number is carried over. It is a
    // position inside this builder and means nothing in another one. The widget form stays off, so
    // callback attributes are ignored on this path.
    return flatbuffers::Offset<flatbuffers::Table>(createCommonOptionsFromXml(objectData, *builder).o);
}

void NodeReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr)
        return;
    // When the view yields null the node is left exactly as it was.
    if (const auto* common = OptionsDocument::view<schema::CommonNodeOption>(options, "CommonNodeOption"))
        applyCommonOptions(node, common);
}

kiln::Node* NodeReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    // The table is checked before anything is created, so a refused one costs no node. The later
    // applyOptions call is virtual: a derived reader that overrides it has its own version run on
    // the new node.
    if (OptionsDocument::refuses<schema::CommonNodeOption>(options, "CommonNodeOption"))
        return nullptr;
    kiln::Node* node = kiln::Node::create();
    if (node != nullptr)
        applyOptions(node, options);
    return node;
}

void NodeReader::applyCommonOptions(kiln::Node* node, const schema::CommonNodeOption* options)
{
    if (node == nullptr || options == nullptr)
        return;
    // Both cascade flags are set without a test. They default to true in the table, so an absent
    // field turns cascading on.
    node->setCascadeColorEnabled(options->cascadeColorEnabled());
    node->setCascadeOpacityEnabled(options->cascadeOpacityEnabled());
    node->setName(stringOf(options->name()));
    // Struct fields come back as null when absent, and the node then keeps its own value. A stored
    // position of (0, 0) is present and is applied.
    if (const auto* position = options->position())
        node->setPosition(kiln::Vec2(position->x(), position->y()));
    // Scale is applied per axis and a component of 1 is skipped. A stored (1, 2) calls only
    // setScaleY, and the node keeps whatever X scale it already had.
    if (const auto* scale = options->scale())
    {
        if (scale->x() != 1.0f)
            node->setScaleX(scale->x());
        if (scale->y() != 1.0f)
            node->setScaleY(scale->y());
    }
    // Same per-axis rule as scale, with 0 as the skipped value.
    if (const auto* skew = options->rotationSkew())
    {
        if (skew->x() != 0.0f)
            node->setRotationSkewX(skew->x());
        if (skew->y() != 0.0f)
            node->setRotationSkewY(skew->y());
    }
    if (const auto* anchor = options->anchorPoint())
        node->setAnchorPoint(kiln::Vec2(anchor->x(), anchor->y()));
    if (options->zOrder() != 0)
        node->setLocalZOrder(options->zOrder());
    // Visibility is only ever switched off here; a table that says visible does not show a node
    // that was hidden before.
    if (!options->visible())
        node->setVisible(false);
    if (const auto* size = options->size())
        node->setContentSize(sizeOf(*size));
    if (options->alpha() != 255)
        node->setOpacity(options->alpha());
    if (const auto* color = options->color())
        node->setColor(color3Of(*color));
    node->setTag(options->tag());
    replaceExtensionData(node, options);
    if (const auto* layout = options->layoutComponent())
        applyLayoutComponent(node, layout);
}

void NodeReader::replaceExtensionData(kiln::Node* node, const schema::CommonNodeOption* options)
{
    ComExtensionData* extension = ComExtensionData::create();
    // Leaving before the removal below means that a failed creation keeps the node's existing
    // extension data.
    if (extension == nullptr)
        return;
    extension->setCustomProperty(options->userData() != nullptr ? options->userData()->string_view()
                                                                : std::string_view());
    extension->setActionTag(options->actionTag());
    // The old component is found by its name and removed before the new one goes in, so the two
    // are not on the node together.
    if (node->getComponent(ComExtensionData::Name) != nullptr)
        node->removeComponent(ComExtensionData::Name);
    node->addComponent(extension);
}

void NodeReader::applyLayoutComponent(kiln::Node* node, const schema::LayoutComponentOption* layout)
{
    // An existing component is reused, so the setters below run without conditions to overwrite
    // settings from an earlier use. The percentages come from differently named fields:
    // prePosition feeds the position percent and preSize the size percent.
    kiln::ui::LayoutComponent* component = kiln::ui::LayoutComponent::findOrCreate(node);
    if (component == nullptr)
        return;
    component->setPositionPercentXEnabled(layout->positionPercentXEnabled());
    component->setPositionPercentYEnabled(layout->positionPercentYEnabled());
    component->setPositionPercentX(layout->prePositionX());
    component->setPositionPercentY(layout->prePositionY());
    component->setPercentWidthEnabled(layout->percentWidthEnabled());
    component->setPercentHeightEnabled(layout->percentHeightEnabled());
    component->setPercentWidth(layout->preSizeX());
    component->setPercentHeight(layout->preSizeY());
    component->setStretchWidthEnabled(layout->stretchWidthEnable());
    component->setStretchHeightEnabled(layout->stretchHeightEnable());
    component->setHorizontalEdge(horizontalEdgeOf(layout->horizontalEdge()));
    component->setVerticalEdge(verticalEdgeOf(layout->verticalEdge()));
    component->setTopMargin(layout->topMargin());
    component->setBottomMargin(layout->bottomMargin());
    component->setLeftMargin(layout->leftMargin());
    component->setRightMargin(layout->rightMargin());
}

// ---- XML form -------------------------------------------------------------------------------------------

namespace
{
struct XmlVec2
{
    float x;
    float y;
};

// Each of the element's two attributes sets its own component; a missing one keeps its start value.
void readXmlVec2(const pugi::xml_node& element, const char* xName, const char* yName, XmlVec2& value)
{
    // Attributes may come in either order. With a start of (1, 1), an element holding only
    // ScaleX="2" gives (2, 1).
    for (const pugi::xml_attribute& attribute : element.attributes())
    {
        const std::string_view key = attribute.name();
        if (key == xName)
            value.x = xml::number(attribute);
        else if (key == yName)
            value.y = xml::number(attribute);
    }
}

flatbuffers::Offset<flatbuffers::String> createText(flatbuffers::FlatBufferBuilder& builder,
                                                    std::string_view text)
{
    // The length is passed explicitly, so the view need not end in a null character. An empty view
    // still produces a string, so its field is present but empty.
    return builder.CreateString(text.data(), text.size());
}
} // namespace

flatbuffers::Offset<schema::CommonNodeOption>
NodeReader::createCommonOptionsFromXml(const pugi::xml_node& objectData,
                                       flatbuffers::FlatBufferBuilder& builder, bool widgetForm)
{
    // These views own no characters; the text behind them must stay alive until createText copies
    // it into the builder.
    std::string_view name, frameEvent, userData, callBackType, callBackName, horizontalEdge, verticalEdge;
    int actionTag = 0, tag = 0, zOrder = 0;
    std::uint8_t alpha = 255;
    std::uint8_t colorA = 255, colorR = 255, colorG = 255, colorB = 255;
    // The start values stand in for missing elements: unscaled, anchored at (0, 0) and with zero
    // size.
    XmlVec2 rotationSkew{0, 0}, position{0, 0}, scale{1, 1}, anchorPoint{0, 0}, size{0, 0};
    XmlVec2 prePosition{0, 0}, preSize{0, 0};
    bool visible = true, flipX = false, flipY = false, touchEnabled = false;
    bool cascadeColor = false, cascadeOpacity = false;
    bool percentXEnabled = false, percentYEnabled = false, percentWidthEnabled = false,
         percentHeightEnabled = false;
    bool stretchWidth = false, stretchHeight = false;
    float leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;

    // Unknown attributes are skipped, and so are the two callback ones unless widgetForm is set.
    // ActionTag is read as 64 bits and cut to its low 32, because the value may exceed the int
    // range: 4294967295 becomes -1 and 3000000000 becomes -1294967296.
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view key = attribute.name();
        if (key == "Name")
            name = xml::text(attribute);
        else if (key == "ActionTag")
            actionTag = static_cast<int>(static_cast<std::uint32_t>(xml::integer64(attribute)));
        else if (key == "Tag")
            tag = xml::integer(attribute);
        else if (key == "ZOrder")
            zOrder = xml::integer(attribute);
        else if (key == "Alpha")
            alpha = xml::byte(attribute);
        else if (key == "RotationSkewX")
            rotationSkew.x = xml::number(attribute);
        else if (key == "RotationSkewY")
            rotationSkew.y = xml::number(attribute);
        else if (key == "VisibleForFrame")
            visible = xml::flag(attribute);
        else if (key == "FlipX")
            flipX = xml::flag(attribute);
        else if (key == "FlipY")
            flipY = xml::flag(attribute);
        else if (key == "TouchEnable")
            touchEnabled = xml::flag(attribute);
        else if (key == "FrameEvent")
            frameEvent = xml::text(attribute);
        else if (key == "UserData")
            userData = xml::text(attribute);
        else if (key == "CascadeColorEnabled")
            cascadeColor = xml::flag(attribute);
        else if (key == "CascadeOpacityEnabled")
            cascadeOpacity = xml::flag(attribute);
        else if (key == "PositionPercentXEnabled")
            percentXEnabled = xml::flag(attribute);
        else if (key == "PositionPercentYEnabled")
            percentYEnabled = xml::flag(attribute);
        else if (key == "PercentWidthEnabled")
            percentWidthEnabled = xml::flag(attribute);
        else if (key == "PercentHeightEnabled")
            percentHeightEnabled = xml::flag(attribute);
        else if (key == "StretchWidthEnable")
            stretchWidth = xml::flag(attribute);
        else if (key == "StretchHeightEnable")
            stretchHeight = xml::flag(attribute);
        else if (key == "HorizontalEdge")
            horizontalEdge = xml::text(attribute);
        else if (key == "VerticalEdge")
            verticalEdge = xml::text(attribute);
        else if (key == "LeftMargin")
            leftMargin = xml::number(attribute);
        else if (key == "RightMargin")
            rightMargin = xml::number(attribute);
        else if (key == "TopMargin")
            topMargin = xml::number(attribute);
        else if (key == "BottomMargin")
            bottomMargin = xml::number(attribute);
        else if (widgetForm && key == "CallBackType")
            callBackType = xml::text(attribute);
        else if (widgetForm && key == "CallBackName")
            callBackName = xml::text(attribute);
    }

    // Child elements may come in any order and unknown ones are skipped. AnchorPoint names its
    // attributes ScaleX and ScaleY, like Scale, and not X and Y.
    for (const pugi::xml_node& child : objectData.children())
    {
        const std::string_view element = child.name();
        if (element == "Position")
            readXmlVec2(child, "X", "Y", position);
        else if (element == "Scale")
            readXmlVec2(child, "ScaleX", "ScaleY", scale);
        else if (element == "AnchorPoint")
            readXmlVec2(child, "ScaleX", "ScaleY", anchorPoint);
        else if (element == "Size")
            readXmlVec2(child, "X", "Y", size);
        else if (element == "PrePosition")
            readXmlVec2(child, "X", "Y", prePosition);
        else if (element == "PreSize")
            readXmlVec2(child, "X", "Y", preSize);
        else if (element == "CColor")
        {
            // Channels are set one by one, so an element with only R="0" gives (255, 0, 255, 255)
            // in A, R, G, B order. The node's opacity is set from the Alpha attribute above, not
            // from A.
            for (const pugi::xml_attribute& attribute : child.attributes())
            {
                const std::string_view key = attribute.name();
                if (key == "A")
                    colorA = xml::byte(attribute);
                else if (key == "R")
                    colorR = xml::byte(attribute);
                else if (key == "G")
                    colorG = xml::byte(attribute);
                else if (key == "B")
                    colorB = xml::byte(attribute);
            }
        }
    }

    // FlatBuffers cannot nest one object inside another while it is being built, so strings and
    // the layout table must be finished before the table that refers to them is started.
    const auto horizontalEdgeText = createText(builder, horizontalEdge);
    const auto verticalEdgeText = createText(builder, verticalEdge);
    // The arguments are positional and many share a type, so swapped margins would still compile.
    // The order here is left, right, top, bottom.
    const auto layout = schema::CreateLayoutComponentOption(
        builder, percentXEnabled, percentYEnabled, prePosition.x, prePosition.y, percentWidthEnabled,
        percentHeightEnabled, preSize.x, preSize.y, stretchWidth, stretchHeight, horizontalEdgeText,
        verticalEdgeText, leftMargin, rightMargin, topMargin, bottomMargin);
    const auto nameText = createText(builder, name);
    const auto frameEventText = createText(builder, frameEvent);
    const auto userDataText = createText(builder, userData);
    // These stay null offsets for a plain node, which leaves both fields out of its table. A
    // widget without the attributes gets empty strings instead.
    flatbuffers::Offset<flatbuffers::String> callBackTypeText, callBackNameText;
    if (widgetForm)
    {
        callBackTypeText = createText(builder, callBackType);
        callBackNameText = createText(builder, callBackName);
    }
    // Structs are copied into the table during the create call, so addresses of locals are enough.
    // They are passed even when the XML had no such element, so the table then holds the start
    // values and applyCommonOptions finds no null there.
    const schema::Vec2Value skewValue(rotationSkew.x, rotationSkew.y), positionValue(position.x, position.y);
    const schema::Vec2Value scaleValue(scale.x, scale.y), anchorValue(anchorPoint.x, anchorPoint.y);
    // The colour struct takes alpha first, then red, green and blue.
    const schema::ColorValue colorValue(colorA, colorR, colorG, colorB);
    const schema::SizeValue sizeValue(size.x, size.y);
    // Values at the table's defaults are omitted; the cascade flags default to true, so false is written.
    return schema::CreateCommonNodeOption(builder, nameText, actionTag, &skewValue, zOrder, visible, alpha,
                                          tag, &positionValue, &scaleValue, &anchorValue, &colorValue,
                                          &sizeValue, flipX, flipY, /*ignoreSize*/ false, touchEnabled,
                                          frameEventText, userDataText, callBackTypeText, callBackNameText,
                                          layout, cascadeColor, cascadeOpacity);
}

} // namespace kilnstudio

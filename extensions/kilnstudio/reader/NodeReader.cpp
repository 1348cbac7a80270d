#include "extensions/kilnstudio/reader/NodeReader.h"

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/ui/LayoutComponent.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

namespace
{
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
    kiln::log("STUDIO: {}: the XML form is not read yet", readerName);
    return flatbuffers::Offset<flatbuffers::Table>();
}

NodeReader* NodeReader::getInstance()
{
    static auto* instance = new NodeReader();
    return instance;
}

kiln::Ref* NodeReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table> NodeReader::createOptionsFromXml(const pugi::xml_node& /*objectData*/,
                                                                         flatbuffers::FlatBufferBuilder* /*builder*/)
{
    return refuseXmlConversion("NodeReader");
}

void NodeReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr)
        return;
    if (const auto* common = OptionsDocument::view<schema::CommonNodeOption>(options, "CommonNodeOption"))
        applyCommonOptions(node, common);
}

kiln::Node* NodeReader::createNodeFromOptions(const flatbuffers::Table* options)
{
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
    node->setCascadeColorEnabled(options->cascadeColorEnabled());
    node->setCascadeOpacityEnabled(options->cascadeOpacityEnabled());
    node->setName(stringOf(options->name()));
    if (const auto* position = options->position())
        node->setPosition(kiln::Vec2(position->x(), position->y()));
    if (const auto* scale = options->scale())
    {
        if (scale->x() != 1.0f)
            node->setScaleX(scale->x());
        if (scale->y() != 1.0f)
            node->setScaleY(scale->y());
    }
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
    if (extension == nullptr)
        return;
    extension->setCustomProperty(options->userData() != nullptr ? options->userData()->string_view()
                                                                 : std::string_view());
    extension->setActionTag(options->actionTag());
    if (node->getComponent(ComExtensionData::Name) != nullptr)
        node->removeComponent(ComExtensionData::Name);
    node->addComponent(extension);
}

void NodeReader::applyLayoutComponent(kiln::Node* node, const schema::LayoutComponentOption* layout)
{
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

} // namespace kilnstudio

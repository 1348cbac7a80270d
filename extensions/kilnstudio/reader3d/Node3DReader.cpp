/*
 * Carries position, rotation, scale, camera mask and common options of a 3D node from XML into a
 * table, and from the table onto a node. The static functions do the work, and the light and mesh
 * readers call them for the node table nested in their own; the virtual ones add the check for
 * refused tables. The light flag names of both readers are turned into bits here as well. The XML
 * form stores position and scale twice, in full in the 3D table and as X and Y in the common
 * options.
 */
#include "extensions/kilnstudio/reader3d/Node3DReader.h"

#include <charconv>
#include <string_view>

#include <pugixml.hpp>

#include "engine/2d/Node.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

Node3DReader* Node3DReader::getInstance()
{
    static auto* instance = new Node3DReader();
    return instance;
}

kiln::Ref* Node3DReader::createInstance()
{
    return getInstance();
}

// Returns the bit of a light named "LIGHT" plus a number from 0 to 12: "LIGHT0" gives 1 and
// "LIGHT12" gives 4096. Names such as "LIGHT", "LIGHT13" and "LIGHT05" give 0.
int lightFlagFromName(std::string_view name)
{
    constexpr std::string_view prefix = "LIGHT";
    if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 2)
        return 0;
    int index = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, index);
    // from_chars stops at the first character that is not part of the number, so `end` must reach
    // `last` for "LIGHT1x" to be rejected. It also accepts a minus sign, hence the lower bound.
    if (error != std::errc() || end != last || index < 0 || index > 12 || (*first == '0' && last - first > 1))
        return 0;
    return 1 << index;
}

void Node3DReader::applyNode3DOptions(kiln::Node* node, const schema::Node3DOption* options)
{
    if (node == nullptr)
        return;
    if (options != nullptr)
    {
        // An absent record leaves the node's current value; it does not reset it to zero.
        if (const schema::Vec3Value* position = options->position3D())
            node->setPosition3D(kiln::Vec3(position->x(), position->y(), position->z()));
        if (const schema::Vec3Value* rotation = options->rotation3D())
            node->setRotation3D(kiln::Vec3(rotation->x(), rotation->y(), rotation->z()));
        if (const schema::Vec3Value* scale = options->scale3D())
        {
            node->setScaleX(scale->x());
            node->setScaleY(scale->y());
            node->setScaleZ(scale->z());
        }
    }
    // The mask is written even without a table, as 0. Only its low 16 bits are kept, so 65537
    // becomes 1.
    const int mask = options != nullptr ? options->cameraMask() : 0;
    node->setCameraMask(static_cast<unsigned short>(static_cast<unsigned int>(mask) & 0xffffu), true);
    // Applied last, so what the common options set wins over the 3D values above. A table from the
    // XML form stays consistent because its common position and scale repeat the X and Y of the 3D
    // ones.
    if (options != nullptr)
        NodeReader::applyCommonOptions(node, options->nodeOptions());
}

void Node3DReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr || OptionsDocument::refuses<schema::Node3DOption>(options, "Node3DOption"))
        return;
    applyNode3DOptions(node, OptionsDocument::view<schema::Node3DOption>(options, "Node3DOption"));
}

kiln::Node* Node3DReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::Node3DOption>(options, "Node3DOption"))
        return nullptr;
    kiln::Node* node = kiln::Node::create();
    if (node != nullptr)
        applyOptions(node, options);
    return node;
}

flatbuffers::Offset<schema::CommonNodeOption>
Node3DReader::createCommon3DOptionsFromXml(const pugi::xml_node& objectData,
                                           flatbuffers::FlatBufferBuilder& builder)
{
    // These defaults stand for attributes the element does not have. If a name comes twice, the
    // later one wins.
    std::string_view name, userData, frameEvent;
    int tag = 0;
    int actionTag = 0;
    std::uint8_t alpha = 255;
    bool visible = true;
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view key = attribute.name();
        if (key == "Name")
            name = xml::text(attribute);
        else if (key == "Tag")
            tag = xml::integer(attribute);
        else if (key == "ActionTag")
            actionTag = static_cast<int>(static_cast<std::uint32_t>(xml::integer64(attribute)));
        else if (key == "Alpha")
            alpha = xml::byte(attribute, 255);
        else if (key == "UserData")
            userData = xml::text(attribute);
        else if (key == "FrameEvent")
            frameEvent = xml::text(attribute);
        else if (key == "VisibleForFrame")
            visible = xml::flag(attribute);
    }
    // The common options are two-dimensional, so Z is not read here; createNode3DOptionsFromXml
    // reads the same elements again for all three axes.
    schema::Vec2Value position(0.0f, 0.0f);
    schema::Vec2Value scale(1.0f, 1.0f);
    // The alpha of "CColor" is kept apart from the "Alpha" attribute read above; MeshReader takes
    // its opacity from this one.
    schema::ColorValue color(255, 255, 255, 255);
    for (const pugi::xml_node& child : objectData.children())
    {
        const std::string_view element = child.name();
        if (element == "Position3D")
            position =
                schema::Vec2Value(xml::number(child.attribute("X")), xml::number(child.attribute("Y")));
        else if (element == "Scale3D")
            scale = schema::Vec2Value(xml::number(child.attribute("X"), 1.0f),
                                      xml::number(child.attribute("Y"), 1.0f));
        else if (element == "CColor")
            color = schema::ColorValue(
                xml::byte(child.attribute("A"), 255), xml::byte(child.attribute("R"), 255),
                xml::byte(child.attribute("G"), 255), xml::byte(child.attribute("B"), 255));
    }
    // The strings must be finished before the table is started, since a FlatBufferBuilder cannot
    // build one object inside another.
    const auto nameText = xml::createString(builder, name);
    const auto frameEventText = xml::createString(builder, frameEvent);
    const auto userDataText = xml::createString(builder, userData);
    // Skew, anchor, size, z-order, flips and touch are fixed for 3D nodes and not read from the
    // XML.
    const schema::Vec2Value skew(0.0f, 0.0f);
    const schema::Vec2Value anchor(0.0f, 0.0f);
    const schema::SizeValue size(0.0f, 0.0f);
    return schema::CreateCommonNodeOption(builder, nameText, actionTag, &skew, /*zOrder*/ 0, visible, alpha,
                                          tag, &position, &scale, &anchor, &color, &size, /*flipX*/ false,
                                          /*flipY*/ false, /*ignoreSize*/ false, /*touchEnabled*/ false,
                                          frameEventText, userDataText);
}

flatbuffers::Offset<schema::Node3DOption>
Node3DReader::createNode3DOptionsFromXml(const pugi::xml_node& objectData,
                                         flatbuffers::FlatBufferBuilder& builder)
{
    // Built first because it is a table of its own and must be complete before the outer one
    // begins.
    const auto common = createCommon3DOptionsFromXml(objectData, builder);
    auto vec3 = [&objectData](const char* element, float fallback)
    {
        // A missing element gives pugixml's null node, whose attributes are null too, so each axis
        // takes the fallback without a test. "Scale3D" with only X="2" gives (2, 1, 1).
        const pugi::xml_node child = objectData.child(element);
        return schema::Vec3Value(xml::number(child.attribute("X"), fallback),
                                 xml::number(child.attribute("Y"), fallback),
                                 xml::number(child.attribute("Z"), fallback));
    };
    const schema::Vec3Value position = vec3("Position3D", 0.0f);
    const schema::Vec3Value rotation = vec3("Rotation3D", 0.0f);
    // A missing scale is 1, not a node shrunk to nothing.
    const schema::Vec3Value scale = vec3("Scale3D", 1.0f);
    const int cameraMask = xml::integer(objectData.attribute("CameraFlagMode"));
    return schema::CreateNode3DOption(builder, common, &position, &rotation, &scale, cameraMask);
}

flatbuffers::Offset<flatbuffers::Table>
Node3DReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    return xml::asTable(createNode3DOptionsFromXml(objectData, *builder));
}

} // namespace kilnstudio

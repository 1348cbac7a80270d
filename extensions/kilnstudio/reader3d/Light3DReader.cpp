/*
 * Builds a node that carries one light as its child from a light option table, and writes that
 * table from XML. createNodeFromOptions picks the light class by type, sets its intensity, switch
 * and flag, adds it to the node and then calls applyOptions. Position, rotation and scale
 * therefore go on the carrying node, not on the light itself. Calling applyOptions alone leaves an
 * existing light's own settings as they were.
 */
#include "extensions/kilnstudio/reader3d/Light3DReader.h"

#include <string_view>

#include <pugixml.hpp>

#include "engine/2d/Light.h"
#include "engine/2d/Node.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader3d/Node3DReader.h"

namespace kilnstudio
{

namespace
{

constexpr float kRadiansPerDegree = 0.017453292f;

// A name other than these three, the empty one included, gives 0, which createNodeFromOptions
// builds as a directional light.
int lightTypeFromName(std::string_view name)
{
    if (name == "POINT")
        return 1;
    if (name == "SPOT")
        return 2;
    if (name == "AMBIENT")
        return 3;
    return 0;
}

} // namespace

Light3DReader* Light3DReader::getInstance()
{
    static auto* instance = new Light3DReader();
    return instance;
}

kiln::Ref* Light3DReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
Light3DReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    const auto node3D = Node3DReader::createNode3DOptionsFromXml(objectData, *builder);
    const int type = lightTypeFromName(xml::text(objectData.attribute("Type")));
    const int flag = lightFlagFromName(xml::text(objectData.attribute("Flag")));
    // These fallbacks belong to the XML form only: a missing "Range" is stored as 5, while
    // createNodeFromOptions without a table uses 0.
    const float intensity = xml::number(objectData.attribute("Intensity"), 1.0f);
    const float range = xml::number(objectData.attribute("Range"), 5.0f);
    const float outerAngle = xml::number(objectData.attribute("OuterAngle"), 30.0f);
    const bool enabled = xml::flag(objectData.attribute("Enable"), true);
    return xml::asTable(
        schema::CreateLight3DOption(*builder, node3D, enabled, type, flag, intensity, range, outerAngle));
}

void Light3DReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr || OptionsDocument::refuses<schema::Light3DOption>(options, "Light3DOption"))
        return;
    const auto* option = OptionsDocument::view<schema::Light3DOption>(options, "Light3DOption");
    Node3DReader::applyNode3DOptions(node, option != nullptr ? option->node3DOption() : nullptr);
}

kiln::Node* Light3DReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::Light3DOption>(options, "Light3DOption"))
        return nullptr;
    const auto* option = OptionsDocument::view<schema::Light3DOption>(options, "Light3DOption");
    kiln::Node* node = kiln::Node::create();
    if (node == nullptr)
        return nullptr;

    const int type = option != nullptr ? option->type() : 0;
    const float range = option != nullptr ? option->range() : 0.0f;
    const kiln::Color3B white(255, 255, 255);
    const kiln::Vec3 forward(0.0f, 0.0f, 1.0f);
    const kiln::Vec3 origin(0.0f, 0.0f, 0.0f);
    kiln::BaseLight* light = nullptr;
    switch (type)
    {
    case 0:
        light = kiln::DirectionLight::create(forward, white);
        break;
    case 1:
        light = kiln::PointLight::create(origin, white, range);
        break;
    case 2:
        // Half of the stored angle is passed, converted to radians: the XML fallback of 30 degrees
        // becomes 15, about 0.262.
        light = kiln::SpotLight::create(
            forward, origin, white, 0.0f,
            (option != nullptr ? option->outerAngle() : 0.0f) * 0.5f * kRadiansPerDegree, range);
        break;
    case 3:
        light = kiln::AmbientLight::create(white);
        break;
    default:
        break;
    }
    if (light != nullptr)
    {
        // Without a table the type is 0, so a directional light is still added, but disabled and
        // with intensity 0.
        light->setIntensity(option != nullptr ? option->intensity() : 0.0f);
        light->setEnabled(option != nullptr && option->enabled());
        light->setLightFlag(static_cast<std::uint32_t>(option != nullptr ? option->flag() : 0));
        node->addChild(light);
    }
    applyOptions(node, options);
    return node;
}

} // namespace kilnstudio

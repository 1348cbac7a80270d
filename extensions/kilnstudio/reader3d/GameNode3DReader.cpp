/*
 * Builds the root node of a 3D scene layout from its option table, and writes that table from XML.
 * Creating a node first checks that the table is not refused, then hands the new node to
 * applyOptions, which names it, replaces the current sky box and attaches a new extension
 * component. The sky box lives in the one shared reader, so the game node must be applied before
 * anything that asks getCurrentSkyBox for its box. The free functions convert and check the six
 * faces without touching that state.
 */
#include "extensions/kilnstudio/reader3d/GameNode3DReader.h"

#include <string_view>

#include <pugixml.hpp>

#include "engine/2d/Node.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

GameNode3DReader* GameNode3DReader::getInstance()
{
    static auto* instance = new GameNode3DReader();
    return instance;
}

kiln::Ref* GameNode3DReader::createInstance()
{
    return getInstance();
}

kiln::CameraBackgroundSkyBoxBrush*
createSkyBox(const schema::ResourceRef* left, const schema::ResourceRef* right, const schema::ResourceRef* up,
             const schema::ResourceRef* down, const schema::ResourceRef* forward,
             const schema::ResourceRef* back)
{
    // The order must match the create call below, which takes the paths by position.
    const schema::ResourceRef* faces[6] = {left, right, up, down, forward, back};
    std::string paths[6];
    for (int i = 0; i < 6; ++i)
    {
        // One absent face gives up the whole box: with five files present and the sixth gone, the
        // result is null.
        if (faces[i] == nullptr)
            return nullptr;
        paths[i] = Resource(faces[i]).path;
        if (!fileExists(paths[i]))
            return nullptr;
    }
    return kiln::CameraBackgroundSkyBoxBrush::create(paths[0], paths[1], paths[2], paths[3], paths[4],
                                                     paths[5]);
}

SkyBoxFacesXml skyBoxFacesFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder)
{
    XmlLayoutConverter* converter = XmlLayoutConverter::getInstance();
    auto face = [&](const char* element)
    {
        const pugi::xml_node child = objectData.child(element);
        // A null offset leaves the field out of the table, so createSkyBox later gets a null face
        // and builds nothing.
        return child ? converter->createResourceRef(child, builder)
                     : flatbuffers::Offset<schema::ResourceRef>();
    };
    SkyBoxFacesXml faces;
    faces.left = face("LeftImage");
    faces.right = face("RightImage");
    faces.up = face("UpImage");
    faces.down = face("DownImage");
    faces.forward = face("ForwardImage");
    faces.back = face("BackImage");
    return faces;
}

bool skyBoxEnabledFromXml(const pugi::xml_node& objectData)
{
    // "SkyBoxValid" can only turn the box off; it never enables one by itself.
    return xml::flag(objectData.attribute("SkyBoxEnabled")) &&
           xml::flag(objectData.attribute("SkyBoxValid"), true);
}

flatbuffers::Offset<flatbuffers::Table>
GameNode3DReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                       flatbuffers::FlatBufferBuilder* builder)
{
    const auto name = xml::createString(*builder, xml::text(objectData.attribute("Name")));
    const auto userData = xml::createString(*builder, xml::text(objectData.attribute("UserData")));
    const auto frameEvent = xml::createString(*builder, xml::text(objectData.attribute("FrameEvent")));
    const int skyBoxMask = xml::integer(objectData.attribute("skyBoxMask"), 1);
    const bool skyBoxEnabled = skyBoxEnabledFromXml(objectData);
    const bool useDefaultLight = xml::flag(objectData.attribute("UseDefaultLight"));
    const SkyBoxFacesXml faces = skyBoxFacesFromXml(objectData, *builder);
    return xml::asTable(schema::CreateGameNode3DOption(*builder, name, skyBoxMask, skyBoxEnabled, faces.left,
                                                       faces.right, faces.up, faces.down, faces.forward,
                                                       faces.back, frameEvent, userData, useDefaultLight));
}

void GameNode3DReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr || OptionsDocument::refuses<schema::GameNode3DOption>(options, "GameNode3DOption"))
        return;
    // A null view is a normal case: the name is then left alone, but the sky box is still cleared
    // and the custom property set to empty text.
    const auto* option = OptionsDocument::view<schema::GameNode3DOption>(options, "GameNode3DOption");
    if (option != nullptr)
        node->setName(stringOf(option->name()));
    // Dropped before the test, so a game node with no sky box, or with a missing face file, does
    // not leave the previous layout's box to later cameras.
    _currentSkyBox.reset();
    if (option != nullptr && option->skyBoxEnabled())
        _currentSkyBox.reset(createSkyBox(option->leftFileData(), option->rightFileData(),
                                          option->upFileData(), option->downFileData(),
                                          option->forwardFileData(), option->backFileData()));

    ComExtensionData* extension = ComExtensionData::create();
    if (extension == nullptr)
        return;
    extension->setCustomProperty(option != nullptr ? stringOf(option->userData()) : std::string());
    // Taking out the component registered under this name first lets a second application replace
    // the custom property.
    node->removeComponent(ComExtensionData::Name);
    node->addComponent(extension);
}

kiln::Node* GameNode3DReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::GameNode3DOption>(options, "GameNode3DOption"))
        return nullptr;
    kiln::Node* node = kiln::Node::create();
    if (node != nullptr)
        applyOptions(node, options);
    return node;
}

} // namespace kilnstudio

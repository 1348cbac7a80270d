/*
 * Turns a layout's particle element into a serialized options table, and such a table into a
 * running particle system. The XML half finishes the nested parts before it creates the table that
 * refers to them, as FlatBuffers requires. The node half creates the system, loads its script if
 * the file exists, applies the shared 3D options through Node3DReader and starts it last.
 */
#include "extensions/kilnstudio/reader3d/Particle3DReader.h"

#include <string_view>

#include <pugixml.hpp>

#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader3d/Node3DReader.h"
#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kilnstudio
{

Particle3DReader* Particle3DReader::getInstance()
{
    static auto* instance = new Particle3DReader();
    return instance;
}

// Gives the factory the shared reader, not a new object; the class declares no data members, so
// one can serve all callers.
kiln::Ref* Particle3DReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
Particle3DReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                       flatbuffers::FlatBufferBuilder* builder)
{
    const auto node3D = Node3DReader::createNode3DOptionsFromXml(objectData, *builder);
    // Stays a null offset without a FileData child; the field is then left out of the table and
    // fileNameData() reads back as null.
    flatbuffers::Offset<schema::ResourceRef> file;
    if (const pugi::xml_node fileData = objectData.child("FileData"))
    {
        const std::string_view type = xml::text(fileData.attribute("Type"));
        const auto path = xml::createString(*builder, xml::text(fileData.attribute("Path")));
        const auto plist = xml::createString(*builder, "");
        file = schema::CreateResourceRef(*builder, path, plist, type == "Normal" ? 1 : 0);
    }
    return xml::asTable(schema::CreateParticle3DOption(*builder, node3D, file));
}

void Particle3DReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr || OptionsDocument::refuses<schema::Particle3DOption>(options, "Particle3DOption"))
        return;
    const auto* option = OptionsDocument::view<schema::Particle3DOption>(options, "Particle3DOption");
    Node3DReader::applyNode3DOptions(node, option != nullptr ? option->node3DOption() : nullptr);
}

kiln::Node* Particle3DReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::Particle3DOption>(options, "Particle3DOption"))
        return nullptr;
    const auto* option = OptionsDocument::view<schema::Particle3DOption>(options, "Particle3DOption");
    kiln::PUParticleSystem3D* system = kiln::PUParticleSystem3D::create();
    const Resource file(option != nullptr ? option->fileNameData() : nullptr);
    // A script that is not there, or that gives nothing, leaves the system empty.
    if (fileExists(file.path))
        (void)system->initWithFilePath(file.path);
    // Runs whether or not a script was loaded, so an empty system still takes its transform and
    // camera mask before it starts.
    applyOptions(system, options);
    system->startParticleSystem();
    return system;
}

} // namespace kilnstudio

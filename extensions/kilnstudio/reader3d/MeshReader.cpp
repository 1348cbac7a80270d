/*
 * Builds a mesh renderer from a mesh option table, and writes that table from XML.
 * createNodeFromOptions loads the model file and then calls applyOptions, which starts the
 * animation, sets tint, culling and light mask, and ends with the 3D node options shared with the
 * other readers. One file path serves both the model and its animation.
 */
#include "extensions/kilnstudio/reader3d/MeshReader.h"

#include <string_view>

#include <pugixml.hpp>

#include "engine/2d/ActionInterval.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3D.h"
#include "engine/3d/MeshRenderer.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader3d/Node3DReader.h"

namespace kilnstudio
{

MeshReader* MeshReader::getInstance()
{
    static auto* instance = new MeshReader();
    return instance;
}

kiln::Ref* MeshReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
MeshReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    const auto node3D = Node3DReader::createNode3DOptionsFromXml(objectData, *builder);
    const bool runAction = xml::flag(objectData.attribute("RunAction3D"));
    const bool flipped = xml::flag(objectData.attribute("IsFlipped"));
    const int lightFlag = lightFlagFromName(xml::text(objectData.attribute("LightFlag")));
    // Stays a null offset when there is no "FileData" element, which leaves the field out of the
    // table.
    flatbuffers::Offset<schema::ResourceRef> file;
    if (const pugi::xml_node fileData = objectData.child("FileData"))
    {
        const std::string_view type = xml::text(fileData.attribute("Type"));
        const auto path = xml::createString(*builder, xml::text(fileData.attribute("Path")));
        const auto plist = xml::createString(*builder, "");
        // Only the type "Normal" gives resource type 1; other texts, or none, give 0.
        file = schema::CreateResourceRef(*builder, path, plist, type == "Normal" ? 1 : 0);
    }
    return xml::asTable(schema::CreateMeshOption(*builder, node3D, file, runAction, flipped, lightFlag));
}

void MeshReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr || OptionsDocument::refuses<schema::MeshOption>(options, "MeshOption"))
        return;
    const auto* option = OptionsDocument::view<schema::MeshOption>(options, "MeshOption");
    const schema::Node3DOption* node3D = option != nullptr ? option->node3DOption() : nullptr;
    if (auto* mesh = dynamic_cast<kiln::MeshRenderer*>(node); mesh != nullptr && option != nullptr)
    {
        const Resource file(option->fileNameData());
        if (option->runAction3D() && fileExists(file.path))
        {
            // Each create call may return null; the chain then stops and the mesh simply stays
            // without the animation.
            if (kiln::Animation3D* animation = kiln::Animation3D::create(file.path, ""))
                if (kiln::Animate3D* animate = kiln::Animate3D::create(animation))
                    if (kiln::RepeatForever* forever = kiln::RepeatForever::create(animate))
                        mesh->runAction(forever);
        }
        const schema::CommonNodeOption* common = node3D != nullptr ? node3D->nodeOptions() : nullptr;
        if (const schema::ColorValue* color = common != nullptr ? common->color() : nullptr)
        {
            // Full opacity and plain white are not written here, so this block does not reset
            // values the mesh already has. White with alpha 128 sets the opacity alone.
            if (color->a() != 255)
                mesh->setOpacity(color->a());
            if (color->r() != 255 || color->g() != 255 || color->b() != 255)
                mesh->setColor(color3Of(*color));
        }
        // Culling the front faces leaves the back ones visible, which turns the mesh inside out.
        // When the flag is off, the culling state is not touched.
        if (option->isFlipped())
        {
            mesh->setCullFaceEnabled(true);
            mesh->setCullFaceSide(kiln::backend::CullMode::FRONT);
        }
        // The mask is at least 1: a light flag of 0, from an unknown name, and the flag 1 of
        // "LIGHT0" both give 1, while the 8 of "LIGHT3" passes unchanged.
        mesh->setLightMask(option->lightFlag() > 1 ? static_cast<unsigned int>(option->lightFlag()) : 1u);
    }
    Node3DReader::applyNode3DOptions(node, node3D);
}

kiln::Node* MeshReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::MeshOption>(options, "MeshOption"))
        return nullptr;
    const auto* option = OptionsDocument::view<schema::MeshOption>(options, "MeshOption");
    kiln::MeshRenderer* mesh = kiln::MeshRenderer::create();
    if (mesh == nullptr)
        return nullptr;
    const Resource file(option != nullptr ? option->fileNameData() : nullptr);
    // A file that is not there, or that does not load, leaves the renderer empty.
    if (fileExists(file.path))
        (void)mesh->initWithFile(file.path);
    // Comes after the loading, so tint, culling and light mask are set on a renderer that already
    // holds its model.
    applyOptions(mesh, options);
    return mesh;
}

} // namespace kilnstudio

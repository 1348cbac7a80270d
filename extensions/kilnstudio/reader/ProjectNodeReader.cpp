#include "extensions/kilnstudio/reader/ProjectNodeReader.h"

#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

ProjectNodeReader* ProjectNodeReader::getInstance()
{
    static auto* instance = new ProjectNodeReader();
    return instance;
}

flatbuffers::Offset<flatbuffers::Table>
ProjectNodeReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                        flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    const auto nodeOptions = NodeReader::createCommonOptionsFromXml(objectData, *builder);
    const float innerActionSpeed = xml::number(objectData.attribute("InnerActionSpeed"), 1.0f);
    // The embedded scene is read in its converted form: the path's extension becomes ".ksb".
    std::string fileName;
    if (const pugi::xml_node fileData = objectData.child("FileData"))
    {
        fileName = xml::text(fileData.attribute("Path"));
        if (const std::size_t dot = fileName.rfind('.'); dot != std::string::npos)
            fileName.erase(dot);
        fileName += ".ksb";
    }
    const auto fileNameText = xml::createString(*builder, fileName);
    return xml::asTable(
        schema::CreateProjectNodeOption(*builder, nodeOptions, fileNameText, innerActionSpeed));
}

void ProjectNodeReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr)
        return;
    if (const auto* option = OptionsDocument::view<schema::ProjectNodeOption>(options, "ProjectNodeOption"))
        NodeReader::applyCommonOptions(node, option->nodeOptions());
}

kiln::Node* ProjectNodeReader::createNodeFromOptions(const flatbuffers::Table* /*options*/)
{
    return nullptr;
}

} // namespace kilnstudio

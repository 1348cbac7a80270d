#include "extensions/kilnstudio/reader/ProjectNodeReader.h"

#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

ProjectNodeReader* ProjectNodeReader::getInstance()
{
    static auto* instance = new ProjectNodeReader();
    return instance;
}

flatbuffers::Offset<flatbuffers::Table> ProjectNodeReader::createOptionsFromXml(const pugi::xml_node& /*objectData*/,
                                                                                flatbuffers::FlatBufferBuilder* /*builder*/)
{
    return refuseXmlConversion("ProjectNodeReader");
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

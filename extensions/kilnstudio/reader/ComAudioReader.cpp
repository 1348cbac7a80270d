#include "extensions/kilnstudio/reader/ComAudioReader.h"

#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/components/ComAudio.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

ComAudioReader* ComAudioReader::getInstance()
{
    static auto* instance = new ComAudioReader();
    return instance;
}

flatbuffers::Offset<flatbuffers::Table>
ComAudioReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                     flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    const auto nodeOptions = NodeReader::createCommonOptionsFromXml(objectData, *builder);
    std::string_view name;
    bool loop = false;
    int volume = 0;
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view key = attribute.name();
        if (key == "Name")
            name = attribute.value();
        else if (key == "Loop")
            loop = xml::flag(attribute);
        else if (key == "Volume")
            volume = xml::truncated(attribute);
    }
    // The sound is a file of its own: the type is not read; later elements override earlier ones.
    std::string_view path, plistFile;
    for (const pugi::xml_node& fileData : objectData.children("FileData"))
    {
        for (const pugi::xml_attribute& attribute : fileData.attributes())
        {
            const std::string_view key = attribute.name();
            if (key == "Path")
                path = attribute.value();
            else if (key == "Plist")
                plistFile = attribute.value();
        }
    }
    const auto pathText = xml::createString(*builder, path);
    const auto plistText = xml::createString(*builder, plistFile);
    const auto fileData = schema::CreateResourceRef(*builder, pathText, plistText, 0);
    const auto nameText = xml::createString(*builder, name);
    return xml::asTable(schema::CreateComAudioOption(*builder, nodeOptions, nameText, /*flag*/ false, loop,
                                                     volume, fileData));
}

void ComAudioReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr)
        return;
    if (const auto* option = OptionsDocument::view<schema::ComAudioOption>(options, "ComAudioOption"))
        NodeReader::applyCommonOptions(node, option->nodeOptions());
}

kiln::Node* ComAudioReader::createNodeFromOptions(const flatbuffers::Table* /*options*/)
{
    return nullptr;
}

ComAudio* ComAudioReader::createComAudio(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::ComAudioOption>(options, "ComAudioOption"))
        return nullptr;
    ComAudio* audio = ComAudio::create();
    if (audio == nullptr)
        return nullptr;
    const auto* option = OptionsDocument::view<schema::ComAudioOption>(options, "ComAudioOption");
    if (option == nullptr)
        return audio;
    if (const schema::ResourceRef* file = option->fileData(); file != nullptr && file->resourceType() == 0)
        audio->setFile(stringOf(file->path()));
    audio->setLoop(option->loop());
    audio->setName(stringOf(option->name()));
    return audio;
}

} // namespace kilnstudio

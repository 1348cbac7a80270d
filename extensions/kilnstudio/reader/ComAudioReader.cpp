#include "extensions/kilnstudio/reader/ComAudioReader.h"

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

flatbuffers::Offset<flatbuffers::Table> ComAudioReader::createOptionsFromXml(const pugi::xml_node& /*objectData*/,
                                                                             flatbuffers::FlatBufferBuilder* /*builder*/)
{
    return refuseXmlConversion("ComAudioReader");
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

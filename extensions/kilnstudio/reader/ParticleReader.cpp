#include "extensions/kilnstudio/reader/ParticleReader.h"

#include <pugixml.hpp>

#include "engine/2d/ParticleSystemQuad.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/SceneNodeXml.h"
#include "extensions/kilnstudio/schema/SceneNodes_generated.h"

namespace kilnstudio
{

ParticleReader* ParticleReader::getInstance()
{
    static auto* instance = new ParticleReader();
    return instance;
}

kiln::Ref* ParticleReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
ParticleReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                     flatbuffers::FlatBufferBuilder* builder)
{
    const auto nodeOptions = NodeReader::getInstance()->createOptionsFromXml(objectData, builder);
    const auto fileNameData = fileResourceFromXml(objectData, builder);
    const schema::BlendValue blendFunc = blendValueFromXml(objectData);
    const auto table = schema::CreateParticleOption(
        *builder, flatbuffers::Offset<schema::CommonNodeOption>(nodeOptions.o), fileNameData, &blendFunc);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void ParticleReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::ParticleOption>(options, "ParticleOption");
    if (option == nullptr)
        return;
    auto* particles = dynamic_cast<kiln::ParticleSystemQuad*>(node);
    if (particles != nullptr && option->blendFunc() != nullptr)
        particles->setBlendFunc(blendFuncOf(*option->blendFunc()));
    NodeReader::applyCommonOptions(node, option->nodeOptions());
}

kiln::Node* ParticleReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::ParticleOption>(options, "ParticleOption"))
        return nullptr;
    const auto* option = OptionsDocument::view<schema::ParticleOption>(options, "ParticleOption");
    const Resource file(option != nullptr ? option->fileNameData() : nullptr);
    if (file.type == 0 && fileExists(file.path))
    {
        kiln::ParticleSystemQuad* particles = kiln::ParticleSystemQuad::create(file.path);
        if (particles == nullptr)
            return nullptr;
        applyOptions(particles, options);
        particles->setPositionType(kiln::ParticleSystem::PositionType::GROUPED);
        return particles;
    }
    kiln::Node* node = kiln::Node::create();
    if (node != nullptr)
        applyOptions(node, options);
    return node;
}

} // namespace kilnstudio

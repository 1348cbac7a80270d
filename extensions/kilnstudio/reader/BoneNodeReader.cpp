/*
 * Turns bone and skeleton elements of an XML layout into BoneNodeOption tables, and those tables
 * into timeline nodes. The XML side builds the common node options first and nests them in the
 * table. The loading side turns away a refused table, creates the node and hands it to configure,
 * which sets the bone's own values before the common ones. The skeleton reader has its own shared
 * instance and creates another node class; the rest it inherits.
 */
#include "extensions/kilnstudio/reader/BoneNodeReader.h"

#include <cstdlib>

#include <pugixml.hpp>

#include "extensions/kilnstudio/bone/BoneNode.h"
#include "extensions/kilnstudio/bone/SkeletonNode.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/SceneNodeXml.h"
#include "extensions/kilnstudio/schema/SceneNodes_generated.h"

namespace kilnstudio
{

// ---- Bone
// --------------------------------------------------------------------------------------------------

BoneNodeReader* BoneNodeReader::getInstance()
{
    static auto* instance = new BoneNodeReader();
    return instance;
}

kiln::Ref* BoneNodeReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
BoneNodeReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                     flatbuffers::FlatBufferBuilder* builder)
{
    // Nested tables must be finished before the outer one is started, so the common options are
    // built first. They come back as an untyped offset, which is given its real type again when
    // the outer table is created.
    const auto nodeOptions = NodeReader::getInstance()->createOptionsFromXml(objectData, builder);
    const auto length = static_cast<float>(std::atof(objectData.attribute("Length").value()));
    const schema::BlendValue blendFunc = blendValueFromXml(objectData);
    const auto table = schema::CreateBoneNodeOption(
        *builder, flatbuffers::Offset<schema::CommonNodeOption>(nodeOptions.o), length, &blendFunc);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void BoneNodeReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* bone = dynamic_cast<timeline::BoneNode*>(node);
    if (bone == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::BoneNodeOption>(options, "BoneNodeOption");
    // Without a readable table the length is reset to 0, while the blend function keeps whatever
    // value the bone already has.
    bone->setMarkerLength(option != nullptr ? option->length() : 0.0f);
    if (option != nullptr && option->blendFunc() != nullptr)
        bone->setBlendFunc(blendFuncOf(*option->blendFunc()));
}

kiln::Node* BoneNodeReader::configure(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr)
        return nullptr;
    applyOptions(node, options);
    if (const auto* option = OptionsDocument::view<schema::BoneNodeOption>(options, "BoneNodeOption"))
        NodeReader::applyCommonOptions(node, option->nodeOptions());
    return node;
}

kiln::Node* BoneNodeReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    // Checked before create() so that a refused table never leaves a half-configured node behind.
    if (OptionsDocument::refuses<schema::BoneNodeOption>(options, "BoneNodeOption"))
        return nullptr;
    return configure(timeline::BoneNode::create(), options);
}

// ---- Skeleton
// ----------------------------------------------------------------------------------------------

SkeletonNodeReader* SkeletonNodeReader::getInstance()
{
    static auto* instance = new SkeletonNodeReader();
    return instance;
}

kiln::Ref* SkeletonNodeReader::createInstance()
{
    return getInstance();
}

kiln::Node* SkeletonNodeReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::BoneNodeOption>(options, "BoneNodeOption"))
        return nullptr;
    return configure(timeline::SkeletonNode::create(), options);
}

} // namespace kilnstudio

/*
 * Writes a Spine skeleton element's attributes into an options table and builds an animated
 * skeleton node from it. The skeleton data comes from the shared SpineSkeletonDataCache, so nodes
 * naming the same data file share one record. buildFromOptions does the whole job, common node
 * options included, and createNodeFromOptions only passes on its result, which is null when the
 * table, data or skeleton is missing.
 */
#include "extensions/kilnstudio/skeletal/SpineSkeletonReader.h"

#include <string>

#include <pugixml.hpp>

#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/schema/Skeletal_generated.h"
#include "extensions/kilnstudio/skeletal/SpineSkeletonDataCache.h"
#include "extensions/spine/SkeletonAnimation.h"

namespace kilnstudio
{

SpineSkeletonReader* SpineSkeletonReader::getInstance()
{
    static auto* instance = new SpineSkeletonReader();
    return instance;
}

kiln::Ref* SpineSkeletonReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
SpineSkeletonReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                          flatbuffers::FlatBufferBuilder* builder)
{
    // Finished first, since FlatBuffers does not allow one table to be built inside another; its
    // untyped offset is wrapped again as CommonNodeOption below.
    const auto nodeOptions = NodeReader::getInstance()->createOptionsFromXml(objectData, builder);
    const pugi::xml_attribute skin = objectData.attribute("Skin");
    const auto dataFile = xml::createString(*builder, xml::text(objectData.attribute("DataFile")));
    const auto atlasFile = xml::createString(*builder, xml::text(objectData.attribute("AtlasFile")));
    const auto animation = xml::createString(*builder, xml::text(objectData.attribute("Animation")));
    // Only an absent Skin attribute gives "default"; one that is present is taken as written, even
    // when its value is empty.
    const auto skinName = xml::createString(*builder, skin ? std::string_view(skin.value()) : "default");
    return xml::asTable(schema::CreateSpineSkeletonOption(
        *builder, flatbuffers::Offset<schema::CommonNodeOption>(nodeOptions.o), dataFile, atlasFile,
        animation, skinName, xml::flag(objectData.attribute("Loop")),
        xml::number(objectData.attribute("TimeScale"), 1.0f)));
}

// Does nothing: animation, skin and node options are set while the node is built, so an existing
// node cannot be reconfigured through this call.
void SpineSkeletonReader::applyOptions(kiln::Node*, const flatbuffers::Table*) {}

kiln::Node* SpineSkeletonReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    // Starts as null because buildFromOptions writes to it only once a skeleton exists.
    kiln::Node* node = nullptr;
    buildFromOptions(&node, options);
    return node;
}

void SpineSkeletonReader::buildFromOptions(kiln::Node** node, const flatbuffers::Table* options)
{
    // An absent table names no data file: no node either.
    const auto* option = OptionsDocument::view<schema::SpineSkeletonOption>(options, "SpineSkeletonOption");
    if (option == nullptr)
        return;
    // The scale is fixed at 1, so nodes sharing a record never disagree about it; a node's own
    // size comes from the common options below.
    SpineSkeletonDataCache::SkeletonData* record = SpineSkeletonDataCache::getInstance()->loadSkeletonData(
        stringOf(option->dataFile()), stringOf(option->atlasFile()), 1.0f);
    if (record == nullptr)
        return;
    // The false leaves ownership of the data with the cache. The node only refers to it, so the
    // record must stay cached as long as the node lives.
    spine::SkeletonAnimation* skeleton =
        spine::SkeletonAnimation::createWithData(record->getSkeletonData(), false);
    if (skeleton == nullptr)
        return;
    (void)skeleton->setAnimation(0, stringOf(option->animation()), option->loop());
    skeleton->setSkin(stringOf(option->skin()).c_str());
    *node = skeleton;

    const schema::CommonNodeOption* common = option->nodeOptions();
    NodeReader::applyCommonOptions(skeleton, common);
    // The skeleton is already stored for the caller, so without common options it is still
    // returned, with its animation and skin set.
    if (common == nullptr)
        return;
    // The skeleton takes its scale and its colour's alpha from these, whatever the node reader did.
    if (const auto* scale = common->scale())
    {
        skeleton->setScaleX(scale->x());
        skeleton->setScaleY(scale->y());
    }
    // Opacity is set apart from the colour: an alpha of 128 gives an opacity of 128.
    if (const auto* color = common->color())
    {
        skeleton->setColor(color3Of(*color));
        skeleton->setOpacity(color->a());
    }
}

} // namespace kilnstudio

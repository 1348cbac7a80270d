#include "extensions/kilnstudio/reader/SpriteReader.h"

#include "engine/2d/HsvShading.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

// ---- Single node
// -------------------------------------------------------------------------------------------

SingleNodeReader* SingleNodeReader::getInstance()
{
    static auto* instance = new SingleNodeReader();
    return instance;
}

kiln::Ref* SingleNodeReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
SingleNodeReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                       flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    const auto nodeOptions = NodeReader::createCommonOptionsFromXml(objectData, *builder);
    return xml::asTable(schema::CreateSingleNodeOption(*builder, nodeOptions));
}

void SingleNodeReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr)
        return;
    if (const auto* option = OptionsDocument::view<schema::SingleNodeOption>(options, "SingleNodeOption"))
        NodeReader::applyCommonOptions(node, option->nodeOptions());
}

kiln::Node* SingleNodeReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::SingleNodeOption>(options, "SingleNodeOption"))
        return nullptr;
    kiln::Node* node = kiln::Node::create();
    if (node != nullptr)
        applyOptions(node, options);
    return node;
}

// ---- Sprite
// ------------------------------------------------------------------------------------------------

SpriteReader* SpriteReader::getInstance()
{
    static auto* instance = new SpriteReader();
    return instance;
}

kiln::Ref* SpriteReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
SpriteReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    const auto nodeOptions = NodeReader::createCommonOptionsFromXml(objectData, *builder);
    const bool intelliShading = xml::flag(objectData.attribute("IntelliShadingEnabled"));

    flatbuffers::Offset<schema::ResourceRef> fileData;
    schema::Vec3Value hsv(0, 0, 0), filterRGB(0, 0, 0);
    auto readVec3 = [](const pugi::xml_node& element)
    {
        return schema::Vec3Value(xml::number(element.attribute("X")), xml::number(element.attribute("Y")),
                                 xml::number(element.attribute("Z")));
    };
    for (const pugi::xml_node& child : objectData.children())
    {
        const std::string_view element = child.name();
        if (element == "FileData")
            fileData = XmlLayoutConverter::getInstance()->createResourceRef(child, *builder);
        else if (element == "HSV")
            hsv = readVec3(child);
        else if (element == "FilterRGB")
            filterRGB = readVec3(child);
    }
    const schema::BlendValue blend = xml::blendFunc(objectData);
    return xml::asTable(schema::CreateSpriteOption(*builder, nodeOptions, fileData, &blend, intelliShading,
                                                   &hsv, &filterRGB));
}

void SpriteReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* sprite = dynamic_cast<kiln::Sprite*>(node);
    if (sprite == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::SpriteOption>(options, "SpriteOption");
    if (option == nullptr)
        return;
    const schema::CommonNodeOption* common = option->nodeOptions();
    NodeReader::applyCommonOptions(sprite, common);

    const Resource image(option->fileNameData());
    if (image.type == 0 && fileExists(image.path))
        sprite->setTexture(image.path);
    else if (image.type == 1 && !image.path.empty())
    {
        if (kiln::SpriteFrame* frame = kiln::SpriteFrameCache::getInstance()->findFrame(image.path))
            sprite->setSpriteFrame(frame);
    }

    if (const auto* blend = option->blendFunc())
        sprite->setBlendFunc(blendFuncOf(*blend));
    if (common != nullptr)
    {
        if (const auto* color = common->color())
        {
            if (color->a() != 255)
                sprite->setOpacity(color->a());
            if (color->r() != 255 || color->g() != 255 || color->b() != 255)
                sprite->setColor(color3Of(*color));
        }
        if (common->flipX())
            sprite->setFlippedX(true);
        if (common->flipY())
            sprite->setFlippedY(true);
    }
    if (option->intelliShadingEnabled() && option->hsv() != nullptr && option->filterRGB() != nullptr)
    {
        const schema::Vec3Value* hsv = option->hsv();
        const schema::Vec3Value* filter = option->filterRGB();
        (void)kiln::applyHsvShading(sprite, kiln::Vec3(hsv->x(), hsv->y(), hsv->z()),
                                    kiln::Vec3(filter->x(), filter->y(), filter->z()));
    }
}

kiln::Node* SpriteReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::SpriteOption>(options, "SpriteOption"))
        return nullptr;
    kiln::Sprite* sprite = kiln::Sprite::create();
    if (sprite != nullptr)
        applyOptions(sprite, options);
    return sprite;
}

} // namespace kilnstudio

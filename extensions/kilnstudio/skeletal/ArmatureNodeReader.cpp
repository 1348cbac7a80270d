/*
 * Builds skeletal animation nodes from a serialized options table, and writes that table from XML.
 * buildFromOptions picks the route by file extension: DragonBones data goes through a factory
 * shared by the process, anything else through the armature data manager. Both routes load the
 * data first, then look up an armature by name and start its animation. createNodeFromOptions
 * wraps this and adds the common node options at the end.
 */
#include "extensions/kilnstudio/skeletal/ArmatureNodeReader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/platform/FileUtils.h"
#include "extensions/dragonbones/KLFactory.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/ArmatureAnimation.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/schema/Skeletal_generated.h"

namespace
{

using kilnstudio::stringOf;

// The one place that owns the factory, shared by getDragonBonesFactory and
// destroyDragonBonesFactory. The pointer is null before first use and again after a reset.
std::unique_ptr<dragonBones::KLFactory>& factorySlot()
{
    static std::unique_ptr<dragonBones::KLFactory> factory;
    return factory;
}

// The DragonBones armature of a skeleton file "<folder>/<name>_ske.json" with its atlas
// "<folder>/<name>_tex.json" or "<folder>/texture.json"; null when any of them fails.
kiln::Node* buildDragonBonesArmature(const kilnstudio::schema::ArmatureNodeOption& option,
                                     const std::string& path)
{
    dragonBones::KLFactory* factory = ArmatureNodeReader::getDragonBonesFactory();
    // The path is passed a second time as the name the data is kept under. The atlas is stored
    // under the same name, which is how the getTextureAtlasData lookup below finds it.
    if (factory->loadDragonBonesData(path, path, 1.0f) == nullptr)
        return nullptr;
    // A backslash is tried only when the path has no '/' at all.
    std::size_t separator = path.rfind('/');
    if (separator == std::string::npos)
        separator = path.rfind('\\');
    if (separator == std::string::npos)
        return nullptr;
    // Keeps the trailing separator, so atlas file names can be appended directly.
    const std::string folder = path.substr(0, separator + 1);
    // The "_ske" of the file name: a folder's own is no part of it.
    const std::size_t suffix = path.find("_ske", folder.size());
    // For "hero/dragon_ske.json" the folder is "hero/" (5 characters), "_ske" is found at 11 and
    // the name is the 6 characters "dragon", so the first atlas tried is "hero/dragon_tex.json".
    // Without "_ske" the name is empty and the lookup normally ends at "texture.json".
    const std::string name =
        suffix == std::string::npos ? std::string() : path.substr(folder.size(), suffix - folder.size());
    // A second node of the same file reuses the atlas loaded for the first.
    if (factory->getTextureAtlasData(path) == nullptr &&
        factory->loadTextureAtlasData(folder + name + "_tex.json", path, 1.0f) == nullptr &&
        factory->loadTextureAtlasData(folder + "texture.json", path, 1.0f) == nullptr)
        return nullptr;
    dragonBones::KLArmatureDisplay* display =
        factory->buildArmatureDisplay(stringOf(option.currentArmatureName()), "", "", "");
    if (display == nullptr)
        return nullptr;
    display->setScale(option.armatureScale());
    dragonBones::Animation* animation = display->getAnimation();
    animation->timeScale = option.timeScale();
    (void)animation->play(stringOf(option.currentAnimationName()), option.isLoop() ? -1 : 1);
    return display;
}

// The studio armature named after the file (its name without folder and last extension), its folder on
// the search paths; null when the data holds no such armature.
kiln::Node* buildStudioArmature(const kilnstudio::schema::ArmatureNodeOption& option, const std::string& path)
{
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    // A full path of "/res/hero/hero.ExportJson" puts "/res/hero" on the search paths. A path
    // without '/' adds nothing.
    if (const std::size_t slash = fullPath.rfind('/'); slash != std::string::npos)
    {
        const std::string folder = fullPath.substr(0, slash);
        const std::vector<std::string> searchPaths = files->getSearchPaths();
        // Search paths may be listed with or without a trailing slash, so both forms count as
        // known. Without this check each further node from the same folder could add it again.
        const bool known =
            std::any_of(searchPaths.begin(), searchPaths.end(),
                        [&](const std::string& entry) { return entry == folder || entry == folder + "/"; });
        if (!known)
            files->addSearchPath(folder);
    }
    // Must come before Armature::create, which finds the armature by name in the loaded data.
    kilnstudio::ArmatureDataManager::getInstance()->loadArmatureFile(path);

    const std::size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    // Only the last extension goes: "ui/hero.v2.ExportJson" gives "hero.v2". The data must hold an
    // armature of exactly that name.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    kilnstudio::Armature* armature = kilnstudio::Armature::create(name);
    if (armature == nullptr)
        return nullptr;
    kilnstudio::ArmatureAnimation* animation = armature->getAnimation();
    const std::string movement = stringOf(option.currentAnimationName());
    // Without auto play the movement is still started, then held at frame 0, so it is already
    // selected when something resumes it.
    if (option.isAutoPlay())
        animation->play(movement, -1, option.isLoop() ? 1 : 0);
    else
    {
        animation->play(movement, -1, -1);
        animation->gotoAndPause(0);
    }
    return armature;
}

} // namespace

ArmatureNodeReader* ArmatureNodeReader::getInstance()
{
    static auto* instance = new ArmatureNodeReader();
    return instance;
}

kiln::Ref* ArmatureNodeReader::createInstance()
{
    return getInstance();
}

// The slot keeps ownership: callers must not delete the result, nor hold it across
// destroyDragonBonesFactory.
dragonBones::KLFactory* ArmatureNodeReader::getDragonBonesFactory()
{
    std::unique_ptr<dragonBones::KLFactory>& factory = factorySlot();
    if (!factory)
        factory = std::make_unique<dragonBones::KLFactory>();
    return factory.get();
}

void ArmatureNodeReader::destroyDragonBonesFactory()
{
    // Ends the factory before the library's shared state. The reset leaves the slot null, which is
    // what makes the next getDragonBonesFactory call create a new one.
    factorySlot().reset();
    dragonBones::KLFactory::destroyDragonBones();
}

flatbuffers::Offset<flatbuffers::Table>
ArmatureNodeReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                         flatbuffers::FlatBufferBuilder* builder)
{
    namespace xml = kilnstudio::xml;
    namespace schema = kilnstudio::schema;
    // The node reader returns its offset typed as a plain table; the raw value is wrapped again as
    // a CommonNodeOption offset below, where the typed create function needs it.
    const auto nodeOptions = kilnstudio::NodeReader::getInstance()->createOptionsFromXml(objectData, builder);
    // A missing FileData child needs no test: pugixml answers with null handles that can be
    // queried further.
    const auto path = xml::createString(*builder, xml::text(objectData.child("FileData").attribute("Path")));
    const auto fileData = schema::CreateResourceItemData(*builder, 0, path);
    const auto animation =
        xml::createString(*builder, xml::text(objectData.attribute("CurrentAnimationName")));
    const auto armature = xml::createString(*builder, xml::text(objectData.attribute("CurrentArmatureName")));
    return xml::asTable(schema::CreateArmatureNodeOption(
        *builder, flatbuffers::Offset<schema::CommonNodeOption>(nodeOptions.o), fileData,
        xml::flag(objectData.attribute("IsLoop")), xml::flag(objectData.attribute("IsAutoPlay")), animation,
        armature, xml::number(objectData.attribute("TimeScale"), 1.0f),
        xml::number(objectData.attribute("ArmatureScale"), 1.0f)));
}

void ArmatureNodeReader::applyOptions(kiln::Node*, const flatbuffers::Table*) {}

// The local pointer must start as null, since buildFromOptions leaves it untouched when the
// options are refused or nothing can be built.
kiln::Node* ArmatureNodeReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    kiln::Node* node = nullptr;
    buildFromOptions(&node, options);
    if (node == nullptr)
        return nullptr;
    // Viewed a second time because buildFromOptions hands back only the node. It can be null here,
    // as an absent table still yields a plain node.
    const auto* option = kilnstudio::OptionsDocument::view<kilnstudio::schema::ArmatureNodeOption>(
        options, "ArmatureNodeOption");
    kilnstudio::NodeReader::applyCommonOptions(node, option != nullptr ? option->nodeOptions() : nullptr);
    return node;
}

void ArmatureNodeReader::buildFromOptions(kiln::Node** node, const flatbuffers::Table* options)
{
    using Option = kilnstudio::schema::ArmatureNodeOption;
    if (kilnstudio::OptionsDocument::refuses<Option>(options, "ArmatureNodeOption"))
        return;
    const auto* option = kilnstudio::OptionsDocument::view<Option>(options, "ArmatureNodeOption");
    const kilnstudio::schema::ResourceItemData* fileData = option != nullptr ? option->fileData() : nullptr;
    const std::string path = fileData != nullptr ? stringOf(fileData->path()) : std::string();
    // An absent table or file entry leaves the path empty. The *option dereferences below rely on
    // this branch returning for an empty path, because only a non-null option can supply a
    // non-empty one.
    if (!kiln::FileUtils::getInstance()->isFileExist(path))
    {
        *node = kiln::Node::create();
        return;
    }
    const std::size_t dot = path.rfind('.');
    // The last extension is compared exactly, so "hero_ske.json" is DragonBones data while
    // "hero.ExportJson" and "hero.JSON" take the studio route. The npos test comes first because
    // substr would throw on it.
    const bool dragonBonesFile = dot != std::string::npos && std::string_view(path).substr(dot) == ".json";
    kiln::Node* built =
        dragonBonesFile ? buildDragonBonesArmature(*option, path) : buildStudioArmature(*option, path);
    // On failure the caller's pointer keeps its earlier value; null is not written.
    if (built != nullptr)
        *node = built;
}

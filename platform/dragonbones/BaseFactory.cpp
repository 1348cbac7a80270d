/*
 * Keeps parsed skeleton data and texture atlases registered by name and builds ready-to-show
 * armatures from them. Parsing fills the two maps; a build picks an armature and skin out of them
 * into a package, then makes the bones, the slots with their displays, and any child armatures by
 * recursion. Textures are looked up by name during the build, so atlases have to be registered
 * before the armatures that use them are built. Data left in the maps goes back to the pool when
 * the factory is destroyed.
 */
#include "platform/dragonbones/BaseFactory.h"

#include <algorithm>

namespace dragonBones
{

namespace
{
// Nested armatures deeper than this are not built (an armature that shows itself would never end).
constexpr int kMaxNesting = 8;
} // namespace

BaseFactory::BaseFactory(DataParser* dataParser) : _dataParser(dataParser)
{
    // A parser passed in is used through a raw pointer and not deleted here, so it must stay valid
    // as long as the factory parses; the fallback is owned through _ownParser.
    if (_dataParser == nullptr)
    {
        _ownParser = std::make_unique<JSONDataParser>();
        _dataParser = _ownParser.get();
    }
}

BaseFactory::~BaseFactory()
{
    clear(true);
}

// ---- Data ---------------------------------------------------------------------------------------------

DragonBonesData* BaseFactory::parseDragonBonesData(std::string_view rawData, const std::string& name,
                                                   float scale)
{
    DragonBonesData* data = _dataParser->parseDragonBonesData(rawData, scale);
    // Copied after success as well as failure, so the error reflects the latest parse.
    _error = _dataParser->getError();
    return data != nullptr ? addDragonBonesData(data, name) : nullptr;
}

TextureAtlasData* BaseFactory::parseTextureAtlasData(std::string_view rawData, void* textureAtlas,
                                                     const std::string& name, float scale)
{
    // The host's hook is called twice: with nulls it creates an empty atlas for the parser to
    // fill, and below, once the regions are known, it receives that atlas together with the host's
    // texture.
    TextureAtlasData* atlas = buildTextureAtlasData(nullptr, nullptr);
    if (atlas == nullptr)
    {
        _error = "the host made no atlas data";
        return nullptr;
    }
    if (!_dataParser->parseTextureAtlasData(rawData, *atlas, scale))
    {
        _error = _dataParser->getError();
        // The atlas isn't registered yet, so nothing else would give it back to the pool.
        atlas->returnToPool();
        return nullptr;
    }
    _error.clear();
    buildTextureAtlasData(atlas, textureAtlas);
    addTextureAtlasData(atlas, name);
    return atlas;
}

DragonBonesData* BaseFactory::getDragonBonesData(const std::string& name) const
{
    const auto found = _dragonBonesDataMap.find(name);
    return found == _dragonBonesDataMap.end() ? nullptr : found->second;
}

// The first data registered under a name wins. Adding a second one as "hero" returns the new data
// to the pool and hands back the existing one, so callers must go on with the returned pointer,
// not the one they passed. Adding the same pointer again changes nothing.
DragonBonesData* BaseFactory::addDragonBonesData(DragonBonesData* data, const std::string& name)
{
    if (data == nullptr)
        return nullptr;
    const std::string& key = name.empty() ? data->name : name;
    // operator[] inserts a null entry for a new name, which is how a free name is told from a
    // taken one.
    DragonBonesData*& kept = _dragonBonesDataMap[key];
    if (kept != nullptr && kept != data)
    {
        data->returnToPool();
        return kept;
    }
    kept = data;
    return data;
}

// Without disposeData the factory only forgets the data, and returning it to the pool is left to
// the caller. Armatures, bones and slots hold raw pointers to their data, so dispose of it only
// after the armatures built from it are gone.
void BaseFactory::removeDragonBonesData(const std::string& name, bool disposeData)
{
    const auto found = _dragonBonesDataMap.find(name);
    if (found == _dragonBonesDataMap.end())
        return;
    if (disposeData)
        found->second->returnToPool();
    _dragonBonesDataMap.erase(found);
}

// The result points into the map and is invalid once that name is removed or the factory cleared.
const std::vector<TextureAtlasData*>* BaseFactory::getTextureAtlasData(const std::string& name) const
{
    const auto found = _textureAtlasDataMap.find(name);
    return found == _textureAtlasDataMap.end() ? nullptr : &found->second;
}

// Unlike skeleton data, one name can hold several atlases; they are searched in the order added,
// and the same pointer is listed once.
void BaseFactory::addTextureAtlasData(TextureAtlasData* data, const std::string& name)
{
    if (data == nullptr)
        return;
    std::vector<TextureAtlasData*>& list = _textureAtlasDataMap[name.empty() ? data->name : name];
    if (std::find(list.begin(), list.end(), data) == list.end())
        list.push_back(data);
}

void BaseFactory::removeTextureAtlasData(const std::string& name, bool disposeData)
{
    const auto found = _textureAtlasDataMap.find(name);
    if (found == _textureAtlasDataMap.end())
        return;
    if (disposeData)
    {
        for (TextureAtlasData* atlas : found->second)
            atlas->returnToPool();
    }
    _textureAtlasDataMap.erase(found);
}

void BaseFactory::clear(bool disposeData)
{
    if (disposeData)
    {
        for (auto& [name, data] : _dragonBonesDataMap)
            data->returnToPool();
        for (auto& [name, list] : _textureAtlasDataMap)
        {
            for (TextureAtlasData* atlas : list)
                atlas->returnToPool();
        }
    }
    _dragonBonesDataMap.clear();
    _textureAtlasDataMap.clear();
}

TextureData* BaseFactory::getTextureData(const std::string& textureName,
                                         const std::string& textureAtlasName) const
{
    // The named atlases go first, so when two atlases both contain "head", the one under the
    // requested name is chosen.
    if (const auto* atlases = getTextureAtlasData(textureAtlasName))
    {
        for (const TextureAtlasData* atlas : *atlases)
        {
            if (TextureData* texture = atlas->getTexture(textureName))
                return texture;
        }
    }
    // Not under that name: every atlas is searched.
    for (const auto& [name, atlases] : _textureAtlasDataMap)
    {
        for (const TextureAtlasData* atlas : atlases)
        {
            if (TextureData* texture = atlas->getTexture(textureName))
                return texture;
        }
    }
    return nullptr;
}

// ---- Building -----------------------------------------------------------------------------------------

bool BaseFactory::fillPackage(BuildArmaturePackage& dataPackage, const std::string& dragonBonesName,
                              const std::string& armatureName, const std::string& skinName,
                              const std::string& textureAtlasName) const
{
    if (!dragonBonesName.empty())
    {
        // A given data name is binding: if it is unknown or lacks the armature, the other data
        // isn't searched.
        dataPackage.data = getDragonBonesData(dragonBonesName);
        dataPackage.dataName = dragonBonesName;
        dataPackage.armature =
            dataPackage.data != nullptr ? dataPackage.data->getArmature(armatureName) : nullptr;
    }
    else
    {
        for (const auto& [name, data] : _dragonBonesDataMap)
        {
            if (ArmatureData* armature = data->getArmature(armatureName))
            {
                dataPackage.data = data;
                // The key found here later serves as the default atlas name.
                dataPackage.dataName = name;
                dataPackage.armature = armature;
                break;
            }
        }
    }
    if (dataPackage.armature == nullptr)
        return false;
    dataPackage.textureAtlasName = textureAtlasName;
    dataPackage.skin = skinName.empty() ? nullptr : dataPackage.armature->getSkin(skinName);
    // Covers both an empty skin name and one the armature doesn't have. The default can itself be
    // null, which buildSlots allows for.
    if (dataPackage.skin == nullptr)
        dataPackage.skin = dataPackage.armature->defaultSkin;
    return true;
}

Armature* BaseFactory::buildArmature(const std::string& armatureName, const std::string& dragonBonesName,
                                     const std::string& skinName, const std::string& textureAtlasName) const
{
    BuildArmaturePackage dataPackage;
    if (!fillPackage(dataPackage, dragonBonesName, armatureName, skinName, textureAtlasName))
        return nullptr;
    return buildNested(dataPackage, 0);
}

Armature* BaseFactory::buildNested(const BuildArmaturePackage& dataPackage, int depth) const
{
    Armature* armature = buildArmature(dataPackage);
    if (armature == nullptr)
        return nullptr;
    buildBones(dataPackage, *armature);
    buildSlots(dataPackage, *armature, depth);
    armature->invalidUpdate();
    if (!dataPackage.armature->defaultActionAnimation.empty())
        armature->getAnimation()->play(dataPackage.armature->defaultActionAnimation);
    // A zero step applies the first pose and runs the slot hooks marked by invalidUpdate, so the
    // caller gets an armature that is already posed. Playing the default animation has to come
    // before it.
    armature->advanceTime(0.0f);
    return armature;
}

void BaseFactory::buildBones(const BuildArmaturePackage& dataPackage, Armature& armature) const
{
    for (BoneData* boneData : dataPackage.armature->bones)
    {
        auto* bone = BaseObject::borrowObject<Bone>();
        // The parent's data index is used as a position in the bones added so far, so the data
        // must list parents before children: a bone whose parent has index 0 needs that parent
        // added first.
        Bone* parent = boneData->parent != nullptr
                           ? armature.getBones()[static_cast<std::size_t>(boneData->parent->index)]
                           : nullptr;
        bone->init(boneData, &armature, parent);
        armature.addBone(bone);
    }
}

void BaseFactory::buildSlots(const BuildArmaturePackage& dataPackage, Armature& armature, int depth) const
{
    const std::string& atlasName =
        dataPackage.textureAtlasName.empty() ? dataPackage.dataName : dataPackage.textureAtlasName;
    SkinData* defaultSkin = dataPackage.armature->defaultSkin;
    for (SlotData* slotData : dataPackage.armature->slots)
    {
        Slot* slot = buildSlot(dataPackage, slotData, &armature);
        if (slot == nullptr)
            continue;
        armature.addSlot(slot);
        const std::vector<DisplayData*>* displays =
            dataPackage.skin != nullptr ? dataPackage.skin->getDisplays(slotData->name) : nullptr;
        // A skin may cover only some slots. If skin "red" has nothing for "hat", the default
        // skin's "hat" displays are used.
        if (displays == nullptr && defaultSkin != nullptr && defaultSkin != dataPackage.skin)
            displays = defaultSkin->getDisplays(slotData->name);
        if (displays == nullptr)
            continue;
        std::vector<DisplayEntry> entries;
        entries.reserve(displays->size());
        for (DisplayData* display : *displays)
        {
            const std::string& textureName = display->path.empty() ? display->name : display->path;
            switch (display->type)
            {
            case DisplayType::Image:
                // Stored in the display data itself, null when no atlas has the texture; the entry
                // is added either way.
                static_cast<ImageDisplayData*>(display)->texture = getTextureData(textureName, atlasName);
                entries.emplace_back(slot->getRawDisplay(), DisplayType::Image);
                break;
            case DisplayType::Mesh:
                static_cast<MeshDisplayData*>(display)->texture = getTextureData(textureName, atlasName);
                entries.emplace_back(slot->getMeshDisplay(), DisplayType::Mesh);
                break;
            case DisplayType::Armature:
            {
                Armature* child = nullptr;
                // The root is built at depth 0 and a child only while depth is below 8, so the
                // deepest armature sits at depth 8 and its own child displays stay null.
                if (auto* childData = static_cast<ArmatureDisplayData*>(display)->armature;
                    childData != nullptr && depth < kMaxNesting)
                {
                    // The copy keeps the data and atlas names, so children find textures in the
                    // same place; the skin is replaced because the parent's belongs to another
                    // armature.
                    BuildArmaturePackage childPackage = dataPackage;
                    childPackage.armature = childData;
                    childPackage.skin = childData->defaultSkin;
                    child = buildNested(childPackage, depth + 1);
                }
                // Added even when the child is null, so later displays keep their index.
                entries.emplace_back(child, DisplayType::Armature);
                break;
            }
            }
        }
        // Both lists have the same length and order, since each display type adds exactly one
        // entry; a display index selects from both.
        slot->setDisplayList(entries, *displays);
    }
}

} // namespace dragonBones

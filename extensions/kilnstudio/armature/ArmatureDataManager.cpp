/*
 * Registers armature, animation and texture records by name and remembers which config file
 * brought in each name. Every add call notes the name in that file's record before storing the
 * data, and unloadArmatureFile walks the record to take the same entries out again. Parsing is
 * left to DataReaderHelper and sprite frames to SpriteFrameKeeper.
 */
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"

#include "extensions/kilnstudio/armature/DataReaderHelper.h"
#include "extensions/kilnstudio/armature/SpriteFrameKeeper.h"

namespace kilnstudio
{

ArmatureDataManager* ArmatureDataManager::getInstance()
{
    // Created on first use and kept until the process ends, as nothing here deletes it.
    static ArmatureDataManager* manager = []
    {
        auto* created = new ArmatureDataManager();
        (void)created->init(); // never fails
        return created;
    }();
    return manager;
}

bool ArmatureDataManager::init()
{
    _armatureDatas.clear();
    _animationDatas.clear();
    _textureDatas.clear();
    return true;
}

// Creates an empty record when the path has none, so callers can append at once. getRelativeData
// looks up without creating.
RelativeData& ArmatureDataManager::recordOf(std::string_view configFilePath)
{
    return _relativeDatas[std::string(configFilePath)];
}

void ArmatureDataManager::addArmatureData(std::string_view name, ArmatureData* data,
                                          std::string_view configFilePath)
{
    recordOf(configFilePath).armatureNames.emplace_back(name);
    _armatureDatas.insert(name, data);
}

void ArmatureDataManager::addAnimationData(std::string_view name, AnimationData* data,
                                           std::string_view configFilePath)
{
    recordOf(configFilePath).animationNames.emplace_back(name);
    _animationDatas.insert(name, data);
}

void ArmatureDataManager::addTextureData(std::string_view name, TextureData* data,
                                         std::string_view configFilePath)
{
    recordOf(configFilePath).textureNames.emplace_back(name);
    _textureDatas.insert(name, data);
}

void ArmatureDataManager::loadArmatureFile(std::string_view configFilePath)
{
    // The record exists even if the file turns out to add nothing, so getRelativeData then returns
    // an empty record instead of null.
    ensureFileRecord(configFilePath);
    _autoLoadSpriteFile = true;
    DataReaderHelper::getInstance()->loadFile(configFilePath);
}

void ArmatureDataManager::ensureFileRecord(std::string_view configFilePath)
{
    (void)recordOf(configFilePath);
}

void ArmatureDataManager::addSpriteSheet(std::string_view plistPath, std::string_view imagePath,
                                         std::string_view configFilePath)
{
    // The plist path is the key under which unloading later releases the frames, so it is noted
    // exactly as passed to the keeper.
    recordOf(configFilePath).spriteSheetFiles.emplace_back(plistPath);
    SpriteFrameKeeper::getInstance()->addFramesFromFile(plistPath, imagePath);
}

void ArmatureDataManager::unloadArmatureFile(std::string_view configFilePath)
{
    const auto found = _relativeDatas.find(std::string(configFilePath));
    if (found != _relativeDatas.end())
    {
        // A copy keeps the name lists intact while entries are erased and frames released,
        // whatever happens to the map meanwhile.
        const RelativeData data = found->second;
        for (const std::string& name : data.armatureNames)
            _armatureDatas.erase(name);
        for (const std::string& name : data.animationNames)
            _animationDatas.erase(name);
        for (const std::string& name : data.textureNames)
            _textureDatas.erase(name);
        for (const std::string& sheet : data.spriteSheetFiles)
            SpriteFrameKeeper::getInstance()->releaseFramesOf(sheet);
        _relativeDatas.erase(std::string(configFilePath));
    }
    // Runs even when the path has no record, so the reader is told to forget the file in either
    // case.
    DataReaderHelper::getInstance()->forgetFile(configFilePath);
}

// The pointer leads into the map and is valid until that file's record is erased by
// unloadArmatureFile.
const RelativeData* ArmatureDataManager::getRelativeData(std::string_view configFilePath) const
{
    const auto found = _relativeDatas.find(std::string(configFilePath));
    return found == _relativeDatas.end() ? nullptr : &found->second;
}

} // namespace kilnstudio

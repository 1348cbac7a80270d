#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/armature/Datas.h"

namespace kilnstudio
{

// What one configuration file brought: the sprite sheets loaded for it and the names under which it
// added records (in the order added; a name added twice is listed twice).
struct RelativeData
{
    std::vector<std::string> spriteSheetFiles;
    std::vector<std::string> armatureNames;
    std::vector<std::string> animationNames;
    std::vector<std::string> textureNames;
};

// The process-wide store of decoded armature data: armature, animation and texture records by name,
// and per configuration file what it brought, so that a file can be unloaded again. Names are exact byte
// strings. Created on first use, never destroyed; main thread only.
class ArmatureDataManager : public kiln::Ref
{
public:
    static ArmatureDataManager* getInstance();

    // Drops every armature, animation and texture record; the file records and the auto-load flag stay.
    virtual bool init();

    // Each lists the name in the file's record (making the record, also for an empty path), then stores
    // the record under the name, replacing one already there.
    void addArmatureData(std::string_view name, ArmatureData* data, std::string_view configFilePath);
    void addAnimationData(std::string_view name, AnimationData* data, std::string_view configFilePath);
    void addTextureData(std::string_view name, TextureData* data, std::string_view configFilePath);
    // Borrowed; null when absent.
    ArmatureData* getArmatureData(std::string_view name) const { return _armatureDatas.find(name); }
    AnimationData* getAnimationData(std::string_view name) const { return _animationDatas.find(name); }
    TextureData* getTextureData(std::string_view name) const { return _textureDatas.find(name); }

    // Reads and decodes the file, once (see DataReaderHelper::loadFile), and switches on the sprite-sheet
    // auto-load.
    void loadArmatureFile(std::string_view configFilePath);
    void ensureFileRecord(std::string_view configFilePath);
    // Lists the sheet in the file's record, then loads it into the frame cache and keeps its frames.
    void addSpriteSheet(std::string_view plistPath, std::string_view imagePath,
                        std::string_view configFilePath);
    bool isAutoLoadingSpriteSheets() const { return _autoLoadSpriteFile; }

    // Removes, by name, every record the file added (also one another file stored later under the same
    // name), lets go of its sprite sheets, drops the file record and has the reader read the file again
    // next time.
    virtual void unloadArmatureFile(std::string_view configFilePath);

    // The file's record; null when it has none.
    const RelativeData* getRelativeData(std::string_view configFilePath) const;

private:
    ArmatureDataManager() = default;

    RelativeData& recordOf(std::string_view configFilePath);

    RetainingMap<ArmatureData> _armatureDatas;
    RetainingMap<AnimationData> _animationDatas;
    RetainingMap<TextureData> _textureDatas;
    bool _autoLoadSpriteFile = false;
    tsl::robin_map<std::string, RelativeData> _relativeDatas;
};

} // namespace kilnstudio

#pragma once

// Holds parsed skeleton and atlas data by name and builds armatures from them. A host derives from it and
// supplies its own atlas data, armatures and slots through the three build hooks. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dragonbones/Animation.h"
#include "platform/dragonbones/Armature.h"
#include "platform/dragonbones/DataParser.h"
#include "platform/dragonbones/DragonBones.h"

namespace dragonBones
{

// What an armature is built from.
struct BuildArmaturePackage
{
    std::string dataName;
    std::string textureAtlasName;
    DragonBonesData* data = nullptr;
    ArmatureData* armature = nullptr;
    SkinData* skin = nullptr;
};

class BaseFactory
{
public:
    // The parser is borrowed; null uses the JSON parser (which reads the binary form too).
    explicit BaseFactory(DataParser* dataParser = nullptr);
    virtual ~BaseFactory();
    BaseFactory(const BaseFactory&) = delete;
    BaseFactory& operator=(const BaseFactory&) = delete;

    // Parsed and kept under the name ("" the data's own name); null on a fault (see getError). When the
    // name is taken, the data kept under it is returned and the new data given back.
    DragonBonesData* parseDragonBonesData(std::string_view rawData, const std::string& name = "",
                                          float scale = 1.0f);
    // The host's atlas data (buildTextureAtlasData with nulls), filled, then finished by the hook with
    // the texture; kept under the name ("" the atlas's own name). Null on a fault.
    TextureAtlasData* parseTextureAtlasData(std::string_view rawData, void* textureAtlas,
                                            const std::string& name = "", float scale = 1.0f);
    const std::string& getError() const { return _error; }

    DragonBonesData* getDragonBonesData(const std::string& name) const;
    // Kept under the name ("" its own) unless the name is taken (armatures may use what is kept): then
    // the new data goes back to its pool. Returns the data kept under the name.
    DragonBonesData* addDragonBonesData(DragonBonesData* data, const std::string& name = "");
    void removeDragonBonesData(const std::string& name, bool disposeData = true);
    const std::vector<TextureAtlasData*>* getTextureAtlasData(const std::string& name) const;
    void addTextureAtlasData(TextureAtlasData* data, const std::string& name = "");
    void removeTextureAtlasData(const std::string& name, bool disposeData = true);
    // Forgets every data, giving it back to the pools when asked.
    void clear(bool disposeData = true);

    // The armature of the data named (or of any data for ""), with the skin named (or the default),
    // its images from the atlases named (or the data's own name). Null when the armature is not found.
    Armature* buildArmature(const std::string& armatureName, const std::string& dragonBonesName = "",
                            const std::string& skinName = "", const std::string& textureAtlasName = "") const;
    // The texture of that name in the atlases kept under the name (or in every atlas for "").
    TextureData* getTextureData(const std::string& textureName, const std::string& textureAtlasName) const;

protected:
    // With null atlas data: new empty atlas data of the host's class. Otherwise: finishes the data with
    // the texture (null: the host finds it by the data's image path) and returns it.
    virtual TextureAtlasData* buildTextureAtlasData(TextureAtlasData* textureAtlasData,
                                                    void* textureAtlas) const = 0;
    // An armature of the host's, initialised with the package's data and its proxy and display.
    virtual Armature* buildArmature(const BuildArmaturePackage& dataPackage) const = 0;
    // A slot of the host's, initialised over the armature with its raw and mesh displays.
    virtual Slot* buildSlot(const BuildArmaturePackage& dataPackage, SlotData* slotData,
                            Armature* armature) const = 0;

    DragonBones* _dragonBones = nullptr;
    DataParser* _dataParser;

private:
    Armature* buildNested(const BuildArmaturePackage& dataPackage, int depth) const;
    void buildBones(const BuildArmaturePackage& dataPackage, Armature& armature) const;
    void buildSlots(const BuildArmaturePackage& dataPackage, Armature& armature, int depth) const;
    bool fillPackage(BuildArmaturePackage& dataPackage, const std::string& dragonBonesName,
                     const std::string& armatureName, const std::string& skinName,
                     const std::string& textureAtlasName) const;

    std::unique_ptr<JSONDataParser> _ownParser;
    std::map<std::string, DragonBonesData*> _dragonBonesDataMap;
    std::map<std::string, std::vector<TextureAtlasData*>> _textureAtlasDataMap;
    std::string _error;
};

} // namespace dragonBones

#pragma once

// Binds the DragonBones runtime to the engine: loads skeleton and texture-atlas data through the file
// utilities and the texture cache, builds armatures whose displays are engine nodes (KLArmatureDisplay,
// KLSlot with a DBKLSprite), and drives the runtime's clock from the director's scheduler.
//
// The first factory makes the process-wide state: the DragonBones instance, its event-manager display
// and the scheduler entry "dragonBonesClock" that advances the instance every frame. Later factories use
// the same instance. destroyDragonBones ends that state (for a director that goes away: tests and
// shutdown). Main thread only.

#include <string>

#include "engine/2d/Sprite.h"
#include "extensions/dragonbones/KLArmatureDisplay.h"
#include "extensions/dragonbones/KLSlot.h"
#include "extensions/dragonbones/KLTextureAtlasData.h"
#include "platform/dragonbones/dragonBones.h"

namespace dragonBones
{

class KLFactory : public BaseFactory
{
public:
    KLFactory();
    ~KLFactory() override;

    using BaseFactory::buildArmature;

    // The data kept under the name when there is some; otherwise the file read (text when its full path
    // holds ".json", else the binary form) and parsed. Null for a missing or empty file or a fault (logged).
    virtual DragonBonesData* loadDragonBonesData(const std::string& filePath, const std::string& name = "",
                                                 float scale = 1.0f);
    // Parses the atlas file; its image is looked for next to it (see buildTextureAtlasData). Null for a
    // missing or empty file or a fault (logged).
    virtual TextureAtlasData* loadTextureAtlasData(const std::string& filePath, const std::string& name = "",
                                                   float scale = 1.0f);
    // The armature built and added to the instance's clock; its display (null when it is not found).
    virtual KLArmatureDisplay* buildArmatureDisplay(const std::string& armatureName,
                                                    const std::string& dragonBonesName = "",
                                                    const std::string& skinName = "",
                                                    const std::string& textureAtlasName = "") const;
    // A new sprite of the named image (autoreleased); null when it has no sprite frame.
    virtual kiln::Sprite* getTextureDisplay(const std::string& textureName,
                                            const std::string& dragonBonesName = "") const;
    virtual KLArmatureDisplay* getSoundEventManager() const;

    // The process-wide instance (null before the first factory).
    static DragonBones* getDragonBonesInstance();
    // Disposes of every armature in the clock, stops the clock and releases the event manager. Factories
    // made before must not build afterwards; the next factory makes everything anew.
    static void destroyDragonBones();

protected:
    TextureAtlasData* buildTextureAtlasData(TextureAtlasData* textureAtlasData,
                                            void* textureAtlas) const override;
    Armature* buildArmature(const BuildArmaturePackage& dataPackage) const override;
    Slot* buildSlot(const BuildArmaturePackage& dataPackage, SlotData* slotData,
                    Armature* armature) const override;

private:
    // The full path of the atlas file loaded last: its image sits beside it.
    std::string _prevPath;
};

} // namespace dragonBones

/*
 * Loads DragonBones skeletons and atlases and turns the parsed data into engine nodes, sprites and
 * textures. The factories share one runtime: the first constructor makes it and schedules its
 * clock, and destroyDragonBones takes both down. Skeleton and atlas data are loaded first;
 * buildArmatureDisplay then builds an armature from them and adds it to the clock that the
 * scheduled callback advances. _prevPath carries the atlas path from loadTextureAtlasData to
 * buildTextureAtlasData, so the two depend on their order.
 */
#include "extensions/dragonbones/KLFactory.h"

#include <memory>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "extensions/dragonbones/DBKLSprite.h"

namespace dragonBones
{

namespace
{
constexpr kiln::Logger logger{"DRAGONBONES"};
constexpr const char* kClockKey = "dragonBonesClock";

// What the factories share. A null instance means that no runtime exists, either before the first
// factory or after destroyDragonBones, and the next factory constructed then makes a new one.
struct ProcessState
{
    std::unique_ptr<DragonBones> instance;
    kiln::RefPtr<KLArmatureDisplay> eventManager;
    // The scheduler entry's target: the first factory.
    void* clockTarget = nullptr;
};

ProcessState& processState()
{
    static ProcessState state;
    return state;
}

// Maps the atlas's format number to a pixel format, so 4 gives RGB8. A number outside 1 to 6, 0
// included, takes the engine's default format instead of failing.
kiln::backend::PixelFormat pixelFormatOf(int format)
{
    using kiln::backend::PixelFormat;
    switch (format)
    {
    case 1:
        return PixelFormat::RGBA8;
    case 2:
        return PixelFormat::BGRA8;
    case 3:
        return PixelFormat::RGBA4;
    case 4:
        return PixelFormat::RGB8;
    case 5:
        return PixelFormat::R5G6B5;
    case 6:
        return PixelFormat::RGB5A1;
    default:
        return kiln::Texture2D::getDefaultPixelFormat();
    }
}
} // namespace

KLFactory::KLFactory()
{
    ProcessState& state = processState();
    if (!state.instance)
    {
        // The event manager is made first because the runtime's constructor takes a plain pointer
        // to it; the reference held in the shared state keeps it alive.
        state.eventManager.reset(KLArmatureDisplay::create());
        state.instance = std::make_unique<DragonBones>(state.eventManager.get());
        DragonBones::yDown = false; // the engine's y axis points up
        state.clockTarget = this;
        kiln::Director::getInstance()->getScheduler()->schedule(
            [](float delta)
            {
                // The instance is looked up at each tick and the factory is not captured, so the
                // callback uses no member of the factory that scheduled it.
                if (DragonBones* instance = processState().instance.get())
                    instance->advanceTime(delta);
            },
            this, 0.0f, false, kClockKey);
    }
    _dragonBones = state.instance.get();
}

KLFactory::~KLFactory()
{
    clear(true);
    _prevPath.clear();
}

DragonBones* KLFactory::getDragonBonesInstance()
{
    return processState().instance.get();
}

// Ends the shared runtime; a second call does nothing. Factories hold the plain pointer they
// copied when constructed, and it is not reset here, so none of them may use the runtime
// afterwards.
void KLFactory::destroyDragonBones()
{
    ProcessState& state = processState();
    if (!state.instance)
        return;
    // The clock entry goes first, under the same key and target it was scheduled with. The event
    // manager outlives the instance, which was built with a pointer to it.
    kiln::Director::getInstance()->getScheduler()->unschedule(kClockKey, state.clockTarget);
    state.instance.reset();
    state.eventManager = nullptr;
    state.clockTarget = nullptr;
}

// ---- Loading ------------------------------------------------------------------------------------------

DragonBonesData* KLFactory::loadDragonBonesData(const std::string& filePath, const std::string& name,
                                                float scale)
{
    // A name already loaded returns the kept data without reading the file, so a different path or
    // scale passed with that name has no effect. An empty name skips this lookup.
    if (!name.empty())
    {
        if (DragonBonesData* kept = getDragonBonesData(name))
            return kept;
    }
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(filePath);
    // A missing or empty file returns null without a log line; the warning below is for content
    // that was read but could not be parsed.
    if (!files->isFileExist(filePath))
        return nullptr;
    DragonBonesData* data = nullptr;
    if (fullPath.find(".json") != std::string::npos)
    {
        const std::string text = files->getStringFromFile(filePath);
        if (text.empty())
            return nullptr;
        data = parseDragonBonesData(text, name, scale);
    }
    else
    {
        const kiln::Data bytes = files->getDataFromFile(fullPath);
        if (bytes.isNull())
            return nullptr;
        // The view carries the byte count, so zero bytes inside binary data do not cut it short.
        data = parseDragonBonesData(std::string_view(reinterpret_cast<const char*>(bytes.getBytes()),
                                                     static_cast<std::size_t>(bytes.getSize())),
                                    name, scale);
    }
    if (data == nullptr)
        logger.warning("skeleton \"{}\" not loaded: {}", filePath, getError());
    return data;
}

TextureAtlasData* KLFactory::loadTextureAtlasData(const std::string& filePath, const std::string& name,
                                                  float scale)
{
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    // Stored before parsing, because buildTextureAtlasData runs during the parse and finds the
    // image from this path.
    _prevPath = files->fullPathForFilename(filePath);
    const std::string text = files->getStringFromFile(_prevPath);
    if (text.empty())
        return nullptr;
    // The null texture argument leaves it to buildTextureAtlasData to find or load the image.
    TextureAtlasData* atlas = parseTextureAtlasData(text, nullptr, name, scale);
    if (atlas == nullptr)
        logger.warning("atlas \"{}\" not loaded: {}", filePath, getError());
    return atlas;
}

// ---- The build hooks ----------------------------------------------------------------------------------

TextureAtlasData* KLFactory::buildTextureAtlasData(TextureAtlasData* textureAtlasData,
                                                   void* textureAtlas) const
{
    // A call without data asks for an empty atlas object to fill; the call with data, once it is
    // filled, attaches the texture.
    if (textureAtlasData == nullptr)
        return BaseObject::borrowObject<KLTextureAtlasData>();
    auto* atlas = static_cast<KLTextureAtlasData*>(textureAtlasData);
    // The image sits beside the atlas file; a name that leaves that folder is refused.
    const std::string imagePath = kiln::joinDataPath(kiln::folderOf(_prevPath), atlas->imagePath);
    if (imagePath.empty() && !atlas->imagePath.empty())
        logger.warning("image \"{}\" named in {} refused: absolute or outside the resources",
                       atlas->imagePath, _prevPath);
    // The resolved path replaces the bare name even when it was refused, so a refused image leaves
    // an empty path and is never loaded.
    atlas->imagePath = imagePath;
    auto* texture = static_cast<kiln::Texture2D*>(textureAtlas);
    // A texture handed in by the caller wins, then one already cached under the path. The atlas's
    // format applies only when the image is loaded here; a cached texture keeps the format it has.
    if (texture == nullptr && !imagePath.empty())
    {
        kiln::TextureCache* cache = kiln::Director::getInstance()->getTextureCache();
        texture = cache->getTextureForKey(imagePath);
        if (texture == nullptr)
            texture = cache->addImageWithPixelFormat(imagePath, pixelFormatOf(atlas->format));
    }
    atlas->setRenderTexture(texture);
    return atlas;
}

Armature* KLFactory::buildArmature(const BuildArmaturePackage& dataPackage) const
{
    KLArmatureDisplay* display = KLArmatureDisplay::create();
    if (display == nullptr)
        return nullptr;
    // The armature is borrowed only after the display exists, so a failed display leaves no pooled
    // object to give back.
    auto* armature = BaseObject::borrowObject<Armature>();
    display->retain(); // released by clearProxy
    // Cascading is switched on here and on the sprites in buildSlot, so that a tint or fade set on
    // the display reaches the slots.
    display->setCascadeOpacityEnabled(true);
    display->setCascadeColorEnabled(true);
    // The display goes in twice, as the proxy and as a node. The class has two bases whose
    // addresses can differ, so the cast fixes which one is passed as the display.
    armature->init(dataPackage.armature, display, static_cast<kiln::Node*>(display), _dragonBones);
    return armature;
}

Slot* KLFactory::buildSlot(const BuildArmaturePackage&, SlotData* slotData, Armature* armature) const
{
    DBKLSprite* sprite = DBKLSprite::create();
    if (sprite == nullptr)
        return nullptr;
    auto* slot = BaseObject::borrowObject<KLSlot>();
    sprite->setCascadeOpacityEnabled(true);
    sprite->setCascadeColorEnabled(true);
    sprite->setAnchorPoint(kiln::Vec2::ZERO);
    sprite->setLocalZOrder(slotData->zOrder);
    kiln::Node* node = sprite;
    // The same sprite serves as the slot's image display and its mesh display, so a change between
    // them swaps no node; DBKLSprite::useQuad leads back from mesh to image.
    slot->init(slotData, armature, node, node);
    return slot;
}

// ---- Displays -----------------------------------------------------------------------------------------

KLArmatureDisplay* KLFactory::buildArmatureDisplay(const std::string& armatureName,
                                                   const std::string& dragonBonesName,
                                                   const std::string& skinName,
                                                   const std::string& textureAtlasName) const
{
    Armature* armature = buildArmature(armatureName, dragonBonesName, skinName, textureAtlasName);
    if (armature == nullptr)
        return nullptr;
    // Without this step the armature would be built but stand still, since the shared clock is
    // what advances it.
    _dragonBones->getClock()->add(armature);
    return static_cast<KLArmatureDisplay*>(armature->getProxy());
}

// Makes a new sprite at each call, or returns null when the texture is unknown or has no sprite
// frame.
kiln::Sprite* KLFactory::getTextureDisplay(const std::string& textureName,
                                           const std::string& dragonBonesName) const
{
    auto* texture = static_cast<KLTextureData*>(getTextureData(textureName, dragonBonesName));
    if (texture == nullptr || texture->getSpriteFrame() == nullptr)
        return nullptr;
    return kiln::Sprite::createWithSpriteFrame(texture->getSpriteFrame());
}

KLArmatureDisplay* KLFactory::getSoundEventManager() const
{
    return _dragonBones != nullptr ? dynamic_cast<KLArmatureDisplay*>(_dragonBones->getEventManager())
                                   : nullptr;
}

} // namespace dragonBones

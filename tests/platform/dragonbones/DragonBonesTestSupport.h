/*
 * Backs the DragonBones runtime with plain in-memory objects, so that a test can check what the
 * runtime asks of a renderer. FakeFactory builds armatures whose slots are RecordingSlot objects;
 * their hooks copy runtime state into FakeDisplay fields, and some also add a line to one log
 * shared by the whole process. FakeProxy receives the armature's events and keeps them as text.
 * The factory owns the displays and proxies while the runtime holds raw pointers to them, so it
 * has to outlive the armatures it builds.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dragonbones/dragonBones.h"

// The engine's DragonBones tests share the runtime's fixtures.
#ifndef VELMORA_DRAGONBONES_FIXTURES_DIR
#define VELMORA_DRAGONBONES_FIXTURES_DIR VELMORA_FIXTURES_DIR
#endif

namespace dragonBones::testing
{

inline std::string dragonFixture(const std::string& name)
{
    return std::string(VELMORA_DRAGONBONES_FIXTURES_DIR) + "/" + name;
}

// Binary mode keeps line breaks and NUL bytes as they are on disk. A file that can't be opened
// reads as an empty string, with no error.
inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stand-in display object: what the hooks did to it.
struct FakeDisplay
{
    explicit FakeDisplay(std::string displayName) : name(std::move(displayName)) {}

    std::string name;
    // Goes up in initDisplay and down in disposeDisplay, so 0 at the end means the two calls were
    // balanced.
    int retains = 0;
    bool shown = false;
    bool visible = true;
    int zOrder = 0;
    ColorTransform color;
    BlendMode blend = BlendMode::Normal;
    Matrix transform;
    int frames = 0;
    int meshes = 0;
};

class FakeAtlas : public TextureAtlasData
{
    DRAGONBONES_CLASS_TYPE(FakeAtlas)

public:
    TextureData* createTexture() const override;
};

class FakeTexture : public TextureData
{
    DRAGONBONES_CLASS_TYPE(FakeTexture)
};

// Defined out of the class because borrowObject needs the complete FakeTexture, which is declared
// after FakeAtlas.
inline TextureData* FakeAtlas::createTexture() const
{
    return BaseObject::borrowObject<FakeTexture>();
}

// Logs every hook the runtime runs, into the shared log.
class RecordingSlot : public Slot
{
    DRAGONBONES_CLASS_TYPE(RecordingSlot)

public:
    // One list for all slots keeps the order of hooks across slots. It lives until the process
    // ends, so lines from an earlier test stay until someone clears them.
    static std::vector<std::string>& log()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    // Falls back to the raw display while no current display is set. The cast from void* holds
    // because FakeFactory gives the runtime FakeDisplay pointers as displays.
    FakeDisplay* shown() const
    {
        return static_cast<FakeDisplay*>(_display != nullptr ? _display : _rawDisplay);
    }
    float pivotX() const { return _pivotX; }
    float pivotY() const { return _pivotY; }

protected:
    // A slot named "arm" logs "arm updateMesh", so a test can tell slots apart in the shared log.
    void record(const std::string& what) { log().push_back(getName() + " " + what); }

    void initDisplay(void* display, bool) override { ++static_cast<FakeDisplay*>(display)->retains; }
    void disposeDisplay(void* display, bool) override { --static_cast<FakeDisplay*>(display)->retains; }
    void onUpdateDisplay() override { record("onUpdateDisplay"); }
    void addDisplay() override
    {
        shown()->shown = true;
        record("addDisplay");
    }
    // The previous display is hidden before the current one is shown; if both are the same object,
    // it ends up shown.
    void replaceDisplay(void* previous) override
    {
        if (previous != nullptr)
            static_cast<FakeDisplay*>(previous)->shown = false;
        shown()->shown = true;
        record("replaceDisplay");
    }
    // Leaves no line in the log: a test sees a removal by the display's flag.
    void removeDisplay() override { shown()->shown = false; }
    void updateZOrder() override { shown()->zOrder = _zOrder; }
    // The log line carries the display index, as in "updateFrame 0", so a switch between displays
    // shows in the log.
    void updateFrame() override
    {
        ++shown()->frames;
        record("updateFrame " + std::to_string(_displayIndex));
    }
    void updateMesh() override
    {
        ++shown()->meshes;
        record("updateMesh");
    }
    void updateTransform() override { shown()->transform = globalTransformMatrix; }
    void identityTransform() override { shown()->transform = Matrix{}; }
    void updateVisible() override { shown()->visible = _parent->getVisible(); }
    void updateBlendMode() override { shown()->blend = _blendMode; }
    void updateColor() override { shown()->color = _colorTransform; }
};

// Listens for every event type when `listening`; records what reaches it.
class FakeProxy : public IArmatureProxy
{
public:
    void initProxy(Armature* armature) override { _armature = armature; }
    void clearProxy() override
    {
        _armature = nullptr;
        ++cleared;
    }
    void updateProxy() override { ++updates; }
    // Disposes the armature but not the proxy, which the factory owns. The pointer is cleared
    // afterwards, so a second call does nothing.
    void dispose(bool) override
    {
        if (_armature != nullptr)
            _armature->dispose();
        _armature = nullptr;
    }
    bool hasDBEventListener(const std::string&) const override { return listening; }
    // Keeps text and not the pointer, since the runtime pools its event objects. A named event is
    // stored as type, space, name; an unnamed one as the type alone.
    void dispatchDBEvent(const std::string& type, EventObject* value) override
    {
        heard.push_back(value->name.empty() ? type : type + " " + value->name);
    }
    void addDBEventListener(std::string_view, const std::function<void(EventObject*)>&) override {}
    void removeDBEventListener(const std::string&, const std::function<void(EventObject*)>&) override {}
    Armature* getArmature() const override { return _armature; }
    Animation* getAnimation() const override
    {
        return _armature != nullptr ? _armature->getAnimation() : nullptr;
    }

    bool listening = true;
    int cleared = 0;
    int updates = 0;
    std::vector<std::string> heard;

private:
    Armature* _armature = nullptr;
};

// Builds armatures over fake displays; keeps every display and proxy it made.
class FakeFactory : public BaseFactory
{
public:
    explicit FakeFactory(DragonBones* instance) { _dragonBones = instance; }

    using BaseFactory::buildArmature;

    // Mutable because the build hooks below are const. Holding each object by unique_ptr keeps its
    // address fixed when the vector grows.
    mutable std::vector<std::unique_ptr<FakeDisplay>> displays;
    mutable std::vector<std::unique_ptr<FakeProxy>> proxies;

protected:
    // An atlas passed in is returned as it is; null asks for a new one.
    TextureAtlasData* buildTextureAtlasData(TextureAtlasData* atlas, void*) const override
    {
        return atlas != nullptr ? atlas : BaseObject::borrowObject<FakeAtlas>();
    }
    Armature* buildArmature(const BuildArmaturePackage& package) const override
    {
        auto* armature = BaseObject::borrowObject<Armature>();
        proxies.push_back(std::make_unique<FakeProxy>());
        displays.push_back(std::make_unique<FakeDisplay>(package.armature->name));
        armature->init(package.armature, proxies.back().get(), displays.back().get(), _dragonBones);
        return armature;
    }
    // One display serves as both the raw and the mesh display, so frame and mesh counts land on
    // the same object.
    Slot* buildSlot(const BuildArmaturePackage&, SlotData* slotData, Armature* armature) const override
    {
        auto* slot = BaseObject::borrowObject<RecordingSlot>();
        displays.push_back(std::make_unique<FakeDisplay>(slotData->name));
        slot->init(slotData, armature, displays.back().get(), displays.back().get());
        return slot;
    }
};

} // namespace dragonBones::testing

#pragma once

#include <string>
#include <string_view>

#include "engine/2d/Sprite.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/QuadCommand.h"
#include "extensions/kilnstudio/armature/Datas.h"

namespace kilnstudio
{

class Armature;
class Bone;

// The sprite a bone shows: placed in armature space by its bone's matrix times its own pose, and drawn
// by the armature as one quad command of its own under the armature's model-view matrix (the top of the
// director's stack), never through the scene graph. The bone and armature are borrowed.
class Skin : public kiln::Sprite
{
public:
    // An empty skin (no frame), autoreleased.
    [[nodiscard]] static Skin* create();
    // Autoreleased; null when the frame cache has no such frame.
    [[nodiscard]] static Skin* createWithSpriteFrameName(std::string_view frameName);

    // The frame from the engine's frame cache; the name is kept either way. False without the frame.
    bool initWithSpriteFrameName(std::string_view frameName) override;
    bool initWithFile(std::string_view fileName) override;
    using kiln::Sprite::initWithFile;

    // Takes the pose relative to the bone: scales, rotation skews (degrees) and position of the sprite.
    virtual void setSkinData(const BaseData& data);
    virtual const BaseData& getSkinData() const { return _skinData; }
    virtual void setBone(Bone* bone);
    virtual Bone* getBone() const { return _bone; }
    Armature* getArmature() const { return _armature; }
    virtual const std::string& getDisplayName() const { return _displayName; }

    // The node-to-parent matrix becomes the bone's armature-space matrix times the skin's own.
    void updateSkinTransform();
    // The quad's corners in armature space (collapsed to the origin while invisible).
    void updateTransform() override;
    kiln::Mat4 getNodeToWorldTransform() const override;
    void draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags) override;

    const kiln::Mat4& getSkinTransform() const { return _skinTransform; }

protected:
    Skin() = default;

private:
    BaseData _skinData;
    Bone* _bone = nullptr;
    Armature* _armature = nullptr;
    kiln::Mat4 _skinTransform;
    std::string _displayName;
    kiln::QuadCommand _quadCommand;
};

} // namespace kilnstudio

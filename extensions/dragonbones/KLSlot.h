#pragma once

// The runtime slot that keeps one engine node (normally a DBKLSprite) in step with the slot: its frame
// or mesh, transform, visibility, blend mode and colour. updateTransform and identityTransform fill one
// process-wide matrix each: main thread only.

#include "engine/2d/Node.h"
#include "platform/dragonbones/dragonBones.h"

namespace dragonBones
{

class KLSlot : public Slot
{
    DRAGONBONES_CLASS_TYPE(KLSlot)

public:
    ~KLSlot() override;

    float getTextureScale() const { return _textureScale; }
    // The node shown now: the slot's display, or its raw display when it has none.
    kiln::Node* getRenderDisplay() const { return _renderDisplay; }

protected:
    void _onClear() override;

    void initDisplay(void* display, bool isRetain) override;
    void disposeDisplay(void* display, bool isRelease) override;
    void onUpdateDisplay() override;
    void addDisplay() override;
    void replaceDisplay(void* previousDisplay) override;
    void removeDisplay() override;
    void updateZOrder() override;
    void updateFrame() override;
    void updateMesh() override;
    void updateTransform() override;
    void identityTransform() override;
    void updateVisible() override;
    void updateBlendMode() override;
    void updateColor() override;

private:
    // The armature's node, which parents the slots' displays.
    kiln::Node* container() const;

    float _textureScale = 1.0f;
    kiln::Node* _renderDisplay = nullptr;
};

} // namespace dragonBones

#pragma once

// A component that shapes a picture at load: the owner's descendant "Mask" (the shape, an ordinary node)
// is drawn once into an offscreen texture, and the descendant "Content" is put under a clipping node that
// shows it only where that texture is opaque. The clipping node becomes the owner's last child; the mask
// leaves the tree once the frame that draws it is done. Without either node nothing changes. Main thread
// only, during the load pass.

#include "framework/Kiln/Component.h"

namespace Velmora::Kiln
{

class MaskComponent : public QethGames::Kiln::Component<MaskComponent>, public QethGames::Kiln::ILoadable
{
public:
    static constexpr float AlphaThreshold = 0.05f;

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static MaskComponent* Create();

    void OnLoad() override;

private:
    friend struct Creation;
    MaskComponent() = default;
};

} // namespace Velmora::Kiln

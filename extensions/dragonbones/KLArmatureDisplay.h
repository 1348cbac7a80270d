#pragma once

// The scene-graph node that stands for a DragonBones armature: the armature's proxy towards the runtime,
// the parent of its slots' sprites and the carrier of its events.
//
// Events: the node's own event dispatcher is private and stays disabled (the engine's dispatchers start
// disabled; only the director's is switched on). So hasDBEventListener answers false for every type, the
// runtime builds no events for the armature, and a listener added with addDBEventListener is never
// called; removeDBEventListener removes every listener of the type. The node's own touch and custom
// listeners go to that private dispatcher as well. Main thread only.

#include <string>

#include "engine/2d/Node.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/RefPtr.h"
#include "platform/dragonbones/dragonBones.h"

namespace dragonBones
{

class KLArmatureDisplay : public kiln::Node, public IArmatureProxy
{
public:
    // Autoreleased; null when the node's init fails.
    [[nodiscard]] static KLArmatureDisplay* create();

    // ---- The proxy --------------------------------------------------------------------------------------
    void initProxy(Armature* armature) override;
    // The director's dispatcher back, the armature forgotten, the private dispatcher and then the
    // factory's reference to this node released (the node may be gone on return).
    void clearProxy() override;
    void updateProxy() override {}
    // Asks the armature to dispose (the runtime returns it to its pool at the next clock tick).
    void dispose(bool disposeProxy) override;
    bool hasDBEventListener(const std::string& type) const override;
    void dispatchDBEvent(const std::string& type, EventObject* value) override;
    void addDBEventListener(std::string_view type,
                            const std::function<void(EventObject*)>& listener) override;
    void removeDBEventListener(const std::string& type,
                               const std::function<void(EventObject*)>& listener) override;
    Armature* getArmature() const override { return _armature; }
    Animation* getAnimation() const override;

    // The union of the bounding boxes of the slots' shown displays (a mesh's polygon), in the parent's
    // coordinates.
    kiln::Rect getBoundingBox() const override;

protected:
    KLArmatureDisplay() = default;
    ~KLArmatureDisplay() override;

private:
    Armature* _armature = nullptr;
    kiln::RefPtr<kiln::EventDispatcher> _dispatcher;
};

} // namespace dragonBones

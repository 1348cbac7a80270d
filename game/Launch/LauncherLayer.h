#pragma once

#include <functional>

#include "engine/2d/Node.h"

namespace kiln
{
class TextureCache;
}

namespace Velmora::Launch
{

// The first screen: the background gradient, the logo in the middle and a spinning loader below it,
// shown while the sprite sheets every later screen needs load in the background. When the last load has
// ended (a failed one counts) the completion runs once.
class LauncherLayer : public kiln::Node
{
public:
    // The layer at the size, its loads started on the director's texture cache (or on the one given);
    // autoreleased, null when initialisation fails. A missing logo or loader picture is logged and left
    // out.
    [[nodiscard]] static LauncherLayer* create(const kiln::Vec2& size, kiln::TextureCache* cache = nullptr);

    // Runs once, when the last load ends, if it is set by then. Loads that end within create (a texture
    // already cached, a file that is missing) are taken as ending a frame after the layer starts running,
    // so that a completion set right after create still runs.
    void SetCompletion(std::function<void()> completion) { completion_ = std::move(completion); }

    // Loads requested and not yet ended.
    int GetPendingLoads() const { return pending_; }

    // The key of that later check on the layer's scheduler.
    static constexpr const char* kFinishKey = "LauncherLayerFinish";

protected:
    LauncherLayer() = default;

private:
    void Build(const kiln::Vec2& size, kiln::TextureCache* cache);
    void OnLoadEnded();
    void Finish();

    std::function<void()> completion_;
    int pending_ = 0;
    bool building_ = false;
    bool finished_ = false;
};

} // namespace Velmora::Launch

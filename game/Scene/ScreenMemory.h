#pragma once

// Lets go of what a screen left behind once a change of screen has finished: the glyph atlases, sprite
// frames and textures that nothing but the engine's caches holds any more, then the free pages the
// allocator keeps.
// Only the top of the stack has a node, so what is still held is what the screen on top, the dialogs
// and the application's own nodes show. The release runs in the director's next update, when the node
// of the screen left is gone. Main thread only.

#include <memory>

#include "game/Base/HandlerRegistration.h"
#include "game/Scene/Stack.h"

namespace Velmora::Scene
{

class ScreenMemory : public ITransferHandler
{
public:
    explicit ScreenMemory(std::shared_ptr<Stack> stack);
    ScreenMemory(const ScreenMemory&) = delete;
    ScreenMemory& operator=(const ScreenMemory&) = delete;

    // A change to another screen trims the heap before the new screen is built.
    void OnTransferStarted(const std::shared_ptr<Scene>& previousTop,
                           const std::shared_ptr<Scene>& newTop) override;
    // A change that left a screen asks for a release (one for any number of changes in a frame).
    void OnTransferFinished(const std::shared_ptr<Scene>& previousTop,
                            const std::shared_ptr<Scene>& newTop) override;

    // Removes the unused glyph atlases and sprite frames, then the unused textures, then trims the
    // allocator's heap.
    static void Release();

private:
    // True while a release is queued; shared with the queued call, which may outlive this object.
    std::shared_ptr<bool> queued_ = std::make_shared<bool>(false);
    HandlerRegistration<Stack, ITransferHandler> registration_;
};

} // namespace Velmora::Scene

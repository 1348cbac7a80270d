#pragma once

// Lets go of what a screen left behind once a change of screen has finished: the glyph atlases, sprite
// frames and textures that nothing but the engine's caches holds any more, then the free pages the
// allocator keeps.
// Only the top of the stack has a node, so what is still held is what the screen on top, the dialogs
// and the application's own nodes show. The release runs in the director's next update, when the node
// of the screen left is gone; its textures go just before the next frame drawn. The graphics device gives
// a deleted texture's storage back only as it draws again, so a texture loaded anew while no frame is
// drawn (screens passed through in a few updates, a new life) would be a second copy beside the first;
// waiting, the load finds the cached one. Main thread only.

#include <memory>

#include "base/HandlerRegistration.h"
#include "game/Scene/Stack.h"

namespace kiln
{
class EventDispatcher;
class EventListenerCustom;
} // namespace kiln

namespace Velmora::Scene
{

class ScreenMemory : public ITransferHandler
{
public:
    explicit ScreenMemory(std::shared_ptr<Stack> stack);
    ~ScreenMemory() override;
    ScreenMemory(const ScreenMemory&) = delete;
    ScreenMemory& operator=(const ScreenMemory&) = delete;

    // A change to another screen trims the heap before the new screen is built.
    void OnTransferStarted(const std::shared_ptr<Scene>& previousTop,
                           const std::shared_ptr<Scene>& newTop) override;
    // A change that left a screen asks for a release (one for any number of changes in a frame).
    void OnTransferFinished(const std::shared_ptr<Scene>& previousTop,
                            const std::shared_ptr<Scene>& newTop) override;

    // ReleaseFrames, then ReleaseTextures, at once.
    static void Release();
    // Removes the unused glyph atlases and sprite frames, then trims the allocator's heap.
    static void ReleaseFrames();
    // Removes the unused textures, then trims the allocator's heap.
    static void ReleaseTextures();
    // ReleaseTextures just before the next frame drawn; at once while no screen memory is alive.
    static void ReleaseTexturesBeforeTheNextDraw();
    // Holds every cached texture until just before the next frame drawn, then lets go of those nothing
    // else holds: what a purge of the caches lets go meanwhile stays for what loads it again. Nothing
    // while no screen memory is alive.
    static void KeepTexturesUntilTheNextDraw();

private:
    // True while a release is queued; shared with the queued call, which may outlive this object.
    std::shared_ptr<bool> queued_ = std::make_shared<bool>(false);
    kiln::EventDispatcher* dispatcher_ = nullptr;     // the director's, when this was made
    kiln::EventListenerCustom* beforeDraw_ = nullptr; // owned by the dispatcher
    HandlerRegistration<Stack, ITransferHandler> registration_;
};

} // namespace Velmora::Scene

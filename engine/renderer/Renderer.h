#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

class GLView;


// Queues the render commands of a frame and draws them. Only the frame bracket, the clear command and
// the frame counters exist so far; draw commands come with the rendering layer.
class Renderer
{
public:
    struct ClearCommand
    {
        backend::TargetBufferFlags flags = backend::TargetBufferFlags::NONE;
        Color4F color;
        float depth = 1.0f;
        unsigned int stencil = 0;
        float globalOrder = 0.0f;
    };

    // In target pixels, origin at the bottom left.
    struct ScissorRect
    {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    Renderer() = default;

    // Picks up the device for the attached view; calling it again changes nothing.
    void init();
    bool isInitialized() const { return _initialized; }

    void beginFrame();
    void endFrame();
    bool isFrameOpen() const { return _frameOpen; }
    unsigned int getFramesEnded() const { return _framesEnded; }

    void clear(backend::TargetBufferFlags flags, const Color4F& color, float depth, unsigned int stencil,
               float globalOrder);
    // Draws every queued command of the frame and empties the queue.
    void render();
    const std::vector<ClearCommand>& getQueuedClears() const { return _queuedClears; }
    const std::vector<ClearCommand>& getLastRenderedClears() const { return _lastRenderedClears; }

    void setDepthTest(bool enabled) { _depthTest = enabled; }
    bool getDepthTest() const { return _depthTest; }
    void setDepthCompareFunction(backend::CompareFunction function) { _depthCompare = function; }
    backend::CompareFunction getDepthCompareFunction() const { return _depthCompare; }

    void setScissorTest(bool enabled) { _scissorTest = enabled; }
    bool getScissorTest() const { return _scissorTest; }
    void setScissorRect(float x, float y, float width, float height) { _scissorRect = {x, y, width, height}; }
    const ScissorRect& getScissorRect() const { return _scissorRect; }

    // Frame counters: draw calls (batches) and vertices drawn.
    void addDrawnBatches(unsigned int number) { _drawnBatches += number; }
    void addDrawnVertices(unsigned int number) { _drawnVertices += number; }
    unsigned int getDrawnBatches() const { return _drawnBatches; }
    unsigned int getDrawnVertices() const { return _drawnVertices; }
    void clearDrawStats()
    {
        _drawnBatches = 0;
        _drawnVertices = 0;
    }

private:
    bool _initialized = false;
    bool _frameOpen = false;
    unsigned int _framesEnded = 0;
    std::vector<ClearCommand> _queuedClears;
    std::vector<ClearCommand> _lastRenderedClears;
    bool _depthTest = true;
    backend::CompareFunction _depthCompare = backend::CompareFunction::LESS;
    bool _scissorTest = false;
    ScissorRect _scissorRect;
    unsigned int _drawnBatches = 0;
    unsigned int _drawnVertices = 0;
};

} // namespace kiln

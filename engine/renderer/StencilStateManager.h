#pragma once

#include "engine/base/RefPtr.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

// Stencil clipping for one clipping node. Each nested level owns one stencil bit: a full-screen quad
// clears it, the clipping shape sets it, the content draws where this and every enclosing bit are set,
// and the stencil and depth-write state of before is put back. Everything runs inside the renderer's
// command stream on the director's renderer. Levels beyond the stencil buffer's bits are refused (logged):
// their content is then drawn unclipped by the enclosing levels only. Main thread only.
class StencilStateManager
{
public:
    // Stencil bits of the depth-stencil attachment (D32FS8).
    static constexpr int kStencilBits = 8;

    StencilStateManager();
    StencilStateManager(const StencilStateManager&) = delete;
    StencilStateManager& operator=(const StencilStateManager&) = delete;

    void setAlphaThreshold(float alphaThreshold) { _alphaThreshold = alphaThreshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    // Inverted: the content draws outside the shape.
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    // Queues the full-screen quad that opens the level.
    void beginStencilDraw(float globalOrder);
    // Run (from callback commands) after the shape and after the content.
    void onAfterDrawShape();
    void onAfterDrawContent();

    // The level being drawn: -1 outside clipping.
    static int getCurrentLayer();

private:
    void onBeforeDrawQuad();
    void onAfterDrawQuad();
    // The stencil state saved when the level began.
    void restoreStencil();

    float _alphaThreshold = 1.0f;
    bool _inverted = false;

    bool _refused = false; // this level had no stencil bit left
    bool _currentStencilEnabled = false;
    unsigned int _currentStencilWriteMask = ~0u;
    backend::CompareFunction _currentStencilFunc = backend::CompareFunction::ALWAYS;
    unsigned int _currentStencilRef = 0;
    unsigned int _currentStencilReadMask = ~0u;
    backend::StencilOperation _currentStencilFail = backend::StencilOperation::KEEP;
    backend::StencilOperation _currentStencilPassDepthFail = backend::StencilOperation::KEEP;
    backend::StencilOperation _currentStencilPassDepthPass = backend::StencilOperation::KEEP;
    bool _currentDepthWriteMask = true;

    unsigned int _layerAndBelowMask = 0;
    unsigned int _layerMask = 0;

    CustomCommand _customCommand;
    backend::UniformLocation _mvpMatrixLocation;
    backend::UniformLocation _colorUniformLocation;
    RefPtr<backend::ProgramState> _programState;
};

} // namespace kiln

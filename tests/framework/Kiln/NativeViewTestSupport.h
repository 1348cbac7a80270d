#pragma once

#include "engine/platform/GLView.h"

namespace QethGames::Kiln::testing
{

// A headless view whose native engine view exists, as on the device: the keyboard type reaches it.
class NativeGLView : public kiln::GLView
{
public:
    void* getEAGLView() const override { return const_cast<int*>(&native_); }

private:
    int native_ = 0;
};

} // namespace QethGames::Kiln::testing

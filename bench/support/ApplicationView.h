#pragma once

// The director's view sized as the application delegate sizes it: the frame in pixels, a fixed design
// width of 1620 scaled by the aspect ratio and at least 828, and the "3x" art with content scale 1.5 on a
// frame wider than that, "2x" otherwise, both found in the bundle folder.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"

namespace velmora::bench
{

// Returns whether the "3x" art is used.
inline bool useApplicationView(kiln::Director* director, float width, float height, const std::string& bundle)
{
    auto view = kiln::RefPtr<kiln::GLView>::adopt(new kiln::GLView());
    view->setFrameSize(width, height);
    const float design = std::max(std::round(width / height * 1620.0f), 828.0f);
    view->setDesignResolutionSize(design, 1.0f, static_cast<int>(kiln::ResolutionPolicy::FIXED_WIDTH));
    director->setGLView(view.get());
    const bool large = width / design > 1.0f;
    if (large)
        director->setContentScaleFactor(1.5f);
    director->setProjection(kiln::Director::Projection::_2D);
    kiln::FileUtils::getInstance()->setSearchPaths({bundle, bundle + (large ? "/3x" : "/2x")});
    return large;
}

} // namespace velmora::bench

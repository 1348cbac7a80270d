#pragma once

#include <string>

// The design resolution and resource folder the application chooses for its view's frame (pixels): a
// fixed design width of 1620 points scaled by the frame's aspect ratio and at least 828, and the "3x"
// folder with content scale 1.5 when the frame is wider than that, "2x" otherwise.
struct LaunchGeometry
{
    float designWidth = 828.f;
    // The content scale factor to set; 0 leaves the director's as it is.
    float contentScale = 0.f;
    std::string folder = "2x";
};

// The phone's surface, which stands for a frame whose width or height is not positive (or not a number).
inline constexpr float kDefaultFrameWidth = 1242.f;
inline constexpr float kDefaultFrameHeight = 2688.f;

LaunchGeometry ComputeLaunchGeometry(float frameWidth, float frameHeight);

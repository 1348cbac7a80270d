#pragma once

#include <array>
#include <string>

namespace platform::metal
{

// Feature numbers of the graphics device's feature query.
enum class Feature : int
{
    ETC1 = 0,
    ETC2 = 1,
    S3TC = 2,
    ATITC = 3,
    PVRTC = 4,
    IMAGE_BGRA8888 = 5,
    DISCARD_FRAMEBUFFER = 6,
    PACKED_DEPTH_STENCIL = 7,
    VAO = 8,
    MAPBUFFER = 9,
    DEPTH24 = 10,
    ASTC = 11,
};
inline constexpr int FEATURE_COUNT = 12;

// What the graphics device reports about itself. The defaults are those of a GPU-family-3 device whose
// texture formats are those Mesa samples (no PVRTC, no ATITC); tests set each answer on its own.
struct DeviceAnswers
{
    std::string vendor;
    std::string renderer = "Linux stand-in GPU";
    std::string version = "iOS_GPUFamily3_v1";
    int featureSet = 4; // the number of `version`: the device supports this feature set and those below
    int maxTextureSize = 16384;
    int maxVertexAttributes = 31;
    int maxTextureUnits = 31;
    int maxSamplesAllowed = 16;
    std::array<bool, FEATURE_COUNT> features = {
        true,  // ETC1
        true,  // ETC2
        false, // S3TC
        false, // ATITC
        false, // PVRTC
        true,  // BGRA8888 images
        false, // framebuffer discard
        false, // packed depth-stencil
        false, // vertex array objects
        false, // buffer mapping
        false, // 24-bit depth
        true,  // ASTC
    };
};

// The process-wide answers (main thread).
DeviceAnswers& deviceAnswers();
void resetDeviceAnswers();
void setFeature(Feature feature, bool supported);
// False for a number outside the query's range.
bool supportsFeature(int feature);

} // namespace platform::metal

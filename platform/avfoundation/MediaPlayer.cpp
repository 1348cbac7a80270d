#include "platform/avfoundation/MediaPlayer.h"

// The media records are header-only; this unit anchors the layer's target.
namespace platform::avfoundation
{
static_assert(fourCC("avc1") == 0x61766331);
} // namespace platform::avfoundation

#include "platform/metal/LayerLog.h"
#include "platform/metal/Metal.h"

namespace platform::metal
{

std::shared_ptr<Device> createOpenGLDevice(const std::shared_ptr<Window>& window)
{
    (void)window;
    layerLog("METAL: the OpenGL device is not available");
    return nullptr;
}

} // namespace platform::metal

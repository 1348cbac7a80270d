// Feeds arbitrary text to the JSON layout loader: parsing, the typed reads, the creators and the attach
// rules, on a headless director. A text either builds a tree or gives null.
#include <cstdint>
#include <string_view>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "extensions/kilnstudio/StudioLoader.h"

namespace
{
void startDirector()
{
    static const bool started = [] {
        kiln::Director* director = kiln::Director::getInstance();
        auto view = kiln::RefPtr<kiln::GLView>::adopt(new kiln::GLView());
        view->setFrameSize(960.f, 640.f);
        view->setDesignResolutionSize(960.f, 640.f, static_cast<int>(kiln::ResolutionPolicy::STRETCH));
        director->setGLView(view.get());
        return true;
    }();
    (void)started;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    startDirector();
    kiln::ScopedLogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        kiln::RefPtr<kiln::Node> root(kiln::StudioLoader::getInstance()->buildFromJsonText(text));
        if (root != nullptr)
            root->visit();
    }
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}

// Builds the timeline action of arbitrary bytes as a ".ksb" document: a document that fails verification
// gives null, one that passes builds whatever its tables say, and a copy of it plays a few frames.
#include "extensions/kilnstudio/timeline/TimelineCache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ScopedLogCapture quiet;
    kiln::Data bytes;
    if (size != 0)
    {
        bytes.resize(static_cast<long long>(size));
        std::memcpy(bytes.getBytes(), data, size);
    }
    auto* cache = kilnstudio::timeline::TimelineCache::getInstance();
    if (kilnstudio::timeline::ActionTimeline* action = cache->buildAction(bytes))
    {
        kilnstudio::timeline::ActionTimeline* copy = action->clone();
        copy->playFrom(0, true);
        for (int i = 0; i < 8; ++i)
            copy->step(7.0f / 60.0f);
    }
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}

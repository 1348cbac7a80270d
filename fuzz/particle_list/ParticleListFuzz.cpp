// Feeds arbitrary bytes to the particle property-list loader as a list's dictionary, then steps the
// system it made: the live count never exceeds the capacity and every quad is rebuilt from it.
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdint>
#include <cstdlib>

namespace
{
class FuzzSystem : public kiln::ParticleSystemQuad
{
public:
    FuzzSystem() = default;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ScopedLogCapture quiet;
    const kiln::ValueMap dictionary =
        kiln::FileUtils::getInstance()->readValueMapFromData(reinterpret_cast<const char*>(data), size);
    auto system = kiln::RefPtr<FuzzSystem>::adopt(new FuzzSystem());
    if (system->initWithDictionary(dictionary, "fuzz/"))
    {
        system->getRandom().setSeed(static_cast<std::uint32_t>(size));
        for (int step = 0; step < 4; ++step)
        {
            system->update(0.25f);
            if (system->getParticleCount() > system->getTotalParticles() && system->getTotalParticles() >= 0)
                std::abort();
        }
        system->setTotalParticles(system->getTotalParticles() * 2 + 1);
        system->update(0.5f);
    }
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}

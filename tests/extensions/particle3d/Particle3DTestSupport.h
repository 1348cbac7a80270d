#pragma once

// Shared by the 3D particle tests: a director over the recording device with the resource root in a
// fresh folder, scripts written into it and loaded, a random source that gives the values a test asks
// for, and synthetic particle records.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "extensions/particle3d/PUParticle3D.h"
#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln::testing
{

// Gives the queued values (each stream its own queue), then a fixed value.
class ScriptedRandomSource : public PURandomSource
{
public:
    explicit ScriptedRandomSource(float fallback = 0.5f) : _fallback(fallback) {}

    void queueUniform(std::initializer_list<float> values) { _uniform.insert(_uniform.end(), values); }
    void queueNext32(std::initializer_list<std::uint32_t> values) { _next32.insert(_next32.end(), values); }

    float uniform() override
    {
        ++uniformDraws;
        if (_uniform.empty())
            return _fallback;
        const float value = _uniform.front();
        _uniform.pop_front();
        return value;
    }
    std::uint32_t next32() override
    {
        ++engineDraws;
        if (_next32.empty())
            return static_cast<std::uint32_t>(_fallback * 4294967296.0);
        const std::uint32_t value = _next32.front();
        _next32.pop_front();
        return value;
    }

    int uniformDraws = 0;
    int engineDraws = 0;

private:
    float _fallback;
    std::deque<float> _uniform;
    std::deque<std::uint32_t> _next32;
};

// Installs a random source for the scope.
class RandomSourceScope
{
public:
    explicit RandomSourceScope(PURandomSource* source) : _previous(PURandom::setSource(source)) {}
    ~RandomSourceScope() { PURandom::setSource(_previous); }
    RandomSourceScope(const RandomSourceScope&) = delete;
    RandomSourceScope& operator=(const RandomSourceScope&) = delete;

private:
    PURandomSource* _previous;
};

class Particle3DTest : public RecordingDeviceTest
{
protected:
    Particle3DTest() : RecordingDeviceTest(64) {}

    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        platform::filesystem::setResourceRoot(folder.path());
        FileUtils::destroyInstance();
    }
    void TearDown() override
    {
        systems.clear();
        RecordingDeviceTest::TearDown();
        FileUtils::destroyInstance();
    }

    // Writes the script below the folder and loads it into a new system (held by the test).
    PUParticleSystem3D* load(const std::string& name, const std::string& text)
    {
        folder.write(name, text);
        RefPtr<PUParticleSystem3D> system(PUParticleSystem3D::create());
        EXPECT_TRUE(system->initWithFilePath(folder / name)) << name;
        systems.push_back(system);
        return system.get();
    }

    // The first technique of a system.
    static PUParticleSystem3D* technique(PUParticleSystem3D* system, std::size_t index = 0)
    {
        std::size_t seen = 0;
        for (Node* child : system->getChildren())
            if (auto* found = dynamic_cast<PUParticleSystem3D*>(child))
                if (seen++ == index)
                    return found;
        return nullptr;
    }

    // One frame as the scheduler runs it: the system, then each of its techniques.
    static void advance(PUParticleSystem3D* system, float seconds)
    {
        system->update(seconds);
        for (Node* child : system->getChildren())
            if (auto* found = dynamic_cast<PUParticleSystem3D*>(child))
                found->update(seconds);
    }

    TempFolder folder;
    std::vector<RefPtr<PUParticleSystem3D>> systems;
    ScriptedRandomSource random;
    RandomSourceScope randomScope{&random};
};

// A particle record of its own, alive for `life` seconds of which `age` have passed.
inline std::unique_ptr<PUParticle3D> makeParticle(const Vec3& position = Vec3(), float life = 10.0f,
                                                  float age = 0.0f)
{
    auto particle = std::make_unique<PUParticle3D>();
    particle->position = position;
    particle->totalTimeToLive = life;
    particle->timeToLive = life - age;
    particle->timeFraction = life > 0.0f ? age / life : 0.0f;
    return particle;
}

} // namespace kiln::testing

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/armature/DataReaderHelper.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace kilnstudio::testing
{

inline std::string armatureFixture(const std::string& name)
{
    return std::string(VELMORA_FIXTURES_DIR) + "/" + name;
}

// Forgets every file the test loaded and every record, so that the process-wide manager and reader start
// the next test empty.
class ArmatureFiles
{
public:
    ~ArmatureFiles() { unloadAll(); }

    std::string load(const std::string& path)
    {
        _loaded.push_back(path);
        ArmatureDataManager::getInstance()->loadArmatureFile(path);
        return path;
    }
    // Remembers a path loaded some other way (a decoder call, a node reader).
    void track(const std::string& path) { _loaded.push_back(path); }
    void unloadAll()
    {
        for (const std::string& path : _loaded)
            ArmatureDataManager::getInstance()->unloadArmatureFile(path);
        _loaded.clear();
        (void)ArmatureDataManager::getInstance()->init();
    }

private:
    std::vector<std::string> _loaded;
};

// Armatures on the recording device (textures, no pixels) with a 64-point view.
class ArmatureNodeTest : public kiln::testing::RecordingDeviceTest
{
protected:
    ArmatureNodeTest() : RecordingDeviceTest(64) {}
    void TearDown() override
    {
        files.unloadAll();
        RecordingDeviceTest::TearDown();
    }

    // Steps the node's update in frames of 1/60 s.
    static void advance(kiln::Node* node, int frames)
    {
        for (int i = 0; i < frames; ++i)
            node->update(1.0f / 60.0f);
    }

    ArmatureFiles files;
};

} // namespace kilnstudio::testing

#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <string_view>

namespace kiln
{

// The engine version text.
const char* kilnVersion();

// Process-wide dictionary of named engine settings and of the graphics device's capabilities.
class Configuration : public Ref
{
public:
    static Configuration* getInstance();
    static void destroyInstance();

    // Stores the four engine keys.
    bool init();
    // Fills the device keys and the cached capability flags from the graphics device.
    void gatherGPUInfo();

    // The stored value, or the caller's default object itself when the key is absent. Keep the default
    // alive while the returned reference is used.
    const Value& getValue(std::string_view key, const Value& defaultValue) const;
    std::string getInfo() const;

    bool supportsNPOT() const { return _supportsNPOT; }
    bool supportsPVRTC() const { return _supportsPVRTC; }
    bool supportsETC1() const { return _supportsETC1; }
    bool supportsETC2() const { return _supportsETC2; }
    bool supportsS3TC() const { return _supportsS3TC; }
    bool supportsATITC() const { return _supportsATITC; }
    bool supportsASTC() const { return _supportsASTC; }
    bool supportsBGRA8888() const { return _supportsBGRA8888; }

    int getMaxSupportDirLightInShader() const { return _maxDirLightInShader; }
    int getMaxSupportPointLightInShader() const { return _maxPointLightInShader; }
    int getMaxSupportSpotLightInShader() const { return _maxSpotLightInShader; }
    int getAnimate3DQuality() const { return _animate3DQuality; }
    // Asked from the device every time.
    int getMaxTextureSize() const;

    ~Configuration() override;

private:
    Configuration();

    ValueMap _valueDict;
    bool _supportsNPOT = false;
    bool _supportsPVRTC = false;
    bool _supportsETC1 = false;
    bool _supportsETC2 = false;
    bool _supportsS3TC = false;
    bool _supportsATITC = false;
    bool _supportsASTC = false;
    bool _supportsBGRA8888 = false;
    int _maxDirLightInShader = 1;
    int _maxPointLightInShader = 1;
    int _maxSpotLightInShader = 1;
    int _animate3DQuality = 1;
};

} // namespace kiln

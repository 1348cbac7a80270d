#pragma once

namespace kiln
{

// Process-wide cache singleton, created on first use.
class SpriteFrameCache
{
public:
    static SpriteFrameCache* getInstance()
    {
        if (s_instance == nullptr)
        {
            s_instance = new SpriteFrameCache();
        }
        return s_instance;
    }
    // Releases the singleton and clears its pointer; nothing when absent.
    static void destroyInstance()
    {
        delete s_instance;
        s_instance = nullptr;
    }
    static bool hasInstance() { return s_instance != nullptr; }

    // Releases and forgets sprite frames nothing else references (none are cached yet).
    void removeUnusedSpriteFrames() { ++_unusedPurges; }
    unsigned int getUnusedPurgeCount() const { return _unusedPurges; }

private:
    unsigned int _unusedPurges = 0;
    inline static SpriteFrameCache* s_instance = nullptr;
};

} // namespace kiln

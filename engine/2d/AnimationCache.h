#pragma once

namespace kiln
{

// Process-wide cache singleton, created on first use.
class AnimationCache
{
public:
    static AnimationCache* getInstance()
    {
        if (s_instance == nullptr)
        {
            s_instance = new AnimationCache();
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

private:
    inline static AnimationCache* s_instance = nullptr;
};

} // namespace kiln

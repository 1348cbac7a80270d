#pragma once

namespace kiln::backend
{

// The shader-program manager singleton.
class ProgramManager
{
public:
    static ProgramManager* getInstance()
    {
        if (s_instance == nullptr)
        {
            s_instance = new ProgramManager();
        }
        return s_instance;
    }
    // Releases the singleton and clears its pointer.
    static void destroyInstance()
    {
        delete s_instance;
        s_instance = nullptr;
    }
    static bool hasInstance() { return s_instance != nullptr; }

private:
    inline static ProgramManager* s_instance = nullptr;
};

} // namespace kiln::backend

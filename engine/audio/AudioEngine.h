#pragma once

namespace kiln
{

// The audio engine's process-wide state. Playback comes with the audio layer; `end` tears down what
// `lazyInit` made.
class AudioEngine
{
public:
    static bool lazyInit()
    {
        s_initialized = true;
        return true;
    }
    // Stops everything and frees the engine; nothing when it was never started.
    static void end() { s_initialized = false; }
    static bool isInitialized() { return s_initialized; }

private:
    inline static bool s_initialized = false;
};

} // namespace kiln

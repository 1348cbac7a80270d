/*
 * Hands out the table of OpenAL function pointers in force: the installed one or, while none is
 * installed, the library's own.
 */
#include "platform/openal/OpenAL.h"

#include <atomic>

namespace platform::openal
{

namespace
{
std::atomic<const Functions*> g_current{nullptr};
} // namespace

const Functions& libraryFunctions()
{
    // Filled by position, so the order must match the members of Functions; entries of the same
    // signature would swap without a compile error.
    static const Functions functions{
        ::alcOpenDevice,
        ::alcCloseDevice,
        ::alcCreateContext,
        ::alcDestroyContext,
        ::alcMakeContextCurrent,
        ::alcGetCurrentContext,
        ::alcGetProcAddress,
        ::alGetError,
        ::alGetString,
        ::alGenSources,
        ::alDeleteSources,
        ::alSourcePlay,
        ::alSourcePause,
        ::alSourceStop,
        ::alSourcef,
        ::alGetSourcef,
        ::alSourcei,
        ::alGetSourcei,
        ::alSourceQueueBuffers,
        ::alSourceUnqueueBuffers,
        ::alGenBuffers,
        ::alDeleteBuffers,
        ::alIsBuffer,
        ::alBufferData,
    };
    return functions;
}

const Functions& al()
{
    const Functions* current = g_current.load(std::memory_order_acquire);
    return current != nullptr ? *current : libraryFunctions();
}

void setFunctions(const Functions* functions)
{
    // Pairs with the acquire load in al(): a thread that sees the pointer also sees the table
    // contents written before it.
    g_current.store(functions, std::memory_order_release);
}

} // namespace platform::openal

#pragma once

#include <AL/al.h>
#include <AL/alc.h>

// The OpenAL entry points the audio engine calls, gathered in one table. It starts as the library's own
// (OpenAL Soft); a test may install a table of its own to record the calls or inject errors. Any thread
// may call through the table; installing one is for a test to do while no sound plays.
namespace platform::openal
{

// The buffers-processed notification of the platform extension "alSourceAddNotification".
inline constexpr ALuint AL_BUFFERS_PROCESSED_NOTIFICATION = 4118;
using SourceNotificationProc = void (*)(ALuint source, ALuint notification, void* userData);
using SourceAddNotificationProc = ALenum (*)(ALuint source, ALuint notification,
                                             SourceNotificationProc callback, void* userData);

struct Functions
{
    ALCdevice* (*alcOpenDevice)(const ALCchar* name);
    ALCboolean (*alcCloseDevice)(ALCdevice* device);
    ALCcontext* (*alcCreateContext)(ALCdevice* device, const ALCint* attributes);
    void (*alcDestroyContext)(ALCcontext* context);
    ALCboolean (*alcMakeContextCurrent)(ALCcontext* context);
    ALCcontext* (*alcGetCurrentContext)();
    void* (*alcGetProcAddress)(ALCdevice* device, const ALCchar* name);

    ALenum (*alGetError)();
    const ALchar* (*alGetString)(ALenum parameter);

    void (*alGenSources)(ALsizei count, ALuint* sources);
    void (*alDeleteSources)(ALsizei count, const ALuint* sources);
    void (*alSourcePlay)(ALuint source);
    void (*alSourcePause)(ALuint source);
    void (*alSourceStop)(ALuint source);
    void (*alSourcef)(ALuint source, ALenum parameter, ALfloat value);
    void (*alGetSourcef)(ALuint source, ALenum parameter, ALfloat* value);
    void (*alSourcei)(ALuint source, ALenum parameter, ALint value);
    void (*alGetSourcei)(ALuint source, ALenum parameter, ALint* value);
    void (*alSourceQueueBuffers)(ALuint source, ALsizei count, const ALuint* buffers);
    void (*alSourceUnqueueBuffers)(ALuint source, ALsizei count, ALuint* buffers);

    void (*alGenBuffers)(ALsizei count, ALuint* buffers);
    void (*alDeleteBuffers)(ALsizei count, const ALuint* buffers);
    ALboolean (*alIsBuffer)(ALuint buffer);
    void (*alBufferData)(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency);
};

// OpenAL Soft's own functions.
const Functions& libraryFunctions();

// The table in force.
const Functions& al();

// Installs a table (it must outlive its use); null restores the library's.
void setFunctions(const Functions* functions);

} // namespace platform::openal

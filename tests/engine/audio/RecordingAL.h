#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/openal/OpenAL.h"

namespace kiln::testing
{

// An OpenAL table that records every call (name and salient arguments, as "alSourcei AL_BUFFER 0") and
// passes it on to OpenAL Soft, unless a failure was injected for it: then the call is skipped and the
// next alGetError on the same thread reports the injected error. Installed while it lives; one at a time.
class RecordingAL
{
public:
    struct BufferData
    {
        ALuint buffer = 0;
        ALenum format = 0;
        ALsizei size = 0;
        ALsizei frequency = 0;
        std::vector<std::int16_t> firstFrame; // the first two samples, when there are
    };

    RecordingAL();
    ~RecordingAL();
    RecordingAL(const RecordingAL&) = delete;
    RecordingAL& operator=(const RecordingAL&) = delete;

    std::vector<std::string> calls() const;
    // The calls whose text starts with the prefix, in order.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    std::vector<BufferData> bufferData() const;
    void clear();

    // The next call named so is skipped; the next alGetError on that thread gives the error.
    void failNext(const std::string& name, ALenum error);
    // alcOpenDevice answers null.
    void refuseDevice() { _refuseDevice = true; }
    // alcGetProcAddress offers "alSourceAddNotification"; the callbacks it registers are kept.
    void offerNotification() { _offerNotification = true; }
    std::vector<ALuint> notifiedSources() const;
    // Calls the registered buffers-processed callback for a source.
    void notify(ALuint source, ALuint notification);

    // Used by the table's functions.
    static RecordingAL& current();
    void record(std::string call);
    bool intercept(const char* name);
    void recordBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency);
    bool refusesDevice() const { return _refuseDevice; }
    bool offersNotification() const { return _offerNotification; }
    void registerNotification(ALuint source, platform::openal::SourceNotificationProc callback);

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
    std::vector<BufferData> _bufferData;
    struct Failure
    {
        std::string name;
        ALenum error;
    };
    std::vector<Failure> _failures;
    bool _refuseDevice = false;
    bool _offerNotification = false;
    std::vector<std::pair<ALuint, platform::openal::SourceNotificationProc>> _notifications;
};

// The text of an AL enumeration the recorder writes ("AL_GAIN"), else its number.
std::string alName(ALenum value);

} // namespace kiln::testing

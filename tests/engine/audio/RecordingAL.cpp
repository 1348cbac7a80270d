/*
 * Stands between the audio engine and the OpenAL library with a table of functions that note each
 * call as text and then pass it on. Tests can make a chosen call fail, refuse the device, or offer
 * a source notification extension that they fire themselves. The table entries are plain
 * functions, so they find the recorder through one static pointer, which the constructor sets and
 * the destructor clears. Streaming threads may call in while a test reads, so the recorded lists
 * are guarded by a mutex. An injected error travels separately, from the intercepted call to the
 * next alGetError on the same thread.
 */
#include "tests/engine/audio/RecordingAL.h"

#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace kiln::testing
{

namespace
{
// The recorder the table reports to, null while none is installed. It is not owned.
RecordingAL* s_current = nullptr;
// Kept per thread, so an error injected into a streaming thread's call is not picked up by an
// alGetError on the main thread.
thread_local ALenum t_injectedError = AL_NO_ERROR;

const platform::openal::Functions& library()
{
    return platform::openal::libraryFunctions();
}

// Valid only while a recorder exists, as the pointer is not checked.
RecordingAL& rec()
{
    return RecordingAL::current();
}

// Writes a number without trailing zeros, so expected calls read naturally: 0.5 goes from
// "0.500000" to "0.5", and 1 from "1.000000" through "1." to "1". The decimal point stops the
// trimming, so 100 keeps its zeros.
std::string number(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Keeps the callback for notify() and reports success. The library never learns of it, so
// notifications come only when a test sends them.
ALenum fakeAddNotification(ALuint source, ALuint, platform::openal::SourceNotificationProc callback, void*)
{
    rec().registerNotification(source, callback);
    return AL_NO_ERROR;
}

// Entries are matched to the members of Functions by position, so both must keep the same order.
// The lambdas capture nothing, which lets them convert to function pointers. Plain queries such as
// alcGetCurrentContext and alGetSourcei pass through unrecorded.
const platform::openal::Functions kRecording{
    [](const ALCchar* name) -> ALCdevice*
    {
        // Recorded before the refusal, so a test still sees the attempt.
        rec().record("alcOpenDevice");
        return rec().refusesDevice() ? nullptr : library().alcOpenDevice(name);
    },
    [](ALCdevice* device) -> ALCboolean
    {
        rec().record("alcCloseDevice");
        return library().alcCloseDevice(device);
    },
    [](ALCdevice* device, const ALCint* attributes) -> ALCcontext*
    {
        rec().record("alcCreateContext");
        return library().alcCreateContext(device, attributes);
    },
    [](ALCcontext* context)
    {
        rec().record("alcDestroyContext");
        library().alcDestroyContext(context);
    },
    [](ALCcontext* context) -> ALCboolean
    {
        rec().record(context == nullptr ? "alcMakeContextCurrent null" : "alcMakeContextCurrent context");
        return library().alcMakeContextCurrent(context);
    },
    []() -> ALCcontext* { return library().alcGetCurrentContext(); },
    [](ALCdevice* device, const ALCchar* name) -> void*
    {
        rec().record(std::string("alcGetProcAddress ") + name);
        // The extension is answered here only when the test offers it. Otherwise the library
        // decides.
        if (rec().offersNotification() && std::strcmp(name, "alSourceAddNotification") == 0)
            return reinterpret_cast<void*>(&fakeAddNotification);
        return library().alcGetProcAddress(device, name);
    },
    []() -> ALenum
    {
        // The library's error is read even when an injected one replaces it, since reading clears
        // it and it would otherwise surface at a later check. The exchange makes the injected
        // error appear once only.
        const ALenum real = library().alGetError();
        const ALenum injected = std::exchange(t_injectedError, AL_NO_ERROR);
        return injected != AL_NO_ERROR ? injected : real;
    },
    [](ALenum parameter) -> const ALchar* { return library().alGetString(parameter); },
    [](ALsizei count, ALuint* sources)
    {
        rec().record("alGenSources " + std::to_string(count));
        // An intercepted call never reaches the library, so the caller's array is left as it was
        // and only alGetError tells of the failure.
        if (!rec().intercept("alGenSources"))
            library().alGenSources(count, sources);
    },
    [](ALsizei count, const ALuint* sources)
    {
        rec().record("alDeleteSources " + std::to_string(count));
        library().alDeleteSources(count, sources);
    },
    [](ALuint source)
    {
        rec().record("alSourcePlay");
        if (!rec().intercept("alSourcePlay"))
            library().alSourcePlay(source);
    },
    [](ALuint source)
    {
        rec().record("alSourcePause");
        if (!rec().intercept("alSourcePause"))
            library().alSourcePause(source);
    },
    [](ALuint source)
    {
        rec().record("alSourceStop");
        library().alSourceStop(source);
    },
    [](ALuint source, ALenum parameter, ALfloat value)
    {
        rec().record("alSourcef " + alName(parameter) + " " + number(value));
        if (!rec().intercept("alSourcef"))
            library().alSourcef(source, parameter, value);
    },
    [](ALuint source, ALenum parameter, ALfloat* value) { library().alGetSourcef(source, parameter, value); },
    [](ALuint source, ALenum parameter, ALint value)
    {
        // Buffer ids are chosen by the library, so an attached buffer is recorded as the word
        // "buffer" and tests need not know the id. Detaching keeps its number: "alSourcei
        // AL_BUFFER 0".
        rec().record("alSourcei " + alName(parameter) + " " +
                     (parameter == AL_BUFFER && value != 0 ? std::string("buffer") : std::to_string(value)));
        if (!rec().intercept("alSourcei"))
            library().alSourcei(source, parameter, value);
    },
    [](ALuint source, ALenum parameter, ALint* value) { library().alGetSourcei(source, parameter, value); },
    [](ALuint source, ALsizei count, const ALuint* buffers)
    {
        rec().record("alSourceQueueBuffers " + std::to_string(count));
        library().alSourceQueueBuffers(source, count, buffers);
    },
    [](ALuint source, ALsizei count, ALuint* buffers)
    {
        rec().record("alSourceUnqueueBuffers " + std::to_string(count));
        library().alSourceUnqueueBuffers(source, count, buffers);
    },
    [](ALsizei count, ALuint* buffers)
    {
        rec().record("alGenBuffers " + std::to_string(count));
        if (!rec().intercept("alGenBuffers"))
            library().alGenBuffers(count, buffers);
    },
    [](ALsizei count, const ALuint* buffers)
    {
        rec().record("alDeleteBuffers " + std::to_string(count));
        library().alDeleteBuffers(count, buffers);
    },
    [](ALuint buffer) -> ALboolean { return library().alIsBuffer(buffer); },
    [](ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency)
    {
        rec().record("alBufferData " + alName(format) + " " + std::to_string(size) + " " +
                     std::to_string(frequency));
        // Noted before the interception, so data of an upload that is made to fail is listed as
        // well.
        rec().recordBufferData(buffer, format, data, size, frequency);
        if (!rec().intercept("alBufferData"))
            library().alBufferData(buffer, format, data, size, frequency);
    },
};
} // namespace

// Names the values the tests compare by name. Others appear as their decimal number.
std::string alName(ALenum value)
{
    switch (value)
    {
    case AL_GAIN:
        return "AL_GAIN";
    case AL_PITCH:
        return "AL_PITCH";
    case AL_LOOPING:
        return "AL_LOOPING";
    case AL_BUFFER:
        return "AL_BUFFER";
    case AL_SEC_OFFSET:
        return "AL_SEC_OFFSET";
    case AL_FORMAT_MONO16:
        return "AL_FORMAT_MONO16";
    case AL_FORMAT_STEREO16:
        return "AL_FORMAT_STEREO16";
    default:
        return std::to_string(value);
    }
}

RecordingAL::RecordingAL()
{
    // Thrown before anything is changed, so the recorder already in place stays installed and
    // working.
    if (s_current != nullptr)
        throw std::logic_error("one recording table at a time");
    s_current = this;
    platform::openal::setFunctions(&kRecording);
}

RecordingAL::~RecordingAL()
{
    // Streaming threads call through the table: the engine ends before the table goes.
    AudioEngine::end();
    // The table is taken out before the pointer is cleared, because its entries dereference that
    // pointer.
    platform::openal::setFunctions(nullptr);
    s_current = nullptr;
}

RecordingAL& RecordingAL::current()
{
    return *s_current;
}

// Gives a copy made under the lock, so a test can look through it while other threads go on
// recording.
std::vector<std::string> RecordingAL::calls() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _calls;
}

std::vector<std::string> RecordingAL::callsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    // Works on the copy from calls(), which takes the lock itself. Locking here as well would
    // deadlock, as the mutex is not recursive.
    for (const std::string& call : calls())
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

std::vector<RecordingAL::BufferData> RecordingAL::bufferData() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _bufferData;
}

void RecordingAL::clear()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.clear();
    _bufferData.clear();
}

// Makes one later call of that name fail. Queued twice, it fails two calls, in the order added. It
// takes effect only for the entries that ask intercept(): alGenSources, alSourcePlay,
// alSourcePause, alSourcef, alSourcei, alGenBuffers and alBufferData.
void RecordingAL::failNext(const std::string& name, ALenum error)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _failures.push_back(Failure{name, error});
}

void RecordingAL::record(std::string call)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.push_back(std::move(call));
}

// Uses up the oldest failure queued for this name and tells the table entry to skip the library.
// With none queued it gives false and the call goes through.
bool RecordingAL::intercept(const char* name)
{
    std::lock_guard<std::mutex> lock(_mutex);
    const auto found = std::find_if(_failures.begin(), _failures.end(),
                                    [name](const Failure& failure) { return failure.name == name; });
    if (found == _failures.end())
        return false;
    t_injectedError = found->error;
    _failures.erase(found);
    return true;
}

void RecordingAL::recordBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size,
                                   ALsizei frequency)
{
    BufferData entry{buffer, format, size, frequency, {}};
    const auto* samples = static_cast<const std::int16_t*>(data);
    // Takes at most two 16-bit samples, one stereo frame or two mono ones, and never reads past
    // the data: 4 bytes give both, 2 bytes give one, and 0 bytes give none without touching the
    // pointer.
    for (ALsizei i = 0; i < 2 && (i + 1) * 2 <= size; ++i)
        entry.firstFrame.push_back(samples[i]);
    std::lock_guard<std::mutex> lock(_mutex);
    _bufferData.push_back(std::move(entry));
}

// In order of registration; a source registered twice appears twice.
std::vector<ALuint> RecordingAL::notifiedSources() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<ALuint> sources;
    for (const auto& [source, callback] : _notifications)
        sources.push_back(source);
    return sources;
}

void RecordingAL::registerNotification(ALuint source, platform::openal::SourceNotificationProc callback)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _notifications.emplace_back(source, callback);
}

void RecordingAL::notify(ALuint source, ALuint notification)
{
    platform::openal::SourceNotificationProc callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The search does not stop at the first match, so the latest registration for a source
        // wins.
        for (const auto& [registered, proc] : _notifications)
            if (registered == source)
                callback = proc;
    }
    // Called after the lock is released, because a callback that makes OpenAL calls would come
    // back into record() and block on the same mutex. A source without a registration is ignored.
    if (callback != nullptr)
        callback(source, notification, nullptr);
}

} // namespace kiln::testing

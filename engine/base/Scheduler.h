#pragma once

#include "engine/base/ObjectArray.h"
#include "engine/base/Ref.h"

#include <climits>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <tsl/robin_map.h>

namespace kiln
{

class Scheduler;

using SchedulerFunc = std::function<void(float)>;
// A member function of a Ref-derived target, taking the nominal interval in seconds.
using SEL_SCHEDULE = void (Ref::*)(float);

#define KILN_SCHEDULE_SELECTOR(selector) static_cast<kiln::SEL_SCHEDULE>(&selector)

// A callback run after a delay and then at an interval, a number of times or for ever.
class Timer : public Ref
{
public:
    // The timer fires repeat + 1 times; this repeat value runs it for ever.
    static constexpr unsigned int REPEAT_FOREVER = 0xFFFFFFFEu;

    ~Timer() override = default;

    virtual void trigger(float dt) = 0;
    virtual void cancel() = 0;

    // One step of the timer with the (scaled) frame delta.
    void update(float dt);

    void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);
    void setAborted() { _aborted = true; }
    bool isAborted() const { return _aborted; }
    // Neither run-forever nor with firings left.
    bool isExhausted() const;
    float getInterval() const { return _interval; }
    void setInterval(float interval) { _interval = interval; }
    unsigned int getTimesExecuted() const { return _timesExecuted; }
    float getElapsed() const { return _elapsed; }

protected:
    Timer() = default;

    Scheduler* _scheduler = nullptr;
    float _elapsed = -1.0f;
    bool _runForever = false;
    bool _useDelay = false;
    unsigned int _timesExecuted = 0;
    unsigned int _repeat = 0;
    float _delay = 0.0f;
    float _interval = 0.0f;
    bool _aborted = false;
};

class TimerTargetSelector : public Timer
{
public:
    TimerTargetSelector() = default;
    bool initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
                          unsigned int repeat, float delay);
    SEL_SCHEDULE getSelector() const { return _selector; }

    void trigger(float dt) override;
    void cancel() override;

private:
    Ref* _target = nullptr;
    SEL_SCHEDULE _selector = nullptr;
};

class TimerTargetCallback : public Timer
{
public:
    TimerTargetCallback() = default;
    bool initWithCallback(Scheduler* scheduler, SchedulerFunc callback, void* target, std::string key,
                          float seconds, unsigned int repeat, float delay);
    const SchedulerFunc& getCallback() const { return _callback; }
    const std::string& getKey() const { return _key; }

    void trigger(float dt) override;
    void cancel() override;

private:
    void* _target = nullptr;
    SchedulerFunc _callback;
    std::string _key;
};

// Functions handed to the main thread from any thread. Shared so that a worker holding it can post safely
// even after its scheduler is gone (nothing runs them then).
class MainThreadQueue
{
public:
    MainThreadQueue() { _functions.reserve(30); }
    void post(std::function<void()> function);
    // Takes the whole queue under the lock.
    std::vector<std::function<void()>> takeAll();
    std::size_t size() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _functions;
};

// Per-frame updates, timers and the main-thread queue. Main thread only, except runOnMainThread.
class Scheduler : public Ref
{
public:
    // The action manager's update runs at this priority, first of every frame.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;

    Scheduler();
    ~Scheduler() override;

    // The scheduler the main loop updates; the director registers its own. A scheduler that is destroyed
    // while registered unregisters itself.
    static void setMainThreadScheduler(Scheduler* scheduler);
    static Scheduler* getMainThreadScheduler();

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    // One scheduler step: per-frame updates, timers, then the main-thread queue.
    void update(float dt);

    // Timers keyed by text (byte-wise equal) per target. Re-scheduling a live key restarts that timer.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Calls target->update(dt) every scheduler update.
    template <class T> void scheduleUpdate(T* target, int priority, bool paused)
    {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void schedulePerFrame(const SchedulerFunc& callback, void* target, int priority, bool paused);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool hasUpdate(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Any thread: runs the function on the main thread at the end of the next update.
    void runOnMainThread(std::function<void()> function);
    const std::shared_ptr<MainThreadQueue>& getMainThreadQueue() const { return _mainThreadQueue; }

    // Number of timer targets and of per-frame update entries (diagnostics and tests).
    std::size_t timerTargetCount() const { return _timerIndex.size(); }
    std::size_t updateCount() const { return _updateIndex.size(); }

private:
    struct UpdateEntry
    {
        SchedulerFunc callback;
        void* target = nullptr;
        int priority = 0;
        bool paused = false;
        bool markedForDeletion = false;
        UpdateEntry* prev = nullptr;
        UpdateEntry* next = nullptr;
    };
    struct UpdateList
    {
        UpdateEntry* head = nullptr;
        UpdateEntry* tail = nullptr;
    };
    struct UpdateIndexEntry
    {
        UpdateList* list = nullptr;
        UpdateEntry* entry = nullptr;
    };
    struct TimerElement
    {
        ObjectArray* timers = nullptr;
        void* target = nullptr;
        int timerIndex = 0;
        Timer* currentTimer = nullptr;
        bool paused = false;
    };
    using TimerList = std::list<TimerElement>;

    TimerElement& findOrCreateElement(void* target, bool paused);
    void removeElement(TimerList::iterator element);
    void removeTimerAt(TimerList::iterator element, long long index);
    void appendIn(UpdateList& list, UpdateEntry* entry);
    void priorityIn(UpdateList& list, UpdateEntry* entry);
    static void unlink(UpdateList& list, UpdateEntry* entry);

    float _timeScale = 1.0f;
    UpdateList _updatesNegList;
    UpdateList _updates0List;
    UpdateList _updatesPosList;
    tsl::robin_map<const void*, UpdateIndexEntry> _updateIndex;
    std::vector<UpdateEntry*> _updateDeleteVector;

    TimerList _timers;
    tsl::robin_map<const void*, TimerList::iterator> _timerIndex;
    TimerElement* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
    bool _updateHashLocked = false;

    std::shared_ptr<MainThreadQueue> _mainThreadQueue;
};

} // namespace kiln

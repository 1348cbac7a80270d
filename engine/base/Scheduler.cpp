// The scheduler: timers (selector and callback kinds, by target), per-frame updates in three priority
// lists, and the main-thread queue that other threads post to. Main thread only but for the queue,
// which is locked. Timers live in their target's element and are released when removed; removals
// during an update wait for its end.

#include "engine/base/Scheduler.h"

#include <atomic>

#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"SCHEDULER"};
} // namespace

namespace kiln
{

namespace
{
std::atomic<Scheduler*> mainThreadScheduler{nullptr};

// Index of the first timer of kind T that `matches` accepts, or -1.
template <class T, class Match> long long findTimer(const ObjectArray* timers, Match matches)
{
    if (timers == nullptr)
        return -1;
    for (long long i = 0; i < timers->count; ++i)
    {
        // One array holds both timer kinds of a target, so the cast skips those of the other kind.
        auto* timer = dynamic_cast<const T*>(timers->elements[i]);
        if (timer != nullptr && matches(*timer))
            return i;
    }
    return -1;
}

// Restarts the target's unexhausted timer of kind T that `matches` accepts, or appends the one `create`
// makes.
template <class T, class Match, class Create>
void restartOrAppend(ObjectArray*& timers, float interval, unsigned int repeat, float delay, Match matches,
                     Create create)
{
    if (timers == nullptr)
    {
        timers = ObjectArray::create(10);
    }
    else
    {
        // A timer counts as exhausted during its final trigger already, because the run is counted
        // before the call. Rescheduling from that callback therefore appends a new timer. The old
        // one then cancels itself by key or selector, and the search finds it first because it
        // sits at the lower index, so the new timer survives.
        const long long live =
            findTimer<T>(timers, [&](const T& timer) { return !timer.isExhausted() && matches(timer); });
        if (live >= 0)
        {
            // Only the timing starts over: the live timer keeps the callback it was created with,
            // and the one passed to this schedule call is not used.
            static_cast<T*>(timers->elements[live])->setupTimerWithInterval(interval, repeat, delay);
            return;
        }
        ObjectArray::ensureExtraCapacity(timers, 1);
    }

    T* timer = create();
    ObjectArray::append(timers, timer);
    // append took its own reference, so dropping the one from new leaves the array as the owner.
    timer->release();
}
} // namespace

// ---- Timers ---------------------------------------------------------------------------------------------

void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay)
{
    // The value -1 marks a timer that has not been ticked since its setup. The first update only
    // turns it into 0 and ignores its dt, so time from before the scheduling is not counted.
    _elapsed = -1.0f;
    _interval = seconds;
    _delay = delay;
    _useDelay = _delay > 0.0f;
    _repeat = repeat;
    _runForever = _repeat == REPEAT_FOREVER;
    _timesExecuted = 0;
}

bool Timer::isExhausted() const
{
    // The repeat value counts the runs after the first: with a repeat of 2 the timer triggers
    // three times, as only a count of 3 is above 2.
    return !_runForever && _timesExecuted > _repeat;
}

void Timer::update(float dt)
{
    if (_elapsed == -1.0f)
    {
        _elapsed = 0.0f;
        _timesExecuted = 0;
        return;
    }

    _elapsed += dt;

    // The delay replaces the interval for the first run, and the time beyond it carries over. With
    // a delay of 1 and an interval of 0.5, an elapsed time of 1.25 triggers once with 1 and leaves
    // 0.25, too little for the loop below.
    if (_useDelay)
    {
        if (_elapsed < _delay)
            return;
        ++_timesExecuted;
        trigger(_delay);
        // Unscheduled by its own callback: cancelling again could remove a timer that took over its key.
        if (_aborted)
            return;
        _elapsed -= _delay;
        _useDelay = false;
        if (isExhausted())
        {
            cancel();
            return;
        }
    }

    // A positive interval catches up after a long frame: 1.25 elapsed at an interval of 0.5
    // triggers twice and keeps 0.25. Without one, the whole elapsed time is a single step, so the
    // loop triggers once and passes on all of it.
    const float step = _interval > 0.0f ? _interval : _elapsed;
    while (_elapsed >= step && !_aborted)
    {
        ++_timesExecuted;
        trigger(step);
        if (_aborted)
            break;
        _elapsed -= step;
        if (isExhausted())
        {
            cancel();
            break;
        }
        // Needed when the step is 0, with no interval and no time elapsed: the loop condition
        // would stay true, and this ends it after one trigger.
        if (_elapsed <= 0.0f)
            break;
    }
}

bool TimerTargetSelector::initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target,
                                           float seconds, unsigned int repeat, float delay)
{
    _scheduler = scheduler;
    _target = target;
    _selector = selector;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetSelector::trigger(float dt)
{
    if (_target != nullptr && _selector != nullptr)
        (_target->*_selector)(dt);
}

// Goes through the scheduler's lookup so that the array, the index and the position of a running
// walk are all adjusted in one place. The timer may be released by this, but removal during its
// own update retains it first.
void TimerTargetSelector::cancel()
{
    _scheduler->unschedule(_selector, _target);
}

bool TimerTargetCallback::initWithCallback(Scheduler* scheduler, SchedulerFunc callback, void* target,
                                           std::string key, float seconds, unsigned int repeat, float delay)
{
    _scheduler = scheduler;
    _target = target;
    _callback = std::move(callback);
    _key = std::move(key);
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetCallback::trigger(float dt)
{
    if (_callback)
        _callback(dt);
}

void TimerTargetCallback::cancel()
{
    _scheduler->unschedule(_key, _target);
}

// ---- Main-thread queue ----------------------------------------------------------------------------------

void MainThreadQueue::post(std::function<void()> function)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _functions.push_back(std::move(function));
}

std::vector<std::function<void()>> MainThreadQueue::takeAll()
{
    // Swapping the whole batch out under the lock lets the caller run the functions without
    // holding it. A function that posts again does not deadlock, and its new entry waits for the
    // next takeAll.
    std::vector<std::function<void()>> taken;
    std::lock_guard<std::mutex> lock(_mutex);
    taken.swap(_functions);
    return taken;
}

std::size_t MainThreadQueue::size() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _functions.size();
}

// ---- Scheduler ------------------------------------------------------------------------------------------

Scheduler::Scheduler() : _mainThreadQueue(std::make_shared<MainThreadQueue>()) {}

Scheduler::~Scheduler()
{
    unscheduleAll();
    Scheduler* self = this;
    // Clears the global pointer only while it still names this scheduler; one registered in its
    // place stays. The local copy is needed because a failed exchange writes the current value
    // into it.
    mainThreadScheduler.compare_exchange_strong(self, nullptr);
}

void Scheduler::setMainThreadScheduler(Scheduler* scheduler)
{
    mainThreadScheduler.store(scheduler);
}

Scheduler* Scheduler::getMainThreadScheduler()
{
    return mainThreadScheduler.load();
}

Scheduler::TimerElement& Scheduler::findOrCreateElement(void* target, bool paused)
{
    // A known target keeps its present paused state; the argument counts only when the element is
    // created here.
    auto found = _timerIndex.find(target);
    if (found != _timerIndex.end())
        return *found->second;
    TimerElement element;
    element.target = target;
    element.paused = paused;
    _timers.push_back(element);
    auto it = std::prev(_timers.end());
    // The index stores the iterator itself, so an element's place must stay valid while other
    // elements are added or removed.
    _timerIndex.insert({target, it});
    return *it;
}

void Scheduler::removeElement(TimerList::iterator element)
{
    ObjectArray::destroy(element->timers);
    // The index entry goes first, because its key is read from the element that the next line
    // destroys.
    _timerIndex.erase(element->target);
    _timers.erase(element);
}

void Scheduler::removeTimerAt(TimerList::iterator element, long long index)
{
    TimerElement& e = *element;
    Ref* timer = e.timers->elements[index];
    if (timer == e.currentTimer && !e.currentTimer->isAborted())
    {
        // Kept alive until its update returns.
        e.currentTimer->retain();
        e.currentTimer->setAborted();
    }
    ObjectArray::removeAt(e.timers, index, true);
    // Steps a running walk back so that its increment does not skip a timer. At timerIndex 2,
    // removing index 1 or 2 gives 1, and the increment leads to 2, where the former third
    // follower-up slot, index 3, now sits. Removing index 3 changes nothing.
    if (e.timerIndex >= index)
        --e.timerIndex;
    if (e.timers->count == 0)
    {
        // update still works on this element after the callback returns, so here it is only
        // flagged, and update removes it once the walk over its timers is done.
        if (_currentTarget == &e)
            _currentTargetSalvaged = true;
        else
            removeElement(element);
    }
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(callback, target, interval, Timer::REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key)
{
    // A null target could never be unscheduled again.
    KILN_CHECK_RETURN(target != nullptr, , logger, "timer \"{}\" without a target refused", key);
    TimerElement& element = findOrCreateElement(target, paused);
    restartOrAppend<TimerTargetCallback>(
        element.timers, interval, repeat, delay,
        [&key](const TimerTargetCallback& timer) { return key == timer.getKey(); },
        [&]
        {
            auto* timer = new TimerTargetCallback();
            timer->initWithCallback(this, callback, target, key, interval, repeat, delay);
            return timer;
        });
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused)
{
    schedule(selector, target, interval, Timer::REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused)
{
    KILN_CHECK_RETURN(target != nullptr, , logger, "selector timer without a target refused");
    KILN_CHECK_RETURN(selector != nullptr, , logger, "timer without a selector refused");
    TimerElement& element = findOrCreateElement(target, paused);
    restartOrAppend<TimerTargetSelector>(
        element.timers, interval, repeat, delay,
        [selector](const TimerTargetSelector& timer) { return selector == timer.getSelector(); },
        [&]
        {
            auto* timer = new TimerTargetSelector();
            timer->initWithSelector(this, selector, target, interval, repeat, delay);
            return timer;
        });
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    if (target == nullptr || key.empty())
        return;
    auto found = _timerIndex.find(target);
    if (found == _timerIndex.end())
        return;
    const long long index = findTimer<TimerTargetCallback>(
        found->second->timers, [&key](const TimerTargetCallback& timer) { return key == timer.getKey(); });
    if (index >= 0)
        removeTimerAt(found->second, index);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target)
{
    if (target == nullptr || selector == nullptr)
        return;
    auto found = _timerIndex.find(target);
    if (found == _timerIndex.end())
        return;
    const long long index =
        findTimer<TimerTargetSelector>(found->second->timers, [selector](const TimerTargetSelector& timer)
                                       { return selector == timer.getSelector(); });
    if (index >= 0)
        removeTimerAt(found->second, index);
}

// A timer inside its final trigger is still in the array, so its own callback sees it as
// scheduled.
bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    if (target == nullptr || key.empty())
        return false;
    auto found = _timerIndex.find(target);
    return found != _timerIndex.end() &&
           findTimer<TimerTargetCallback>(found->second->timers, [&key](const TimerTargetCallback& timer)
                                          { return !timer.isAborted() && key == timer.getKey(); }) >= 0;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const
{
    if (target == nullptr || selector == nullptr)
        return false;
    auto found = _timerIndex.find(target);
    return found != _timerIndex.end() &&
           findTimer<TimerTargetSelector>(found->second->timers,
                                          [selector](const TimerTargetSelector& timer) {
                                              return !timer.isAborted() && selector == timer.getSelector();
                                          }) >= 0;
}

// Removal takes the target out of the index at once, so this turns false even while the removed
// entry is still allocated during an update.
bool Scheduler::hasUpdate(const void* target) const
{
    return _updateIndex.find(target) != _updateIndex.end();
}

// ---- Per-frame updates ----------------------------------------------------------------------------------

void Scheduler::appendIn(UpdateList& list, UpdateEntry* entry)
{
    entry->prev = list.tail;
    entry->next = nullptr;
    if (list.tail != nullptr)
        list.tail->next = entry;
    else
        list.head = entry;
    list.tail = entry;
}

void Scheduler::priorityIn(UpdateList& list, UpdateEntry* entry)
{
    UpdateEntry* before = list.head;
    // Passing over equal priorities keeps them in order of registration: a new 5 put into 1, 5, 9
    // lands between the old 5 and the 9.
    while (before != nullptr && before->priority <= entry->priority)
        before = before->next;
    if (before == nullptr)
    {
        appendIn(list, entry);
        return;
    }
    entry->next = before;
    entry->prev = before->prev;
    if (before->prev != nullptr)
        before->prev->next = entry;
    else
        list.head = entry;
    before->prev = entry;
}

void Scheduler::unlink(UpdateList& list, UpdateEntry* entry)
{
    // The entry keeps its own next pointer, so a walk standing on it can go on.
    if (entry->prev != nullptr)
        entry->prev->next = entry->next;
    else if (list.head == entry)
        list.head = entry->next;
    if (entry->next != nullptr)
        entry->next->prev = entry->prev;
    else if (list.tail == entry)
        list.tail = entry->prev;
}

void Scheduler::schedulePerFrame(const SchedulerFunc& callback, void* target, int priority, bool paused)
{
    KILN_CHECK_RETURN(target != nullptr, , logger, "per-frame update without a target refused");
    auto found = _updateIndex.find(target);
    if (found != _updateIndex.end())
    {
        // The same priority leaves the registration as it is, with its old callback and paused
        // flag. Another priority means another place in the lists, so the entry is removed and
        // built anew.
        if (found->second.entry->priority == priority)
            return;
        unscheduleUpdate(target);
    }

    auto* entry = new UpdateEntry();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;

    UpdateList* list = nullptr;
    // Entries of priority 0 are all equal and need no search for their place. The other two lists
    // are kept sorted, lowest priority first.
    if (priority == 0)
    {
        list = &_updates0List;
        appendIn(*list, entry);
    }
    else
    {
        list = priority < 0 ? &_updatesNegList : &_updatesPosList;
        priorityIn(*list, entry);
    }
    _updateIndex.insert({target, UpdateIndexEntry{list, entry}});
}

void Scheduler::unscheduleUpdate(void* target)
{
    if (target == nullptr)
        return;
    auto found = _updateIndex.find(target);
    if (found == _updateIndex.end())
        return;
    // Copied out because erasing makes the iterator invalid, while the list and the entry are
    // still needed.
    UpdateIndexEntry index = found->second;
    _updateIndex.erase(found);
    unlink(*index.list, index.entry);
    // During an update this call may come from the entry's own callback, and deleting the entry
    // would destroy that callback while it runs. Marking it stops further calls until the end of
    // the update frees it.
    if (_updateHashLocked)
    {
        index.entry->markedForDeletion = true;
        _updateDeleteVector.push_back(index.entry);
    }
    else
    {
        delete index.entry;
    }
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    if (target == nullptr)
        return;
    auto found = _timerIndex.find(target);
    if (found != _timerIndex.end())
    {
        TimerList::iterator element = found->second;
        TimerElement& e = *element;
        // The same hand-over as in removeTimerAt: exactly one retain, matched by the one release
        // that update makes when it finds the timer aborted.
        if (e.currentTimer != nullptr && ObjectArray::contains(e.timers, e.currentTimer) &&
            !e.currentTimer->isAborted())
        {
            e.currentTimer->retain();
            e.currentTimer->setAborted();
        }
        ObjectArray::removeAll(e.timers);
        if (_currentTarget == &e)
            _currentTargetSalvaged = true;
        else
            removeElement(element);
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll()
{
    unscheduleAllWithMinPriority(PRIORITY_SYSTEM);
}

// Timers carry no priority, so they are removed for every target whatever the minimum. A target
// that has timers also loses its per-frame update in that first loop, even one below the minimum;
// the later loops handle the updates of the remaining targets.
void Scheduler::unscheduleAllWithMinPriority(int minPriority)
{
    for (auto it = _timers.begin(); it != _timers.end();)
    {
        void* target = it->target;
        // Advances before the call, which may erase the element the iterator stood on.
        ++it;
        unscheduleAllForTarget(target);
    }

    auto removeFrom = [this](UpdateList& list, int min)
    {
        for (UpdateEntry* entry = list.head; entry != nullptr;)
        {
            // Read first, because outside an update unscheduleUpdate deletes the entry.
            UpdateEntry* next = entry->next;
            if (entry->priority >= min)
                unscheduleUpdate(entry->target);
            entry = next;
        }
    };
    // Lists that cannot hold a match are left out. A minimum of -5 searches all three, 0 skips the
    // negative list, and 3 searches just the positive one.
    if (minPriority < 0)
        removeFrom(_updatesNegList, minPriority);
    if (minPriority <= 0)
        removeFrom(_updates0List, minPriority);
    removeFrom(_updatesPosList, minPriority);
}

// Flags only what is registered now. Pausing a target without timers or updates leaves no trace,
// and a later schedule call goes by its own paused argument.
void Scheduler::pauseTarget(void* target)
{
    auto element = _timerIndex.find(target);
    if (element != _timerIndex.end())
        element->second->paused = true;
    auto update = _updateIndex.find(target);
    if (update != _updateIndex.end())
        update->second.entry->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    auto element = _timerIndex.find(target);
    if (element != _timerIndex.end())
        element->second->paused = false;
    auto update = _updateIndex.find(target);
    if (update != _updateIndex.end())
        update->second.entry->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const
{
    // The timers' flag answers first, and the per-frame entry is asked only for a target without
    // timers. The two can differ when they were scheduled with different paused arguments. An
    // unknown target counts as not paused.
    auto element = _timerIndex.find(target);
    if (element != _timerIndex.end())
        return element->second->paused;
    auto update = _updateIndex.find(target);
    if (update != _updateIndex.end())
        return update->second.entry->paused;
    return false;
}

// A function posted by a timer or per-frame callback still runs within the same update, since the
// queue is emptied last.
void Scheduler::runOnMainThread(std::function<void()> function)
{
    _mainThreadQueue->post(std::move(function));
}

void Scheduler::update(float dt)
{
    _updateHashLocked = true;
    // Scaled once here, so per-frame callbacks and timers share the same time: at a scale of 0.5,
    // a frame of 0.02 counts as 0.01.
    dt *= _timeScale;

    for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList})
    {
        for (UpdateEntry* entry = list->head; entry != nullptr;)
        {
            // Taken before the callback runs, so an entry it adds directly behind this one waits
            // for the next update, while one added further along is still reached in this pass.
            UpdateEntry* next = entry->next;
            // Entries removed during the pass stay allocated (marked) until its end, so the walk can go on
            // through them.
            if (!entry->paused && !entry->markedForDeletion)
                entry->callback(dt);
            entry = next;
        }
    }

    for (auto it = _timers.begin(); it != _timers.end();)
    {
        TimerElement& element = *it;
        _currentTarget = &element;
        _currentTargetSalvaged = false;
        if (!element.paused)
        {
            // The count is read again at each step because callbacks can add or remove timers. One
            // appended to this array is reached in the same pass, but that first tick only starts
            // its clock.
            for (element.timerIndex = 0; element.timerIndex < element.timers->count; ++element.timerIndex)
            {
                auto* timer = static_cast<Timer*>(element.timers->elements[element.timerIndex]);
                element.currentTimer = timer;
                timer->update(dt);
                // Drops the reference taken when the timer was removed during its own update. It
                // may be the last one, so the timer must not be used after this.
                if (timer->isAborted())
                    timer->release();
                element.currentTimer = nullptr;
            }
        }
        // Worked out only now, since a callback may have removed the element that used to follow.
        // This element is still in place because its own removal was put off.
        auto next = std::next(it);
        // A count above 0 means that a callback scheduled the target again after its last timer
        // went, so the element is still needed.
        if (_currentTargetSalvaged && element.timers->count == 0)
        {
            _currentTarget = nullptr;
            removeElement(it);
        }
        it = next;
    }

    // No walk holds an entry pointer any more, so the marked entries can be freed.
    for (UpdateEntry* entry : _updateDeleteVector)
        delete entry;
    _updateDeleteVector.clear();

    _updateHashLocked = false;
    _currentTarget = nullptr;

    // Runs after the update state is reset, so whatever these functions unschedule is freed at
    // once instead of being put off.
    std::vector<std::function<void()>> functions = _mainThreadQueue->takeAll();
    for (auto& function : functions)
        function();
}

} // namespace kiln

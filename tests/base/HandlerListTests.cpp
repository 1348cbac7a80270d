/*
 * Checks a priority-ordered handler list that may be changed while it is notifying, the
 * registration object that ties a handler's place in a source to its own lifetime, and the order
 * of dates. A test hangs an action on a Probe; Notify reaches OnEvent, which logs the probe's name
 * and then runs the action, so the list is edited in the middle of a pass. The log then tells who
 * was called, and Names tells what the list holds afterwards. Lists keep plain pointers and probes
 * keep a reference to the log, so both must outlive their users.
 */
#include "base/Date.h"
#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct IProbeHandler
{
    virtual ~IProbeHandler() = default;
    virtual void OnEvent() = 0;
};

using ProbeList = Velmora::HandlerList<IProbeHandler>;

// A handler that logs its name and then runs an optional action on the list.
struct Probe : IProbeHandler
{
    // Keeps a reference to the log rather than a copy, so that several probes write into one
    // sequence.
    Probe(std::string probeName, std::vector<std::string>& events) : name(std::move(probeName)), log(events)
    {
    }
    void OnEvent() override
    {
        // Logged before the action runs, so a call whose action throws or starts a nested pass is
        // still recorded in its place.
        log.push_back(name);
        if (!action)
            return;
        // Setting action to null destroys the closure it holds; running a copy keeps the closure
        // and its captures alive until the call returns.
        const auto run = action; // the action may replace itself
        run();
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> action;
};

// Lists the entries in their stored order. The cast is valid because the tests that use it add
// nothing but Probes. A cleared entry shows as "<null>", so a list that was not compacted after a
// pass fails the comparison.
std::vector<std::string> Names(const ProbeList& list)
{
    std::vector<std::string> names;
    for (const auto& entry : list.GetEntries())
        names.push_back(entry.handler ? static_cast<Probe*>(entry.handler)->name : "<null>");
    return names;
}

using Log = std::vector<std::string>;

TEST(HandlerList, NotifiesByPriorityThenRegistrationOrder)
{
    Log log;
    Probe a("a", log), b("b", log), c("c", log), d("d", log), e("e", log);
    ProbeList list;
    list.Add(&a, 1);
    list.Add(&b, 0);
    list.Add(&c, 1);
    list.Add(&d, -5);
    list.Add(&e, 0);
    list.Notify(&IProbeHandler::OnEvent);
    // Lower numbers come first and equal ones keep their order of registration: -5 gives d, 0
    // gives b and e, 1 gives a and c.
    EXPECT_EQ(log, (Log{"d", "b", "e", "a", "c"}));

    // A closure with captured arguments works the same way.
    int calls = 0;
    list.Notify([&calls](IProbeHandler*) { ++calls; });
    EXPECT_EQ(calls, 5);
}

TEST(HandlerList, AddDuringNotificationWaitsForNextPassAndLandsInSortedPlace)
{
    Log log;
    Probe zero("zero", log), one("one", log), added("added", log);
    ProbeList list;
    list.Add(&zero, 0);
    list.Add(&one, 1);
    zero.action = [&]
    {
        list.Add(&added, 0);
        // Without this the second pass would add the probe again and leave two entries for it.
        zero.action = nullptr;
    };
    list.Notify(&IProbeHandler::OnEvent);
    EXPECT_EQ(log, (Log{"zero", "one"}));
    // The new entry has priority 0 and was registered after "zero", so it belongs before "one"
    // although it came last.
    EXPECT_EQ(Names(list), (Log{"zero", "added", "one"}));

    log.clear();
    list.Notify(&IProbeHandler::OnEvent);
    EXPECT_EQ(log, (Log{"zero", "added", "one"}));
}

TEST(HandlerList, SeveralAdditionsDuringNotificationMergeStably)
{
    Log log;
    Probe p0("p0", log), p1("p1", log), p2("p2", log);
    Probe t2("t2", log), t0a("t0a", log), t1("t1", log), t0b("t0b", log), tm("tm", log), t9("t9", log);
    ProbeList list;
    list.Add(&p0, 0);
    list.Add(&p1, 1);
    list.Add(&p2, 2);
    bool added = false;
    p1.action = [&]
    {
        // std::exchange returns the old value: the first call gets false and goes on, a later one
        // gets true and adds nothing.
        if (std::exchange(added, true))
            return;
        list.Add(&t2, 2);
        list.Add(&t0a, 0);
        list.Add(&t1, 1);
        list.Add(&t0b, 0);
        list.Add(&tm, -1);
        list.Add(&t9, 9);
        list.Remove(&t1); // added and removed in the same pass
    };
    list.Notify(&IProbeHandler::OnEvent);
    EXPECT_EQ(log, (Log{"p0", "p1", "p2"}));
    // Of the six additions t1 is gone again. The other five go behind older entries of equal
    // priority: tm at -1; p0, t0a, t0b at 0; p1 at 1; p2, t2 at 2; t9 at 9.
    EXPECT_EQ(Names(list), (Log{"tm", "p0", "t0a", "t0b", "p1", "p2", "t2", "t9"}));
}

TEST(HandlerList, RemovalsDuringNotification)
{
    // One change made in the middle of a pass. setup hangs an action on one of the three probes;
    // called is the log of that single pass, and after is what the list holds once it has ended.
    struct Case
    {
        const char* name;
        std::function<void(ProbeList&, Probe&, Probe&, Probe&)> setup;
        Log called;
        Log after;
    };
    // The actions outlive the setup call that makes them. That is valid because their captures
    // refer to the list and the probes themselves, which live until the end of the loop's turn.
    const std::vector<Case> cases = {
        {"self removal",
         [](ProbeList& l, Probe& a, Probe&, Probe&) { a.action = [&] { l.Remove(&a); }; },
         {"a", "b", "c"},
         {"b", "c"}},
        {"removing a later handler skips it",
         [](ProbeList& l, Probe& a, Probe&, Probe& c) { a.action = [&] { l.Remove(&c); }; },
         {"a", "b"},
         {"a", "b"}},
        {"removing an earlier handler undoes nothing",
         [](ProbeList& l, Probe& a, Probe& b, Probe&) { b.action = [&] { l.Remove(&a); }; },
         {"a", "b", "c"},
         {"b", "c"}},
        {"remove and re-add is not called again and present once",
         [](ProbeList& l, Probe& a, Probe&, Probe&)
         {
             a.action = [&]
             {
                 l.Remove(&a);
                 // This makes a new entry, which waits for the next pass and goes behind b and c
                 // at the same priority; hence the order b, c, a.
                 l.Add(&a, 0);
                 a.action = nullptr;
             };
         },
         {"a", "b", "c"},
         {"b", "c", "a"}},
        {"double removal clears once",
         [](ProbeList& l, Probe& a, Probe& b, Probe&)
         {
             a.action = [&]
             {
                 l.Remove(&b);
                 // b had one entry, so this call finds nothing and must leave c alone.
                 l.Remove(&b);
             };
         },
         {"a", "c"},
         {"a", "c"}},
        {"unknown handler is ignored",
         [](ProbeList& l, Probe& a, Probe&, Probe&)
         {
             a.action = [&]
             {
                 l.Remove(nullptr);
                 // An address that was never added as a handler. Remove may compare it, but a call
                 // through it would be undefined.
                 l.Remove(reinterpret_cast<IProbeHandler*>(&l));
             };
         },
         {"a", "b", "c"},
         {"a", "b", "c"}},
    };
    for (const auto& test : cases)
    {
        // Adds the case's name to any failure reported in this turn of the loop.
        SCOPED_TRACE(test.name);
        Log log;
        Probe a("a", log), b("b", log), c("c", log);
        ProbeList list;
        list.Add(&a);
        list.Add(&b);
        list.Add(&c);
        test.setup(list, a, b, c);
        list.Notify(&IProbeHandler::OnEvent);
        EXPECT_EQ(log, test.called);
        EXPECT_EQ(Names(list), test.after) << "list compacted after the pass";
        EXPECT_FALSE(list.IsNotifying());
    }
}

TEST(HandlerList, NestedNotificationWalksPrefixAgainAndOuterContinues)
{
    Log log;
    Probe a("a", log), b("b", log), c("c", log), late("late", log);
    ProbeList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    b.action = [&]
    {
        // Must come before the nested Notify, which calls b again; otherwise b would start one
        // pass after another without end.
        b.action = nullptr;
        list.Remove(&a);
        list.Add(&late, -1);
        list.Notify(&IProbeHandler::OnEvent);
        // The outer pass still has c to visit, so the entries may not be compacted or merged yet.
        EXPECT_TRUE(list.IsNotifying()) << "only the outermost pass finishes";
    };
    list.Notify(&IProbeHandler::OnEvent);
    // outer: a, b -> nested: b, c (a cleared, late not in prefix) -> outer continues with c.
    EXPECT_EQ(log, (Log{"a", "b", "b", "c", "c"}));
    // Once the outer pass has ended, the cleared a is gone and late, at -1, stands first.
    EXPECT_EQ(Names(list), (Log{"late", "b", "c"}));
}

TEST(HandlerList, ThrowingHandlerLeavesListUsable)
{
    Log log;
    Probe a("a", log), b("b", log), c("c", log), added("added", log);
    ProbeList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    b.action = [&]
    {
        list.Remove(&a);
        list.Add(&added, 5);
        throw std::runtime_error("boom");
    };
    // The exception reaches the caller and ends the pass before c is called.
    EXPECT_THROW(list.Notify(&IProbeHandler::OnEvent), std::runtime_error);
    EXPECT_FALSE(list.IsNotifying());
    // The changes made before the throw still take effect: a is removed and added, at priority 5,
    // goes last.
    EXPECT_EQ(Names(list), (Log{"b", "c", "added"}));

    b.action = nullptr;
    // Drops the names logged by the pass that was cut short.
    log.clear();
    list.Remove(&c); // idle again: erased at once
    list.Notify(&IProbeHandler::OnEvent);
    EXPECT_EQ(log, (Log{"b", "added"}));
}

TEST(HandlerList, EmptyFunctionRaisesBadFunctionCallOnlyWhenAHandlerIsReached)
{
    Log log;
    Probe a("a", log);
    ProbeList list;
    // Three kinds of empty callable follow: a null member pointer, an empty std::function and a
    // null function pointer.
    void (IProbeHandler::*nullMember)() = nullptr;
    std::function<void(IProbeHandler*)> empty;
    void (*nullPointer)(IProbeHandler*) = nullptr;

    EXPECT_NO_THROW(list.Notify(nullMember)) << "an empty list reaches no handler";
    list.Add(&a);
    // Calling through a null pointer is undefined in C++, so the list has to test for it. It
    // throws the same exception as an empty std::function does.
    EXPECT_THROW(list.Notify(nullMember), std::bad_function_call);
    EXPECT_THROW(list.Notify(empty), std::bad_function_call);
    EXPECT_THROW(list.Notify(nullPointer), std::bad_function_call);
    // None of the three throws may leave a pass open, or the list would go on holding back its
    // changes.
    EXPECT_FALSE(list.IsNotifying());
    list.Notify(&IProbeHandler::OnEvent);
    EXPECT_EQ(log, (Log{"a"}));
}

TEST(HandlerList, SameHandlerTwiceMakesTwoEntries)
{
    Log log;
    Probe a("a", log);
    ProbeList list;
    list.Add(&a);
    list.Add(&a);
    list.Notify(&IProbeHandler::OnEvent);
    EXPECT_EQ(log.size(), 2u);
    list.Remove(&a);
    // One Remove takes out one entry, so a handler added twice has to be removed twice.
    EXPECT_EQ(list.Count(), 1u);
}

// A source that exposes its list through AddHandler with a priority, as the loop does.
struct PrioritySource
{
    // The second parameter is what lets a registration pass its priority on; PlainSource has none.
    void AddHandler(IProbeHandler* handler, int priority) { list.Add(handler, priority); }
    void RemoveHandler(IProbeHandler* handler) { list.Remove(handler); }
    ProbeList list;
};

// A source with the usual AddHandler without priority.
struct PlainSource
{
    void AddHandler(IProbeHandler* handler) { list.Add(handler, 0); }
    void RemoveHandler(IProbeHandler* handler) { list.Remove(handler); }
    ProbeList list;
};

TEST(HandlerRegistration, JoinsAndLeavesWithItsLifetimeAndKeepsSourceAlive)
{
    Log log;
    Probe a("a", log), b("b", log);
    // Watches the list without keeping it alive.
    std::weak_ptr<ProbeList> watch;
    {
        auto list = std::make_shared<ProbeList>();
        watch = list;
        Velmora::HandlerRegistration<ProbeList, IProbeHandler> first(list, &a);
        {
            Velmora::Utils::HandlerConnection<ProbeList, IProbeHandler> second(list, &b, -1);
            // Gives up the test's own reference, so from here the two registrations alone own the
            // list.
            list.reset();
            EXPECT_FALSE(watch.expired());
            // b joined later, but its priority of -1 puts it in front of a.
            EXPECT_EQ(Names(*watch.lock()), (Log{"b", "a"}));
        }
        // The end of the inner scope destroyed second, which took b out; first still holds the
        // list.
        EXPECT_EQ(Names(*watch.lock()), (Log{"a"}));
    }
    // Destroying first removed a and released the last reference.
    EXPECT_TRUE(watch.expired());
}

TEST(HandlerRegistration, NullSourceOrHandlerLeavesNoTrace)
{
    Log log;
    Probe a("a", log);
    auto list = std::make_shared<ProbeList>();
    {
        Velmora::HandlerRegistration<ProbeList, IProbeHandler> noSource(nullptr, &a);
        Velmora::HandlerRegistration<ProbeList, IProbeHandler> noHandler(list, nullptr);
        EXPECT_FALSE(noSource.IsRegistered());
        EXPECT_FALSE(noHandler.IsRegistered());
        // Added by hand while both registrations are alive, so that a removal by either destructor
        // would show in the count.
        list->Add(&a);
    }
    EXPECT_EQ(list->Count(), 1u) << "destroying unregistered registrations removes nothing";
}

TEST(HandlerRegistration, ResetReleaseAndMove)
{
    Log log;
    Probe a("a", log), b("b", log), c("c", log);
    auto source = std::make_shared<PlainSource>();
    // c belongs to no registration and has to stay through all the steps below.
    source->list.Add(&c);
    Velmora::HandlerRegistration<PlainSource, IProbeHandler> registration(source, &a);
    EXPECT_EQ(Names(source->list), (Log{"c", "a"}));

    // Takes a out before b joins, so the registration stands for one handler at a time.
    registration.Reset(&b);
    EXPECT_EQ(Names(source->list), (Log{"c", "b"}));

    registration.Release();
    EXPECT_FALSE(registration.IsRegistered());
    EXPECT_EQ(Names(source->list), (Log{"c"}));
    EXPECT_EQ(registration.GetSource(), source) << "source kept for a later Reset";

    registration.Reset(&a);
    auto moved = std::move(registration);
    // After the move one object answers for a, so a is removed once.
    EXPECT_FALSE(registration.IsRegistered());
    EXPECT_TRUE(moved.IsRegistered());
    EXPECT_EQ(Names(source->list), (Log{"c", "a"}));
    // Assigning an empty registration ends the one held before, and a leaves the list.
    moved = Velmora::HandlerRegistration<PlainSource, IProbeHandler>();
    EXPECT_EQ(Names(source->list), (Log{"c"}));
}

TEST(HandlerRegistration, PassesPriorityToSourcesThatTakeOne)
{
    Log log;
    Probe a("a", log), b("b", log);
    auto source = std::make_shared<PrioritySource>();
    Velmora::HandlerRegistration<PrioritySource, IProbeHandler> late(source, &a, 1);
    // Given no priority, it is placed ahead of the 1 above, so b is called first although it
    // registered second.
    Velmora::HandlerRegistration<PrioritySource, IProbeHandler> early(source, &b);
    source->list.Notify(&IProbeHandler::OnEvent);
    EXPECT_EQ(log, (Log{"b", "a"}));
}

TEST(HandlerRegistration, UnregistersDuringANotificationOfItsSource)
{
    Log log;
    Probe a("a", log), b("b", log);
    auto list = std::make_shared<ProbeList>();
    // Held by pointer so that the action below can end its lifetime in the middle of a pass.
    auto registration = std::make_unique<Velmora::HandlerRegistration<ProbeList, IProbeHandler>>(list, &b);
    // Priority -1 puts a before b, so the registration is gone by the time b's turn would come.
    list->Add(&a, -1);
    a.action = [&] { registration.reset(); };
    list->Notify(&IProbeHandler::OnEvent);
    EXPECT_EQ(log, (Log{"a"}));
    EXPECT_EQ(Names(*list), (Log{"a"}));
}

// A source whose list cannot take another entry.
struct FullSource
{
    void AddHandler(IProbeHandler*) { throw std::bad_alloc(); }
    void RemoveHandler(IProbeHandler*) { ++removals; }
    // Counts removals; a handler that failed to join must not cause one.
    int removals = 0;
};

TEST(HandlerRegistration, FailedAddReleasesTheSourceAndPropagates)
{
    Log log;
    Probe a("a", log);
    auto source = std::make_shared<FullSource>();
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_THROW((Velmora::HandlerRegistration<FullSource, IProbeHandler>(source, &a)), std::bad_alloc);
    // A count of 1 is the test's own pointer.
    EXPECT_EQ(source.use_count(), 1) << "the registration let go of its source";
    EXPECT_EQ(source->removals, 0);
}

TEST(Date, ComparesChronologically)
{
    using Velmora::Date;
    EXPECT_EQ((Date{3, 1, 2024}), (Date{3, 1, 2024}));
    // The last field decides first, then the middle one, then the first: 30, 11, 2023 comes before
    // 0, 0, 2024 although its first two numbers are larger.
    EXPECT_LT((Date{30, 11, 2023}), (Date{0, 0, 2024}));
    EXPECT_LT((Date{5, 0, 2024}), (Date{0, 1, 2024}));
    EXPECT_LT((Date{4, 1, 2024}), (Date{5, 1, 2024}));
    EXPECT_NE((Date{4, 1, 2024}), (Date{4, 2, 2024}));
}

} // namespace

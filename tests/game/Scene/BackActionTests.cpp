/*
 * Checks in which order registered handlers are asked for a back action, and that this order holds
 * when the list changes or the dispatcher is entered again in the middle of a dispatch. The
 * handlers of a test write their names into one log, and the test compares that log with the names
 * it expects. Most registrations live in a scope, so leaving the scope takes the handler out. The
 * last test reaches the dispatcher through the application and counts how often the default action
 * ran instead.
 */
#include "game/Scene/BackAction.h"

#include "tests/game/TestApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Scene
{
namespace
{

// Writes its name into the shared log when asked, runs its hook, then answers its result.
class Handler : public IBackActionHandler
{
public:
    // The log is kept by reference, so it must outlive the handler; the tests declare it first.
    // Without a third argument the handler passes the action on.
    Handler(std::string name, std::vector<std::string>& log, bool result = false)
        : name_(std::move(name)), log_(log), result_(result)
    {
    }

    bool HandleBackAction() override
    {
        // The name goes in before the hook runs, so the entries of a dispatch started by the hook
        // come after it.
        log_.push_back(name_);
        if (hook)
            hook();
        return result_;
    }

    const std::string& GetName() const { return name_; }

    std::function<void()> hook;

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool result_;
};

using Log = std::vector<std::string>;

TEST(BackActionDispatcherTest, AsksTheLastAddedFirstAndStopsAtTheFirstThatTakesIt)
{
    Log log;
    auto dispatcher = std::make_shared<BackActionDispatcher>();
    EXPECT_FALSE(dispatcher->HandleBackAction()) << "an empty dispatcher takes nothing";

    Handler a("A", log), b("B", log), c("C", log, true), d("D", log);
    // Added as A, B and asked as B, A. Both answer false, so the dispatcher reaches the end and
    // answers false too.
    BackActionRegistration ra(dispatcher, &a), rb(dispatcher, &b);
    EXPECT_FALSE(dispatcher->HandleBackAction());
    EXPECT_EQ(log, (Log{"B", "A"}));

    log.clear();
    // The order is now D, C, B, A. D passes, C answers true, and the dispatch ends there with
    // true.
    BackActionRegistration rc(dispatcher, &c), rd(dispatcher, &d);
    EXPECT_TRUE(dispatcher->HandleBackAction());
    EXPECT_EQ(log, (Log{"D", "C"})) << "B and A are not asked once C took the action";
}

TEST(BackActionDispatcherTest, RegistrationsLeaveWithTheirOwners)
{
    Log log;
    auto root = std::make_shared<BackActionDispatcher>();
    Handler a("A", log);
    {
        // Given the root, the child registers itself there. The root therefore holds one handler
        // although A is registered only with the child.
        auto child = std::make_shared<BackActionDispatcher>(root);
        BackActionRegistration inChild(child, &a);
        ASSERT_EQ(root->GetHandlers().size(), 1u);
        EXPECT_EQ(root->GetHandlers().front(), child.get());
        EXPECT_FALSE(root->HandleBackAction());
        EXPECT_EQ(log, (Log{"A"})) << "the child dispatcher asks its own handlers";
    }
    EXPECT_TRUE(root->GetHandlers().empty()) << "the child left the root when it was destroyed";

    // A registration needs both a dispatcher and a handler. With either one null it stays
    // unregistered and adds nothing to the root.
    BackActionRegistration none(nullptr, &a), null(root, nullptr);
    EXPECT_FALSE(none.IsRegistered());
    EXPECT_FALSE(null.IsRegistered());
    EXPECT_TRUE(root->GetHandlers().empty());
}

// The list changes while a handler is asked: every handler present at the start and still registered is
// asked once, in order, and none added during the dispatch.
TEST(BackActionDispatcherTest, HandlersChangingTheListDuringADispatch)
{
    struct Case
    {
        const char* what;
        // Acts on the dispatcher and the four handlers A, B, C, D (asked D, C, B, A) when C is asked.
        std::function<void(BackActionDispatcher&, std::vector<std::unique_ptr<Handler>>&)> change;
        // The names expected from the one dispatch in which C's hook runs.
        Log asked;
    };
    // When C's hook runs, D and C are already in the log and B and A are still to come. Removing B
    // therefore drops one name, while removing D or C must not make the dispatch skip B. The new E
    // would be asked first, but only from the next dispatch on.
    const std::vector<Case> cases = {
        {"C adds E", [](BackActionDispatcher& d, auto& h) { d.Add(h[4].get()); }, {"D", "C", "B", "A"}},
        {"C removes itself",
         [](BackActionDispatcher& d, auto& h) { d.Remove(h[2].get()); },
         {"D", "C", "B", "A"}},
        {"C removes B", [](BackActionDispatcher& d, auto& h) { d.Remove(h[1].get()); }, {"D", "C", "A"}},
        {"C removes D, asked already",
         [](BackActionDispatcher& d, auto& h) { d.Remove(h[3].get()); },
         {"D", "C", "B", "A"}},
        {"C removes itself and B",
         [](BackActionDispatcher& d, auto& h)
         {
             d.Remove(h[2].get());
             d.Remove(h[1].get());
         },
         {"D", "C", "A"}},
        {"C removes itself and adds itself again",
         [](BackActionDispatcher& d, auto& h)
         {
             // Adding C again moves it to the front of the asking order. It was already asked in
             // this dispatch, so it must not show up a second time.
             d.Remove(h[2].get());
             d.Add(h[2].get());
         },
         {"D", "C", "B", "A"}},
    };
    for (const Case& testCase : cases)
    {
        Log log;
        auto dispatcher = std::make_shared<BackActionDispatcher>();
        std::vector<std::unique_ptr<Handler>> handlers;
        for (const char* name : {"A", "B", "C", "D", "E"})
            handlers.push_back(std::make_unique<Handler>(name, log));
        // E, at index 4, is created but left out, so that a case can add it.
        for (int i = 0; i < 4; ++i)
            dispatcher->Add(handlers[static_cast<std::size_t>(i)].get());
        handlers[2]->hook = [&] { testCase.change(*dispatcher, handlers); };

        EXPECT_FALSE(dispatcher->HandleBackAction()) << testCase.what;
        EXPECT_EQ(log, testCase.asked) << testCase.what;

        // The next dispatch asks whoever is registered now.
        handlers[2]->hook = nullptr;
        log.clear();
        EXPECT_FALSE(dispatcher->HandleBackAction()) << testCase.what;
        Log registered;
        // GetHandlers has to list the handlers in asking order for this comparison to hold. After
        // "C adds E" both sides read E, D, C, B, A.
        for (IBackActionHandler* handler : dispatcher->GetHandlers())
            registered.push_back(static_cast<Handler*>(handler)->GetName());
        EXPECT_EQ(log, registered) << testCase.what;
    }
}

TEST(BackActionDispatcherTest, AHandlerMayDispatchAgainWhileItIsAsked)
{
    Log log;
    auto dispatcher = std::make_shared<BackActionDispatcher>();
    Handler a("A", log), b("B", log), c("C", log);
    BackActionRegistration ra(dispatcher, &a), rb(dispatcher, &b), rc(dispatcher, &c);
    int depth = 0;
    b.hook = [&]
    {
        // The inner dispatch asks B again, so without this counter the hook would call itself
        // without end.
        if (depth++ == 0)
        {
            EXPECT_FALSE(dispatcher->HandleBackAction());
        }
    };
    EXPECT_FALSE(dispatcher->HandleBackAction());
    // The outer dispatch asks C and B, B's hook runs C, B, A from the start, and then the outer
    // one asks its remaining A.
    EXPECT_EQ(log, (Log{"C", "B", "C", "B", "A", "A"})) << "the inner dispatch runs whole, the outer goes on";
}

TEST(SystemBackActionPerformerTest, TheRootIsAskedFirstAndThePlatformActsOnWhatNobodyTook)
{
    Log log;
    auto application = std::make_shared<Testing::TestApplication>();
    auto root = std::make_shared<BackActionDispatcher>();
    SystemBackActionPerformer performer(application, root);

    application->DispatchBackAction();
    EXPECT_EQ(application->defaultBackActions, 1) << "nothing took it";

    Handler taker("taker", log, true);
    BackActionRegistration registration(root, &taker);
    application->DispatchBackAction();
    EXPECT_EQ(log, (Log{"taker"}));
    // Still 1 from the first dispatch: the taker answered true, so the default action did not run
    // again.
    EXPECT_EQ(application->defaultBackActions, 1);

    // The other life-cycle events do nothing to the chain.
    application->DispatchResume();
    application->DispatchPause();
    application->DispatchMemoryWarning();
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
} // namespace Velmora::Scene

// The watch over released compositions and the test programs' check over it: a service its composition
// owned that is still alive once everything has let go is named, with its composition.
#include "base/ReleaseWatch.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/base/ReleaseCheck.h"

namespace Velmora::ReleaseTesting
{
namespace
{

// A service whose handler may hold what reaches it again.
struct Loader
{
    std::function<void()> handler;
};
struct Pause
{
    std::shared_ptr<Loader> loader;
};
struct Clock
{
    int now = 0;
};

std::vector<std::string> Named(const std::vector<ReleaseWatch::Alive>& alive)
{
    std::vector<std::string> names;
    for (const ReleaseWatch::Alive& entry : alive)
        names.push_back(entry.composition + ": " + entry.type);
    return names;
}

class ReleaseWatchTest : public testing::Test
{
protected:
    // The test programs' check has turned the watch on.
    void SetUp() override { ASSERT_TRUE(ReleaseWatch::IsOn()); }
    void TearDown() override { (void)ReleaseWatch::TakeAlive(); }
};

TEST_F(ReleaseWatchTest, AServiceHeldThroughACycleIsNamedAndOneHeldFromOutsideIsNotOnceLetGo)
{
    std::weak_ptr<Loader> loader;
    std::shared_ptr<Clock> outside;
    {
        ServiceRegistry registry;
        auto pause = std::make_shared<Pause>(Pause{std::make_shared<Loader>()});
        // The loader's handler holds the pause, which holds the loader.
        pause->loader->handler = [pause] { (void)pause; };
        loader = pause->loader;
        registry.Provide(std::move(pause));
        outside = std::make_shared<Clock>();
        registry.Provide(outside);
        registry.Provide(std::make_shared<int>(3));
        ReleaseWatch::Watch("play-through", registry.GetOwned());
    }
    outside.reset();
    EXPECT_EQ(
        Named(ReleaseWatch::TakeAlive()),
        (std::vector<std::string>{"play-through: Velmora::ReleaseTesting::(anonymous namespace)::Pause"}));
    EXPECT_TRUE(ReleaseWatch::TakeAlive().empty()) << "each is named once";
    loader.lock()->handler = nullptr; // the cycle broken, for the leak checker
    EXPECT_TRUE(loader.expired());
}

TEST_F(ReleaseWatchTest, ABorrowedServiceIsNotTheCompositionsToWatch)
{
    const auto application = std::make_shared<Clock>();
    {
        ServiceRegistry registry;
        registry.Borrow(application);
        ReleaseWatch::Watch("play-through", registry.GetOwned());
    }
    EXPECT_TRUE(ReleaseWatch::TakeAlive().empty());
}

TEST_F(ReleaseWatchTest, TheCheckFailsTheTestNamingTheServiceAndItsComposition)
{
    auto loader = std::make_shared<Loader>();
    {
        ServiceRegistry registry;
        auto pause = std::make_shared<Pause>(Pause{loader});
        loader->handler = [pause] { (void)pause; };
        registry.Provide(std::move(pause));
        ReleaseWatch::Watch("play-through", registry.GetOwned());
    }
    const std::weak_ptr<Loader> watched = loader;
    loader.reset();
    EXPECT_NONFATAL_FAILURE(
        Testing::ExpectReleasedServicesGone(),
        "the play-through provided Velmora::ReleaseTesting::(anonymous namespace)::Pause, "
        "which is still alive");
    watched.lock()->handler = nullptr;
    EXPECT_TRUE(watched.expired());
}

} // namespace
} // namespace Velmora::ReleaseTesting

// The installers' vocabulary: required services and their refusal, the typed registry, the registrar's
// filling of an installer's services and its undo list.
#include "base/Install.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// The screens' tables are declared with the screens' vocabulary; these stand-ins keep nothing.
namespace Velmora
{
// Both are empty because the registrar's constructor takes one of each, while the tests below
// never look at what reaches them.
class IScreenRegistrar
{
};
class IApplicationScreens
{
};
} // namespace Velmora

namespace Velmora::InstallTesting
{
namespace
{

struct Texts
{
    int size = 7;
};
struct Clock
{
    int now = 3;
};
// A part of another service.
struct Model
{
    // May be empty. From then hands a null pointer to Need, just as it does when there is no model
    // at all.
    std::shared_ptr<Clock> clock;
};

// The member order matters: the registrar is declared last, so it is built after what it refers to
// and destroyed first. Undo steps still left for its destructor therefore run while the registry
// and the screens exist.
struct Fixture
{
    ServiceRegistry registry;
    IScreenRegistrar screens;
    IApplicationScreens applicationScreens;
    Registrar registrar{registry, screens, applicationScreens};
};

// A feature that requires the texts and the model's clock, and may use the clock of its own.
struct Services
{
    static constexpr std::string_view kFeature = "Garage";

    Required<Texts> texts;
    Required<Clock> modelClock;
    // A plain pointer, not a Required one, so it may be null and its absence refuses nothing.
    std::shared_ptr<Clock> ownClock;

    // The brace list is evaluated left to right, so the texts are asked for before the model
    // clock. With both missing, the refusal names the texts.
    static Services From(ServiceLookup& from)
    {
        const std::shared_ptr<Model> model = from.Find<Model>();
        return {from.Need<Texts>("texts"), from.Need(model ? model->clock : nullptr, "model clock"),
                from.Find<Clock>()};
    }
};

// What the test sees of the installer's runs.
std::vector<std::string>& Runs()
{
    // Lives for the whole program, so a test that reads it has to clear it first or it sees the
    // runs of earlier tests.
    static std::vector<std::string> runs;
    return runs;
}

// Picked by overload on the type that From returned. An empty refusal means the installation went
// through.
Refusal Install(const Services& services, Registrar& registrar)
{
    // With the defaults of 7 and 3 this records "garage 7 3", followed by " own" if the registry
    // also had a clock as a service in its own right.
    Runs().push_back("garage " + std::to_string(services.texts->size) + " " +
                     std::to_string(services.modelClock->now) + (services.ownClock ? " own" : ""));
    // The new model carries the same clock, so a later Services installer in the same fixture
    // still finds its model clock.
    registrar.Provide(std::make_shared<Model>(Model{services.modelClock}));
    return {};
}

// A feature whose installer refuses by itself.
struct Refusing
{
    static constexpr std::string_view kFeature = "Offers";
    static Refusing From(ServiceLookup&) { return {}; }
};

Refusal Install(const Refusing&, Registrar&)
{
    // Recorded before refusing, so the tests can tell an installer that ran and refused from one
    // that was not run.
    Runs().push_back("offers");
    return {"Offers", "store products"};
}

TEST(RefusalTest, NamesTheFeatureAndTheServiceAndIsEmptyWhenNothingWasRefused)
{
    const Refusal none;
    EXPECT_FALSE(none);
    const Refusal refused("GarageDialog", "text");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused.GetFeature(), "GarageDialog");
    EXPECT_EQ(refused.GetService(), "text");
    EXPECT_EQ(refused.GetMessage(),
              "feature GarageDialog requires the service text, which the composition does not have");
}

TEST(RequiredTest, AServiceBuiltByHandWithoutItsServiceNamesBoth)
{
    try
    {
        const Required<Texts> texts(nullptr, "GarageDialog", "text");
        ADD_FAILURE() << "no exception";
    }
    catch (const MissingService& missing)
    {
        EXPECT_STREQ(missing.what(),
                     "feature GarageDialog requires the service text, which the composition does not have");
    }
    // The cast gives the template a type to deduce, which a bare nullptr could not.
    EXPECT_THROW((void)Require(static_cast<Texts*>(nullptr), "Ads", "ad policy"), MissingService);
}

TEST(RequiredTest, APresentServiceIsSharedNotCopied)
{
    const auto texts = std::make_shared<Texts>();
    const Required<Texts> required(texts, "ItemsScene", "text");
    EXPECT_EQ(required.Get(), texts);
    EXPECT_EQ(&*required, texts.get());
    EXPECT_EQ(required->size, 7);
    // Bound by reference, so the count stays at two: the local pointer and the one inside the
    // Required. A conversion that returned a copy would make it three.
    const std::shared_ptr<Texts>& shared = required;
    EXPECT_EQ(shared.use_count(), 2);
}

TEST(ServiceRegistryTest, FindsEachServiceByItsTypeAndAnotherProvidedReplacesIt)
{
    ServiceRegistry registry;
    EXPECT_EQ(registry.Find<Texts>(), nullptr);
    const auto texts = std::make_shared<Texts>();
    const auto clock = std::make_shared<Clock>();
    registry.Provide(texts);
    registry.Provide(clock);
    EXPECT_EQ(registry.Find<Texts>(), texts);
    EXPECT_EQ(registry.Find<const Texts>(), texts) << "a const service is the same entry";
    EXPECT_EQ(registry.Find<Clock>(), clock);

    const auto other = std::make_shared<Texts>();
    registry.Provide(other);
    EXPECT_EQ(registry.Find<Texts>(), other);
    EXPECT_EQ(texts.use_count(), 1) << "the replaced one is let go";
    // Providing an empty pointer leaves the type without a service, as if it had not been
    // provided.
    registry.Provide(std::shared_ptr<Texts>());
    EXPECT_EQ(registry.Find<Texts>(), nullptr);
}

TEST(ServiceRegistryTest, ABorrowedServiceIsHeldWeaklyAndOwnedOnesGoLastProvidedFirst)
{
    // Declared before the registry because the destructors of the marked services write into it.
    std::vector<std::string> released;
    struct Marked
    {
        Marked(std::vector<std::string>& into, std::string called) : released(into), name(std::move(called))
        {
        }
        ~Marked() { released.push_back(name); }
        std::vector<std::string>& released;
        std::string name;
    };
    // Two distinct types, because a second service of the same type would replace the first
    // instead of standing beside it.
    struct First : Marked
    {
        using Marked::Marked;
    };
    struct Second : Marked
    {
        using Marked::Marked;
    };
    ServiceRegistry registry;
    auto borrowed = std::make_shared<Texts>();
    registry.Borrow(borrowed);
    registry.Provide(std::make_shared<First>(released, "first"));
    registry.Provide(std::make_shared<Second>(released, "second"));
    EXPECT_EQ(registry.Find<Texts>(), borrowed);

    // The entries refer to their services weakly, so keeping this list does not hold them alive,
    // and the checks after Clear can see them expire.
    const std::vector<ServiceRegistry::Held> owned = registry.GetOwned();
    ASSERT_EQ(owned.size(), 2u) << "the borrowed one is not the registry's";
    EXPECT_NE(owned[0].type.find("First"), std::string::npos) << owned[0].type;
    EXPECT_NE(owned[1].type.find("Second"), std::string::npos) << owned[1].type;

    // This was the only owning pointer, so the texts are destroyed here although the registry
    // still has an entry for them.
    borrowed.reset();
    EXPECT_EQ(registry.Find<Texts>(), nullptr) << "its owner let it go";
    registry.Clear();
    EXPECT_EQ(released, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(owned[0].service.expired());
    EXPECT_TRUE(owned[1].service.expired());
}

TEST(RegistrarTest, FillsAnInstallersServicesByTypeAndRefusesTheFirstOneMissingWithoutRunningIt)
{
    Runs().clear();
    Fixture fixture;
    // Neither the texts nor the model: the first missing is named.
    Refusal refused = fixture.registrar.Install<Services>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused.GetMessage(),
              "feature Garage requires the service texts, which the composition does not have");
    fixture.registry.Provide(std::make_shared<Texts>());
    refused = fixture.registrar.Install<Services>();
    EXPECT_EQ(refused.GetService(), "model clock") << "a part of a service that is missing is refused too";
    EXPECT_TRUE(Runs().empty()) << "a refused installer is not run";

    // The clock inside the model is not registered under its own type, so the first run lacks "
    // own". Once a Clock is provided as well, the second run has it.
    fixture.registry.Provide(std::make_shared<Model>(Model{std::make_shared<Clock>()}));
    EXPECT_FALSE(fixture.registrar.Install<Services>());
    fixture.registry.Provide(std::make_shared<Clock>());
    EXPECT_FALSE(fixture.registrar.Install<Services>());
    EXPECT_EQ(Runs(), (std::vector<std::string>{"garage 7 3", "garage 7 3 own"}));
    EXPECT_NE(fixture.registry.Find<Model>(), nullptr) << "what an installer provides is there for the next";
}

TEST(RegistrarTest, InstallsInOrderAndStopsAtTheFirstRefusal)
{
    Runs().clear();
    Fixture fixture;
    fixture.registry.Provide(std::make_shared<Texts>());
    fixture.registry.Provide(std::make_shared<Model>(Model{std::make_shared<Clock>()}));
    // The second Services is not run after the refusal, which leaves two recorded runs instead of
    // three.
    const Refusal refused = fixture.registrar.InstallInOrder<Services, Refusing, Services>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused.GetFeature(), "Offers");
    EXPECT_EQ(refused.GetService(), "store products");
    EXPECT_EQ(Runs(), (std::vector<std::string>{"garage 7 3", "offers"}));
    // The same type may stand in the list twice and is then installed twice, taking the runs from
    // two to four.
    EXPECT_FALSE((fixture.registrar.InstallInOrder<Services, Services>()));
    EXPECT_EQ(Runs().size(), 4u);
}

TEST(RegistrarTest, UndoesInReverseOrderOfInstallingAndOnlyOnce)
{
    // Outside the inner block, since the undo step left for the registrar's destructor still
    // writes to it.
    std::vector<std::string> undone;
    {
        Fixture fixture;
        Registrar& registrar = fixture.registrar;
        registrar.OnUninstall([&] { undone.push_back("loader handler"); });
        // An empty function is accepted and passed over. Calling one would throw
        // std::bad_function_call.
        registrar.OnUninstall(nullptr);
        registrar.OnUninstall([&] { undone.push_back("queue entry"); });
        registrar.OnUninstall([&] { undone.push_back("screen"); });
        registrar.UninstallAll();
        EXPECT_EQ(undone, (std::vector<std::string>{"screen", "queue entry", "loader handler"}));
        registrar.UninstallAll();
        EXPECT_EQ(undone.size(), 3u) << "a second call undoes nothing";
        registrar.OnUninstall([&] { undone.push_back("late"); });
    }
    EXPECT_EQ(undone.back(), "late") << "the destructor undoes what is left";
    EXPECT_EQ(undone.size(), 4u);
}

TEST(RegistrarTest, AnUndoThatInstallsAgainIsUndoneInTheSamePass)
{
    std::vector<int> undone;
    Fixture fixture;
    Registrar& registrar = fixture.registrar;
    // The list grows while UninstallAll works through it, so the pass has to go on until the list
    // is empty. A count taken at the start would leave the 2 behind.
    registrar.OnUninstall(
        [&]
        {
            undone.push_back(1);
            registrar.OnUninstall([&] { undone.push_back(2); });
        });
    registrar.UninstallAll();
    EXPECT_EQ(undone, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace Velmora::InstallTesting

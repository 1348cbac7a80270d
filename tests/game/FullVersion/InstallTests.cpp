/*
 * Checks how features are taken down again and how a missing service is reported. A Registrar
 * collects undo callbacks and runs them last to first, on request or in its destructor, dropping
 * each once it has run. Required and Require turn a null service into a MissingService exception
 * that names the feature and the service.
 */
#include "game/FullVersion/Install.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Velmora::FullVersion
{
namespace
{

TEST(RegistrarTest, UndoesInReverseOrderOfInstallingAndOnlyOnce)
{
    std::vector<std::string> undone;
    {
        Registrar registrar;
        registrar.OnUninstall([&] { undone.push_back("loader handler"); });
        // An empty callback is accepted and leaves no trace: only the three real ones run.
        registrar.OnUninstall(nullptr);
        registrar.OnUninstall([&] { undone.push_back("queue entry"); });
        registrar.OnUninstall([&] { undone.push_back("screen"); });
        registrar.UninstallAll();
        EXPECT_EQ(undone, (std::vector<std::string>{"screen", "queue entry", "loader handler"}));
        registrar.UninstallAll();
        EXPECT_EQ(undone.size(), 3u) << "a second call undoes nothing";
        // Left for the destructor, which runs at the end of this block, before the checks below
        // it.
        registrar.OnUninstall([&] { undone.push_back("late"); });
    }
    EXPECT_EQ(undone.back(), "late") << "the destructor undoes what is left";
    EXPECT_EQ(undone.size(), 4u);
}

TEST(RegistrarTest, AnUndoThatInstallsAgainIsUndoneInTheSamePass)
{
    std::vector<int> undone;
    Registrar registrar;
    registrar.OnUninstall(
        [&]
        {
            undone.push_back(1);
            // Added while UninstallAll is already running, so the pass has to go on until the list
            // is empty and not stop at the entries it began with.
            registrar.OnUninstall([&] { undone.push_back(2); });
        });
    registrar.UninstallAll();
    EXPECT_EQ(undone, (std::vector<int>{1, 2}));
}

struct RequiredTexts
{
    int size = 7;
};

TEST(RequiredTest, AMissingServiceNamesTheFeatureAndTheService)
{
    try
    {
        const Required<RequiredTexts> texts(nullptr, "GarageDialog", "text");
        ADD_FAILURE() << "no exception";
    }
    catch (const MissingService& missing)
    {
        EXPECT_STREQ(missing.what(),
                     "feature GarageDialog requires the service text, which the composition does not have");
    }
    EXPECT_THROW((void)Require(static_cast<RequiredTexts*>(nullptr), "Ads", "ad policy"), MissingService);
}

TEST(RequiredTest, APresentServiceIsSharedNotCopied)
{
    const auto texts = std::make_shared<RequiredTexts>();
    const Required<RequiredTexts> required(texts, "ItemsScene", "text");
    EXPECT_EQ(required.Get(), texts);
    EXPECT_EQ(&*required, texts.get());
    EXPECT_EQ(required->size, 7);
    const std::shared_ptr<RequiredTexts>& shared = required;
    // The two owners are texts and required; the reference named shared adds none.
    EXPECT_EQ(shared.use_count(), 2);
}

} // namespace
} // namespace Velmora::FullVersion

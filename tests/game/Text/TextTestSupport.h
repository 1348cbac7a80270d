/*
 * Lets tests run on fixture files and a chosen language preference instead of a real device. The
 * resource root and the FileUtils singleton are shared by the whole process, so the fixture resets
 * both around each test. A derived fixture with its own SetUp or TearDown must call these.
 */
#pragma once

#include "engine/platform/FileUtils.h"
#include "framework/System/Application.h"
#include "game/Text/Languages.h"
#include "platform/filesystem/Bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Velmora::Testing
{
// The file layer over the fixture folder as the resource bundle.
class FixtureFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::filesystem::setResourceRoot(VELMORA_FIXTURES_DIR);
        kiln::FileUtils::destroyInstance();
    }
    void TearDown() override
    {
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }
};

// An application whose device prefers the given codes, in order.
class FakeApplication : public QethGames::System::IApplication
{
public:
    explicit FakeApplication(std::vector<std::string> preferred_)
        : IApplication("test.velmora", "1.0", "en", "US"), preferred(std::move(preferred_))
    {
    }
    // Preference order decides: {"fr", "de"} against supported {"en", "de"} gives "de", and no
    // match gives "en". The view returned is the caller's, not one into preferred.
    std::string_view GetPreferredLanguage(const std::vector<std::string_view>& supported) override
    {
        for (const std::string& code : preferred)
        {
            const auto found = std::find(supported.begin(), supported.end(), code);
            if (found != supported.end())
                return *found;
        }
        return supported.empty() ? std::string_view{} : supported.front();
    }
    void HandleBackAction() override {}

private:
    std::vector<std::string> preferred;
};
} // namespace Velmora::Testing

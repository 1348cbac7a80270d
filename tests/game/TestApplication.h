#pragma once

#include "framework/System/Application.h"

#include <string_view>
#include <vector>

namespace Velmora::Testing
{
// An application whose device takes the first supported language; tests dispatch its notifications.
class TestApplication : public QethGames::System::IApplication
{
public:
    TestApplication() : IApplication("test.velmora", "1.0", "en", "US") {}
    std::string_view GetPreferredLanguage(const std::vector<std::string_view>& supported) override
    {
        return supported.empty() ? std::string_view{} : supported.front();
    }
    void HandleBackAction() override { ++defaultBackActions; }

    // How often the platform's own back action ran.
    int defaultBackActions = 0;
};
} // namespace Velmora::Testing

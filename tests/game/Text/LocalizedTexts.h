#pragma once

#include "engine/platform/FileUtils.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/Text/TextTestSupport.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Testing
{

// An English text table in a bundle of its own, and the text context over it; the bundle is released
// when it goes.
class LocalizedTexts
{
public:
    LocalizedTexts() = default;
    explicit LocalizedTexts(std::string_view texts) { Load(texts); }
    ~LocalizedTexts()
    {
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }
    LocalizedTexts(const LocalizedTexts&) = delete;
    LocalizedTexts& operator=(const LocalizedTexts&) = delete;

    // Replaces the table and builds a new text context over it.
    const std::shared_ptr<TextContext>& Load(std::string_view texts)
    {
        bundle.write("Localization/en/texts.json", std::string(texts));
        platform::filesystem::setResourceRoot(bundle.path());
        kiln::FileUtils::destroyInstance();
        context =
            std::make_shared<TextContext>(std::make_shared<SettingsContext>(),
                                          std::make_shared<FakeApplication>(std::vector<std::string>{"en"}));
        return context;
    }

    kiln::testing::TempFolder bundle;
    std::shared_ptr<TextContext> context;
};

} // namespace Velmora::Testing

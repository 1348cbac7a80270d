#pragma once

#include "engine/platform/FileUtils.h"
#include "game/Game/ApplicationContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmora::FullVersion::Testing
{
// A fresh file layer whose writable folder is a temporary one, and the game's application context.
class ApplicationStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::filesystem::setDocumentsDirectory(documents.path());
        kiln::FileUtils::destroyInstance();
    }
    void TearDown() override
    {
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setDocumentsDirectory("");
    }

    kiln::testing::TempFolder documents;
    std::shared_ptr<Game::ApplicationContext> application =
        std::make_shared<Game::ApplicationContext>(Velmora::Testing::MakeApplicationContext());
};
} // namespace Velmora::FullVersion::Testing

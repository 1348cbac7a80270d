/*
 * Points the engine's file layer at a temporary documents folder for the length of one test, and
 * supplies a calendar that stands still and the game's application context. GoogleTest builds a
 * new fixture object for each test, so neither files nor state objects held here pass from one
 * test to the next.
 */
#pragma once

#include "engine/platform/FileUtils.h"
#include "framework/System/Calendar.h"
#include "game/Game/ApplicationContext.h"
#include "platform/filesystem/Bundle.h"
#include "platform/foundation/TimeZone.h"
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
        // The folder is set before the shared instance is dropped, so an instance created later
        // finds the temporary folder already in place.
        platform::filesystem::setDocumentsDirectory(documents.path());
        kiln::FileUtils::destroyInstance();
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the file layer is released while the
        // temporary folder's object still exists.
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setDocumentsDirectory("");
    }

    // The device calendar at a fixed moment in UTC.
    struct FixedClock : platform::foundation::WallClock
    {
        long long seconds() const override { return 1700000000; }
        // The same instant as seconds(). The LL suffix makes the product a long long: 1.7e15 does
        // not fit in 32 bits.
        long long microseconds() const override { return 1700000000LL * 1000000; }
    };

    kiln::testing::TempFolder documents;
    std::shared_ptr<QethGames::System::ICalendar> calendar =
        std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::fixedOffsetTimeZone(0),
                                                             std::make_shared<FixedClock>());
    std::shared_ptr<Game::ApplicationContext> application = Velmora::Testing::MakeGameApplicationContext();
};
} // namespace Velmora::FullVersion::Testing

/*
 * Points the process-wide documents directory at a temporary folder while an instance lives. That
 * setting and the FileUtils singleton are global, so two fixtures must not overlap in one process.
 */
#pragma once

#include "engine/platform/FileUtils.h"
#include "framework/System/Calendar.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Storage/Serializer.h"
#include "platform/filesystem/Bundle.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Velmora::Bench
{
// A fresh temporary writable folder (removed at the end) with the serializer of "Save" inside it, the
// game's model and an empty application state.
struct SaveFixture
{
    SaveFixture()
    {
        folder = (std::filesystem::temp_directory_path() / "velmora-save-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so folder holds the real path afterwards.
        if (::mkdtemp(folder.data()) == nullptr)
            std::abort();
        platform::filesystem::setDocumentsDirectory(folder);
        // Comes after the directory change, so a FileUtils instance created later starts with the
        // new folder set.
        kiln::FileUtils::destroyInstance();
        serializer = std::make_shared<Storage::FileSerializer>("Save");
    }
    ~SaveFixture()
    {
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setDocumentsDirectory("");
        std::filesystem::remove_all(folder);
    }
    SaveFixture(const SaveFixture&) = delete;
    SaveFixture& operator=(const SaveFixture&) = delete;

    std::string folder;
    std::shared_ptr<QethGames::System::ICalendar> calendar =
        std::make_shared<QethGames::System::DefaultCalendar>();
    std::shared_ptr<Game::ApplicationContext> model = Testing::MakeGameApplicationContext();
    // Needs calendar declared above it, since members are initialised in declaration order.
    std::shared_ptr<FullVersion::ApplicationState> state =
        std::make_shared<FullVersion::ApplicationState>(calendar);
    // Null until the constructor body, which creates it once the folder is set.
    std::shared_ptr<Storage::FileSerializer> serializer;
};
} // namespace Velmora::Bench

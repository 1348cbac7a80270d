#pragma once

// What a screen's layout fuzz target loads its inputs with: the application's services over the built-in
// tables and a stand-in application, a loader bound with the texts' vocabulary, and a file of this
// process's own that holds each input as a ".ksb" layout.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/TestApplication.h"

namespace velmora::fuzz
{

struct LayoutServices
{
    // `name` tells the input files of the targets apart.
    explicit LayoutServices(const std::string& name)
        : services(std::make_shared<Velmora::ApplicationContext>(std::make_shared<Velmora::SettingsContext>(),
                                                                 nullptr)),
          path((std::filesystem::temp_directory_path() /
                ("velmora-" + name + "-" + std::to_string(getpid()) + ".ksb"))
                   .string())
    {
        services->application = std::make_shared<Velmora::Testing::TestApplication>();
        services->text = std::make_shared<Velmora::TextContext>(services->settings, services->application);
        loader = Velmora::TextContext::BindNodeLoader(services->text,
                                                      std::make_shared<QethGames::KilnStudio::NodeLoader>());
    }

    void Write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    void Remove() const
    {
        std::error_code error;
        std::filesystem::remove(path, error);
    }

    std::shared_ptr<Velmora::ApplicationContext> services;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::string path;
};

} // namespace velmora::fuzz

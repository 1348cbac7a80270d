#pragma once

#include <memory>

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::SettingsDialog
{

// Opens the settings dialog. The settings dialog's own feature implements it.
class DialogFactory
{
public:
    virtual ~DialogFactory() = default;
    // Loads the dialog on a child of the loader (which may be empty) and shows it.
    virtual void Create(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader) = 0;
};

} // namespace Velmora::SettingsDialog

#pragma once

#include "base/HandlerRegistration.h"
#include "framework/System/Application.h"
#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"
#include "game/Storage/SaveNow.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/State.h"

#include <memory>

namespace Velmora::Storage
{
// Writes the whole save document of the root record on a fixed interval and whenever the application
// is paused. It joins the application's handlers with priority 1, after the handlers that push state.
class Saver : public QethGames::System::IApplicationHandler
{
public:
    Saver(std::shared_ptr<ISerializer> serializer, std::shared_ptr<IState> root,
          const std::shared_ptr<QethGames::System::IScheduler>& scheduler, float interval,
          std::shared_ptr<QethGames::System::IApplication> application);
    ~Saver() override;
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    void OnResumeApplication() override {}
    // A failed write keeps the previous document; the next save tries again.
    void OnPauseApplication() override { (void)Save(); }
    void OnMemoryWarning() override {}

    // Builds and writes the document now; false when it could not be written.
    [[nodiscard]] bool Save();

private:
    std::unique_ptr<QethGames::System::ITimer> timer;
    std::shared_ptr<ISerializer> serializer;
    std::shared_ptr<IState> root;
    HandlerRegistration<QethGames::System::IApplication, QethGames::System::IApplicationHandler> connection;
};

// A save-now over the saver, held weakly: nothing once the saver has gone; a failed write is logged and
// the saver's interval tries again.
SaveNow SaveNowOf(std::weak_ptr<Saver> saver);
} // namespace Velmora::Storage

#pragma once

// The garage hint as an in-game notification: ready, for good, once three cars are owned and none was
// ever upgraded; shown once per play-through through the garage context's notification dialog, whose
// closing ends the showing. Main thread only.

#include <memory>

#include "base/HandlerRegistration.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/Notifications.h"
#include "game/Game/Garage.h"

namespace Velmora::FullVersion
{

class GarageContext;

class GarageNotification : public INotification
{
public:
    static constexpr int kOwnedToHint = 3;

    // Throws MissingService without the garage context.
    explicit GarageNotification(std::shared_ptr<GarageContext> context);

    bool IsReady() override { return ready_ && !shown_; }
    // A dialog that cannot be shown ends the showing at once.
    void Show(OnClosed onClosed) override;

private:
    class Impl : public Game::IGarageItemHandler
    {
    public:
        explicit Impl(GarageNotification& owner) : owner_(owner) {}
        void OnChanged(const Game::GarageItem&, int) override { owner_.Check(); }

    private:
        GarageNotification& owner_;
    };

    void Check();

    Required<GarageContext> context_;
    bool ready_ = false;
    bool shown_ = false;
    Impl impl_{*this};
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> registration_;
};

} // namespace Velmora::FullVersion

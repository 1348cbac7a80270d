/*
 * Recounts the cars on each garage notice until the hint is due, then opens its dialog and reports
 * the end of the showing.
 */
#include "game/GarageDialog/GarageNotification.h"

#include <utility>

#include "game/GarageDialog/GarageContext.h"
#include "game/Scene/PresentableNode.h"

namespace Velmora::FullVersion
{

// impl_ is declared before registration_, so the handler exists before it is registered and
// outlives the registration.
GarageNotification::GarageNotification(std::shared_ptr<GarageContext> context)
    : context_(std::move(context), "GarageNotification", "garage context"),
      registration_(context_->GetGarage(), &impl_)
{
}

void GarageNotification::Check()
{
    if (ready_)
        return;
    int owned = 0;
    int upgraded = 0;
    for (const Game::GarageItem& car : context_->GetGarage()->GetItems())
    {
        owned += car.gain == 1 ? 1 : 0;
        upgraded += car.gain == 2 ? 1 : 0;
    }
    // Gains of 1, 1, 1 and 0 make the hint ready; a single gain of 2 holds it back.
    ready_ = owned >= kOwnedToHint && upgraded == 0;
}

void GarageNotification::Show(OnClosed onClosed)
{
    shown_ = true;
    const GarageContext::NotificationDialogFactory dialogs = context_->CreateNotificationDialogFactory();
    // The dialog's closing and a failed opening each end the showing, once.
    auto closed = std::make_shared<OnClosed>(std::move(onClosed));
    const auto finish = [closed]
    {
        // The slot is emptied before the call, so a second finish, even from inside the callback,
        // finds nothing to run.
        const OnClosed once = std::exchange(*closed, nullptr);
        if (once)
            once();
    };
    if (!dialogs || dialogs(finish) == nullptr)
        finish();
}

} // namespace Velmora::FullVersion

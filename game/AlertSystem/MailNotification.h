#pragma once

#include "game/FullVersion/Notifications.h"

#include <functional>
#include <memory>

namespace Velmora::Mail
{
class Context;
}

namespace Velmora::FullVersion
{

// Offers the mail dialog while letters wait. The open function shows the dialog with the on-closed
// function and says whether it showed anything; when it did not, the showing ends at once.
class MailNotification : public INotification
{
public:
    using Open = std::function<bool(OnClosed onClosed)>;

    MailNotification(std::shared_ptr<Mail::Context> mail, Open open);

    bool IsReady() override;
    void Show(OnClosed onClosed) override;

private:
    std::shared_ptr<Mail::Context> mail_;
    Open open_;
};

} // namespace Velmora::FullVersion

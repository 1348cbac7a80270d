#include "game/AlertSystem/MailNotification.h"

#include "game/Mail/Context.h"

namespace Velmora::FullVersion
{

MailNotification::MailNotification(std::shared_ptr<Mail::Context> mail, Open open)
    : mail_(std::move(mail)), open_(std::move(open))
{
}

bool MailNotification::IsReady()
{
    return mail_ != nullptr && !mail_->letters.empty();
}

void MailNotification::Show(OnClosed onClosed)
{
    // The end must come exactly once, also when no dialog could be made.
    auto once = std::make_shared<OnClosed>(std::move(onClosed));
    OnClosed end = [once]
    {
        OnClosed call = std::move(*once);
        *once = nullptr;
        if (call)
            call();
    };
    if (!open_ || !open_(end))
        end();
}

} // namespace Velmora::FullVersion

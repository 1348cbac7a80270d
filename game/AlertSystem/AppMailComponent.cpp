/*
 * Gets the player's letters from the server into the mail: registers the user when no player id is
 * known yet, asks for letters with that id, saves when any were added and then tells the server
 * which letters are new. The two server replies drive the chain, and each does nothing once the
 * component has gone or the request failed.
 */
#include "game/AlertSystem/AppMailComponent.h"

#include "game/Mail/Context.h"
#include "game/RemoteServer/RemoteServerContext.h"

#include <vector>

namespace Velmora::FullVersion
{

std::shared_ptr<AppMailComponent> AppMailComponent::Create(std::shared_ptr<Mail::Context> mail,
                                                           std::shared_ptr<RemoteServerContext> server,
                                                           UserId userId, Save save)
{
    // Start takes weak_from_this, which yields a usable pointer only for an object already owned
    // by a shared_ptr. Creation therefore ends here, and the server calls wait for Start.
    return std::shared_ptr<AppMailComponent>(
        new AppMailComponent(std::move(mail), std::move(server), std::move(userId), std::move(save)));
}

AppMailComponent::AppMailComponent(std::shared_ptr<Mail::Context> mail,
                                   std::shared_ptr<RemoteServerContext> server, UserId userId, Save save)
    : mail_(std::move(mail)), server_(std::move(server)), userId_(std::move(userId)), save_(std::move(save))
{
}

void AppMailComponent::Start()
{
    if (mail_ == nullptr || server_ == nullptr)
        return;
    if (!mail_->playerId.empty())
        return CheckMail();
    const std::string userId = userId_ ? userId_() : std::string{};
    server_->RegisterUser(userId,
                          [weak = weak_from_this()](bool ok, std::string playerId)
                          {
                              const std::shared_ptr<AppMailComponent> self = weak.lock();
                              if (self == nullptr || !ok || playerId.empty())
                                  return;
                              // Set before the call below, which sends this id; a later Start with
                              // the same mail skips the registration.
                              self->mail_->playerId = std::move(playerId);
                              self->CheckMail();
                          });
}

void AppMailComponent::CheckMail()
{
    if (mail_ == nullptr || server_ == nullptr)
        return;
    server_->CheckMail(mail_->playerId,
                       [weak = weak_from_this()](bool ok, std::string letters)
                       {
                           const std::shared_ptr<AppMailComponent> self = weak.lock();
                           if (self == nullptr || !ok)
                               return;
                           if (self->mail_->AddLetters(letters) > 0 && self->save_)
                               self->save_();
                           // Goes over the whole mail, not just this reply: with nothing added but
                           // one older letter still marked new, nothing is saved and that one id
                           // is sent.
                           std::vector<std::string> ids;
                           for (const Mail::Letter& letter : self->mail_->letters)
                           {
                               if (letter.isNew)
                                   ids.push_back(letter.id);
                           }
                           if (!ids.empty())
                               self->server_->MailSeen(ids);
                       });
}

} // namespace Velmora::FullVersion

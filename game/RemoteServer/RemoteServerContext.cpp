/*
 * Sends the requests along one path: a public method builds the body, Send joins the address and
 * hands it to the transport, and the reply returns through the main queue to a handler that reads
 * it with the matching Protocol function. Failures, whether in sending, in transit or in the
 * reply's content, reach the caller the same way, as false with an empty text.
 */
#include "game/RemoteServer/RemoteServerContext.h"

#include "game/RemoteServer/Protocol.h"
#include "platform/foundation/Bundle.h"
#include "platform/http/Http.h"

#include <utility>

namespace Velmora
{

RemoteServerContext::RemoteServerContext(std::string baseURL, MainQueue mainQueue, Transport transport)
    : baseURL_(std::move(baseURL)), mainQueue_(std::move(mainQueue)), transport_(std::move(transport))
{
}

std::string RemoteServerContext::ConfiguredURL()
{
    return platform::foundation::mainBundleInfoValue("RemoteServerMailURL");
}

RemoteServerContext::Transport RemoteServerContext::MakeHttpTransport(platform::http::RequestOptions options)
{
    return [options](std::string url, std::string body, std::function<void(long, std::string)> completion)
    {
        platform::http::post(
            std::move(url), std::move(body), RemoteServer::kContentType,
            [completion = std::move(completion)](platform::http::Response reply)
            {
                // An error outweighs the status: a reply marked 200 that also carries an error is
                // passed on as 0, which the readers refuse.
                const long status = reply.error.empty() ? reply.status : 0;
                completion(status, std::move(reply.body));
            },
            options);
    };
}

void RemoteServerContext::Send(std::string_view path, std::string body,
                               std::function<void(long, std::string)> onReply)
{
    // Back on the main thread, and only while this context lives.
    auto deliver = [mainQueue = mainQueue_, alive = std::weak_ptr<bool>(alive_),
                    onReply = std::move(onReply)](long status, std::string reply)
    {
        // Without a queue there is no way to the main thread, so the reply is dropped and its
        // callback does not run.
        if (!mainQueue)
            return;
        mainQueue(
            [alive, onReply, status, reply = std::move(reply)]() mutable
            {
                // Tested inside the queued function, not when the reply arrives: the context is
                // used on the main thread, so it cannot go between this test and the call. A test
                // on the transport's thread could be out of date by the time the queue runs.
                if (alive.lock() != nullptr && onReply)
                    onReply(status, std::move(reply));
            });
    };
    // A request that cannot be sent takes the same route as a real reply, through the queue and
    // the lifetime test, with status 0.
    if (baseURL_.empty() || !transport_)
        return deliver(0, {});
    transport_(baseURL_ + std::string(path), std::move(body), std::move(deliver));
}

void RemoteServerContext::RegisterUser(const std::string& userId, Callback callback)
{
    Send(RemoteServer::kRegisterPath, RemoteServer::MakeRegisterBody(userId),
         [callback = std::move(callback)](long status, std::string body)
         {
             std::optional<std::string> id = RemoteServer::ReadRegisterReply(status, body);
             if (callback)
                 callback(id.has_value(), id ? std::move(*id) : std::string{});
         });
}

void RemoteServerContext::CheckMail(const std::string& playerId, Callback callback)
{
    Send(RemoteServer::kMailPath, RemoteServer::MakeCheckMailBody(playerId),
         [callback = std::move(callback)](long status, std::string body)
         {
             std::optional<std::string> letters = RemoteServer::ReadMailReply(status, body);
             if (callback)
                 callback(letters.has_value(), letters ? std::move(*letters) : std::string{});
         });
}

void RemoteServerContext::MailSeen(const std::vector<std::string>& ids)
{
    // The empty handler makes the queued function skip the reply.
    Send(RemoteServer::kMailSeenPath, RemoteServer::MakeMailSeenBody(ids), {});
}

} // namespace Velmora

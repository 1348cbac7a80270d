#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/Http.h"

namespace Velmora
{

// The game server's client for the game: registers the player, fetches the letters and acknowledges
// them. Each request keeps its own callback, called once on the main thread; a reply arriving after the
// context is gone is dropped. Main thread only, but for the transport's completion.
class RemoteServerContext
{
public:
    using Callback = std::function<void(bool ok, std::string text)>;
    // Hands a function to the main thread; called from the transport's thread.
    using MainQueue = std::function<void(std::function<void()> function)>;
    // Posts the JSON body to the URL; the completion gets the HTTP status (0 without a reply) and the
    // body, on any thread.
    using Transport = std::function<void(std::string url, std::string body,
                                         std::function<void(long status, std::string body)> completion)>;

    // An empty base address sends nothing: every request fails.
    RemoteServerContext(std::string baseURL, MainQueue mainQueue,
                        Transport transport = MakeHttpTransport(platform::http::RequestOptions{}));
    virtual ~RemoteServerContext() = default;
    RemoteServerContext(const RemoteServerContext&) = delete;
    RemoteServerContext& operator=(const RemoteServerContext&) = delete;

    // The player id on success.
    virtual void RegisterUser(const std::string& userId, Callback callback);
    // The letters as JSON text on success.
    virtual void CheckMail(const std::string& playerId, Callback callback);
    // Acknowledges the letters; the answer is not reported.
    virtual void MailSeen(const std::vector<std::string>& ids);

    // The bundle's "RemoteServerMailURL", empty when it has none.
    static std::string ConfiguredURL();
    // Over the HTTP layer, with its bounds.
    static Transport MakeHttpTransport(platform::http::RequestOptions options);

private:
    void Send(std::string_view path, std::string body, std::function<void(long, std::string)> onReply);

    std::string baseURL_;
    MainQueue mainQueue_;
    Transport transport_;
    // Held weakly by the replies under way.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Velmora

#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Velmora
{
class RemoteServerContext;
}
namespace Velmora::Mail
{
class Context;
}

namespace Velmora::FullVersion
{

// Fetches the server's letters once for every opened play-through, registering the player first when
// the mail has no player id yet, and acknowledges the letters that arrived. Replies that come after the
// component is gone do nothing. Main thread only.
class AppMailComponent : public std::enable_shared_from_this<AppMailComponent>
{
public:
    using UserId = std::function<std::string()>;

    static std::shared_ptr<AppMailComponent>
    Create(std::shared_ptr<Mail::Context> mail, std::shared_ptr<RemoteServerContext> server, UserId userId);

    void Start();
    void CheckMail();

private:
    AppMailComponent(std::shared_ptr<Mail::Context> mail, std::shared_ptr<RemoteServerContext> server,
                     UserId userId);

    std::shared_ptr<Mail::Context> mail_;
    std::shared_ptr<RemoteServerContext> server_;
    UserId userId_;
};

} // namespace Velmora::FullVersion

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
// the mail has no player id yet, and acknowledges the letters that arrived. New letters are saved before
// they are acknowledged, so a crash in between cannot lose them (the server would not send them again).
// Replies that come after the component is gone do nothing. Main thread only.
class AppMailComponent : public std::enable_shared_from_this<AppMailComponent>
{
public:
    using UserId = std::function<std::string()>;
    // Writes the save document at once.
    using Save = std::function<void()>;

    static std::shared_ptr<AppMailComponent> Create(std::shared_ptr<Mail::Context> mail,
                                                    std::shared_ptr<RemoteServerContext> server,
                                                    UserId userId, Save save = {});

    void Start();
    void CheckMail();

private:
    AppMailComponent(std::shared_ptr<Mail::Context> mail, std::shared_ptr<RemoteServerContext> server,
                     UserId userId, Save save);

    std::shared_ptr<Mail::Context> mail_;
    std::shared_ptr<RemoteServerContext> server_;
    UserId userId_;
    Save save_;
};

} // namespace Velmora::FullVersion

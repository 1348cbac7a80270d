#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/Statistics/IReporter.h"
#include "game/Statistics/RemoteFlag.h"
#include "platform/attribution/Attribution.h"

namespace Velmora::Statistics::iOS
{

// The install-attribution client's conversion-data listener: a success becomes the JSON object text of
// "source_type" (the data's "af_status", when there is one) and "media_source" (the data's, else
// "organic"); a failure an empty text. Both reach onLoad through the main queue.
class UserPropsTaskDelegate final : public platform::attribution::ConversionDelegate,
                                    public std::enable_shared_from_this<UserPropsTaskDelegate>
{
public:
    explicit UserPropsTaskDelegate(RemoteFlag::MainQueue mainQueue) : mainQueue_(std::move(mainQueue)) {}

    // Registers with the client, which holds the delegate weakly.
    void Start();
    void onConversionDataSuccess(const platform::attribution::Values& conversionData) override;
    void onConversionDataFail(const std::string& error) override;

    void SetOnLoad(std::function<void(std::string)> onLoad) { onLoad_ = std::move(onLoad); }

    // The text a success delivers.
    static std::string MakeProperties(const platform::attribution::Values& conversionData);

private:
    void Deliver(std::string text);

    RemoteFlag::MainQueue mainQueue_;
    std::function<void(std::string)> onLoad_;
};

// Conversion data on the first launch of an installation only (start true). A result that arrives
// before a handler is set, or after the task is gone, is dropped.
class UserPropsTask final : public IUserPropsTask
{
public:
    UserPropsTask(bool start, RemoteFlag::MainQueue mainQueue);
    void SetHandler(std::function<void(std::string)> handler) override;

private:
    using Handler = std::function<void(std::string)>;
    std::shared_ptr<Handler> handler_ = std::make_shared<Handler>();
    std::shared_ptr<UserPropsTaskDelegate> delegate_;
};

} // namespace Velmora::Statistics::iOS

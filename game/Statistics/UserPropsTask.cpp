/*
 * Turns the attribution client's answer into a JSON text and hands it to the task's handler. The
 * delegate builds the text in the client's callback, then posts it to the main queue, where the
 * task's closure looks up the current handler. The links along this path are weak, so a queued
 * result does not keep the task or its delegate alive.
 */
#include "game/Statistics/UserPropsTask.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <type_traits>
#include <utility>
#include <variant>

namespace Velmora::Statistics::iOS
{

namespace
{
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Picks the JSON type from the alternative the value holds; whatever is not a string, bool or int
// is written as a double.
void Write(Writer& writer, const platform::analytics::Object& value)
{
    std::visit(
        [&writer](const auto& v)
        {
            using T = std::decay_t<decltype(v)>;
            // Passing the length keeps a string with an embedded NUL whole.
            if constexpr (std::is_same_v<T, std::string>)
                writer.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
            else if constexpr (std::is_same_v<T, bool>)
                writer.Bool(v);
            else if constexpr (std::is_same_v<T, int>)
                writer.Int(v);
            else
                writer.Double(static_cast<double>(v));
        },
        value);
}
} // namespace

std::string UserPropsTaskDelegate::MakeProperties(const platform::attribution::Values& conversionData)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    if (const auto status = conversionData.find("af_status"); status != conversionData.end())
    {
        writer.Key("source_type");
        Write(writer, status->second);
    }
    writer.Key("media_source");
    if (const auto source = conversionData.find("media_source"); source != conversionData.end())
        Write(writer, source->second);
    else
        writer.String("organic");
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void UserPropsTaskDelegate::Start()
{
    // Needs a shared_ptr that already owns the delegate, so this cannot move into its constructor,
    // where weak_from_this is still empty.
    platform::attribution::Attribution::sharedInstance().setConversionDelegate(weak_from_this());
}

void UserPropsTaskDelegate::onConversionDataSuccess(const platform::attribution::Values& conversionData)
{
    Deliver(MakeProperties(conversionData));
}

void UserPropsTaskDelegate::onConversionDataFail(const std::string&)
{
    // Through the main queue like a success: the handler reads the main thread's switches.
    Deliver(std::string());
}

void UserPropsTaskDelegate::Deliver(std::string text)
{
    // An empty std::function would throw when called; without a queue the result is dropped.
    if (!mainQueue_)
        return;
    mainQueue_(
        [self = weak_from_this(), text = std::move(text)]
        {
            const std::shared_ptr<UserPropsTaskDelegate> delegate = self.lock();
            if (delegate && delegate->onLoad_)
                delegate->onLoad_(text);
        });
}

UserPropsTask::UserPropsTask(bool start, RemoteFlag::MainQueue mainQueue)
    : delegate_(std::make_shared<UserPropsTaskDelegate>(std::move(mainQueue)))
{
    // The closure holds the slot, not the function in it, so a handler set later through
    // SetHandler is still found. It is installed before Start, so that no result can precede it.
    delegate_->SetOnLoad(
        [handler = std::weak_ptr<Handler>(handler_)](std::string text)
        {
            const std::shared_ptr<Handler> locked = handler.lock();
            if (locked && *locked)
                (*locked)(std::move(text));
        });
    if (start)
        delegate_->Start();
}

void UserPropsTask::SetHandler(std::function<void(std::string)> handler)
{
    *handler_ = std::move(handler);
}

} // namespace Velmora::Statistics::iOS

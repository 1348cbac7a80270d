#pragma once

#include "base/HandlerList.h"

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace Velmora
{

namespace Detail
{

// How a registration reaches its source's list: the source is the list itself, or it offers
// AddHandler(handler, priority), or AddHandler(handler) (priority 0) with RemoveHandler(handler).
template <class Source, class Handler>
concept ListSource = std::derived_from<Source, HandlerList<Handler>>;

template <class Source, class Handler>
concept PrioritySource = requires(Source& source, Handler* handler, int priority)
{
    source.AddHandler(handler, priority);
    source.RemoveHandler(handler);
};

template <class Source, class Handler>
concept PlainSource = requires(Source& source, Handler* handler)
{
    source.AddHandler(handler);
    source.RemoveHandler(handler);
};

} // namespace Detail

// Holds one handler's place in a source's handler list for as long as it lives; keeps the source
// alive. A null source or a null handler registers nothing.
template <class Source, class Handler> class HandlerRegistration
{
    static_assert(Detail::ListSource<Source, Handler> || Detail::PrioritySource<Source, Handler> ||
                      Detail::PlainSource<Source, Handler>,
                  "the source must be a HandlerList of the handler or offer AddHandler/RemoveHandler");

public:
    HandlerRegistration() = default;

    HandlerRegistration(std::shared_ptr<Source> source, Handler* handler, int priority = 0)
        : source_(std::move(source)), handler_(handler), priority_(priority)
    {
        if (source_ == nullptr || handler_ == nullptr)
            return;
        try
        {
            Join();
        }
        catch (...)
        {
            source_.reset();
            throw;
        }
        registered_ = true;
    }

    ~HandlerRegistration() { Release(); }

    HandlerRegistration(const HandlerRegistration&) = delete;
    HandlerRegistration& operator=(const HandlerRegistration&) = delete;

    HandlerRegistration(HandlerRegistration&& other) noexcept
        : source_(std::move(other.source_)), handler_(std::exchange(other.handler_, nullptr)),
          priority_(other.priority_), registered_(std::exchange(other.registered_, false))
    {
    }

    HandlerRegistration& operator=(HandlerRegistration&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            source_ = std::move(other.source_);
            handler_ = std::exchange(other.handler_, nullptr);
            priority_ = other.priority_;
            registered_ = std::exchange(other.registered_, false);
        }
        return *this;
    }

    // Leaves the list with the current handler (if registered) and joins it with the new one, after
    // every entry of the same priority already there. The source is kept.
    void Reset(Handler* handler)
    {
        Release();
        handler_ = handler;
        if (source_ == nullptr || handler_ == nullptr)
            return;
        Join();
        registered_ = true;
    }

    // Leaves the list; the source is kept for a later Reset.
    void Release() noexcept
    {
        if (!registered_)
            return;
        registered_ = false;
        Leave();
    }

    bool IsRegistered() const { return registered_; }
    Handler* GetHandler() const { return handler_; }
    const std::shared_ptr<Source>& GetSource() const { return source_; }
    int GetPriority() const { return priority_; }

private:
    void Join()
    {
        if constexpr (Detail::ListSource<Source, Handler>)
            static_cast<HandlerList<Handler>&>(*source_).Add(handler_, priority_);
        else if constexpr (Detail::PrioritySource<Source, Handler>)
            source_->AddHandler(handler_, priority_);
        else
            source_->AddHandler(handler_);
    }

    void Leave() noexcept
    {
        if constexpr (Detail::ListSource<Source, Handler>)
            static_cast<HandlerList<Handler>&>(*source_).Remove(handler_);
        else
            source_->RemoveHandler(handler_);
    }

    std::shared_ptr<Source> source_;
    Handler* handler_ = nullptr;
    int priority_ = 0;
    bool registered_ = false;
};

template <class Source, class Handler>
HandlerRegistration(std::shared_ptr<Source>, Handler*) -> HandlerRegistration<Source, Handler>;
template <class Source, class Handler>
HandlerRegistration(std::shared_ptr<Source>, Handler*, int) -> HandlerRegistration<Source, Handler>;

namespace Utils
{
template <class Source, class Handler>
using HandlerConnection = Velmora::HandlerRegistration<Source, Handler>;
} // namespace Utils

} // namespace Velmora

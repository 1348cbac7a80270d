#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Velmora
{

namespace Detail
{

template <class T> struct IsStdFunction : std::false_type
{
};
template <class R, class... A> struct IsStdFunction<std::function<R(A...)>> : std::true_type
{
};

// Callables that can be empty: a null member or function pointer, an empty std::function.
template <class F>
inline constexpr bool kNullableCallable =
    std::is_member_function_pointer_v<F> ||
    (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>) || IsStdFunction<F>::value;

} // namespace Detail

// An ordered list of non-owned observers. Lower priorities are notified first, equal priorities in
// the order they were added. Handlers may add, remove and notify again while a notification runs.
template <class Handler> class HandlerList
{
public:
    struct Entry
    {
        Handler* handler = nullptr;
        int priority = 0;
    };

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    // Inserts after every entry of lower or equal priority. During a notification the entry goes
    // into the tail behind the prefix being walked, so the running pass never reaches it.
    void Add(Handler* handler, int priority = 0)
    {
        const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(notifying_);
        const auto position =
            std::upper_bound(first, entries_.end(), priority,
                             [](int value, const Entry& entry) { return value < entry.priority; });
        entries_.insert(position, Entry{handler, priority});
    }

    // Unregisters the first entry holding the handler; unknown handlers are ignored. During a
    // notification the entry is only cleared and the list is compacted when the pass finishes.
    void Remove(Handler* handler)
    {
        if (handler == nullptr)
            return;
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [handler](const Entry& entry) { return entry.handler == handler; });
        if (found == entries_.end())
            return;
        if (notifying_ == 0)
        {
            entries_.erase(found);
        }
        else
        {
            found->handler = nullptr;
            removed_ = true;
        }
    }

    // Calls the function with every registered handler, in list order. The function is a member
    // operation of the handler without arguments or any callable taking a handler pointer. An empty
    // function raises std::bad_function_call when the first handler is reached. An exception from a
    // handler passes to the caller; the outermost pass still finishes, so the list stays usable.
    template <class Function> void Notify(Function&& function)
    {
        if (notifying_ != 0)
        {
            Walk(function);
            return;
        }
        if (entries_.empty())
            return;
        notifying_ = entries_.size();
        const FinishGuard guard{*this};
        Walk(function);
    }

    // Number of live handlers (cleared entries of a running notification not counted).
    std::size_t Count() const
    {
        return static_cast<std::size_t>(std::count_if(
            entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.handler != nullptr; }));
    }
    bool IsEmpty() const
    {
        return std::none_of(entries_.begin(), entries_.end(),
                            [](const Entry& entry) { return entry.handler != nullptr; });
    }
    bool IsNotifying() const { return notifying_ != 0; }
    bool Contains(const Handler* handler) const
    {
        return handler != nullptr &&
               std::any_of(entries_.begin(), entries_.end(),
                           [handler](const Entry& entry) { return entry.handler == handler; });
    }

    // The entries in their current order (null entries only while a notification runs).
    const std::vector<Entry>& GetEntries() const { return entries_; }

private:
    struct FinishGuard
    {
        HandlerList& list;
        ~FinishGuard() { list.Finish(); }
    };

    template <class Function> void Walk(Function& function)
    {
        // Re-read the entry each time: additions may reallocate the array.
        for (std::size_t i = 0; i < notifying_ && i < entries_.size(); ++i)
        {
            Handler* handler = entries_[i].handler;
            if (handler == nullptr)
                continue;
            if constexpr (Detail::kNullableCallable<std::remove_cvref_t<Function>>)
            {
                if (function == nullptr)
                    throw std::bad_function_call();
            }
            std::invoke(function, handler);
        }
    }

    void Finish() noexcept
    {
        // Stable merge of the tail into the prefix without a buffer: each tail entry moves behind every
        // entry of lower or equal priority before it, so the prefix stays before the tail on ties.
        auto searchFrom = entries_.begin();
        for (std::size_t i = static_cast<std::size_t>(notifying_); i < entries_.size(); ++i)
        {
            const auto current = entries_.begin() + static_cast<std::ptrdiff_t>(i);
            const auto position =
                std::upper_bound(searchFrom, current, current->priority,
                                 [](int value, const Entry& entry) { return value < entry.priority; });
            std::rotate(position, current, current + 1);
            searchFrom = position + 1;
        }
        if (removed_)
        {
            std::erase_if(entries_, [](const Entry& entry) { return entry.handler == nullptr; });
            removed_ = false;
        }
        notifying_ = 0;
    }

    std::vector<Entry> entries_;
    std::uint64_t notifying_ = 0;
    bool removed_ = false;
};

namespace Utils
{
template <class Handler> using HandlerList = Velmora::HandlerList<Handler>;
} // namespace Utils

} // namespace Velmora

#pragma once

#include <climits>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace QethGames::Utils
{
// A read-only list; R is how elements are handed out (usually a const reference or a view).
template <class R> class IList
{
public:
    virtual ~IList() = default;
    virtual int GetCount() const = 0;
    // Callers stay below GetCount; an index outside the list throws std::out_of_range.
    virtual R Get(int index) const = 0;
};

// Notifications of an observable list. Every one has an empty default, so handlers implement only
// those they care about. The lists of the game send OnInserted and OnRemoved.
class IListHandler
{
public:
    virtual ~IListHandler() = default;
    // The whole content changed: a mirror rebuilds itself.
    virtual void OnReloaded() {}
    // An element is now at index (sent after it is in place).
    virtual void OnInserted(int index) { (void)index; }
    // The element at index is gone (sent after it was removed).
    virtual void OnRemoved(int index) { (void)index; }
    // The element at index was replaced or changed in place.
    virtual void OnChanged(int index) { (void)index; }
    // The element at index `from` now stands at index `to`.
    virtual void OnMoved(int from, int to)
    {
        (void)from;
        (void)to;
    }
    // Every element was removed.
    virtual void OnCleared() {}
};

class IListDispatcher
{
public:
    virtual ~IListDispatcher() = default;
    virtual void AddHandler(IListHandler* handler) = 0;
    virtual void RemoveHandler(IListHandler* handler) = 0;
};

// A list that announces its changes.
template <class R> class IMutableList : public IList<R>, public IListDispatcher
{
};

namespace Details
{
template <class T, class R> class BaseVectorList
{
public:
    BaseVectorList() = default;
    explicit BaseVectorList(std::vector<T> items_) : items(std::move(items_)) {}

    const std::vector<T>& GetItems() const { return items; }
    std::vector<T>& GetItems() { return items; }

protected:
    int Count() const
    {
        return items.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(items.size());
    }
    R At(int index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= items.size())
            throw std::out_of_range("list index out of range");
        return static_cast<R>(items[static_cast<std::size_t>(index)]);
    }

    std::vector<T> items;
};
} // namespace Details

// A read-only list over a vector of T.
template <class T, class R = const T&>
class VectorList : public IList<R>, public Details::BaseVectorList<T, R>
{
public:
    using Details::BaseVectorList<T, R>::BaseVectorList;

    int GetCount() const override { return this->Count(); }
    R Get(int index) const override { return this->At(index); }
};
} // namespace QethGames::Utils

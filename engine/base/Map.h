#pragma once

#include <cstddef>
#include <utility>

#include <tsl/robin_map.h>

#include "engine/base/RefPtr.h"

namespace kiln
{

// A hash map of engine objects that holds one reference on every stored object. Iteration order is the
// table's and is not to be relied on.
template <typename K, typename V> class Map
{
public:
    using Table = tsl::robin_map<K, RefPtr<V>>;

    // Retains the object first, then replaces whatever the key held (so re-inserting an object under
    // its own key keeps it alive).
    void insert(const K& key, V* object)
    {
        RefPtr<V> held(object);
        _data[key] = std::move(held);
    }
    // The stored object (borrowed), or null.
    V* at(const K& key) const
    {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second.get();
    }
    bool contains(const K& key) const { return _data.find(key) != _data.end(); }
    void erase(const K& key) { _data.erase(key); }
    void clear() { _data.clear(); }
    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    typename Table::const_iterator begin() const { return _data.begin(); }
    typename Table::const_iterator end() const { return _data.end(); }

private:
    Table _data;
};

} // namespace kiln

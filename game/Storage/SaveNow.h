#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace Velmora::Storage
{
// Writes the whole save document at once; an empty one writes nothing. A failed write keeps the previous
// document and is said by the writer.
using SaveNow = std::function<void()>;

// Runs the grant, then writes the save document at once: what it granted and the mark that it was taken
// reach the disk in one write, so a kill after it keeps both and a kill before it keeps neither. Returns
// what the grant returns.
template <typename Grant> std::invoke_result_t<Grant&> GrantAndSave(Grant&& grant, const SaveNow& save)
{
    if constexpr (std::is_void_v<std::invoke_result_t<Grant&>>)
    {
        grant();
        if (save)
            save();
    }
    else
    {
        auto result = grant();
        if (save)
            save();
        return result;
    }
}
} // namespace Velmora::Storage
